/*
 * Validates the ID and password chosen for a new database's first account, then writes that
 * account and its full set of rights. Create normalises the ID, runs both checks and hashes the
 * password before it opens the connection, so refused input never reaches the database. The user
 * row and the permission rows are inserted between one BeginTrans and one CommitTrans. Each
 * refusal or failure returns false with a message in *error, which must point to a string.
 */
#include "domain/security/FirstAdministrator.h"

#include "base/errors/DbError.h"
#include "data/database/modConn.h"
#include "domain/input/CharacterFilter.h"
#include "domain/security/Passwords.h"
#include "domain/security/Permissions.h"

namespace FirstAdministrator {

bool IsValidId(const QString& id) {
  if (id.isEmpty() || id.size() > 16) return false;
  // The letter test covers Unicode, so a Chinese letter passes as well as A to Z; a space or a dot
  // does not.
  for (const QChar c : id)
    if (!(c.isLetterOrNumber() || c == '-' || c == '_')) return false;
  return true;
}

bool IsValidPassword(const QString& password) {
  if (password.size() > 16 || password != password.trimmed()) return false;
  for (const QChar c : password)
    if (!c.isPrint()) return false;
  // The sign-in's password box drops the punctuation it refuses: such a password could be
  // set but never typed.
  return modUI::FilterInput(password, modUI::FieldType::Password, false) == password;
}

bool Create(const QString& id, const QString& password, QString* error) {
  // Checked after upper-casing because that can lengthen the text: "ß" becomes "SS", so 16 typed
  // characters may turn into 17 and be refused.
  const QString upper = id.trimmed().toUpper();
  if (!IsValidId(upper)) {
    *error = QStringLiteral("the ID takes 1 to 16 letters, digits, \"-\" or \"_\"");
    return false;
  }
  if (!IsValidPassword(password)) {
    *error = QStringLiteral("the password takes at most 16 printable characters, without spaces at either end "
                            "and without any of !\"#$%&'()*+,./:;<=>?@");
    return false;
  }
  const QString hash = modSystem::HashPassword(password);
  // HashPassword reports failure as an empty string, which must not be stored as a password.
  if (hash.isEmpty()) {
    *error = QStringLiteral("the password could not be hashed");
    return false;
  }
  modConn::Guard guard;
  if (!modConn::OpenConnection()) {
    *error = QStringLiteral("the database cannot be opened");
    return false;
  }
  try {
    modConn::BeginTrans();
    modConn::InsertRow(QStringLiteral("BF_User"), {{QStringLiteral("IdUser"), upper},
                                                  {QStringLiteral("NameUser"), QStringLiteral("管理者")},
                                                  {QStringLiteral("PWD"), hash},
                                                  {QStringLiteral("IdUserAddNew"), upper}});
    // The first administrator holds every node, the permission window among them: no one
    // else can grant rights until this account has.
    for (const Permissions::Node& n : Permissions::Nodes())
      modConn::InsertRow(QStringLiteral("SM_UserFormPermissionTree"), {{QStringLiteral("IdUser"), upper},
                                                                      {QStringLiteral("NodeKey"), n.key},
                                                                      {QStringLiteral("Checked"), 1}});
    if (!modConn::CommitTrans()) {
      *error = QStringLiteral("the account was not written");
      return false;
    }
  } catch (const DbError& e) {
    *error = e.description;
    return false;
  }
  modConn::CloseConnection();
  return true;
}

}  // namespace FirstAdministrator
