/*
 * Keeps the workstation's values in QSettings as texts, each under a key and a value name. Reads
 * try the user scope before the machine scope, while writes try the machine scope first and fall
 * back on the user scope. The getters and savers fix the key and name and go through these
 * helpers; ReadRegistryValue looks in just the one scope it is given.
 */
#include "base/settings/WorkstationSettings.h"

#include <QSettings>

namespace {

const char* kOrganization = "Halvern";
const char* kApplication = "Orvella";

QSettings::Scope scopeOf(modSystem::RegistryRoot root) {
  return root == modSystem::RegistryRoot::LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
}

// Leaves *value untouched when it answers false, so callers supply their own empty result.
bool readText(QSettings::Scope scope, const QString& subKey, const QString& valueName, QString* value) {
  QSettings s(QSettings::NativeFormat, scope, kOrganization, kApplication);
  // The user scope falls back on the system scope by itself; read each scope alone.
  s.setFallbacksEnabled(false);
  const QString key = subKey + '/' + valueName;
  if (!s.contains(key)) return false;
  const QVariant v = s.value(key);
  switch (v.typeId()) {
    case QMetaType::QString: *value = v.toString(); return true;
    // A number stored as an integer is read as decimal text, so a timeout kept as 10 arrives as
    // "10".
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
      *value = QString::number(v.toLongLong()); return true;
    default: return false;
  }
}

bool writeText(QSettings::Scope scope, const QString& subKey, const QString& valueName, const QString& text) {
  QSettings s(QSettings::NativeFormat, scope, kOrganization, kApplication);
  if (!s.isWritable()) return false;
  s.setValue(subKey + '/' + valueName, text);
  // setValue may hold the change back; sync pushes it out, so that status can tell of a failed
  // write and save can turn to the user scope.
  s.sync();
  return s.status() == QSettings::NoError;
}

// The value as the workstation sees it: the user's own first, then the machine's.
QString get(const QString& subKey, const QString& valueName) {
  QString v;
  if (readText(QSettings::UserScope, subKey, valueName, &v)) return v;
  if (readText(QSettings::SystemScope, subKey, valueName, &v)) return v;
  return QString();
}

bool save(const QString& subKey, const QString& valueName, const QString& text) {
  if (writeText(QSettings::SystemScope, subKey, valueName, text)) {
    // A user-scope value left from an earlier fallback would hide the machine's value.
    QSettings u(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
    if (u.isWritable()) { u.remove(subKey + '/' + valueName); u.sync(); }
    return true;
  }
  return writeText(QSettings::UserScope, subKey, valueName, text);
}

}  // namespace

namespace modSystem {
bool ReadRegistryValue(RegistryRoot root, const QString& subKey, const QString& valueName, QString* value) {
  QString v;
  const bool ok = readText(scopeOf(root), subKey, valueName, &v);
  *value = ok ? v : QString();
  return ok;
}
}  // namespace modSystem

namespace modSystem_ZORIV {
QString GetServerIP() { return get(QStringLiteral("System"), QStringLiteral("ServerIP")); }
bool SaveServerIP(const QString& serverIP) { return save(QStringLiteral("System"), QStringLiteral("ServerIP"), serverIP); }
QString GetIdUserLastLogin() { return get(QStringLiteral("User"), QStringLiteral("IdUserLastLogin")); }
bool SaveIdUserLastLogin(const QString& idUser) {
  return save(QStringLiteral("User"), QStringLiteral("IdUserLastLogin"), idUser);
}

namespace {
// Text that is missing, not a number or out of range gives the fallback; the bounds themselves are
// allowed. For the lock timeout "0.25" gives 250, while "700" is above 600 and gives 5000. Adding
// 0.5 rounds to the nearest millisecond, as int() cuts the fraction off.
int milliseconds(const QString& valueName, double fallbackSeconds, double lowest, double highest) {
  bool ok = false;
  const double s = get(QStringLiteral("System"), valueName).trimmed().toDouble(&ok);
  return int((ok && s >= lowest && s <= highest ? s : fallbackSeconds) * 1000.0 + 0.5);
}
}  // namespace

int GetLockTimeoutMs() { return milliseconds(QStringLiteral("LockTimeout"), 5, 0.05, 600); }
int GetStatementTimeoutMs() { return milliseconds(QStringLiteral("StatementTimeout"), 300, 1, 86400); }
}  // namespace modSystem_ZORIV
