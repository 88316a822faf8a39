#pragma once
// The two values each workstation keeps for itself: the server address and the last user
// who signed in. They live in the machine-wide settings of "Halvern"/"Orvella"; where the
// desktop user may not write those, the user's own settings are written and read first.
#include <QString>

namespace modSystem {
enum class RegistryRoot { LocalMachine, CurrentUser };
// Named from when these values lived in the Windows registry; QSettings keeps them now.
// Reads a text value of a key ("System" or "User" under the program's key). Answers false,
// with *value empty, when the key or value is absent or not a text.
bool ReadRegistryValue(RegistryRoot root, const QString& subKey, const QString& valueName, QString* value);
}  // namespace modSystem

namespace modSystem_ZORIV {
QString GetServerIP();
bool SaveServerIP(const QString& serverIP);
QString GetIdUserLastLogin();
bool SaveIdUserLastLogin(const QString& idUser);
// How long a statement of this workstation waits for a lock another workstation holds, and
// the bound of any one statement, in milliseconds: "System" values LockTimeout and
// StatementTimeout in seconds (decimals allowed), 5 and 300 when absent or unusable.
int GetLockTimeoutMs();
int GetStatementTimeoutMs();
}  // namespace modSystem_ZORIV
