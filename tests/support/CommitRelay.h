#pragma once
// A relay between the program's sessions and the PostgreSQL server of the test run, in the
// test process: it passes the protocol through unchanged, and can cut a session at its COMMIT,
// either after the server has committed (its answer never reaches the workstation) or before
// the COMMIT reaches the server. After a cut it can refuse new sessions, as a server out of
// reach does, until the test lets them through again.
#include <QString>
#include <QTest>
#include <memory>

#include "support/TestDb.h"

class TestSeam;

class CommitRelay {
public:
  enum class Cut {
    None,
    AnswerOfCommit,  // COMMIT goes through; the server's answer to it is dropped with the session
    Commit,          // the session is dropped as it sends COMMIT, which never reaches the server
  };

  // Relays to the server at "host:port"; listens on a free port of 127.0.0.1.
  explicit CommitRelay(const QString& serverAddress);
  // Lets go of the program's shared connection first when it was routed here, so that
  // nothing of it is left on a session that ends with the relay.
  ~CommitRelay();
  CommitRelay(const CommitRelay&) = delete;
  CommitRelay& operator=(const CommitRelay&) = delete;

  bool listening() const;
  // The address a session takes to reach the server through the relay ("127.0.0.1:port").
  QString address() const;
  // Points the program's shared connection (same catalog) through the relay.
  void routeProgram();
  // The next COMMIT of any session is cut so; with refuseAfter, new sessions are refused from
  // the cut on. One cut per arming.
  void arm(Cut cut, bool refuseAfter = false);
  // Lets new sessions through again (or refuses them).
  void setRefusing(bool refusing);
  // How many sessions were cut so far.
  int cuts() const;

  // The ways a save's COMMIT is cut, as rows of the current _data() function, with the
  // columns "cut" (a Cut), "refuse" (no session starts from the cut until the user answers
  // the report) and "fault" (the fault line of the one report the user reads before answering
  // Retry; empty: no report at all).
  static void addCutRows();
  // Arms the cut of a row for the user's next save: its report, where the row has one, is
  // answered Retry, and sessions start again before the answer.
  void armSave(TestSeam& seam, int cut, bool refuse, const QString& fault);
  // What the user saw of that save, where it differs from the row's report followed by
  // 儲存成功 (empty when it does not).
  static QString unlikeSaved(const TestSeam& seam, const QString& fault);

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// Use at the top of a test function whose cases have the columns of addCutRows: skips the
// case without a PostgreSQL server (a commit on a database file cannot lose its answer);
// otherwise makes a fresh database and routes the program through a relay named `relay`.
#define USE_RELAYED_POSTGRES(relay)                                                                   \
  QFETCH(int, cut);                                                                                   \
  QFETCH(bool, refuse);                                                                               \
  QFETCH(QString, fault);                                                                             \
  if (!TestDb::postgresRequested())                                                                   \
    QSKIP("a commit on a database file cannot lose its answer; no PostgreSQL server");               \
  QString relayError_;                                                                                \
  QVERIFY2(!TestDb::useFresh(QStringLiteral("postgresql"), &relayError_).isEmpty(),                   \
           qPrintable(relayError_));                                                                  \
  CommitRelay relay(TestDb::postgresAddress());                                                       \
  QVERIFY(relay.listening());                                                                         \
  relay.routeProgram()
