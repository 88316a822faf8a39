#pragma once
// What the whole program shares for the run: set once by start-up and sign-in, then read.
#include <QString>
#include <QtGlobal>

namespace modSystem {
extern QString DateFormat;          // "yyyy/mm/dd"
extern QString DatabaseName;        // the catalog, ZORIV
extern QString Provider;            // our provider name for the engine the address selects
extern QString ServerIP;            // host name / address of the server, or the path of a database file
extern QString LoginIdUser;
extern QString LoginNameUser;
extern QString ErrText;             // context text of the next error report
}  // namespace modSystem

namespace modSystem_ZORIV {
constexpr qint16 CattyUnitID = 5;
extern qint16 RoundLengthQty;
extern qint16 RoundLengthAmount;
extern qint16 FixedLengthCustomerID;
extern qint16 FixedLengthSupplierID;
extern qint16 FixedLengthProductID;
extern qint16 DefaultUnitID;
extern bool DefaultUnitIsCatty;
extern QString UnitSeparateString;
}  // namespace modSystem_ZORIV

namespace RunState {
// Back to the values a fresh run starts with (tests start every case from here).
void reset();
}
