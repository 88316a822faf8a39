// The supplier and customer pickers, and the statement behind them, on both engines.
#include <QTreeView>
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "domain/lookups/modDB_ZORIV.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/pickers/modUI_ZORIV.h"

namespace {

// The supplier codes differ only in their second character. Read as a LIKE pattern, "A_" or "A%"
// would match all four; read as text, each matches just one.
bool makePartners() {
  return TestDb::execAll({
      "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('A_01', '甲農場'), ('AB01', '乙農場'), "
      "('A%01', '丙農場'), ('A!01', '丁農場')",
      "INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ('C001', '北區超市'), ('C002', '南區餐廳')",
  });
}

}  // namespace

class tst_modUI_ZORIV : public QObject {
  Q_OBJECT
private slots:
  // The listed counts are the rows makePartners() inserts, four suppliers and two customers, so a
  // change there must be carried over here.
  void selectPartner_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<bool>("take");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("listed");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": supplier taken")) << engine << true << true << "選擇廠商" << 4;
      QTest::newRow(qPrintable(engine + ": supplier cancelled")) << engine << true << false << "選擇廠商" << 4;
      QTest::newRow(qPrintable(engine + ": customer taken")) << engine << false << true << "選擇客戶" << 2;
      QTest::newRow(qPrintable(engine + ": customer cancelled")) << engine << false << false << "選擇客戶" << 2;
    }
  }
  void selectPartner() {
    QFETCH(bool, supplier);
    QFETCH(bool, take);
    QFETCH(QString, caption);
    QFETCH(int, listed);
    USE_FRESH_DB();
    QVERIFY(makePartners());
    TestSeam seam;
    QString shownCaption, takenCode;
    QStringList headings;
    int rows = -1;
    // Answers -1 if the seam brings another kind of dialog; the caption and row count then keep
    // their starting values and the comparisons below fail.
    seam.dialogHandlers.enqueue([&](QObject* o) {
      auto* d = qobject_cast<frmAP_ModSelectItem*>(o);
      if (!d) return -1;
      shownCaption = d->windowTitle();
      rows = d->RecordCount();
      for (int c = 0; c < d->lstvMain->model()->columnCount(); ++c)
        headings << d->lstvMain->model()->headerData(c, Qt::Horizontal).toString();
      QTest::keyClick(d->lstvMain, Qt::Key_Down);
      // The code is read from the list and not written into the test, so the order in which an
      // engine sorts "!", "%" and "_" does not matter. It must be read before the key that closes
      // the picker.
      takenCode = d->lstvMain->currentIndex().data().toString();
      QTest::keyClick(d->lstvMain, take ? Qt::Key_Return : Qt::Key_Escape);
      return d->result();
    });
    // A cancelled picker must leave the caller's variable alone; the marker value would show any
    // overwriting, even with an empty code.
    QString code = "keep";
    const bool chosen = supplier ? modUI_ZORIV::SelectSupplier(code) : modUI_ZORIV::SelectCustomer(code);
    QCOMPARE(seam.dialogs.size(), 1);
    QCOMPARE(shownCaption, caption);
    QCOMPARE(headings, (QStringList{"廠商代碼", "廠商名稱"}));  // customers under the same headings
    QCOMPARE(rows, listed);
    QCOMPARE(chosen, take);
    QCOMPARE(code, take ? takenCode : QStringLiteral("keep"));
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // The typed prefix is a bound value matched as text: "_", "%" and "!" are no pattern marks.
  void lookupPrefix_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("lookup");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("codes");
    // Written in the order QStringList::sort() gives, by character code: "!", "%", "B", "_". The
    // test sorts what it reads the same way before comparing.
    const QStringList all{"A!01", "A%01", "AB01", "A_01"};
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": empty lists all")) << engine << 32 << "" << all;
      QTest::newRow(qPrintable(engine + ": spaces around are trimmed")) << engine << 32 << "  AB " << QStringList{"AB01"};
      QTest::newRow(qPrintable(engine + ": underscore")) << engine << 32 << "A_" << QStringList{"A_01"};
      QTest::newRow(qPrintable(engine + ": percent")) << engine << 32 << "A%" << QStringList{"A%01"};
      QTest::newRow(qPrintable(engine + ": escape mark")) << engine << 32 << "A!" << QStringList{"A!01"};
      // As a bound value the quote cannot end a string literal, so the statement runs and simply
      // finds nothing.
      QTest::newRow(qPrintable(engine + ": a quote")) << engine << 32 << "A'" << QStringList{};
      QTest::newRow(qPrintable(engine + ": customers")) << engine << 31 << "C00" << QStringList{"C001", "C002"};
    }
  }
  // Runs the statement directly, without a window: lookup 32 reads the suppliers and 31 the
  // customers, with the code in the first column.
  void lookupPrefix() {
    QFETCH(int, lookup);
    QFETCH(QString, prefix);
    QFETCH(QStringList, codes);
    USE_FRESH_DB();
    QVERIFY(makePartners());
    const modDB_ZORIV::LookupSQL stmt = modDB_ZORIV::GetLookupSQL(qint16(lookup), prefix);
    QVERIFY(!stmt.isEmpty());
    QVERIFY(modConn::OpenConnection());
    Recordset rs = modConn::OpenRecordset(stmt.sql, stmt.params);
    QStringList got;
    for (; !rs.atEnd(); rs.moveNext()) got << rs.value(0).toString();
    // The recordset is closed before the connection it reads from.
    rs.close();
    modConn::CloseConnection();
    // Sorting here takes the engine's own collation out of the comparison.
    got.sort();
    QCOMPARE(got, codes);
    QVERIFY(modDB_ZORIV::GetLookupSQL(30, prefix).isEmpty());  // no picker for product codes here
  }

  // The window side of the product code check tells the problem the lookup answers.
  void checkProductIDTellsTheProblem_data() { TestDb::addEngineRows(); }
  void checkProductIDTellsTheProblem() {
    USE_FRESH_DB();
    QVERIFY(TestDb::execAll({"INSERT INTO BF_Product (ProductID, ProductName) VALUES ('P001', '高麗菜')"}));
    RunState::reset();
    // Set after the reset, so the value stands when the check runs; 4 is the length of "P001".
    modSystem_ZORIV::FixedLengthProductID = 4;
    TestSeam seam;
    QVERIFY(modUI_ZORIV::CheckProductID("P001"));
    QVERIFY(seam.messages.isEmpty());
    // "p001" has the required length, so it gets past a length check and is refused by the lookup
    // itself, which tells upper from lower case on both engines. The valid code before it passed
    // without a message, so the message read next belongs to this call.
    QVERIFY(!modUI_ZORIV::CheckProductID("p001"));
    QCOMPARE(seam.lastMessageText(), QStringLiteral("資料庫中找不到此「產品代碼： p001 」"));
    QCOMPARE(seam.messages.last().title, QStringLiteral("產品代碼檢查模組"));
    QCOMPARE(seam.messages.last().icon, Modal::Icon::Warning);
  }
};

QTEST_MAIN(tst_modUI_ZORIV)
#include "tst_modUI_ZORIV.moc"
