/*
 * Holds the run's shared settings as global variables and puts them back to empty, zero or false
 * on request.
 */
#include "base/run/RunState.h"

namespace modSystem {
QString DateFormat;
QString DatabaseName;
QString Provider;
QString ServerIP;
QString LoginIdUser;
QString LoginNameUser;
QString ErrText;
}  // namespace modSystem

namespace modSystem_ZORIV {
qint16 RoundLengthQty = 0;
qint16 RoundLengthAmount = 0;
qint16 FixedLengthCustomerID = 0;
qint16 FixedLengthSupplierID = 0;
qint16 FixedLengthProductID = 0;
qint16 DefaultUnitID = 0;
bool DefaultUnitIsCatty = false;
QString UnitSeparateString;
}  // namespace modSystem_ZORIV

// Covers each variable defined above; one added there needs a line here too, or its value carries
// over from one test case to the next.
void RunState::reset() {
  using namespace modSystem;
  DateFormat.clear(); DatabaseName.clear(); Provider.clear();
  ServerIP.clear(); LoginIdUser.clear(); LoginNameUser.clear(); ErrText.clear();
  using namespace modSystem_ZORIV;
  RoundLengthQty = RoundLengthAmount = 0;
  FixedLengthCustomerID = FixedLengthSupplierID = FixedLengthProductID = 0;
  DefaultUnitID = 0;
  DefaultUnitIsCatty = false;
  UnitSeparateString.clear();
}
