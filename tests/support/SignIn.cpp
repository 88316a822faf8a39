#include "support/SignIn.h"

#include "core/shell/RunState.h"

namespace TestSession {

void signIn() {
  modSystem::DateFormat = "yyyy/mm/dd";
  modSystem::LoginIdUser = "CLERK";
  modSystem::LoginNameUser = "王小明";
  modSystem_ZORIV::FixedLengthCustomerID = 4;
  modSystem_ZORIV::FixedLengthSupplierID = 4;
  modSystem_ZORIV::FixedLengthProductID = 4;
  modSystem_ZORIV::RoundLengthQty = 2;
  modSystem_ZORIV::DefaultUnitID = 5;
  modSystem_ZORIV::DefaultUnitIsCatty = true;
  modSystem_ZORIV::UnitSeparateString = "/";
}

}  // namespace TestSession
