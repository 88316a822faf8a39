#pragma once
// modMain, the start module. Start-up and sign-in are here; its quantity and date helpers
// live with the rules they use and come along with this header:
//   values/numbers/CattyTael.h         ParseQtyByUnit, IsValidQtyByUnit
//   domain/lookups/SettlementPeriods.h GetDefaultOrderDate
#include <QString>

#include "domain/lookups/SettlementPeriods.h"
#include "values/numbers/CattyTael.h"

class QApplication;

namespace modMain {
// The start procedure: start-up, then sign-in; answers the program's exit code.
int Main(QApplication& app);
// Start-up: run-wide settings, the server address, the connection, the settings row and
// the system default unit. Answers true when the program may go on to sign-in.
bool Initial();
// What start-up tells of a database of another schema version than the program's (0: not a
// database of this program) at the address, with how to upgrade an older one.
QString SchemaVersionMessage(int version, const QString& address);
}
