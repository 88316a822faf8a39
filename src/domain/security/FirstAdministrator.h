#pragma once
// The one administrator account a new database starts with. Its ID and password are chosen by
// the person who creates the database; the program has no built-in account.
#include <QString>

namespace FirstAdministrator {
// Whether an ID can be typed into the sign-in's ID box (letters, digits, "-" and "_";
// at most 16 characters). Letters are taken upper-cased.
bool IsValidId(const QString& id);
// Whether a password can be typed into the sign-in's password box (no outer spaces are kept,
// at most 16 characters, printable characters only).
bool IsValidPassword(const QString& password);
// Adds the account to the database the shared connection is set up for.
bool Create(const QString& id, const QString& password, QString* error);
}  // namespace FirstAdministrator
