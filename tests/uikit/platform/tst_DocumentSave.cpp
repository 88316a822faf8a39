// The document window's save and nullify with two workstations at work, and with a database
// that refuses, locks, fills up or loses the session: exactly one save wins, nothing partial is
// stored, no report waits while locks are held, and the edits stay on the screen. Both engines;
// the other workstation is a real second session.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <functional>

#include "base/errors/DbError.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "windows/documents/customer/frmOR_CustomerOrder.h"
#include "windows/documents/customer/frmOR_OutOrder.h"
#include "support/PrintedMessages.h"
#include "support/LockWatch.h"
#include "support/SignIn.h"
#include "support/DocumentDriver.h"
#include "support/Failures.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

using Mode = DocumentForm::Mode;

namespace {

const QString kOrder = QStringLiteral("G24C00103001");
const QString kDelivery = QStringLiteral("Q24C00103001");


// A customer order of two lines; with a delivery, the delivery in force that took it.
bool storeDocuments(bool withDelivery) {
  QStringList sql{
      "INSERT INTO BF_User (IdUser, NameUser) VALUES ('CLERK', '王小明')",
      "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES ('C001', '北區超市', 5)",
      "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場')",
      "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price) VALUES "
      "('P001', '高麗菜', 'S001', 5, 40), ('P003', '青蔥', 'S001', 5, 80)",
      "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, Note, IdUserAddNew, IsCompleteOutOrder) "
      "VALUES ('G24C00103001', '2024-03-05', 'C001', 1, '原本', 'CLERK', 0)",
      "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, ColumnIndex, RowIndex) "
      "VALUES ('G24C00103001', 1, 'P001', 5, 3, 0, 1), ('G24C00103001', 2, 'P003', 5, 1, 0, 2)"};
  if (withDelivery)
    sql << "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, CustomerOrderID, Active, Note, IdUserAddNew) "
           "VALUES ('Q24C00103001', '2024-03-06', 'C001', 'G24C00103001', 1, '原本', 'CLERK')"
        << "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty, CurrentOrdQty) "
           "VALUES ('Q24C00103001', 1, 'P001', 5, 40, 3, 3)"
        << "UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = 1, OutOrderID = 'Q24C00103001'";
  return TestDb::execAll(sql);
}

QString text(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarString(sql, p); }
int count(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarLong(sql, p); }

// The stored header and lines of the order: "active|note|version|product:qty,...".
QString storedOrder() {
  QStringList lines;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return QString();
  Recordset rs = modConn::OpenRecordset(
      "SELECT ProductID, Qty FROM OR_DetailCustomerOrder WHERE OrderID = ? ORDER BY ItemNo", {kOrder});
  for (; !rs.atEnd(); rs.moveNext())
    lines << modDB::FieldToString(rs.value(0)) + ":" + QString::number(modDB::FieldToDouble(rs.value(1)));
  rs.close();
  modConn::CloseConnection();
  return QStringLiteral("%1|%2|%3|%4")
      .arg(count("SELECT Active FROM OR_HeadCustomerOrder WHERE OrderID = ?", {kOrder}))
      .arg(text("SELECT Note FROM OR_HeadCustomerOrder WHERE OrderID = ?", {kOrder}))
      .arg(count("SELECT RowVersion FROM OR_HeadCustomerOrder WHERE OrderID = ?", {kOrder}))
      .arg(lines.join(','));
}

// The order's mark: "IsCompleteOutOrder/OutOrderID".
QString markOf(const QString& order) {
  return text("SELECT CAST(COALESCE(IsCompleteOutOrder, 0) AS VARCHAR) || '/' || COALESCE(OutOrderID, '') "
              "FROM OR_HeadCustomerOrder WHERE OrderID = ?",
              {order});
}

// The other workstation: a session of its own on the same database.
struct Other {
  QSqlDatabase db;
  QString name;
  explicit Other(const QString& n = "other_workstation") : name(n) { db = modConn::OpenSeparate(n); }
  // A session to another catalog of the same server.
  Other(const QString& n, const QString& catalog) : name(n) {
    db = Dialect::configure(n, modSystem::ServerIP, catalog);
    if (db.open()) Dialect::prepareSession(db);
  }
  ~Other() {
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
  }
  bool run(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q(db);
    bool done = false;
    if (params.isEmpty()) {
      done = q.exec(sql);  // BEGIN and COMMIT are no statements to prepare
    } else {
      q.prepare(sql);
      for (const QVariant& v : params) q.addBindValue(Dialect::bindable(db, v));
      done = q.exec();
    }
    if (done) return true;
    qWarning() << q.lastError().text();
    return false;
  }
  bool runAll(const QStringList& sql) {
    for (const QString& s : sql)
      if (!run(s)) return false;
    return true;
  }
};

// Another workstation's modify save of the order, as the program writes it.
const QStringList kOtherModifies{
    "UPDATE OR_HeadCustomerOrder SET RowVersion = RowVersion + 1, Note = '別處' WHERE OrderID = 'G24C00103001'",
    "DELETE FROM OR_DetailCustomerOrder WHERE OrderID = 'G24C00103001'",
    "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, ColumnIndex, RowIndex) "
    "VALUES ('G24C00103001', 1, 'P003', 5, 9, 0, 1)"};
const QString kOtherStored = QStringLiteral("1|別處|2|P003:9");
const QString kOriginal = QStringLiteral("1|原本|1|P001:3,P003:1");


template <class W>
struct Window : DocumentDriver<W> {
  using DocumentDriver<W>::w;
  using DocumentDriver<W>::click;
  // Modify mode with an edit of the note.
  void modify(const QString& note) {
    click("Modify");
    w->txtNote->setText(note);
  }
};

bool changedMessage(const TestSeam& seam, const QString& number, bool saving) {
  return seam.lastMessageText() ==
         QStringLiteral("單據已在其它工作站修改或作廢\r\n\r\n「單據編號： ") + number +
             QStringLiteral(" 」已不是本視窗載入時的內容，") +
             (saving ? QStringLiteral("本單據未儲存\r\n請取消修改後重新載入此單據")
                     : QStringLiteral("本單據未作廢\r\n請確認重新載入的單據內容"));
}

void setLockTimeout(const QString& seconds) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Halvern", "Orvella");
  if (seconds.isEmpty()) s.remove("System/LockTimeout");
  else s.setValue("System/LockTimeout", seconds);
  s.sync();
}



}  // namespace

class tst_DocumentSave : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { TestDb::isolateSettings(); }
  void init() { setLockTimeout(QString()); }

  // The document was changed or nullified at another workstation after this one loaded it:
  // the save stores nothing, says so, and keeps the edits on the screen.
  void savedAfterAChangeElsewhere_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("elsewhere");
    QTest::addColumn<QString>("stored");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": modified")) << engine << kOtherModifies << kOtherStored;
      // Nullified without touching the version: being in force is checked by itself.
      QTest::newRow(qPrintable(engine + ": nullified"))
          << engine << QStringList{"UPDATE OR_HeadCustomerOrder SET Active = 0 WHERE OrderID = 'G24C00103001'"}
          << "0|原本|1|P001:3,P003:1";
    }
  }
  void savedAfterAChangeElsewhere() {
    QFETCH(QStringList, elsewhere);
    QFETCH(QString, stored);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(storeDocuments(false));
    TestSeam seam;
    Window<frmOR_CustomerOrder> w;
    QCOMPARE(w->CurrentOrderID(), kOrder);
    w.modify("這裡改的");
    {
      Other other;
      QVERIFY(other.runAll(elsewhere));
    }
    w.click("Save");
    QVERIFY(changedMessage(seam, kOrder, true));
    QVERIFY(seam.reports.isEmpty());
    QCOMPARE(w->UserMode(), Mode::Modify);
    QCOMPARE(w->txtNote->text(), QStringLiteral("這裡改的"));
    QCOMPARE(storedOrder(), stored);

    // Reloaded, the document saves again.
    if (stored.startsWith('1')) {
      w.click("Cancel");
      w.modify("重新載入後");
      w.click("Save");
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
      QCOMPARE(storedOrder(), QStringLiteral("1|重新載入後|3|P003:9"));
    }
  }

  // Two workstations save one document at the same time on the server: this one's save waits
  // on the header row the other holds, and once the other commits it finds the document
  // changed. Exactly one save is stored.
  void overlappingSavesOnTheServer() {
    REQUIRE_POSTGRES();
    QString err;
    QVERIFY2(!TestDb::useFresh("postgresql", &err).isEmpty(), qPrintable(err));
    SignIn::clerk();
    QVERIFY(storeDocuments(false));
    TestSeam seam;
    Window<frmOR_CustomerOrder> w;
    w.modify("這裡改的");
    LockWatch watch;
    {
      modConn::Guard guard;
      QVERIFY(modConn::OpenConnection());
      watch.watch(modConn::Database());  // the session the window's save uses
    }

    std::atomic<bool> holding{false};
    QString failure;  // read once the thread has ended
    const QString address = modSystem::ServerIP, catalog = modSystem::DatabaseName;
    QThread* workstation = QThread::create([&] {
      {
        QSqlDatabase db = Dialect::configure("overlapping", address, catalog);
        auto step = [&](const QString& sql) {
          QSqlQuery q(db);
          if (!q.exec(sql)) throw DbError(0, q.lastError().text(), sql);
        };
        try {
          if (!db.open()) throw DbError(0, db.lastError().text(), "open");
          Dialect::prepareSession(db);
          step("BEGIN");
          for (const QString& s : kOtherModifies) step(s);
          holding = true;
          // Committed only once this workstation's save is seen waiting on the row.
          if (!watch.seenWaiting()) throw DbError(0, "the save was never seen waiting", "watch");
          step("COMMIT");
        } catch (const DbError& e) {
          failure = e.description + " / " + e.source;
          holding = true;
        }
        db.close();
      }
      QSqlDatabase::removeDatabase("overlapping");
    });
    workstation->start();
    QTRY_VERIFY_WITH_TIMEOUT(holding, 20000);
    w.click("Save");
    QVERIFY(workstation->wait(60000));
    delete workstation;
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(changedMessage(seam, kOrder, true));
    QVERIFY(seam.reports.isEmpty());
    QCOMPARE(w->UserMode(), Mode::Modify);
    QCOMPARE(storedOrder(), kOtherStored);
  }

  // A document locked at another workstation, or a database that may only be read: the save is
  // refused within the lock timeout, told in plain words, nothing stored, the edits kept.
  void saveMeetsAFault_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": locked elsewhere")) << engine << "locked" << "資料正由其它工作站使用中，請稍後再試一次";
      QTest::newRow(qPrintable(engine + ": read-only")) << engine << "readonly" << "資料庫為唯讀，無法寫入資料";
    }
  }
  void saveMeetsAFault() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    setLockTimeout("0.2");
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(storeDocuments(false));
    TestSeam seam;
    Window<frmOR_CustomerOrder> w;
    w.modify("這裡改的");
    std::unique_ptr<Other> other;
    if (fault == "locked") {
      other.reset(new Other);
      QVERIFY(other->run(Dialect::beginSql(other->db)));
      QVERIFY(other->run("UPDATE OR_HeadCustomerOrder SET Note = Note WHERE OrderID = 'G24C00103001'"));
    } else {
      QSqlQuery q(modConn::Database());
      QVERIFY(q.exec(engine == "sqlite" ? "PRAGMA query_only = ON" : "SET default_transaction_read_only = on"));
    }
    seam.reportAnswers.enqueue(modSystem::ErrReturnRetry);  // fails again: still in the way
    w.click("Save");
    QCOMPARE(seam.reports.size(), 2);
    QVERIFY2(seam.reports.first().startsWith(modSystem::kFaultLine + message + "\r\n"), qPrintable(seam.reports.first()));
    QCOMPARE(w->UserMode(), Mode::Modify);
    QCOMPARE(w->txtNote->text(), QStringLiteral("這裡改的"));
    if (other) QVERIFY(other->run("ROLLBACK"));
    other.reset();
    modConn::Reset();
    modConn::Setup(modSystem::ServerIP);
    QCOMPARE(storedOrder(), kOriginal);
  }

  // A failed step rolls the whole save back before its report shows: another workstation can
  // write the document while the report is open. Retry runs the whole save again; the other
  // answers store nothing.
  void noLockWaitsOnTheReport_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": retry")) << engine << int(modSystem::ErrReturnRetry) << "1|這裡改的|2|P001:3,P003:1";
      QTest::newRow(qPrintable(engine + ": ignore")) << engine << int(modSystem::ErrReturnIgnore) << kOriginal;
      QTest::newRow(qPrintable(engine + ": leave")) << engine << int(modSystem::ErrReturnExit) << kOriginal;
    }
  }
  void noLockWaitsOnTheReport() {
    QFETCH(int, answer);
    QFETCH(QString, stored);
    setLockTimeout("0.2");
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(storeDocuments(false));
    QVERIFY(Failures::refuse(engine, "OR_DetailCustomerOrder", "INSERT"));
    TestSeam seam;
    bool otherWrote = false;
    seam.beforeReportAnswer = [&] {
      // While the report is open: the other workstation writes the header and clears the
      // cause, neither of which could happen under a lock this save still held.
      Other other("while_reporting");
      otherWrote = other.runAll({Dialect::beginSql(other.db), Failures::liftSql(),
                                 "UPDATE OR_HeadCustomerOrder SET IdUserModifyLast = 'BOSS'", "COMMIT"});
    };
    Window<frmOR_CustomerOrder> w;
    w.modify("這裡改的");
    seam.reportAnswers.enqueue(answer);
    w.click("Save");
    QVERIFY(otherWrote);
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports.first().contains("FormSave"));
    const bool saved = answer == modSystem::ErrReturnRetry;
    QCOMPARE(seam.lastMessageText() == QStringLiteral("儲存成功"), saved);
    QCOMPARE(w->UserMode(), saved ? Mode::Browse : Mode::Modify);
    // The failed run's version and lines went with its rollback; a rerun stored it once.
    QCOMPARE(storedOrder(), stored);
  }

  // A customer order that a delivery in force has taken is not nullified, and the user is
  // told so at once, never asked first; once the delivery is nullified, it is. A delivery
  // that takes the order while the question waits is found again inside the nullify.
  void nullifyATakenOrder_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("delivery");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": delivery in force")) << engine << "in force";
      QTest::newRow(qPrintable(engine + ": delivery nullified")) << engine << "nullified";
      QTest::newRow(qPrintable(engine + ": taken while asked")) << engine << "while asked";
    }
  }
  void nullifyATakenOrder() {
    QFETCH(QString, delivery);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(storeDocuments(true));
    if (delivery != "in force")
      QVERIFY(TestDb::execAll({"UPDATE OR_HeadOutOrder SET Active = 0",
                               "UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = 0, OutOrderID = ''"}));
    TestSeam seam;
    Window<frmOR_CustomerOrder> w;
    if (delivery == "while asked")
      seam.whileMessageShown = [&](const Modal::Message& m) {
        if (!m.text.startsWith(QStringLiteral("是否欲作廢以下單據"))) return;
        Other other;  // another workstation's delivery takes the order
        QVERIFY(other.run("UPDATE OR_HeadOutOrder SET Active = 1"));
      };
    seam.messageAnswers.enqueue(Modal::Ok);
    w.click("Nullify");
    QVERIFY(seam.reports.isEmpty());
    if (delivery != "nullified") {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("客戶訂購單無法作廢\r\n\r\n此訂購單已由「送貨單編號： Q24C00103001 」"
                                                      "出貨\r\n請先作廢該送貨單"));
      QCOMPARE(seam.messages.size(), delivery == "in force" ? 1 : 2);
      QCOMPARE(seam.messages.first().text.startsWith(QStringLiteral("是否欲作廢以下單據")), delivery == "while asked");
      QCOMPARE(count("SELECT Active FROM OR_HeadCustomerOrder"), 1);
      QVERIFY(!w->IsNullified());
    } else {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("已作廢單據編號 [G24C00103001] "));
      QCOMPARE(count("SELECT Active FROM OR_HeadCustomerOrder"), 0);
      QVERIFY(w->IsNullified());
    }
  }

  // Nullified elsewhere while shown here: this nullify changes nothing and says so.
  void nullifyAfterAChangeElsewhere_data() { TestDb::addEngineRows(); }
  void nullifyAfterAChangeElsewhere() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(storeDocuments(false));
    TestSeam seam;
    Window<frmOR_CustomerOrder> w;
    {
      Other other;
      QVERIFY(other.runAll(kOtherModifies));
    }
    seam.messageAnswers.enqueue(Modal::Ok);
    w.click("Nullify");
    QVERIFY(changedMessage(seam, kOrder, false));
    QCOMPARE(storedOrder(), kOtherStored);
    QVERIFY(!w->IsNullified());
  }

  // A delivery nullified at another workstation while modified here: the save stores no line
  // under it and leaves the customer order open for another delivery.
  void deliveryNullifiedElsewhere_data() { TestDb::addEngineRows(); }
  void deliveryNullifiedElsewhere() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(storeDocuments(true));
    TestSeam seam;
    Window<frmOR_OutOrder> w;
    QCOMPARE(w->CurrentOrderID(), kDelivery);
    w.modify("這裡改的");
    {
      Other other;
      QVERIFY(other.runAll({"UPDATE OR_HeadOutOrder SET Active = 0 WHERE OrderID = 'Q24C00103001'",
                            "UPDATE OR_HeadCustomerOrder SET OutOrderID = '', IsCompleteOutOrder = 0 "
                            "WHERE OutOrderID = 'Q24C00103001'"}));
    }
    w.click("Save");
    QVERIFY(changedMessage(seam, kDelivery, true));
    QCOMPARE(w->UserMode(), Mode::Modify);
    QCOMPARE(markOf(kOrder), QStringLiteral("0/"));
    QCOMPARE(text("SELECT Note FROM OR_HeadOutOrder"), QStringLiteral("原本"));
    QCOMPARE(count("SELECT COUNT(*) FROM OR_DetailOutOrder"), 1);
  }

  // The server ends the session in the middle of a save: the report says in plain words that
  // the server cannot be reached, and Retry opens a new session and stores the document once.
  // Nothing of the dead session is printed.
  void sessionLostInsideTheSave() {
    REQUIRE_POSTGRES();
    QString err;
    QVERIFY2(!TestDb::useFresh("postgresql", &err).isEmpty(), qPrintable(err));
    SignIn::clerk();
    QVERIFY(storeDocuments(false));
    // The server ends the session that inserts a line while test_kill has a row.
    QVERIFY(TestDb::execAll(
        {"CREATE TABLE test_kill (n INTEGER)", "INSERT INTO test_kill VALUES (1)",
         "CREATE FUNCTION kill_it() RETURNS trigger AS $$ BEGIN IF EXISTS (SELECT 1 FROM test_kill) THEN "
         "PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$ LANGUAGE plpgsql",
         "CREATE TRIGGER kill_it BEFORE INSERT ON OR_DetailCustomerOrder FOR EACH ROW EXECUTE FUNCTION kill_it()"}));
    TestSeam seam;
    seam.beforeReportAnswer = [] {
      Other other("after_the_kill");
      other.run("DELETE FROM test_kill");
    };
    Window<frmOR_CustomerOrder> w;
    w.modify("這裡改的");
    seam.reportAnswers.enqueue(modSystem::ErrReturnRetry);
    QStringList printed;
    {
      PrintedMessages catcher;
      w.click("Save");
      printed = catcher.lines();
    }
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY2(seam.reports.first().startsWith(modSystem::kFaultLine + "無法連線至資料庫伺服器"), qPrintable(seam.reports.first()));
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(storedOrder(), QStringLiteral("1|這裡改的|2|P001:3,P003:1"));
    QVERIFY2(printed.isEmpty(), qPrintable(printed.join('\n')));
  }

  // The server ends the session and takes no new one: starting a delivery tells in plain words
  // that the server cannot be reached and leaves the window as it was.
  void serverGoneLeavesTheWindowAsItWas() {
    REQUIRE_POSTGRES();
    QString err;
    QVERIFY2(!TestDb::useFresh("postgresql", &err).isEmpty(), qPrintable(err));
    SignIn::clerk();
    QVERIFY(storeDocuments(true));
    TestSeam seam;
    Window<frmOR_OutOrder> w;
    QCOMPARE(w->CurrentOrderID(), kDelivery);
    const QString date = w->txtOrderDate->text();
    const int here = modDB::GetScalarLong("SELECT pg_backend_pid()");
    Other other("administrator", "postgres");
    QVERIFY(other.run(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(modSystem::DatabaseName.toLower())));
    QVERIFY(other.run(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(here)));
    for (bool listed = true; listed;) {
      QSqlQuery q(other.db);
      QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(here)));
      listed = q.next() && q.value(0).toInt() > 0;
    }
    QStringList printed;
    {
      PrintedMessages catcher;
      w.click("AddNew");
      printed = catcher.lines();
    }
    QVERIFY(other.run(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(modSystem::DatabaseName.toLower())));
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY2(seam.reports.first().startsWith(modSystem::kFaultLine + "無法連線至資料庫伺服器"), qPrintable(seam.reports.first()));
    QCOMPARE(w->UserMode(), Mode::Browse);
    QCOMPARE(w->CurrentOrderID(), kDelivery);
    QCOMPARE(w->txtOrderDate->text(), date);
    QVERIFY2(printed.isEmpty(), qPrintable(printed.join('\n')));
  }
};

QTEST_MAIN(tst_DocumentSave)
#include "tst_DocumentSave.moc"
