// Every list in one order on both engines. One firm's data, full of empty sort values (products
// without supplier, category or sort order, an empty supplier code, units, categories, notes,
// payment types and customers without sort order, names that differ only in letter case), is
// written to a SQLite file and to a PostgreSQL database. Each window of the menus opens on
// both, its reports refreshed, and shows the same rows in the same order in every record list,
// combo and grid; each picker's statement answers the same rows in the same order.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/documents/customer/CustomerOrder.h"
#include "domain/documents/customer/CustomerQuote.h"
#include "domain/documents/customer/OutOrder.h"
#include "domain/documents/shared/DocumentLines.h"
#include "domain/documents/stock/InStock.h"
#include "domain/documents/stock/StockTaking.h"
#include "domain/lookups/modDB_ZORIV.h"
#include "shell/WindowCatalog.h"
#include "support/MasterData.h"
#include "support/SignIn.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/platform/ReportForm.h"

namespace {

// The firm's data. Sort values left empty (Null), empty texts, ties that only the rows' keys
// break, and letter case: "Banana" sorts before "apple" by character code on both engines.
const QStringList kFirm{
    "INSERT INTO BF_SelfCompanyTitle (CompanyName) VALUES ('青山農產')",
    "UPDATE SC_PaymentType SET SortOrder = NULL WHERE PaymentTypeID IN (2, 3)",
    "UPDATE BC_MeasurementUnit SET SortOrder = NULL WHERE MeasurementUnitID IN (7, 8)",
    "INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName, SortOrder) VALUES "
    "(11, '籃', NULL), (12, '包', 100), (13, 'Bag', NULL), (14, 'bag', 50)",
    "INSERT INTO BC_ProductCategory (ProductCategoryID, ProductCategoryName, SortOrder) VALUES "
    "(1, '葉菜類', 20), (2, '根莖類', NULL), (3, '水果', 20), (4, 'apple', NULL), (5, 'Banana', NULL)",
    "INSERT INTO BC_OrderItemNote (OrderItemNoteID, OrderItemNote, SortOrder, InActiveInStock, InActiveOutOrder) VALUES "
    "(1, '去皮', 5, 0, 0), (2, '切塊', NULL, 0, 0), (3, '切絲', 5, NULL, NULL), (4, 'Bag', NULL, 0, 0), (5, 'bag', NULL, 0, 0)",
    "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S002', '乙果園'), ('S003', NULL), ('S004', '')",
    "INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ('C004', '路邊攤')",
    "UPDATE BF_Customer SET SortOrder = 5, CustomerNameShort = 'B店' WHERE CustomerID IN ('C001', 'C003')",
    "UPDATE BF_Customer SET SortOrder = NULL, CustomerNameShort = NULL WHERE CustomerID IN ('C002', 'C004')",
    "UPDATE BF_Product SET ProductCategoryID = 1, SortOrder = 100, IsPrintBarCode = 1 WHERE ProductID = 'P001'",
    "UPDATE BF_Product SET ProductCategoryID = 3, SortOrder = NULL WHERE ProductID = 'P002'",
    "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, ProductCategoryID, MeasurementUnitID, Price, Cost, "
    "SortOrder, InActive) VALUES "
    "('P003', '芒果', NULL, NULL, 10, 30, 20, 100, 0), ('P004', '香蕉', '', 2, 10, 25, 15, NULL, 0), "
    "('P005', '玉米', 'S002', NULL, 5, 40, 30, 100, 0), ('P006', '菠菜', 'S003', 4, 5, NULL, NULL, 100, 0), "
    "('P007', '南瓜', 'S404', 99, 11, 50, 40, 100, 0), ('P008', '苦瓜', 'S002', 5, 10, 60, 50, 100, 1), "
    "('P009', '絲瓜', NULL, 5, 12, 70, 60, NULL, NULL), ('P010', NULL, 'S001', NULL, 5, 80, 70, NULL, 0), "
    "('P011', '冬瓜', NULL, NULL, 10, 30, 20, 100, 0), ('P012', NULL, 'S001', NULL, 5, 80, 70, NULL, 0)",
    "UPDATE BF_Product SET IsPrintBarCode = 1 WHERE ProductID IN ('P003', 'P004')",
    "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, IsCompleteOutOrder) VALUES "
    "('G01', '2024-03-05', 'C001', 1, 0), ('G02', '2024-03-06', 'C002', 1, 0), ('G03', '2024-03-06', 'C003', 1, 0), "
    "('G04', '2024-03-06', 'C002', 0, 0), ('G05', '2024-03-07', 'C004', 1, 0), "
    "('G06', '2024-03-08', 'C001', 1, 0)",
    "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES "
    "('G01', 1, 'P001', 5, 2), ('G01', 2, 'P003', 10, 1), ('G01', 3, 'P004', 10, 1), ('G02', 1, 'P003', 10, 2), "
    "('G02', 2, 'P007', 11, 1), ('G02', 3, 'P009', 12, 1), ('G03', 1, 'P001', 5, 1.5), ('G03', 2, 'P002', 10, 2), "
    "('G04', 1, 'P001', 5, 9), ('G05', 1, 'P005', 5, 1), ('G05', 2, 'P010', 5, 1), ('G05', 3, 'P001', 5, 1), "
    "('G06', 1, 'P006', 5, 3)",
    "INSERT INTO OR_HeadCustomerQuote (OrderID, OrderDate, CustomerID, Active) VALUES "
    "('A01', '2024-03-01', 'C001', 1), ('A02', '2024-03-02', 'C002', 1)",
    "INSERT INTO OR_DetailCustomerQuote (OrderID, ItemNo, ProductID, MeasurementUnitID, Price) VALUES "
    "('A01', 1, 'P003', 10, 30), ('A02', 1, 'P004', 10, 25), ('A02', 2, 'P001', 5, 40)",
    "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES "
    "('K01', '2024-03-04', 'S001', 1), ('K02', '2024-03-05', 'S002', 1), ('K03', '2024-03-05', 'S001', 0)",
    "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty, OrderItemNoteID) VALUES "
    "('K01', 1, 'P001', 5, 10, 12.5, NULL), ('K01', 2, 'P002', 10, 300, 2, 2), ('K02', 1, 'P005', 5, 30, 4, 1), "
    "('K03', 1, 'P001', 5, 10, 1, NULL)",
    "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, CustomerOrderID, Active) VALUES "
    "('Q01', '2024-03-06', 'C002', NULL, 1), ('Q02', '2024-03-07', 'C001', NULL, 1)",
    "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty, OrderItemNoteID) VALUES "
    "('Q01', 1, 'P003', 10, 30, 1, 2), ('Q01', 2, 'P007', 11, 5, 1, NULL), ('Q02', 1, 'P001', 5, 40, 2, 4)",
    "INSERT INTO OR_HeadStockTaking (OrderID, OrderDate, Active) VALUES ('T01', '2024-03-08', 1), ('T02', '2024-03-09', 0)",
    "INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive) VALUES "
    "('T01', 1, 'P003', 10, -0.5, 1), ('T01', 2, 'P004', 10, 1, 1), ('T02', 1, 'P009', 12, 2, 1)",
};

// The two names that tell one engine's copy of the firm's data from the other's. initTestCase
// takes them from modSystem once a copy is written, and use() puts them back.
struct Database {
  QString address, catalog;
};
// Keyed by the engine names "sqlite" and "postgresql". initTestCase must have filled the map
// before use() reads it, because operator[] adds an entry with empty names for a key it lacks
// instead of failing.
QMap<QString, Database>& databases() {
  static QMap<QString, Database> d;
  return d;
}

// Points the program at the engine's copy of the firm's data, the clerk signed in.
void use(const QString& engine) {
  // The order matters: the connection and run state of the engine before are reset first, then the
  // names are set and the connection set up from them, and the clerk signs in last, with the
  // program already pointing at this engine.
  modConn::Reset();
  RunState::reset();
  const Database& d = databases()[engine];
  modSystem::ServerIP = d.address;
  modSystem::DatabaseName = d.catalog;
  modConn::Setup(d.address);
  SignIn::clerk();
}

// Only the display text is read, so colours, alignment and check marks take no part in the
// comparison.
QString cell(const QAbstractItemModel* m, const QModelIndex& i) { return m->data(i, Qt::DisplayRole).toString(); }

// Walks the model depth first, each row written before its children. Two more spaces of indent per
// level make a row that moved under another parent differ: a row "A" with a child "B|1" gives "A"
// and then "  B|1". Children are looked for under column 0, where Qt's tree views show them, and a
// flat table simply has none.
void rowsOf(const QAbstractItemModel* m, const QModelIndex& parent, const QString& indent, QStringList& out) {
  for (int r = 0; r < m->rowCount(parent); ++r) {
    QStringList cells;
    for (int c = 0; c < m->columnCount(parent); ++c) cells << cell(m, m->index(r, c, parent));
    out << indent + cells.join(u'|');
    rowsOf(m, m->index(r, 0, parent), indent + "  ", out);
  }
}

// A combo's drop-down list is an item view among the combo's own descendants, so findChildren on
// the window meets it too. The search starts at the parent and climbs to the top, so a view at any
// depth below a combo is recognised.
bool insideCombo(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p)) return true;
  return false;
}

// What a window shows in its lists, combos and grids, widget by widget. The rows of the
// widgets named in `unordered` (grids whose statements ask for no order) are sorted first.
QStringList shown(QWidget* window, const QStringList& unordered) {
  QStringList out;
  // findChildren follows the tree of child widgets, which the same window code builds on both
  // engines, so the lines of the two lists pair up. Each item carries its data beside its text:
  // two items that look alike but swapped places still differ. A combo without items still writes
  // one line.
  for (QComboBox* c : window->findChildren<QComboBox*>()) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i) + "=" + c->itemData(i).toString();
    out << c->objectName() + ": " + items.join(" / ");
  }
  for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
    // A grid's header is an item view as well and shares the grid's model, so reading it would
    // write the same rows again. Combo drop-downs are left out because their items are already
    // written above.
    if (qobject_cast<QHeaderView*>(v) || insideCombo(v) || !v->model()) continue;
    QStringList rows;
    rowsOf(v->model(), v->rootIndex(), QString(), rows);
    // The sort gives up only the order: a missing, extra, repeated or changed row still makes the
    // lists differ. In a tree it would also part children from their parents, leaving only the
    // indent to tell them apart.
    if (unordered.contains(v->objectName())) rows.sort();
    for (const QString& r : rows) out << v->objectName() + ": " + r;
  }
  return out;
}

// Sets criteria ("name=value": a text box's text, or a choice checked) and refreshes the report.
void refresh(QWidget* window, const QStringList& criteria) {
  // The text is split at the first "=", so "txtSupplierID=" empties the box, and a later "=" would
  // stay in the value. For a choice the value is not read: naming it checks it. A name that no
  // control has records a failure and leaves this function only, so opened() goes on to list the
  // window.
  for (const QString& c : criteria) {
    const QString name = c.section(u'=', 0, 0), value = c.section(u'=', 1);
    if (auto* box = window->findChild<QLineEdit*>(name)) box->setText(value);
    else if (auto* choice = window->findChild<QAbstractButton*>(name)) choice->setChecked(true);
    else QFAIL(qPrintable("no control " + name));
  }
  // The refresh comes after the loop so that one query sees all the criteria together. A window
  // that is no ReportForm just keeps what was set.
  if (auto* report = qobject_cast<ReportForm*>(window)) report->subRefresh();
}

QStringList opened(const QString& menuItem, const QStringList& criteria, const QStringList& unordered) {
  TestSeam seam;
  const WindowCatalog::Entry entry = WindowCatalog::find(menuItem);
  if (!entry.create) return {"no window for " + menuItem};
  // The pointer owns the window, so it is destroyed on return, before use() points the program at
  // the other engine. The seam is declared earlier and so outlives it.
  std::unique_ptr<QWidget> w(entry.create());
  w->show();
  // Lets work that showing the window has queued run before criteria are set or rows are read.
  QCoreApplication::processEvents();
  if (!criteria.isEmpty()) refresh(w.get(), criteria);
  QStringList out = shown(w.get(), unordered);
  out << seam.reports;  // a failed statement shows, and differs
  return out;
}

// Writes each row as its fields joined by bars. A Null field becomes "<Null>" while an empty text
// leaves nothing between the bars, so an engine that returned one for the other would be noticed.
QStringList answered(const QString& sql, const modConn::Params& params) {
  QStringList out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return {"not open"};
  try {
    QSqlQuery& q = modConn::Run(sql, params);
    while (q.next()) {
      QStringList cells;
      for (int c = 0; c < q.record().count(); ++c) cells << (q.isNull(c) ? "<Null>" : modDB::FieldToString(q.value(c)));
      out << cells.join(u'|');
    }
    // The query is a reference handed out by modConn, so its result is released here before the
    // connection is closed. A DbError skips this line but is caught below, so the close still
    // runs, and rows read before the error stay in the list.
    q.finish();
  } catch (const DbError& e) {
    out << "error: " + e.description;
  }
  modConn::CloseConnection();
  return out;
}

}  // namespace

// Both tests take SQLite's answer as the expected value for PostgreSQL's; no order is written out
// by hand. The two databases are filled once and shared by all data rows, so a row that changed
// data would affect the rows after it.
class tst_ListOrder : public QObject {
  Q_OBJECT

private slots:
  // A skip in initTestCase skips the whole class, so without PostgreSQL nothing here runs.
  void initTestCase() {
    if (!TestDb::postgresRequested()) QSKIP("the lists are compared with PostgreSQL's: ORVELLA_TEST_PG is not set");
    TestDb::isolateSettings();
    for (const QString& e : TestDb::engines()) {
      QString error;
      QVERIFY2(!TestDb::useFresh(e, &error).isEmpty(), qPrintable(error));
      // The customers and products passed here have to exist before the statements of kFirm run,
      // since its UPDATEs set sort orders, categories and short names on C001 to C003, P001 and
      // P002.
      QVERIFY(MasterData::clerkAtWork({{"C001", "好鄰居超市"}, {"C002", "大眾餐廳"}, {"C003", "小吃店"}},
                                      {{"P001", "高麗菜", 5}, {"P002", "蘋果", 10}}, kFirm));
      // Taken inside the loop, while modSystem still names the copy just written; the next round's
      // fresh database would replace the names.
      databases()[e] = {modSystem::ServerIP, modSystem::DatabaseName};
    }
  }
  // Runs after every data row, also when a failed comparison left the test function early.
  void cleanup() { modConn::Reset(); }

  // Each window as it opens (reports refreshed with the criteria given): its record list, its
  // combos and its grids. The stock report and the demand analysis ask their statements for
  // no order, so their grids are compared as sets of rows.
  void windows_data() {
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QStringList>("criteria");
    QTest::addColumn<QStringList>("unordered");
    const QStringList none;
    // The firm's documents are dated from 1 to 9 March 2024, so the month takes in all of them.
    const QStringList march{"txtDate1=2024/03/01", "txtDate2=2024/03/31"};
    for (const char* item : {"mnuBF_Supplier", "mnuBF_Customer", "mnuBF_Product", "mnuBF_ProductPriceList",
                             "mnuBF_SelfCompanyTitle", "mnuBC_MeasurementUnit", "mnuBC_ProductCategory",
                             "mnuBC_OrderItemNote", "mnuOR_CustomerQuote", "mnuOR_CustomerOrder", "mnuOR_OutOrder",
                             "mnuOR_InStock", "mnuOR_StockTaking", "mnuSS_SystemSetting", "mnuSS_User",
                             "mnuSS_PermissionFormTree", "mnuSU_UnitQtyCalculate"})
      QTest::newRow(item) << item << none << none;
    QTest::newRow("payables") << "mnuPB_SupplierInStock" << QStringList{"txtSupplierID=S001"} + march << none;
    // The same supplier and dates as the row before, with the detail choice checked as well, so
    // both layouts of the report are compared.
    QTest::newRow("payables in detail")
        << "mnuPB_SupplierInStock" << QStringList{"txtSupplierID=S001"} + march + QStringList{"ssoQueryDetail=1"} << none;
    QTest::newRow("receivables") << "mnuPB_CustomerOutOrder" << QStringList{"txtCustomerID=C002"} + march << none;
    QTest::newRow("receivables in detail")
        << "mnuPB_CustomerOutOrder" << QStringList{"txtCustomerID=C002"} + march + QStringList{"ssoQueryDetail=1"} << none;
    // This row and the next differ only in the sort choice, so each of the report's two orders is
    // compared, with the supplier box emptied.
    QTest::newRow("order items by order") << "mnuRP_CustomerOrderInSupplier"
                                          << QStringList{"txtSupplierID=", "ssoSortByOrderID=1"} << none;
    QTest::newRow("order items by product") << "mnuRP_CustomerOrderInSupplier"
                                            << QStringList{"txtSupplierID=", "ssoSortByProductID=1"} << none;
    QTest::newRow("demand") << "mnuRP_SupplierInCustomerOrderi" << QStringList{"txtSupplierID=S001"}
                            << QStringList{"flxMain"};
    // With no criteria, opened() does not call refresh(), so the grid is read as opening the
    // window leaves it.
    QTest::newRow("stock") << "mnuRP_StockCompany" << QStringList{} << QStringList{"flxMain"};
  }
  void windows() {
    QFETCH(QString, menuItem);
    QFETCH(QStringList, criteria);
    QFETCH(QStringList, unordered);
    use("sqlite");
    const QStringList sqlite = opened(menuItem, criteria, unordered);
    use("postgresql");
    const QStringList postgresql = opened(menuItem, criteria, unordered);
    // The lists are compared line by line, so a failure names the first index that differs, with
    // PostgreSQL's line as the actual one and SQLite's as the expected one.
    QCOMPARE(postgresql, sqlite);
    // Two empty lists are equal, so without this check a window that showed nothing would pass.
    QVERIFY2(!sqlite.isEmpty(), "the window shows nothing to compare");
  }

  // The pickers' statements (and the grids filled straight from a statement), every row and
  // column. The supplier and customer pickers ask for no order: their rows are compared as sets.
  void pickers_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<bool>("ordered");
    const auto add = [](const char* tag, const QString& sql, const QVariantList& params = {}, bool ordered = true) {
      QTest::newRow(tag) << sql << params << ordered;
    };
    add("quotation Find", CustomerQuote::FindSql());
    add("customer order Find", CustomerOrder::FindSql());
    add("delivery Find", OutOrder::FindSql());
    add("receipt Find", InStock::FindSql());
    add("adjustment Find", StockTaking::FindSql());
    add("quotation and order products", DocumentLines::ProductPickerSql());
    add("delivery products", OutOrder::ProductPickerSql());
    // P010 and P012 both belong to S001 and are alike in everything but ProductID, so where both
    // are answered only the key can settle which comes first.
    add("receipt products of a supplier", InStock::ProductPickerSql(), {"S001"});
    add("delivery item notes", OutOrder::ItemNotePickerSql());
    add("receipt item notes", InStock::ItemNotePickerSql());
    add("delivery customers", OutOrder::CustomerPickerSql());
    // C001 has two orders not yet completed, G01 and G06, enough to show an order.
    add("a customer's open orders", OutOrder::OpenOrdersSql(), {"C001"});
    add("receipt proposal", InStock::ProposalSql(), {"S001"});
    add("adjustment products", StockTaking::ProductsSql());
    // Documents named here and below are picked for having several lines: G02 has three, while
    // Q01, K01, T01 and A02 have two each. A01, with its single line, would fail the row check in
    // pickers().
    add("order lines", CustomerOrder::LinesSql(), {"G02"});
    add("delivery lines", OutOrder::LinesSql(), {"Q01"});
    add("order lines taken for delivery", OutOrder::OrderLinesSql(), {"G01"});
    add("receipt lines", InStock::LinesSql(), {"K01"});
    add("adjustment lines", StockTaking::LinesSql(), {"T01"});
    add("quotation lines", CustomerQuote::LinesSql(), {"A02"});
    // G01's three products, P001, P003 and P004, are the ones the firm's data marks with
    // IsPrintBarCode.
    add("an order's barcode list", CustomerOrder::BarcodeSql(), {"G01"});
    // The lookup returns its statement together with the parameters that belong to it, so both are
    // passed on as a pair.
    const modDB_ZORIV::LookupSQL customers = modDB_ZORIV::GetLookupSQL(31, QString());
    const modDB_ZORIV::LookupSQL suppliers = modDB_ZORIV::GetLookupSQL(32, QString());
    add("customer picker", customers.sql, customers.params, false);
    add("supplier picker", suppliers.sql, suppliers.params, false);
  }
  void pickers() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(bool, ordered);
    use("sqlite");
    QStringList sqlite = answered(sql, params);
    use("postgresql");
    QStringList postgresql = answered(sql, params);
    // Both sides are sorted alike, which leaves the rows and their repeats to compare but not
    // their order.
    if (!ordered) {
      sqlite.sort();
      postgresql.sort();
    }
    QCOMPARE(postgresql, sqlite);
    // One row is in order whatever the statement says. The check also stops a list that holds only
    // "not open" or an error text from passing because both engines gave the same one.
    QVERIFY2(sqlite.size() > 1, "the statement answers too few rows to show an order");
  }
};

// The windows are widgets and need the QApplication this macro creates; the guiless variant would
// not do.
QTEST_MAIN(tst_ListOrder)
#include "tst_ListOrder.moc"
