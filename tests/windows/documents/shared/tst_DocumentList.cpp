// The document list and the Find picker of a window with thousands of documents, on both
// engines: every document with lines is listed in number order and counted, the list is
// positioned on a document far down it, and the keys reach its last row. The Find picker of
// every document window counts exactly its statement's rows.
#include <QAction>
#include <QListView>
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/documents/customer/CustomerOrder.h"
#include "domain/documents/customer/CustomerQuote.h"
#include "domain/documents/customer/OutOrder.h"
#include "domain/documents/stock/InStock.h"
#include "domain/documents/stock/StockTaking.h"
#include "support/PickerAnswers.h"
#include "support/SignIn.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/input/modUI.h"
#include "uikit/pickers/frmAP_ModSelectRecord.h"
#include "uikit/platform/FlexGrid.h"
#include "windows/documents/customer/frmOR_CustomerOrder.h"
#include "windows/documents/customer/frmOR_CustomerQuote.h"
#include "windows/documents/customer/frmOR_OutOrder.h"
#include "windows/documents/stock/frmOR_InStock.h"
#include "windows/documents/stock/frmOR_StockTaking.h"

namespace {

constexpr int kOrders = 3000;

QString number(int i) { return QStringLiteral("G24C001%1").arg(i, 5, 10, QLatin1Char('0')); }

// Orders stored in a shuffled order of their numbers: every seventh has no lines (it is not
// listed), every fifth is nullified. Answers the list's texts as they must show.
QStringList makeOrders() {
  SignIn::clerk();
  QStringList expected;
  QStringList sql{"INSERT INTO BF_User (IdUser, NameUser) VALUES ('CLERK', '王小明')",
                  "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES ('C001', '北區超市', 5)",
                  "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID) VALUES ('P001', '高麗菜', 5)"};
  QStringList heads, lines;
  for (int k = 0; k < kOrders; ++k) {
    const int i = (k * 7919) % kOrders + 1;  // 7919 is prime to kOrders: every number once
    heads << QStringLiteral("('%1', '2024-03-05', 'C001', %2, 'CLERK', 0)").arg(number(i)).arg(i % 5 == 0 ? 0 : 1);
    if (i % 7 != 0) lines << QStringLiteral("('%1', 1, 'P001', 5, 2, 0, 1)").arg(number(i));
  }
  for (int first = 0; first < heads.size(); first += 500)
    sql << "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, IdUserAddNew, IsCompleteOutOrder) "
           "VALUES " + heads.mid(first, 500).join(", ");
  for (int first = 0; first < lines.size(); first += 500)
    sql << "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, ColumnIndex, "
           "RowIndex) VALUES " + lines.mid(first, 500).join(", ");
  if (!TestDb::execAll(sql)) return {};
  for (int i = 1; i <= kOrders; ++i)
    if (i % 7 != 0) expected << number(i) + (i % 5 == 0 ? QStringLiteral("（作廢）") : QString());
  return expected;
}

// A fresh database of the case's engine with the orders; expected: the list's texts.
#define USE_ORDERS(expected)                   \
  USE_FRESH_DB();                              \
  const QStringList expected = makeOrders();   \
  QVERIFY(!expected.isEmpty())

QString numberOf(const QString& text) { return text.left(number(1).size()); }

struct Window {
  std::unique_ptr<frmOR_CustomerOrder> w{new frmOR_CustomerOrder};
  Window() {
    w->show();
    w->activateWindow();
    QTest::qWaitForWindowActive(w.get());
  }
  frmOR_CustomerOrder* operator->() const { return w.get(); }
  int listRow() const { return w->lstMain->currentIndex().row(); }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    w->lstMain->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w->lstMain, Qt::Key(k), m);
  }
};

}  // namespace

class tst_DocumentList : public QObject {
  Q_OBJECT
private slots:
  // Every document with lines, in number order, counted in the caption; the list opens on
  // the first document.
  void everyDocumentInOrder_data() { TestDb::addEngineRows(); }
  void everyDocumentInOrder() {
    USE_ORDERS(expected);
    TestSeam seam;
    Window w;
    QCOMPARE(w->DocumentCount(), int(expected.size()));
    QCOMPARE(w->lstMain->model()->rowCount(), int(expected.size()));
    QVERIFY(w->windowTitle().endsWith(QStringLiteral("（瀏覽模式／共 %1 張單據）").arg(expected.size())));
    QCOMPARE(w->listBoundText(), number(1));
    QCOMPARE(w->listTexts(), expected);
    QVERIFY(seam.reports.isEmpty());
  }

  // The keys move through the whole list: End reaches the last document, Up the one before,
  // Page Down and Home move as in any list; the document shown follows.
  void keysReachTheEnd_data() { TestDb::addEngineRows(); }
  void keysReachTheEnd() {
    USE_ORDERS(expected);
    TestSeam seam;
    Window w;
    const int last = int(expected.size()) - 1;
    w.key(Qt::Key_End);
    QCOMPARE(w.listRow(), last);
    QCOMPARE(w->CurrentOrderID(), numberOf(expected.at(last)));
    // The list scrolled to it: the row is shown whole, and a press on it finds it.
    const QRect shown = w->lstMain->visualRect(w->lstMain->currentIndex());
    QVERIFY(w->lstMain->viewport()->rect().contains(shown));
    QCOMPARE(w->lstMain->indexAt(shown.center()).row(), last);
    QCOMPARE(w->lstMain->currentIndex().data().toString(), expected.at(last));
    w.key(Qt::Key_Up);
    QCOMPARE(w.listRow(), last - 1);
    QCOMPARE(w->CurrentOrderID(), numberOf(expected.at(last - 1)));
    w.key(Qt::Key_Home);
    QCOMPARE(w.listRow(), 0);
    QCOMPARE(w->CurrentOrderID(), numberOf(expected.at(0)));
    w.key(Qt::Key_PageDown);
    QVERIFY(w.listRow() > 0);
    QCOMPARE(w->CurrentOrderID(), numberOf(expected.at(w.listRow())));
    // Row by row across the boundary of what was read at first.
    w->lstMain->setCurrentIndex(w->lstMain->model()->index(195, 0));
    for (int i = 0; i < 10; ++i) w.key(Qt::Key_Down);
    QCOMPARE(w.listRow(), 205);
    QCOMPARE(w->CurrentOrderID(), numberOf(expected.at(205)));
    QVERIFY(seam.reports.isEmpty());
  }

  // Find: the picker counts every document and reaches the last row; a document far down
  // the list, chosen there, is shown and the list is positioned on it.
  void findPositionsFarDown_data() {
    TestDb::addEngineRows();
  }
  void findPositionsFarDown() {
    USE_ORDERS(expected);
    TestSeam seam;
    Window w;
    const int far = int(expected.size()) - 40;
    const QString wanted = numberOf(expected.at(far));
    QString caption, lastRow, firstAfterSort;
    seam.dialogHandlers.enqueue([&](QObject* o) -> int {
      auto* d = qobject_cast<frmAP_ModSelectRecord*>(o);
      if (!d) return -1;
      caption = d->windowTitle();
      d->flxMain->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(d->flxMain, Qt::Key_End, Qt::ControlModifier);
      lastRow = d->flxMain->TextMatrix(d->flxMain->Row(), 0);
      return takeRecord(wanted)(o);
    });
    w->button("Find")->trigger();
    QCOMPARE(caption, QStringLiteral("選擇資料列：%1 - 2024/03/05 （共 %2 筆記錄）").arg(number(1)).arg(kOrders));
    QCOMPARE(lastRow, number(kOrders));
    QCOMPARE(w->CurrentOrderID(), wanted);
    QCOMPARE(w.listRow(), far);
    QCOMPARE(w->listBoundText(), wanted);
    // A number the list does not hold (an order without lines) leaves the list unselected.
    seam.dialogHandlers.enqueue(takeRecord(number(7)));
    w->button("Find")->trigger();
    QCOMPARE(w->CurrentOrderID(), number(7));
    QCOMPARE(w->listBoundText(), QString());
    QVERIFY(seam.reports.isEmpty());
  }

  // The picker's heading sorts every row, not only those read so far.
  void pickerSortsEveryRow_data() { TestDb::addEngineRows(); }
  void pickerSortsEveryRow() {
    USE_ORDERS(expected);
    Q_UNUSED(expected);
    TestSeam seam;
    QStringList listed;
    seam.dialogHandlers.enqueue([&](QObject* o) -> int {
      auto* d = qobject_cast<frmAP_ModSelectRecord*>(o);
      if (!d) return -1;
      modUI::GridMouseUP(d, d->flxMain, Qt::LeftButton, 0, 0);  // ascending
      modUI::GridMouseUP(d, d->flxMain, Qt::LeftButton, 0, 0);  // descending
      return takeRecord(QString(), &listed)(o);
    });
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText("SELECT OrderID AS 單據代碼, CustomerID AS 客戶代碼 FROM OR_HeadCustomerOrder ORDER BY OrderID");
    picker.Show();
    picker.Dispose();
    QCOMPARE(listed.size(), kOrders);
    QCOMPARE(listed.first(), number(kOrders));
    QCOMPARE(listed.last(), number(1));
    QVERIFY(seam.reports.isEmpty());
  }

  // Every document window's Find counts in its caption exactly the rows of its statement:
  // the kind's headers whose partner exists (every adjustment), nullified or not, with lines
  // or without; a header naming a code of no partner, or none, is not counted.
  void findCountsTheStatementsRows_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("numbers");
    const QStringList withPartner{"X1", "X2", "X5"};
    for (const QString& e : TestDb::engines()) {
      TestDb::engineRow(e, "frmOR_CustomerQuote")
          << "OR_HeadCustomerQuote" << "OR_DetailCustomerQuote" << "CustomerID" << CustomerQuote::FindSql() << withPartner;
      TestDb::engineRow(e, "frmOR_CustomerOrder")
          << "OR_HeadCustomerOrder" << "OR_DetailCustomerOrder" << "CustomerID" << CustomerOrder::FindSql() << withPartner;
      TestDb::engineRow(e, "frmOR_OutOrder")
          << "OR_HeadOutOrder" << "OR_DetailOutOrder" << "CustomerID" << OutOrder::FindSql() << withPartner;
      TestDb::engineRow(e, "frmOR_InStock")
          << "OR_HeadInStock" << "OR_DetailInStock" << "SupplierID" << InStock::FindSql() << withPartner;
      TestDb::engineRow(e, "frmOR_StockTaking")
          << "OR_HeadStockTaking" << "OR_DetailStockTaking" << "StockRoomID" << StockTaking::FindSql()
          << QStringList{"X1", "X2", "X3", "X4", "X5"};
    }
  }
  void findCountsTheStatementsRows() {
    USE_FRESH_DB();
    QFETCH(QString, head);
    QFETCH(QString, detail);
    QFETCH(QString, partner);
    QFETCH(QString, statement);
    QFETCH(QStringList, numbers);
    const int rows = int(numbers.size());
    SignIn::clerk();
    QString error;
    QVERIFY2(TestDb::execAll(
                 {"INSERT INTO BF_User (IdUser, NameUser) VALUES ('CLERK', '王小明')",
                  "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES "
                  "('A001', '北區超市', 5), ('A002', '南區超市', 5)",
                  "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('A001', '甲農場'), ('A002', '乙農場')",
                  "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID) VALUES ('P001', '高麗菜', 5)",
                  QStringLiteral("INSERT INTO %1 (OrderID, OrderDate, %2, Active) VALUES "
                                 "('X1', '2024-03-05', 'A001', 1), ('X2', '2024-03-05', 'A002', 0), "
                                 "('X3', '2024-03-05', 'Z999', 1), ('X4', '2024-03-05', NULL, 1), "
                                 "('X5', '2024-03-05', 'A001', 1)").arg(head, partner),
                  QStringLiteral("INSERT INTO %1 (OrderID, ItemNo, ProductID, MeasurementUnitID) VALUES "
                                 "('X1', 1, 'P001', 5), ('X3', 1, 'P001', 5), ('X4', 1, 'P001', 5)").arg(detail)},
                 &error),
             qPrintable(error));
    QCOMPARE(modDB::GetScalarLong(QStringLiteral("SELECT COUNT(*) FROM (") + statement + QStringLiteral(") AS Q")), rows);
    TestSeam seam;
    const QString name = QTest::currentDataTag();
    std::unique_ptr<DocumentForm> w;
    if (name.endsWith("frmOR_CustomerQuote")) w.reset(new frmOR_CustomerQuote);
    else if (name.endsWith("frmOR_CustomerOrder")) w.reset(new frmOR_CustomerOrder);
    else if (name.endsWith("frmOR_OutOrder")) w.reset(new frmOR_OutOrder);
    else if (name.endsWith("frmOR_InStock")) w.reset(new frmOR_InStock);
    else w.reset(new frmOR_StockTaking);
    w->show();
    QString caption;
    QStringList listed;
    seam.dialogHandlers.enqueue([&](QObject* o) -> int {
      auto* d = qobject_cast<frmAP_ModSelectRecord*>(o);
      if (!d) return -1;
      caption = d->windowTitle();
      return takeRecord(QString(), &listed)(o);
    });
    w->button("Find")->trigger();
    QVERIFY2(caption.endsWith(QStringLiteral("（共 %1 筆記錄）").arg(rows)), qPrintable(caption));
    QCOMPARE(listed, numbers);
    QVERIFY(seam.reports.isEmpty());
  }

  void init() { TestDb::isolateSettings(); }
};

QTEST_MAIN(tst_DocumentList)
#include "tst_DocumentList.moc"
