// The goods receipt window, opened and used as the office uses it, on both engines: a receipt
// is started for a supplier, its lines proposed from the open customer orders less the stock,
// edited, saved, listed, reloaded, modified, printed and nullified; the stock kept by the
// database counts it only while it is in force.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "base/errors/DbError.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "support/CellKeys.h"
#include "data/database/modDB.h"
#include "uikit/input/modUI.h"
#include "domain/lookups/DocumentNumbers.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "base/run/RunState.h"
#include "windows/documents/shared/DocumentPrint.h"
#include "domain/documents/stock/InStock.h"
#include "windows/documents/stock/frmOR_InStock.h"
#include "support/DocumentDriver.h"
#include "support/OtherWorkstation.h"
#include "support/MasterData.h"
#include "support/PdfText.h"
#include "support/PickerAnswers.h"
#include "support/SignIn.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

using Mode = DocumentForm::Mode;

namespace {

// The supplier S001 trades by the catty, S002 by the kilogram. S001 supplies cabbage (by the
// catty, 30 a catty), apples (by the box, 900 a box), spring onions (by the catty, no cost)
// and chinese cabbage (by the box, 400, never ordered); S002 spinach (by the catty, 30 a
// catty) and pears (by the box). Two item notes, one not offered on receipts.
bool makeMasterData() {
  return MasterData::write(
      {{"C001", "北區超市", 5, 1}},
      {{"P001", "高麗菜", 5, 40}, {"P002", "蘋果", 10, 1200}, {"P003", "青蔥", 5, 80}, {"P004", "白菜", 10, 500}},
      {"UPDATE BF_Supplier SET MeasurementUnitID = 5, SelfCompanyTitleID = 1 WHERE SupplierID = 'S001'",
       "INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID) VALUES ('S002', '乙農場', 2)",
       "UPDATE BF_Product SET Cost = 30 WHERE ProductID = 'P001'",
       "UPDATE BF_Product SET Cost = 900 WHERE ProductID = 'P002'",
       "UPDATE BF_Product SET Cost = 400 WHERE ProductID = 'P004'",
       "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Cost, InActive) VALUES "
       "('P005', '菠菜', 'S002', 5, 30, 0), ('P006', '水梨', 'S002', 10, 700, 0)",
       "INSERT INTO BC_OrderItemNote (OrderItemNote, SortOrder, InActiveInStock) VALUES ('冷藏', 1, 0), ('停用', 2, 1)"});
}

// An open customer order of C001; lines "product:unit:qty".
bool storeOrder(const QString& id, const QStringList& lines) {
  QStringList sql{QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, IdUserAddNew, "
                                 "IsCompleteOutOrder) VALUES ('%1', '2024-03-05', 'C001', 1, 'BOSS', 0)")
                      .arg(id)};
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList f = lines.at(i).split(':');
    sql << QStringLiteral("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
                          "ColumnIndex, RowIndex) VALUES ('%1', %2, '%3', %4, %5, 0, %2)")
               .arg(id)
               .arg(i + 1)
               .arg(f.at(0), f.at(1), f.at(2));
  }
  return TestDb::execAll(sql);
}

// Stock on hand: a receipt in force stored as an earlier session saved it; lines "product:unit:qty".
bool storeStock(const QStringList& lines) {
  QStringList sql{"INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('K0', '2024-03-01', 'S001', 1)"};
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList f = lines.at(i).split(':');
    sql << QStringLiteral("INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty) "
                          "VALUES ('K0', %1, '%2', %3, 0, %4)")
               .arg(i + 1)
               .arg(f.at(0), f.at(1), f.at(2));
  }
  return TestDb::execAll(sql);
}

// Signed in, the master data and one open order: five catties of cabbage, three boxes of
// apples, two and a half catties of spring onions.
bool ordersOnFile() {
  SignIn::clerk();
  return makeMasterData() && storeOrder("G24C00103001", {"P001:5:5", "P002:10:3", "P003:5:2.5"});
}

QString text(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarString(sql, p); }
int count(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarLong(sql, p); }

QString stockOf(const QString& product) {
  return text("SELECT GetFinalQty(StockQty, FinalMeasurementUnitID) FROM VSM_ProductStock WHERE ProductID = ?", {product});
}

// The stored lines of a receipt: "item:product:unit:cost:qty:ordered:stock:note".
QStringList storedLines(const QString& id) {
  QStringList out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return out;
  Recordset rs = modConn::OpenRecordset(
      "SELECT ItemNo, ProductID, MeasurementUnitID, Cost, Qty, CurrentOrdQty, CurrentStockQty, OrderItemNoteID "
      "FROM OR_DetailInStock WHERE OrderID = ? ORDER BY ItemNo",
      {id});
  auto orNone = [&](int c) { return rs.isNull(c) ? QStringLiteral("-") : QString::number(modDB::FieldToDouble(rs.value(c))); };
  for (; !rs.atEnd(); rs.moveNext())
    out << QStringLiteral("%1:%2:%3:%4:%5:%6:%7:%8")
               .arg(modDB::FieldToLong(rs.value(0)))
               .arg(modDB::FieldToString(rs.value(1)))
               .arg(modDB::FieldToLong(rs.value(2)))
               .arg(modDB::FieldToDouble(rs.value(3)))
               .arg(modDB::FieldToDouble(rs.value(4)))
               .arg(orNone(5), orNone(6), orNone(7));
  rs.close();
  modConn::CloseConnection();
  return out;
}

QString nextNumber(const QString& supplier, int n) {
  const QDate today = modDB::GetServerTime().date();
  return "K" + today.toString("yy") + supplier + today.toString("MM") + QStringLiteral("%1").arg(n, 3, 10, QChar('0'));
}

// The CJK text of a printed page may come back as compatibility characters.
QStringList pdfText(const QString& path) {
  QStringList lines;
  for (const QString& line : PdfText::lines(path)) lines << line.normalized(QString::NormalizationForm_KC);
  return lines;
}

struct Window : DocumentDriver<frmOR_InStock> {
  // A grid row as "code|name|unit|unitID|cost|ordered|stock|qty|amount|note|noteID".
  QString row(int r) const { return cells(r).mid(0, 11).join('|'); }
  QString total() const { return cell(1, 8); }
  // A new receipt for a supplier chosen in the picker.
  void addNew(TestSeam& seam, const QString& supplier) {
    seam.dialogHandlers.enqueue(takeItem(supplier));
    click("AddNew");
  }
  // Prints through the toolbar into a PDF and answers its text.
  QStringList print(TestSeam& seam, const QString& path) {
    seam.dialogHandlers.enqueue([path](QObject* preview) {
      DocumentPrint::WritePreviewPdf(preview, path);
      return 0;
    });
    click("Print");
    return pdfText(path);
  }
};

const QString kProposedCabbage = QStringLiteral("P001|高麗菜|台斤|5|30|5|0|5|150||");
const QString kProposedApples = QStringLiteral("P002|蘋果|箱|10|900|3|0|3|2,700||");
const QString kProposedOnions = QStringLiteral("P003|青蔥|台斤|5||3|0|3|||");

}  // namespace

class tst_frmOR_InStock : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { TestDb::isolateSettings(); }

  // ---- The rules without a window ----

  void lineAmount_data() {
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("amount");
    QTest::newRow("grouped") << "150" << "10" << "12" << "1,800";
    QTest::newRow("zero shows empty") << "0" << "10" << "12" << "";
    QTest::newRow("catty text") << "30" << "5" << "4/8" << "135";
    QTest::newRow("half a dollar away from zero") << "45" << "5" << "0/2" << "6";  // 5.625
    QTest::newRow("negative quantity") << "30" << "5" << "-1" << "-30";
    QTest::newRow("no cost") << "" << "5" << "1" << "";
    QTest::newRow("cost not a number") << "1,200" << "10" << "1" << "";
    QTest::newRow("unreadable catty text") << "30" << "5" << "1/2/3" << "";
    QTest::newRow("letters in another unit") << "30" << "10" << "abc" << "";
  }
  void lineAmount() {
    QFETCH(QString, cost);
    QFETCH(QString, unit);
    QFETCH(QString, qty);
    QFETCH(QString, amount);
    SignIn::clerk();
    const auto a = InStock::LineAmount(cost, unit, qty);
    QCOMPARE(a ? InStock::AmountText(*a) : QString(), amount);
  }

  // The totals row adds the lines' amounts and shows the sum plainly.
  void totalsAddTheLinesAmounts() {
    SignIn::clerk();
    QCOMPARE(InStock::TotalText({InStock::LineAmount("12", "10", "3"), InStock::LineAmount("5", "10", "2"), std::nullopt}),
             QStringLiteral("46"));
    QCOMPARE(InStock::TotalText({InStock::LineAmount("900", "10", "3"), InStock::LineAmount("150", "10", "12")}),
             QStringLiteral("4500"));
    QCOMPARE(InStock::TotalText({std::nullopt}), QString());
  }

  // ---- The road of one receipt ----

  void roadOfOneReceipt_data() { TestDb::addEngineRows(); }
  void roadOfOneReceipt() {
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    QCOMPARE(w->windowTitle(), QStringLiteral("廠商入庫單：〔共 0 筆品項〕（瀏覽模式／共 0 張單據）"));
    QVERIFY(!w.enabled("Modify") && !w.enabled("Nullify") && !w.enabled("Print") && !w.enabled("Find"));

    // The supplier from the picker: the number previewed, the lines proposed by product code.
    w.addNew(seam, "S001");
    QCOMPARE(seam.dialogs, QStringList{"frmAP_ModSelectItem"});
    QCOMPARE(w->UserMode(), Mode::Add);
    const QString number = nextNumber("S001", 1);
    QCOMPARE(w->sspOrderID->text(), number);
    QCOMPARE(w->sspSupplierName->text(), QStringLiteral("甲農場"));
    QCOMPARE(w->sspOperatorName->text(), QStringLiteral("王小明"));
    QCOMPARE(w->txtOrderDate->text(), modUI::FormatDate(modDB::GetServerTime().date().addDays(1)));
    QVERIFY(w->SupplierUnitIsCatty());
    QCOMPARE(w.row(2), kProposedCabbage);
    QCOMPARE(w.row(3), kProposedApples);
    QCOMPARE(w.row(4), kProposedOnions);
    QCOMPARE(w.grid()->Rows(), 6);
    QCOMPARE(w.total(), QStringLiteral("2850"));

    // Four and a half catties of cabbage; a cost for the onions; a note on the apples.
    w.edit(2, 7, "4/8");
    QCOMPARE(w.cell(2, 8), QStringLiteral("135"));
    QCOMPARE(w.grid()->Row(), 3);
    QCOMPARE(w.grid()->Col(), 7);
    w.edit(4, 4, "12");
    QCOMPARE(w.row(4), QStringLiteral("P003|青蔥|台斤|5|12|3|0|3|36||"));
    QCOMPARE(w.grid()->Col(), 7);
    seam.dialogHandlers.enqueue(takeItem("1"));
    w.focusGrid(3, 9);
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(3, 9), QStringLiteral("冷藏"));
    QCOMPARE(w.cell(3, 10), QStringLiteral("1"));
    QCOMPARE(w.grid()->Row(), 4);
    QCOMPARE(w.grid()->Col(), 9);

    // A product never ordered, picked among the supplier's own, and two boxes of it.
    QStringList listed;
    seam.dialogHandlers.enqueue(takeRecord("P004", &listed));
    w.focusGrid(5, 1);
    w.key(Qt::Key_Return);
    QCOMPARE(listed, (QStringList{"P001", "P002", "P003", "P004"}));
    QCOMPARE(w.row(5), QStringLiteral("P004|白菜|箱|10|400||0||||"));
    QCOMPARE(w.grid()->Rows(), 7);
    QCOMPARE(w.grid()->Col(), 7);
    w.type("2");
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(5, 8), QStringLiteral("800"));
    QCOMPARE(w.total(), QStringLiteral("3671"));

    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(w->UserMode(), Mode::Browse);
    QCOMPARE(storedLines(number), (QStringList{"1:P001:5:30:4.5:5:0:-", "2:P002:10:900:3:3:0:1",
                                               "3:P003:5:12:3:3:0:-", "4:P004:10:400:2:-:0:-"}));
    QCOMPARE(text("SELECT SupplierID || '/' || CAST(Active AS VARCHAR) || '/' || IdUserAddNew FROM OR_HeadInStock "
                  "WHERE OrderID = ?",
                  {number}),
             QStringLiteral("S001/1/CLERK"));
    QCOMPARE(stockOf("P001"), QStringLiteral("4/8"));
    QCOMPARE(stockOf("P002"), QStringLiteral("3"));
    QCOMPARE(w->windowTitle(), "廠商入庫單：" + number + "〔共 4 筆品項〕（瀏覽模式／共 1 張單據）");
    QCOMPARE(w->listTexts(), QStringList{number + "（" + w->txtOrderDate->text() + "）"});
    // Shown as stored: today's stock beside each line, the same amounts and total.
    QCOMPARE(w.row(2), QStringLiteral("P001|高麗菜|台斤|5|30|5|4/8|4/8|135||"));
    QCOMPARE(w.row(3), QStringLiteral("P002|蘋果|箱|10|900|3|3|3|2,700|冷藏|1"));
    QCOMPARE(w.total(), QStringLiteral("3671"));

    // Found again after another look, then modified: two boxes of apples.
    seam.dialogHandlers.enqueue(takeRecord(number));
    w.click("Find");
    QCOMPARE(w->CurrentOrderID(), number);
    w.click("Modify");
    QCOMPARE(w->UserMode(), Mode::Modify);
    QVERIFY(!w->txtSupplierID->isEnabled() && !w->cmdSelectSupplier->isEnabled());
    w.edit(3, 7, "2");
    QCOMPARE(w.cell(3, 8), QStringLiteral("1,800"));
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(storedLines(number).at(1), QStringLiteral("2:P002:10:900:2:3:3:1"));
    QCOMPARE(stockOf("P002"), QStringLiteral("2"));
    QCOMPARE(text("SELECT SupplierID || '/' || IdUserModifyLast FROM OR_HeadInStock WHERE OrderID = ?", {number}),
             QStringLiteral("S001/CLERK"));

    // Nullified: asked first, then out of the stock.
    seam.clear();
    seam.messageAnswers.enqueue(Modal::Ok);
    w.click("Nullify");
    QCOMPARE(seam.messages.first().text, "是否欲作廢以下單據\r\n\r\n單據編號：" + number + "\r\n廠商名稱：甲農場\r\n單據日期：" +
                                             w->txtOrderDate->text());
    QCOMPARE(seam.lastMessageText(), "已作廢單據編號 [" + number + "] ");
    QCOMPARE(count("SELECT Active FROM OR_HeadInStock WHERE OrderID = ?", {number}), 0);
    QCOMPARE(stockOf("P001"), QStringLiteral("0"));
    QCOMPARE(stockOf("P002"), QStringLiteral("0"));
    QCOMPARE(w->windowTitle(), "廠商入庫單：" + number + "〔已作廢〕〔共 4 筆品項〕（瀏覽模式／共 1 張單據）");
    QCOMPARE(w->listTexts(), QStringList{number + "（" + w->txtOrderDate->text() + "）（作廢）"});
    QVERIFY(!w.enabled("Print") && !w.enabled("Modify") && !w.enabled("Nullify"));
    QCOMPARE(seam.reports, QStringList{});
  }

  // ---- The proposal ----

  // Demand, stock, units and cost turned into the proposed line, as both engines compute it.
  void proposalArithmetic_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QStringList>("ordered");  // lines of the open order, "product:unit:qty"
    QTest::addColumn<QStringList>("stock");    // lines of a receipt in force, "product:unit:qty"
    QTest::addColumn<QString>("cost");         // the product's cost per its own unit ("NULL": none)
    QTest::addColumn<QString>("line");         // the proposed line
    struct Case {
      const char* name;
      const char* supplier;
      QStringList ordered, stock;
      const char* cost;
      const char* line;
    };
    const QList<Case> cases = {
        {"demand less the stock, catties", "S001", {"P001:5:5"}, {"P001:5:1.5"}, "30",
         "P001|高麗菜|台斤|5|30|5|1/8|4|120||"},
        {"stock equal to the demand", "S001", {"P001:5:2"}, {"P001:5:2"}, "30", "P001|高麗菜|台斤|5|30|2|2|0|||"},
        {"stock above the demand", "S001", {"P001:5:2"}, {"P001:5:3"}, "30", "P001|高麗菜|台斤|5|30|2|3|-1|-30||"},
        {"stock just above the demand", "S001", {"P001:5:2"}, {"P001:5:2.5"}, "30", "P001|高麗菜|台斤|5|30|2|2/8|0|||"},
        {"on exact decimals", "S001", {"P001:5:1.1", "P001:5:1.1", "P001:5:1.1"}, {"P001:5:0.3"}, "30",
         "P001|高麗菜|台斤|5|30|4|0/4.8|3|90||"},
        {"rounded up", "S001", {"P003:5:2.5"}, {}, "10", "P003|青蔥|台斤|5|10|3|0|3|30||"},
        {"ordered in another weight unit", "S001", {"P001:2:1"}, {}, "30", "P001|高麗菜|台斤|5|30|2|0|2|60||"},
        {"the supplier's kilograms", "S002", {"P005:5:10"}, {"P005:5:3"}, "30",
         "P005|菠菜|公斤|2|50|6|1.8|5|250||"},
        {"boxes", "S001", {"P002:10:3"}, {"P002:10:1"}, "900", "P002|蘋果|箱|10|900|3|1|2|1,800||"},
        {"no cost", "S001", {"P002:10:3"}, {}, "NULL", "P002|蘋果|箱|10||3|0|3|||"},
        {"cost rounded half away from zero", "S001", {"P002:10:2"}, {}, "12.5", "P002|蘋果|箱|10|13|2|0|2|26||"},
    };
    for (const QString& engine : TestDb::engines())
      for (const Case& c : cases)
        QTest::newRow(qPrintable(engine + ": " + c.name))
            << engine << QString(c.supplier) << c.ordered << c.stock << QString(c.cost) << QString(c.line);
  }
  void proposalArithmetic() {
    QFETCH(QString, supplier);
    QFETCH(QStringList, ordered);
    QFETCH(QStringList, stock);
    QFETCH(QString, cost);
    QFETCH(QString, line);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", ordered));
    if (!stock.isEmpty()) QVERIFY(storeStock(stock));
    const QString product = ordered.first().section(':', 0, 0);
    QVERIFY(TestDb::exec(QStringLiteral("UPDATE BF_Product SET Cost = %1 WHERE ProductID = '%2'").arg(cost, product)));
    TestSeam seam;
    Window w;
    w.addNew(seam, supplier);
    QCOMPARE(w.row(2), line);
    QCOMPARE(w.row(3), QStringLiteral("||||||||||"));
    QCOMPARE(w.grid()->Rows(), 4);
    QCOMPARE(seam.reports, QStringList{});
  }

  // Another supplier replaces every line and previews its own number; a typed code proposes
  // once it names a supplier, and the supplier picked again proposes afresh.
  void eachSupplierEnteredProposesAfresh_data() { TestDb::addEngineRows(); }
  void eachSupplierEnteredProposesAfresh() {
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    QVERIFY(storeOrder("G24C00103002", {"P005:5:10"}));
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    w.edit(2, 7, "1");
    seam.dialogHandlers.enqueue(takeItem("S001"));
    w->cmdSelectSupplier->click();
    QCOMPARE(w.row(2), kProposedCabbage);

    seam.dialogHandlers.enqueue(takeItem("S002"));
    w->cmdSelectSupplier->click();
    QCOMPARE(w->sspOrderID->text(), nextNumber("S002", 1));
    QCOMPARE(w.row(2), QStringLiteral("P005|菠菜|公斤|2|50|6|0|6|300||"));
    QCOMPARE(w.grid()->Rows(), 4);
    QVERIFY(!w->SupplierUnitIsCatty());

    // Typed: a code that names no supplier keeps the lines and shows no number.
    w.typeInto(w->txtSupplierID, "S00");
    QCOMPARE(w->sspOrderID->text(), QString());
    QCOMPARE(w->sspSupplierName->text(), QString());
    QCOMPARE(w.row(2), QStringLiteral("P005|菠菜|公斤|2|50|6|0|6|300||"));
    w.type("1");
    QCOMPARE(w->sspOrderID->text(), nextNumber("S001", 1));
    QCOMPARE(w.row(2), kProposedCabbage);
    QCOMPARE(w.row(4), kProposedOnions);
    QCOMPARE(seam.reports, QStringList{});
  }

  // ---- The save check ----

  void saveCheck_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");  // -1: the supplier box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString line = QStringLiteral("單據明細不正確\r\n\r\n產品名稱：");
    struct Case {
      const char* name;
      int row, col;
      const char* typed;
      QString message;
    };
    const QList<Case> cases = {
        {"no supplier", 0, -1, "", "「廠商代碼」尚未輸入\r\n\r\n請重新輸入"},
        {"no such supplier", 0, -1, "S999", "「廠商代碼：S999」不正確\r\n\r\n請重新輸入"},
        {"unit not a number", 3, 3, "x", line + "蘋果\r\n「計量單位代碼：x」並非數值"},
        {"no unit", 3, 3, "0", line + "蘋果\r\n「計量單位代碼：0」不得小於零"},
        {"no cost", 3, 4, "", line + "蘋果\r\n「成本：」並非數值"},
        {"cost below zero", 3, 4, "-5", line + "蘋果\r\n「成本：-5」不得小於零"},
        {"no quantity", 3, 7, "", line + "蘋果\r\n入庫量並未輸入"},
        {"boxes in letters", 3, 7, "abc", line + "蘋果\r\n「入庫量：abc」並非數值"},
        {"no boxes", 3, 7, "0", line + "蘋果\r\n「入庫量：0」不得小於零"},
        {"boxes below zero", 3, 7, "-2", line + "蘋果\r\n「入庫量：-2」不得小於零"},
        {"unreadable catties", 2, 7, "1/2/3", line + "高麗菜\r\n「入庫量： 1/2/3 」輸入不正確"},
        {"no catties", 2, 7, "0", line + "高麗菜\r\n「入庫量：0」不得小於零"},
        {"catties below zero", 2, 7, "-1/8", line + "高麗菜\r\n「入庫量：-1/8」不得小於零"},
    };
    for (const QString& engine : TestDb::engines())
      for (const Case& c : cases)
        QTest::newRow(qPrintable(engine + ": " + c.name)) << engine << c.row << c.col << QString(c.typed) << c.message;
  }
  void saveCheck() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    w.grid()->setTextMatrix(4, 4, "10");  // the onions' missing cost
    if (col < 0) {
      w.typeInto(w->txtSupplierID, typed);
    } else {
      w.grid()->setTextMatrix(row, col, typed);
    }
    seam.clear();
    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages.first().text, message);
    QCOMPARE(seam.messages.first().title, QStringLiteral("儲存檢查"));
    QCOMPARE(w->UserMode(), Mode::Add);
    if (col >= 0) QCOMPARE(w.cell(row, col), typed);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadInStock"), 0);
  }

  // Rows without an existing product are passed over; with none left the check says so, and
  // what the save stores is only the lines of existing products.
  void rowsWithoutProduct_data() { TestDb::addEngineRows(); }
  void rowsWithoutProduct() {
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    for (int r = 2; r <= 4; ++r) w.grid()->setTextMatrix(r, 0, "ZZZZ");
    seam.clear();
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("單據明細不正確\r\n\r\n不存在任何有效的明細資料"));
    w.grid()->setTextMatrix(3, 0, "P002");
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(storedLines(w->CurrentOrderID()), QStringList{"1:P002:10:900:3:3:0:-"});
  }

  // The supplier the save stores is the code the check accepted, as a code box leaves it.
  void savedUnderTheCheckedCode_data() { TestDb::addEngineRows(); }
  void savedUnderTheCheckedCode() {
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S002");
    w->txtSupplierID->setText(" s001 ");
    QCOMPARE(w.row(2), kProposedCabbage);
    w.grid()->setTextMatrix(4, 0, QString());
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(w->CurrentOrderID(), nextNumber("S001", 1));
    QCOMPARE(text("SELECT SupplierID FROM OR_HeadInStock WHERE OrderID = ?", {w->CurrentOrderID()}), QStringLiteral("S001"));
  }

  // The ordered and stock quantities beside a line are shown for information: text that does
  // not read in the line's unit is left out of the stored line, never a reason to refuse it.
  void informationCellsNeverFailTheSave_data() { TestDb::addEngineRows(); }
  void informationCellsNeverFailTheSave() {
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    w.grid()->setTextMatrix(4, 0, QString());
    w.grid()->setTextMatrix(2, 5, "abc");
    w.grid()->setTextMatrix(2, 6, "1/2/3");
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(storedLines(w->CurrentOrderID()), (QStringList{"1:P001:5:30:5:-:-:-", "2:P002:10:900:3:3:0:-"}));
  }

  // ---- The grid's keys ----

  void gridKeys_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");     // to a question
    QTest::addColumn<QString>("editor");  // "name:text" of the editor open, "" for none
    QTest::addColumn<QString>("codes");   // the code column from row 2 on
    struct Case {
      const char* name;
      int row, col, key, answer;
      const char* editor;
      const char* codes;
    };
    const char* asProposed = "P001,P002,P003,";
    const QList<Case> cases = {
        {"Enter on a code", 2, 0, Qt::Key_Return, 0, "txtBuffProductID:P001", asProposed},
        {"a letter on an empty row", 5, 0, Qt::Key_Q, 0, "txtBuffProductID:Q", "P001,P002,P003,,"},
        {"a digit on an empty row", 5, 0, Qt::Key_1, 0, "", asProposed},
        {"a digit on a line's code", 2, 0, Qt::Key_7, 0, "txtBuffProductID:7", asProposed},
        {"Enter on a cost", 3, 4, Qt::Key_Return, 0, "txtBuffCost:900", asProposed},
        {"a digit on a cost", 3, 4, Qt::Key_8, 0, "txtBuffCost:8", asProposed},
        {"a digit on a quantity", 2, 7, Qt::Key_4, 0, "txtBuffQty:4", asProposed},
        {"a digit on an empty row's quantity", 5, 7, Qt::Key_4, 0, "", asProposed},
        {"a letter on a quantity", 2, 7, Qt::Key_A, 0, "", asProposed},
        {"Delete, OK", 3, 5, Qt::Key_Delete, Modal::Ok, "", "P001,P003,,"},
        {"Delete, Cancel", 3, 5, Qt::Key_Delete, Modal::Cancel, "", asProposed},
        {"Insert", 3, 5, Qt::Key_Insert, 0, "", "P001,,P002,P003,"},
    };
    for (const QString& engine : TestDb::engines())
      for (const Case& c : cases)
        QTest::newRow(qPrintable(engine + ": " + c.name))
            << engine << c.row << c.col << c.key << c.answer << QString(c.editor) << QString(c.codes);
  }
  void gridKeys() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, key);
    QFETCH(int, answer);
    QFETCH(QString, editor);
    QFETCH(QString, codes);
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    seam.clear();
    if (answer) seam.messageAnswers.enqueue(answer);
    w.focusGrid(row, col);
    w.key(key);
    CellEditor* open = w->openCellEditor();
    QCOMPARE(open ? open->objectName() + ":" + open->text() : QString(), editor);
    QStringList column;
    for (int r = 2; r < w.grid()->Rows(); ++r) column << w.cell(r, 0);
    QCOMPARE(column.join(','), codes);
    if (key == Qt::Key_Delete)
      QCOMPARE(seam.messages.first().text,
               QStringLiteral("是否欲刪除本列資料？\r\n\r\n刪除本列資料，且以下儲存格資料將往上挪移。"));
    // Whatever the key did, the totals row follows the lines.
    QList<std::optional<CattyTael::Fixed>> amounts;
    for (int r = 2; r < w.grid()->Rows(); ++r)
      if (!w.cell(r, 1).isEmpty()) amounts << InStock::LineAmount(w.cell(r, 4), w.cell(r, 3), w.cell(r, 7));
    QCOMPARE(w.total(), InStock::TotalText(amounts));
  }

  // Where each column's Enter goes: cost to quantity, quantity and note down a line (to the
  // name on a row without a code).
  void cellKeys_data() {
    CellKeys::addRows({
        {"a cost goes to the quantity", 3, 4, "<Enter>800<Enter>", "", "", "3,7", "3,4=800"},
        {"a quantity goes down to the next quantity", 2, 7, "<Enter>6<Enter>", "", "", "3,7", "2,7=6"},
        {"a quantity above an empty row goes to its name", 4, 7, "<Enter>6<Enter>", "", "", "5,1", "4,7=6"},
        {"the note opens its picker, then goes down", 2, 9, "<Enter>", "item:1", "", "3,9", "2,9=冷藏"},
        {"the name opens the product picker, then the quantity", 5, 1, "<Enter>", "record:P002", "", "5,7", "5,0=P002"},
        {"no cost on an empty row", 5, 4, "<Enter>8", "", "", "5,4", ""},
    });
  }
  void cellKeys() {
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    CellKeys::run(w, seam);
  }

  // The quantity editor takes the catty separator on a catty line only.
  void separatorOnCattyLinesOnly_data() { TestDb::addEngineRows(); }
  void separatorOnCattyLinesOnly() {
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    w.edit(2, 7, "3/4");
    QCOMPARE(w.cell(2, 7), QStringLiteral("3/4"));
    w.edit(3, 7, "3/4");
    QCOMPARE(w.cell(3, 7), QStringLiteral("34"));
    // The editors used, Esc cancels the receipt.
    w.key(Qt::Key_Escape);
    QCOMPARE(w->UserMode(), Mode::Browse);
  }

  // ---- Mended faults ----

  // A picked product takes its unit as a typed code does: its own, the supplier's for a weight
  // unit; its stock and demand in that unit. A line whose product changes gets the new
  // product's cost, demand and stock.
  void productOnALineTakesItsOwnFigures_data() { TestDb::addEngineRows(); }
  void productOnALineTakesItsOwnFigures() {
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    QVERIFY(storeOrder("G24C00103002", {"P005:5:10"}));
    QVERIFY(storeStock({"P005:5:3", "P006:10:4", "P002:10:1"}));
    TestSeam seam;
    Window w;
    w.addNew(seam, "S002");
    QCOMPARE(w.row(2), QStringLiteral("P005|菠菜|公斤|2|50|6|1.8|5|250||"));
    seam.dialogHandlers.enqueue(takeRecord("P006"));
    w.focusGrid(3, 1);
    w.key(Qt::Key_Return);
    QCOMPARE(w.row(3), QStringLiteral("P006|水梨|箱|10|700||4||||"));
    seam.dialogHandlers.enqueue(takeRecord("P005"));
    w.focusGrid(4, 1);
    w.key(Qt::Key_Return);
    QCOMPARE(w.row(4), QStringLiteral("P005|菠菜|公斤|2|50|6|1.8||||"));

    // Another product typed over a proposed line: its own figures, the quantity kept.
    w.click("Cancel");
    w.addNew(seam, "S001");
    w.typeLine(2, "P002", QString());
    QCOMPARE(w.row(2), QStringLiteral("P002|蘋果|箱|10|900|3|1|5|4,500||"));
    w.typeLine(2, "P004", QString());
    QCOMPARE(w.row(2), QStringLiteral("P004|白菜|箱|10|400||0|5|2,000||"));
    QCOMPARE(seam.reports, QStringList{});
  }

  // A closed item-note picker leaves the line's note and its number as they were.
  void closedNotePickerKeepsTheNote_data() { TestDb::addEngineRows(); }
  void closedNotePickerKeepsTheNote() {
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    seam.dialogHandlers.enqueue(takeItem("1"));
    w.focusGrid(2, 9);
    w.key(Qt::Key_Return);
    seam.dialogHandlers.enqueue(cancelDialog());
    w.focusGrid(2, 9);
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(2, 9), QStringLiteral("冷藏"));
    QCOMPARE(w.cell(2, 10), QStringLiteral("1"));
    QCOMPARE(w.grid()->Row(), 3);
    w.grid()->setTextMatrix(4, 0, QString());  // the onions, without a cost, stay out
    w.click("Save");
    QCOMPARE(storedLines(w->CurrentOrderID()).first(), QStringLiteral("1:P001:5:30:5:5:0:1"));
  }

  // A key the window acts on in browse mode never also reaches the grid.
  void windowShortcutsStayOutOfTheGrid_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": Insert")) << engine << int(Qt::Key_Insert) << int(Qt::NoModifier);
      QTest::newRow(qPrintable(engine + ": Ctrl+N")) << engine << int(Qt::Key_N) << int(Qt::ControlModifier);
    }
  }
  void windowShortcutsStayOutOfTheGrid() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    w.grid()->setTextMatrix(4, 0, QString());
    w.click("Save");
    QCOMPARE(w->UserMode(), Mode::Browse);
    w.focusGrid(2, 0);
    seam.dialogHandlers.enqueue(takeItem("S001"));
    w.key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(w->openCellEditor(), nullptr);
    QCOMPARE(w.grid()->Rows(), 6);
    // Proposed afresh, less the stock the saved receipt brought in.
    QCOMPARE(w.row(2), QStringLiteral("P001|高麗菜|台斤|5|30|5|5|0|||"));
  }

  // A modify save changes a receipt only while it is in force and as loaded: nullified at
  // another workstation meanwhile, it is neither revived nor given new lines.
  void modifiedAfterNullifiedElsewhere_data() { TestDb::addEngineRows(); }
  void modifiedAfterNullifiedElsewhere() {
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    w.grid()->setTextMatrix(4, 0, QString());
    w.click("Save");
    const QString number = w->CurrentOrderID();
    w.click("Modify");
    w.edit(2, 7, "9");
    QVERIFY(TestDb::exec("UPDATE OR_HeadInStock SET Active = 0, RowVersion = RowVersion + 1 WHERE OrderID = '" + number + "'"));
    seam.clear();
    w.click("Save");
    QVERIFY2(seam.lastMessageText().startsWith(QStringLiteral("單據已在其它工作站修改或作廢")), qPrintable(seam.lastMessageText()));
    QCOMPARE(w->UserMode(), Mode::Modify);
    QCOMPARE(count("SELECT Active FROM OR_HeadInStock WHERE OrderID = ?", {number}), 0);
    QCOMPARE(storedLines(number), (QStringList{"1:P001:5:30:5:5:0:-", "2:P002:10:900:3:3:0:-"}));
    QCOMPARE(stockOf("P001"), QStringLiteral("0"));
  }

  // ---- Printing ----

  // The printed receipt: the supplier's letterhead, the stored header, the lines and the
  // total the window's totals row shows.
  void printing_data() { TestDb::addEngineRows(); }
  void printing() {
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    w.grid()->setTextMatrix(4, 0, QString());
    w.edit(2, 7, "4/8");
    w.click("Save");
    const QString number = w->CurrentOrderID();
    QCOMPARE(w.total(), QStringLiteral("2835"));
    // Another workstation moved the receipt's date since it was loaded: the stored one prints.
    QVERIFY(TestDb::exec("UPDATE OR_HeadInStock SET OrderDate = '2024-03-09' WHERE OrderID = '" + number + "'"));
    QTemporaryDir dir;
    const QStringList lines = w.print(seam, dir.filePath("in.pdf"));
    const QStringList expected = {"佳禾蔬果行", "入庫單", "單據代碼： " + number + " 單據日期： 2024/03/09",
                                  "廠商名稱： S001 甲農場", "P001 高麗菜 台斤 4/8 30 135", "P002 蘋果 箱 3 900 2,700",
                                  "總計金額： 2,835"};
    for (const QString& line : expected)
      QVERIFY2(lines.contains(line.normalized(QString::NormalizationForm_KC)), qPrintable(lines.join('\n')));

    // A supplier without a letterhead prints none; printing twice shows the receipt twice.
    QVERIFY(TestDb::exec("UPDATE BF_Supplier SET SelfCompanyTitleID = NULL WHERE SupplierID = 'S001'"));
    const QStringList again = w.print(seam, dir.filePath("again.pdf"));
    QVERIFY2(!again.contains(QStringLiteral("佳禾蔬果行")) && again.contains(QStringLiteral("總計金額： 2,835").normalized(QString::NormalizationForm_KC)), qPrintable(again.join('\n')));
    QCOMPARE(seam.dialogs.count(QStringLiteral("frmReportPreview")), 2);
    QCOMPARE(seam.reports, QStringList{});
  }

  // ---- Two workstations ----

  // Another workstation saves a receipt of the same supplier after this one showed its
  // preview: before this save, or while it runs (on PostgreSQL and on one SQLite file). Both
  // receipts are kept under different numbers; the window shows the number its save drew.
  void savedUnderDrawnNumber_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("meanwhile");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": saved before")) << engine << false;
      QTest::newRow(qPrintable(engine + ": saving at the same time")) << engine << true;
    }
  }
  void savedUnderDrawnNumber() {
    QFETCH(bool, meanwhile);
    USE_FRESH_DB();
    QVERIFY(ordersOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "S001");
    w.grid()->setTextMatrix(4, 0, QString());
    const QString preview = w->sspOrderID->text();
    QCOMPARE(preview, nextNumber("S001", 1));

    QString other;  // read once the other workstation has ended
    const QDate today = modDB::GetServerTime().date();
    OtherWorkstation workstation(
        [&](QSqlDatabase& db) {
          other = DocumentNumbers::draw(db, true, InStock::OrderType, "S001", today);
          QSqlQuery q(db);
          q.prepare("INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES (?, ?, 'S001', 1)");
          q.addBindValue(other);
          q.addBindValue(Dialect::bindable(db, today));
          if (!q.exec()) throw DbError(0, q.lastError().text(), "insert");
        },
        meanwhile);
    QVERIFY(workstation.ready());
    w.click("Save");
    QCOMPARE(workstation.finish(), QString());
    QCOMPARE(other, preview);
    const QString drawn = nextNumber("S001", 2);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(w->CurrentOrderID(), drawn);
    QCOMPARE(w->sspOrderID->text(), drawn);
    QCOMPARE(w->listBoundText(), drawn);
    QCOMPARE(storedLines(drawn).size(), 2);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadInStock"), 2);
    QCOMPARE(seam.reports, QStringList{});
  }
};

QTEST_MAIN(tst_frmOR_InStock)
#include "tst_frmOR_InStock.moc"
