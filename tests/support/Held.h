#pragma once
// QVERIFY and QCOMPARE for the helpers that answer whether their checks held: a check that
// fails is recorded where it failed and the helper answers false, so that its caller's
// QVERIFY(helper(...)) stops the test there.
#include <QTest>

#define HELD_VERIFY(statement)                                                               \
  do {                                                                                       \
    if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__)) \
      return false;                                                                          \
  } while (false)

#define HELD_VERIFY2(statement, description)                                                          \
  do {                                                                                                \
    if (!QTest::qVerify(static_cast<bool>(statement), #statement, description, __FILE__, __LINE__)) \
      return false;                                                                                   \
  } while (false)

#define HELD_COMPARE(actual, expected)                                                   \
  do {                                                                                   \
    if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__)) \
      return false;                                                                      \
  } while (false)
