#pragma once
// How a password is kept: a salted, slow hash (argon2id). Rows written before hashing hold
// the old digit text of the password; such a row is accepted once by that text and then
// rewritten as a hash.
#include <QString>

namespace modSystem {

// The old stored form: the code-page-950 code of each character, last to first, in decimal.
QString EncodePassword(const QString& text);

// A new hash of the (already trimmed) password.
QString HashPassword(const QString& password);
// Whether a stored value is a hash (as opposed to the old digit text).
bool IsPasswordHash(const QString& stored);
// Checks a typed (trimmed) password against a stored value of either form, in constant time
// for values of the same form. *needsRehash is set when the stored value is the old form.
bool VerifyPassword(const QString& stored, const QString& password, bool* needsRehash);

}  // namespace modSystem
