// The barcode list of a customer order, on both engines: which lines it shows, its buttons,
// and its being the program's one list, beside the other windows of the main window.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "shell/frmAP_Main.h"
#include "support/SignIn.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/platform/FlexGrid.h"
#include "windows/documents/customer/frmAP_BarcodePrint.h"
#include "windows/documents/customer/frmOR_CustomerOrder.h"

namespace {

// Order 1 has a catty line and a box line of products marked for barcodes, a line of a product
// that is not, and an inactive line (written in another order than their numbers); order 2 is nullified; order 3 has no marked product.
bool makeOrders() {
  return TestDb::execAll({
      "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES ('C001', '北區超市', 5)",
      "INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName) VALUES (10, '箱')",
      "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, IsPrintBarCode) VALUES "
      "('P001', '高麗菜', 2, 1), ('P002', '蘋果', 10, 1), ('P003', '香蕉', 5, 0)",
      "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active) VALUES "
      "('G24C00103001', '2024-03-05', 'C001', 1), ('G24C00103002', '2024-03-05', 'C001', 0), "
      "('G24C00103003', '2024-03-05', 'C001', 1)",
      "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES "
      "('G24C00103001', 3, 'P002', 10, 12), ('G24C00103001', 2, 'P003', 5, 2), ('G24C00103001', 1, 'P001', 5, 3.5), "
      "('G24C00103002', 1, 'P002', 10, 4), ('G24C00103003', 1, 'P003', 5, 1)",
      "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, ItemActive) VALUES "
      "('G24C00103001', 4, 'P002', 10, 99, 0)",
  });
}

QStringList rowsOf(const FlexGrid* g) {
  QStringList out;
  for (int r = 0; r < g->Rows(); ++r)
    out << QStringList{g->TextMatrix(r, 0), g->TextMatrix(r, 1), g->TextMatrix(r, 2)}.join('|');
  return out;
}

}  // namespace

class tst_frmAP_BarcodePrint : public QObject {
  Q_OBJECT
private slots:
  void cleanup() { delete frmAP_BarcodePrint::instance(); }

  void lines_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("rows");
    const QString headings = "產品代碼|產品名稱|數量";
    for (const QString& engine : TestDb::engines()) {
      // Quantities as stored: decimal catties, not catty/tael text.
      QTest::newRow(qPrintable(engine + ": marked products of active lines"))
          << engine << "G24C00103001" << QStringList{headings, "P001|高麗菜|3.5", "P002|蘋果|12"};
      QTest::newRow(qPrintable(engine + ": a nullified order still lists"))
          << engine << "G24C00103002" << QStringList{headings, "P002|蘋果|4"};
      QTest::newRow(qPrintable(engine + ": no marked product")) << engine << "G24C00103003" << QStringList{headings};
      QTest::newRow(qPrintable(engine + ": no order shown")) << engine << "" << QStringList{headings};
    }
  }
  void lines() {
    QFETCH(QString, order);
    QFETCH(QStringList, rows);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeOrders());
    frmAP_BarcodePrint* w = frmAP_BarcodePrint::PrintByInStock(order);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("條碼列印"));
    QCOMPARE(rowsOf(w->flxMain), rows);  // in the order's line order
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // "確定" does nothing; "取消" closes the window, and the next call starts a new one.
  void buttons_data() { TestDb::addEngineRows(); }
  void buttons() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeOrders());
    QPointer<frmAP_BarcodePrint> w = frmAP_BarcodePrint::PrintByInStock("G24C00103001");
    QCOMPARE(w->cmdOK->text(), QStringLiteral("確定"));
    QCOMPARE(w->cmdCancel->text(), QStringLiteral("取消"));
    w->cmdOK->click();
    QVERIFY(w->isVisible());
    QCOMPARE(w->flxMain->Rows(), 3);
    w->cmdCancel->click();
    QTRY_VERIFY(w.isNull());  // released
    QVERIFY(frmAP_BarcodePrint::instance() == nullptr);
  }

  // Opened from the order window's Barcode button: a child of the main window, the one of the
  // program, refilled and brought forward by the next call.
  void fromTheOrderWindow_data() { TestDb::addEngineRows(); }
  void fromTheOrderWindow() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeOrders());
    TestSeam seam;
    frmAP_Main main;
    main.show();
    auto* order = new frmOR_CustomerOrder;
    main.mdiArea()->addSubWindow(order)->setAttribute(Qt::WA_DeleteOnClose);
    order->show();
    QCOMPARE(order->CurrentOrderID(), QStringLiteral("G24C00103001"));
    order->button("Barcode")->trigger();
    frmAP_BarcodePrint* w = frmAP_BarcodePrint::instance();
    QVERIFY(w);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(sub);
    QCOMPARE(main.mdiArea()->activeSubWindow(), sub);
    QVERIFY(!(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(sub->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(w->flxMain->Rows(), 3);
    // The nullified order: its lines, in the same window, brought forward again.
    main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(order->parentWidget()));
    order->FormLoadRecord("G24C00103002");
    QVERIFY(order->button("Barcode")->isEnabled());
    order->button("Barcode")->trigger();
    QCOMPARE(frmAP_BarcodePrint::instance(), w);
    QCOMPARE(main.mdiArea()->activeSubWindow(), sub);
    QCOMPARE(rowsOf(w->flxMain), (QStringList{"產品代碼|產品名稱|數量", "P002|蘋果|4"}));
    QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
    QCOMPARE(seam.reports, QStringList{});
  }

  // A statement that fails reaches the order window's toolbar handler, which reports it.
  void failureGoesToTheToolbar_data() { TestDb::addEngineRows(); }
  void failureGoesToTheToolbar() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeOrders());
    TestSeam seam;
    frmOR_CustomerOrder order;
    QVERIFY(TestDb::exec("ALTER TABLE BF_Product RENAME TO BF_Product_Gone"));
    order.button("Barcode")->trigger();
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports.first().endsWith(QStringLiteral("例外程序　　　　：tlbMain_ButtonClick\r\n\r\n")));
    QCOMPARE(modConn::OpenDepth(), 0);
  }
};

QTEST_MAIN(tst_frmAP_BarcodePrint)
#include "tst_frmAP_BarcodePrint.moc"
