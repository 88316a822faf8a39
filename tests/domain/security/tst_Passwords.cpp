// How passwords are kept: the old digit text, the hash, and checking either.
#include <QtTest>

#include "domain/security/FirstAdministrator.h"
#include "domain/security/Passwords.h"

// Checks that a password can be verified against either stored form, and which ids and passwords
// the first administrator may have. The digit text joins the character codes from the last
// character to the first, so "abc" gives 99, 98 and 97. verify() goes through the salted hash and
// then a stored digit text, where a match also reports through the out parameter that the row
// needs rewriting. typableCredentials() repeats its fixed password checks for each id row.
class tst_Passwords : public QObject {
  Q_OBJECT
private slots:
  void encodePassword_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("abc") << "abc" << "999897";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("tab takes two digits") << "\t" << "09";
    QTest::newRow("a space inside counts") << "a b" << "983297";
    QTest::newRow("double-byte character") << QStringLiteral("中a") << "97-23388";
  }
  void encodePassword() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(modSystem::EncodePassword(text), expected);
  }

  void verify() {
    const QString hash = modSystem::HashPassword("Secret1");
    QVERIFY(modSystem::IsPasswordHash(hash));
    QVERIFY(!hash.contains("Secret1"));
    QVERIFY(hash != modSystem::HashPassword("Secret1"));  // salted
    // Starts as true so that the check after the match proves that a matching hash clears it.
    bool rehash = true;
    QVERIFY(modSystem::VerifyPassword(hash, "Secret1", &rehash));
    QVERIFY(!rehash);
    QVERIFY(!modSystem::VerifyPassword(hash, "SECRET1", &rehash));  // letter case counts
    QVERIFY(!modSystem::VerifyPassword(hash, "", &rehash));

    // A row still in the old form is accepted by that form, and marked for rewriting.
    QVERIFY(modSystem::VerifyPassword("999897", "abc", &rehash));
    QVERIFY(rehash);
    QVERIFY(!modSystem::VerifyPassword("999897", "abd", &rehash));
    // The failed match clears what the match before it had set, so a wrong password does not ask
    // for a rewrite.
    QVERIFY(!rehash);
    QVERIFY(modSystem::VerifyPassword("", "", &rehash));  // an empty stored password
  }

  void typableCredentials_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("idOk");
    QTest::newRow("plain") << "ADMIN" << true;
    QTest::newRow("dash and underscore") << "A-B_C" << true;
    QTest::newRow("space") << "A B" << false;
    QTest::newRow("punctuation") << "A;B" << false;
    QTest::newRow("too long") << QString(17, 'A') << false;
    QTest::newRow("empty") << "" << false;
  }
  void typableCredentials() {
    QFETCH(QString, id);
    QFETCH(bool, idOk);
    QCOMPARE(FirstAdministrator::IsValidId(id), idOk);
    QVERIFY(FirstAdministrator::IsValidPassword("pa ss"));
    QVERIFY(!FirstAdministrator::IsValidPassword(" pass"));
    QVERIFY(!FirstAdministrator::IsValidPassword(QString(17, 'x')));
  }
};

QTEST_GUILESS_MAIN(tst_Passwords)
#include "tst_Passwords.moc"
