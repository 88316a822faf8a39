/*
 * Turns passwords into stored text and checks typed ones against it. HashPassword makes the
 * current form through libsodium; EncodePassword rebuilds the old digit text through iconv so that
 * VerifyPassword can still compare with it. VerifyPassword picks the path by the stored value's
 * prefix and tells the caller when an old row matched; rewriting that row is left to the caller.
 */
#include "domain/security/Passwords.h"

#include <QByteArray>
#include <cerrno>
#include <iconv.h>
#include <sodium.h>

namespace modSystem {

namespace {

// One character in the Traditional Chinese code page: its byte, or lead*256+trail as a
// signed 16-bit number. A character the code page cannot hold counts as "?" (63).
int codeOf(const QString& ch) {
  static iconv_t cd = iconv_open("CP950", "UTF-8");
  // Without the converter, ASCII still encodes as itself and everything else as 63.
  if (cd == reinterpret_cast<iconv_t>(-1)) return ch.size() == 1 && ch.at(0).unicode() < 128 ? ch.at(0).unicode() : 63;
  QByteArray in = ch.toUtf8();
  char out[8];
  char* inp = in.data();
  size_t inLeft = size_t(in.size());
  char* outp = out;
  size_t outLeft = sizeof out;
  // Clears any state an earlier conversion left in the shared descriptor.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1)) return 63;
  const size_t n = sizeof out - outLeft;
  if (n == 1) return static_cast<unsigned char>(out[0]);
  // For "中" the bytes A4 A4 make 42148, which as a signed 16-bit number is -23388.
  if (n == 2) return static_cast<qint16>((static_cast<unsigned char>(out[0]) << 8) | static_cast<unsigned char>(out[1]));
  return 63;
}

bool sodiumReady() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

}  // namespace

QString EncodePassword(const QString& text) {
  QString result;
  // Each code goes in front of the earlier ones: "A1" gives 65, then 49, so "4965".
  for (int i = 0; i < text.size(); ++i) {
    // A character outside the basic plane is one character, not two halves.
    const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const int code = codeOf(text.mid(i, len));
    i += len - 1;
    const QString digits = code < 0 ? QStringLiteral("-") + QString::number(-code)
                                    : QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
    result.prepend(digits);
  }
  return result;
}

// The salt is random, so hashing one password twice gives different texts; compare through
// VerifyPassword, not by equality. The result is empty when libsodium cannot start or the hashing
// fails.
QString HashPassword(const QString& password) {
  if (!sodiumReady()) return QString();
  const QByteArray pw = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return QString();
  return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool VerifyPassword(const QString& stored, const QString& password, bool* needsRehash) {
  if (needsRehash) *needsRehash = false;
  if (!sodiumReady()) return false;
  if (IsPasswordHash(stored)) {
    const QByteArray h = stored.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
  }
  const QByteArray a = stored.toUtf8();
  const QByteArray b = EncodePassword(password).toUtf8();
  // sodium_memcmp takes one length for both buffers, so the sizes are compared first.
  const bool same = a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
  if (same && needsRehash) *needsRehash = true;
  return same;
}

}  // namespace modSystem
