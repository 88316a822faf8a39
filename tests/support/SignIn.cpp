/*
 * Fills the run-wide globals by plain assignment, opening no connection and leaving the database
 * name and server address alone, so it can follow the fixture that set them.
 */
#include "support/SignIn.h"

#include "base/run/RunState.h"

namespace SignIn {

void clerk() {
  modSystem::DateFormat = "yyyy/mm/dd";
  modSystem::LoginIdUser = "CLERK";
  modSystem::LoginNameUser = "王小明";
  modSystem_ZORIV::FixedLengthCustomerID = 4;
  modSystem_ZORIV::FixedLengthSupplierID = 4;
  modSystem_ZORIV::FixedLengthProductID = 4;
  modSystem_ZORIV::RoundLengthQty = 2;
  modSystem_ZORIV::RoundLengthAmount = 0;
  modSystem_ZORIV::DefaultUnitID = 5;
  modSystem_ZORIV::DefaultUnitIsCatty = true;
  modSystem_ZORIV::UnitSeparateString = "/";
}

}  // namespace SignIn
