// The stock adjustment window, opened and used as the office uses it, on both engines: the
// keys and clicks go to the window, its questions are answered through the modal seam, and
// what it shows, what it stores and the stock the database then counts are checked.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "base/errors/DbError.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/lookups/DocumentNumbers.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "base/run/RunState.h"
#include "domain/documents/stock/StockTaking.h"
#include "windows/documents/stock/frmOR_StockTaking.h"
#include "support/CommitRelay.h"
#include "support/DocumentDriver.h"
#include "support/CellKeys.h"
#include "support/MasterData.h"
#include "support/OtherWorkstation.h"
#include "support/SignIn.h"
#include "support/TestDb.h"
#include "support/PickerAnswers.h"
#include "support/TestSeam.h"

using Mode = DocumentForm::Mode;

namespace {

QString text(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarString(sql, p); }
int count(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarLong(sql, p); }

// A stored number as an exact decimal text ("" for Null), so both engines compare alike.
QString exact(const QString& sql, const modConn::Params& p = {}) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return QStringLiteral("no connection");
  QSqlQuery& q = modConn::Run(sql, p);
  const QVariant v = q.next() ? q.value(0) : QVariant();
  q.finish();
  modConn::CloseConnection();
  const auto f = StockTaking::Exact(v);
  return f ? StockTaking::DecimalText(*f) : QString();
}
QString stockOf(const QString& product) {
  return exact("SELECT StockQty FROM VSM_ProductStock WHERE ProductID = ?", {product});
}

// Goods brought in by a receipt, so that a product has stock; in the product's unit.
QStringList receipt(const QString& id, const QString& product, int unit, const QString& qty) {
  return {QStringLiteral("INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) "
                         "VALUES ('%1', '2024-03-01', 'S001', 1)").arg(id),
          QStringLiteral("INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
                         "VALUES ('%1', 1, '%2', %3, %4)").arg(id, product).arg(unit).arg(qty)};
}

// An adjustment stored as if an earlier session had saved it; lines "product:unit:qty:active"
// (qty "null" for none).
QStringList adjustment(const QString& id, const QStringList& lines, int active = 1) {
  QStringList sql{QStringLiteral("INSERT INTO OR_HeadStockTaking (OrderID, StockRoomID, OrderDate, Note, Active, "
                                 "IdUserAddNew) VALUES ('%1', 'ZZZZ', '2024-03-05', '月底盤點', %2, 'BOSS')")
                      .arg(id)
                      .arg(active)};
  int item = 0;
  for (const QString& line : lines) {
    const QStringList f = line.split(':');
    sql << QStringLiteral("INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, "
                          "ItemActive, ItemNote) VALUES ('%1', %2, '%3', %4, %5, %6, '')")
               .arg(id)
               .arg(++item)
               .arg(f.at(0), f.at(1), f.at(2), f.at(3));
  }
  return sql;
}

// The stored lines of an adjustment: "item:product:unit:STQty:active:note" (STQty exact, ""
// for Null).
QStringList storedLines(const QString& id) {
  QStringList out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return out;
  Recordset rs = modConn::OpenRecordset(
      "SELECT ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive, ItemNote FROM OR_DetailStockTaking "
      "WHERE OrderID = ? ORDER BY ItemNo",
      {id});
  for (; !rs.atEnd(); rs.moveNext()) {
    const auto qty = StockTaking::Exact(rs.value(3));
    out << QStringLiteral("%1:%2:%3:%4:%5:%6")
               .arg(modDB::FieldToLong(rs.value(0)))
               .arg(modDB::FieldToString(rs.value(1)))
               .arg(modDB::FieldToLong(rs.value(2)))
               .arg(qty ? StockTaking::DecimalText(*qty) : QString())
               .arg(modDB::FieldToLong(rs.value(4)))
               .arg(rs.value(5).isNull() ? QStringLiteral("NULL") : rs.value(5).toString());
  }
  rs.close();
  modConn::CloseConnection();
  return out;
}

// The number the n-th adjustment of this month gets.
QString nextNumber(int n) {
  const QDate today = modDB::GetServerTime().date();
  return "X" + today.toString("yy") + "ZZZZ" + today.toString("MM") + QStringLiteral("%1").arg(n, 3, 10, QChar('0'));
}

bool setRoundLengthQty(int n) {
  modSystem_ZORIV::RoundLengthQty = qint16(n);
  return TestDb::exec(QStringLiteral("UPDATE SS_SystemSetting SET RoundLengthQty = %1 WHERE ID = 1").arg(n));
}

struct AdjustmentWindow : DocumentDriver<frmOR_StockTaking> {
  // What the user sees of a row: code, name, unit, 目前存量, 調整量, 調整後存量, 備註.
  QStringList shown(int r) const {
    return {cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 5), cell(r, 7), cell(r, 8), cell(r, 9)};
  }
};

const QString kCaption = QStringLiteral("盤點單：");

}  // namespace

class tst_frmOR_StockTaking : public QObject {
  Q_OBJECT
private slots:
  void init() { TestDb::isolateSettings(); }

  // ---- Opening an empty window ----

  void opening_data() { TestDb::addEngineRows(); }
  void opening() {
    USE_FRESH_DB();
    QVERIFY(MasterData::clerkAtWork({}, {}));
    TestSeam seam;
    AdjustmentWindow w;
    QCOMPARE(w->windowTitle(), kCaption + QStringLiteral("〔共 0 筆品項〕（瀏覽模式／共 0 張單據）"));
    QStringList shown, captions;
    for (QAction* a : w->tlbMain->actions())
      if (!a->objectName().isEmpty() && a->isVisible()) {
        shown << a->objectName();
        captions << a->text();
      }
    QCOMPARE(shown, (QStringList{"AddNew", "Modify", "Nullify", "Cancel", "Save", "Find", "Print", "Quit"}));
    QCOMPARE(captions.first(), QStringLiteral("　新增　"));
    for (const char* key : {"Modify", "Nullify", "Print", "Find", "Cancel", "Save"}) QVERIFY2(!w.enabled(key), key);
    QVERIFY(w.enabled("AddNew"));
    QVERIFY(w.enabled("Quit"));
    // No partner field.
    QVERIFY(!w->txtPartnerID->isVisible());
    QVERIFY(!w->cmdSelectPartner->isVisible());
    QVERIFY(w->sspOrderID->text().isEmpty());
    QVERIFY(w->txtOrderDate->text().isEmpty());
    QCOMPARE(w.grid()->Rows(), 41);
    QCOMPARE(w.grid()->Cols(), 10);
    QCOMPARE(w.cells(0), (QStringList{"產品代碼", "產品名稱", "單位", "", "", "目前存量", "單據盤點量", "調整量",
                                      "調整後存量", "備註"}));
    for (int c : {3, 4, 6}) QCOMPARE(w.grid()->ColWidth(c), 0);
    for (int c : {0, 1, 2, 5, 7, 8, 9}) QVERIFY(w.grid()->ColWidth(c) > 0);

    // Nothing is shown: Modify, F2, Enter in the list and Delete do nothing.
    w->lstMain->setFocus();
    w.key(Qt::Key_F2);
    w.key(Qt::Key_Return);
    w.key(Qt::Key_Delete);
    QCOMPARE(w->UserMode(), Mode::Browse);
    QVERIFY(seam.messages.isEmpty());
    // Print and Ctrl+P never print or change anything.
    w.key(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w->UserMode(), Mode::Browse);
  }

  // ---- A new adjustment ----

  void newAdjustmentSavedUntouched_data() { TestDb::addEngineRows(); }
  void newAdjustmentSavedUntouched() {
    USE_FRESH_DB();
    // Listed by sort order, then supplier, then name; withdrawn products are not listed.
    QStringList more = receipt("R1", "P001", 5, "10.5");
    more << "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S000', '乙農場')"
         << "UPDATE BF_Product SET SortOrder = 50 WHERE ProductID = 'P003'"
         << "UPDATE BF_Product SET SupplierID = 'S000' WHERE ProductID = 'P004'";
    QVERIFY(MasterData::clerkAtWork({}, {{"P001", "B高麗菜", 5, 30}, {"P002", "A蘋果", 10, 120}, {"P003", "香蕉", 5},
                                         {"P004", "芭樂", 10}, {"P005", "停售", 5, {}, false, true}},
                                    more));
    TestSeam seam;
    AdjustmentWindow w;
    w.click("AddNew");
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(w->windowTitle(), kCaption + QStringLiteral("（新增模式）"));
    QCOMPARE(w->sspOrderID->text(), nextNumber(1));
    QCOMPARE(w->sspOperatorName->text(), QStringLiteral("王小明"));
    QCOMPARE(w->txtOrderDate->text(), modUI::FormatDate(modDB::GetServerTime().date().addDays(1)));
    QVERIFY(w->txtNote->text().isEmpty());
    QCOMPARE(w.grid()->Rows(), 6);  // four products and the empty last row
    QCOMPARE(w.shown(1), (QStringList{"P003", "香蕉", "台斤", "0", "", "0", ""}));
    QCOMPARE(w.shown(2), (QStringList{"P004", "芭樂", "箱", "0", "", "0", ""}));
    QCOMPARE(w.shown(3), (QStringList{"P002", "A蘋果", "箱", "0", "", "0", ""}));
    QCOMPARE(w.shown(4), (QStringList{"P001", "B高麗菜", "台斤", "10/8", "", "10/8", ""}));
    QCOMPARE(w.cell(4, 3), QStringLiteral("5"));
    QCOMPARE(w.cell(4, 6), QStringLiteral("0"));
    QCOMPARE(w.cells(5), QStringList(10, QString()));

    // Saved at once: one inactive line per listed product in grid order, no STQty, the note an
    // empty text; the stock is as it was.
    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    const QString number = nextNumber(1);
    QCOMPARE(storedLines(number), (QStringList{"1:P003:5::0:", "2:P004:10::0:", "3:P002:10::0:", "4:P001:5::0:"}));
    QCOMPARE(text("SELECT StockRoomID || '/' || CAST(Active AS VARCHAR) || '/' || IdUserAddNew || '/' || "
                  "FORMAT(OrderDate, 'yyyy/mm/dd') FROM OR_HeadStockTaking WHERE OrderID = ?",
                  {number}),
             QStringLiteral("ZZZZ/1/CLERK/") + w->txtOrderDate->text());
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadStockTaking WHERE Note = '' AND IdUserModifyLast IS NULL"), 1);
    QCOMPARE(stockOf("P001"), QStringLiteral("10.5"));
    // The saved document is read back: its lines against the stock that holds them.
    QCOMPARE(w->UserMode(), Mode::Browse);
    QCOMPARE(w->windowTitle(), kCaption + number + QStringLiteral("〔共 4 筆品項〕（瀏覽模式／共 1 張單據）"));
    QCOMPARE(w->listTexts(), QStringList{number});
    QCOMPARE(w.shown(4), (QStringList{"P001", "B高麗菜", "台斤", "10/8", "", "10.50", ""}));
  }

  // ---- The recompute ----

  void recompute_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("roundLength");
    QTest::addColumn<QString>("current");   // the stock shown, stored adjustment included
    QTest::addColumn<QString>("stored");    // "" for a new adjustment
    QTest::addColumn<int>("typedCol");      // 7 調整量, 8 調整後存量
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("adjustText");
    QTest::addColumn<QString>("afterText");
    QTest::addColumn<QString>("stQty");     // "" : the line is stored inactive without STQty
    QTest::addColumn<QString>("stockAfter");
    struct Case {
      const char* name;
      int unit, roundLength;
      const char *current, *stored;
      int col;
      const char *typed, *adjust, *after, *stQty, *stockAfter;
    };
    const Case cases[] = {
        {"box, counted after a stored adjustment", 10, 2, "30", "5", 8, "28", "3", "28", "3", "28"},
        {"box, adjustment typed after a stored one", 10, 2, "30", "5", 7, "-4", "-4", "21", "-4", "21"},
        {"box, adjustment typed", 10, 2, "10", "", 7, "3", "3", "13", "3", "13"},
        {"catty, counted more", 5, 2, "10", "", 8, "12/8", "2/8", "12/8", "2.5", "12.5"},
        {"catty, counted less by taels", 5, 2, "10", "", 8, "9/8", "-0/8", "9/8", "-0.5", "9.5"},
        {"catty, negative taels typed", 5, 2, "10", "", 7, "-0/8", "-0/8", "9/8", "-0.5", "9.5"},
        {"catty, negative catties and taels", 5, 2, "10", "", 7, "-2/4", "-2/4", "7/12", "-2.25", "7.75"},
        {"catty, stored adjustment taken out", 5, 2, "30", "5", 8, "28", "3", "28", "3", "28"},
        {"catty, stored negative, counted", 5, 2, "9.5", "-0.5", 8, "10", "0", "10", "0", "10"},
        {"box, shown stock rounded away", 10, 0, "10.4", "", 8, "12", "2", "12", "1.6", "12"},
        {"box, never minus zero", 10, 0, "10.4", "", 8, "10", "0", "10", "-0.4", "10"},
        {"catty, taels rounded away", 5, 0, "10.03", "", 8, "10", "0", "10", "-0.03", "10"},
        {"box, lone minus", 10, 2, "30", "", 7, "-", "-", "30", "", "30"},
        {"catty, lone separator", 5, 2, "10", "", 7, "/", "/", "10", "", "10"},
        {"catty, counted text unreadable", 5, 2, "10", "", 8, "-", "", "-", "", "10"},
        {"box, adjustment emptied", 10, 2, "30", "5", 7, "", "", "25", "", "25"},
    };
    for (const QString& engine : TestDb::engines())
      for (const Case& c : cases)
        QTest::addRow("%s: %s", qPrintable(engine), c.name)
            << engine << c.unit << c.roundLength << QString(c.current) << QString(c.stored) << c.col << QString(c.typed)
            << QString(c.adjust) << QString(c.after) << QString(c.stQty) << QString(c.stockAfter);
  }
  void recompute() {
    QFETCH(int, unit);
    QFETCH(int, roundLength);
    QFETCH(QString, current);
    QFETCH(QString, stored);
    QFETCH(int, typedCol);
    QFETCH(QString, typed);
    QFETCH(QString, adjustText);
    QFETCH(QString, afterText);
    QFETCH(QString, stQty);
    QFETCH(QString, stockAfter);
    USE_FRESH_DB();
    const auto c = StockTaking::Exact(current), s = StockTaking::Exact(stored.isEmpty() ? "0" : stored);
    QStringList more = receipt("R1", "P001", unit, StockTaking::DecimalText(*c - *s));
    if (!stored.isEmpty()) more << adjustment("X24ZZZZ03001", {"P001:" + QString::number(unit) + ":" + stored + ":1"});
    QVERIFY(MasterData::clerkAtWork({}, {{"P001", "高麗菜", unit}}, more));
    QVERIFY(setRoundLengthQty(roundLength));
    QCOMPARE(stockOf("P001"), StockTaking::DecimalText(*c));
    TestSeam seam;
    AdjustmentWindow w;
    w.click(stored.isEmpty() ? "AddNew" : "Modify");
    QVERIFY(w->IsEditing());
    // Enter opens the editor with the cell's text selected; what is typed replaces it.
    w.focusGrid(1, typedCol);
    w.key(Qt::Key_Return);
    if (typed.isEmpty()) w.key(Qt::Key_Backspace);
    else w.type(typed);
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(1, 7), adjustText);
    QCOMPARE(w.cell(1, 8), afterText);
    QCOMPARE(w.grid()->Row(), 2);  // the cursor went one row down
    QCOMPARE(w.grid()->Col(), typedCol);
    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    const QString number = stored.isEmpty() ? nextNumber(1) : QStringLiteral("X24ZZZZ03001");
    QCOMPARE(storedLines(number), QStringList{QStringLiteral("1:P001:%1:%2:%3:").arg(unit).arg(stQty).arg(stQty.isEmpty() ? 0 : 1)});
    QCOMPARE(stockOf("P001"), stockAfter);
  }

  // ---- Catty lines under another default unit ----

  // The default unit moved to the kilogram after an adjustment was saved in catties: its
  // catty line shows its stock in catties, read and written with unit 5's separator, while a
  // new adjustment lists the product in kilograms.
  void cattyLineUnderAnotherDefaultUnit_data() { TestDb::addEngineRows(); }
  void cattyLineUnderAnotherDefaultUnit() {
    USE_FRESH_DB();
    QStringList more = receipt("R1", "P001", 5, "10");
    more << adjustment("X24ZZZZ03001", {"P001:5:2:1"})
         << "UPDATE BC_MeasurementUnit SET SystemDefaultUnit = CASE MeasurementUnitID WHEN 2 THEN 1 ELSE 0 END"
         << "UPDATE BC_MeasurementUnit SET UnitSeparateString = '@' WHERE MeasurementUnitID = 5";
    QVERIFY(MasterData::clerkAtWork({}, {{"P001", "高麗菜", 5}}, more));
    // As start-up leaves them: the separator is unit 5's whatever the default unit.
    modSystem_ZORIV::DefaultUnitID = 2;
    modSystem_ZORIV::DefaultUnitIsCatty = false;
    modSystem_ZORIV::UnitSeparateString = "@";
    QCOMPARE(stockOf("P001"), QStringLiteral("7.2"));  // kilograms
    TestSeam seam;
    AdjustmentWindow w;
    QCOMPARE(w.shown(1), (QStringList{"P001", "高麗菜", "台斤", "12", "2", "12.00", ""}));
    w.click("Modify");
    w.edit(1, 8, "12@8");
    QCOMPARE(w.cell(1, 7), QStringLiteral("2@8"));
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(storedLines("X24ZZZZ03001"), QStringList{"1:P001:5:2.5:1:"});
    QCOMPARE(stockOf("P001"), QStringLiteral("7.5"));
    QCOMPARE(w.shown(1), (QStringList{"P001", "高麗菜", "台斤", "12@8", "2@8", "12.50", ""}));

    w.click("AddNew");
    QCOMPARE(w.shown(1), (QStringList{"P001", "高麗菜", "公斤", "7.5", "", "7.5", ""}));
    w.edit(1, 8, "7@");
    QCOMPARE(w.cell(1, 8), QStringLiteral("7"));
  }

  // ---- Modify and save without edits ----

  void modifyWithoutEdits_data() { TestDb::addEngineRows(); }
  void modifyWithoutEdits() {
    USE_FRESH_DB();
    QStringList more = receipt("R1", "P001", 5, "10");
    more << receipt("R2", "P002", 10, "7");
    // Stored values finer than the window shows them, and an inactive line.
    more << adjustment("X24ZZZZ03001", {"P001:5:2.53125:1", "P002:10:0.123456:1", "P003:5:null:0"});
    QVERIFY(MasterData::clerkAtWork({}, {{"P001", "高麗菜", 5}, {"P002", "蘋果", 10}, {"P003", "香蕉", 5}}, more));
    const QStringList before = storedLines("X24ZZZZ03001");
    QCOMPARE(before, (QStringList{"1:P001:5:2.53125:1:", "2:P002:10:0.123456:1:", "3:P003:5::0:"}));
    TestSeam seam;
    AdjustmentWindow w;
    QCOMPARE(w->windowTitle(), QStringLiteral("盤點單：X24ZZZZ03001〔共 3 筆品項〕（瀏覽模式／共 1 張單據）"));
    QCOMPARE(w->txtNote->text(), QStringLiteral("月底盤點"));
    QCOMPARE(w->sspOperatorName->text(), QStringLiteral("李大華"));
    // 調整後存量 of a saved adjustment: the stock as a plain decimal, also on catty rows.
    QCOMPARE(w.shown(1), (QStringList{"P001", "高麗菜", "台斤", "12/8.5", "2/8.5", "12.53", ""}));
    QCOMPARE(w.shown(2), (QStringList{"P002", "蘋果", "箱", "7.12", "0.12", "7.12", ""}));
    QCOMPARE(w.shown(3), (QStringList{"P003", "香蕉", "台斤", "0", "", "0.00", ""}));
    w->lstMain->setFocus();
    w.key(Qt::Key_F2);
    QCOMPARE(w->UserMode(), Mode::Modify);
    QCOMPARE(w->windowTitle(), QStringLiteral("盤點單：X24ZZZZ03001（修改模式）"));
    // A note typed on a row is no edit of its adjustment (the note editor upper-cases, as code boxes do).
    w.edit(3, 9, "recheck");
    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(storedLines("X24ZZZZ03001"), (QStringList{"1:P001:5:2.53125:1:", "2:P002:10:0.123456:1:", "3:P003:5::0:RECHECK"}));
    QCOMPARE(stockOf("P001"), QStringLiteral("12.53125"));
    QCOMPARE(text("SELECT IdUserModifyFirst || '/' || IdUserModifyLast || '/' || CAST(RowVersion AS VARCHAR) || '/' || "
                  "StockRoomID || '/' || IdUserAddNew FROM OR_HeadStockTaking"),
             QStringLiteral("CLERK/CLERK/2/ZZZZ/BOSS"));
  }

  // ---- Finding, and lines whose product is gone ----

  void findAndShow_data() { TestDb::addEngineRows(); }
  void findAndShow() {
    USE_FRESH_DB();
    // A line keeps its row when its product and unit are gone; a head without lines is found
    // but not listed; a nullified adjustment is listed and found.
    QStringList more = adjustment("X24ZZZZ03001", {"P001:5:2:1", "P009:99:1:1"});
    more << "INSERT INTO OR_HeadStockTaking (OrderID, StockRoomID, OrderDate, Note, Active) "
            "VALUES ('X24ZZZZ03002', 'ZZZZ', '2024-03-06', '空白', 1)";
    more << adjustment("X24ZZZZ03003", {"P001:5:1:1"}, 0);
    QVERIFY(MasterData::clerkAtWork({}, {{"P001", "高麗菜", 5}}, more));
    TestSeam seam;
    AdjustmentWindow w;
    QCOMPARE(w->listTexts(), (QStringList{"X24ZZZZ03001", "X24ZZZZ03003（作廢）"}));
    QCOMPARE(w->windowTitle(), QStringLiteral("盤點單：X24ZZZZ03001〔共 2 筆品項〕（瀏覽模式／共 2 張單據）"));
    QCOMPARE(w.shown(2), (QStringList{"P009", "", "", "", "1", "", ""}));
    QCOMPARE(w.cell(2, 3), QStringLiteral("99"));
    // Print never prints and never changes anything.
    w.click("Print");
    w->lstMain->setFocus();
    w.key(Qt::Key_P, Qt::ControlModifier);
    QVERIFY(seam.dialogs.isEmpty());
    QVERIFY(seam.messages.isEmpty());

    QStringList listed, headings;
    seam.dialogHandlers.enqueue(takeRecord("X24ZZZZ03002", &listed, &headings));
    w.click("Find");
    QCOMPARE(headings, (QStringList{"單據代碼", "單據日期", "作廢", "單據備註"}));
    QCOMPARE(listed, (QStringList{"X24ZZZZ03001", "X24ZZZZ03002", "X24ZZZZ03003"}));
    QCOMPARE(w->CurrentOrderID(), QStringLiteral("X24ZZZZ03002"));
    QCOMPARE(w->txtNote->text(), QStringLiteral("空白"));
    QCOMPARE(w.grid()->Rows(), 2);
    QCOMPARE(w->windowTitle(), QStringLiteral("盤點單：X24ZZZZ03002〔共 0 筆品項〕（瀏覽模式／共 2 張單據）"));
    seam.dialogHandlers.enqueue(takeRecord("X24ZZZZ03003"));
    w.click("Find");
    QCOMPARE(w->windowTitle(), QStringLiteral("盤點單：X24ZZZZ03003〔已作廢〕〔共 1 筆品項〕（瀏覽模式／共 2 張單據）"));
    QVERIFY(w.grid()->font().strikeOut());
    // Ctrl+P while modifying does nothing either.
    seam.dialogHandlers.enqueue(takeRecord("X24ZZZZ03001"));
    w.click("Find");
    w.click("Modify");
    w.key(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w->UserMode(), Mode::Modify);
    QCOMPARE(seam.dialogs.size(), 3);
    QVERIFY(seam.messages.isEmpty());
  }

  // ---- The stock after save, modify and nullify ----

  void stockFollowsTheDocument_data() { TestDb::addEngineRows(); }
  void stockFollowsTheDocument() {
    USE_FRESH_DB();
    QStringList more = receipt("R1", "P001", 5, "10");
    more << receipt("R2", "P002", 10, "7") << "UPDATE BF_Product SET SortOrder = 1 WHERE ProductID = 'P001'";
    QVERIFY(MasterData::clerkAtWork({}, {{"P001", "高麗菜", 5}, {"P002", "蘋果", 10}}, more));
    TestSeam seam;
    AdjustmentWindow w;
    w.click("AddNew");
    // Two products counted, one of them in catties.
    w.edit(1, 8, "12/8");
    w.edit(2, 8, "5");
    QCOMPARE(w.shown(1), (QStringList{"P001", "高麗菜", "台斤", "10", "2/8", "12/8", ""}));
    QCOMPARE(w.shown(2), (QStringList{"P002", "蘋果", "箱", "7", "-2", "5", ""}));
    w.edit(2, 9, "broken");
    w.click("Save");
    const QString number = nextNumber(1);
    QCOMPARE(stockOf("P001"), QStringLiteral("12.5"));
    QCOMPARE(stockOf("P002"), QStringLiteral("5"));

    // Modified: the stored adjustment comes out of the stock before the new count goes in.
    w.click("Modify");
    w.edit(1, 8, "11");
    QCOMPARE(w.cell(1, 7), QStringLiteral("1"));
    w.click("Save");
    QCOMPARE(storedLines(number), (QStringList{"1:P001:5:1:1:", "2:P002:10:-2:1:BROKEN"}));
    QCOMPARE(stockOf("P001"), QStringLiteral("11"));
    QCOMPARE(stockOf("P002"), QStringLiteral("5"));

    // Nullified: the question names no partner; the stock is as before the adjustment.
    seam.messageAnswers.enqueue(Modal::Cancel);
    w.click("Nullify");
    QCOMPARE(seam.messages.at(seam.messages.size() - 2).text,
             QStringLiteral("是否欲作廢以下單據\r\n\r\n單據編號：") + number + QStringLiteral("\r\n單據日期：") +
                 w->txtOrderDate->text());
    QCOMPARE(seam.lastMessageText(), QStringLiteral("刪除失敗\r\n\r\n使用者已取消操作"));
    QCOMPARE(stockOf("P001"), QStringLiteral("11"));
    seam.messageAnswers.enqueue(Modal::Ok);
    w.click("Nullify");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("已作廢單據編號 [") + number + QStringLiteral("] "));
    QCOMPARE(stockOf("P001"), QStringLiteral("10"));
    QCOMPARE(stockOf("P002"), QStringLiteral("7"));
    QCOMPARE(storedLines(number).size(), 2);  // the lines stay
    QCOMPARE(w->listTexts(), QStringList{number + QStringLiteral("（作廢）")});
    QCOMPARE(w->windowTitle(), kCaption + number + QStringLiteral("〔已作廢〕〔共 2 筆品項〕（瀏覽模式／共 1 張單據）"));
    QVERIFY(w->sspNullify->isVisible());
    for (const char* key : {"Modify", "Nullify", "Print"}) QVERIFY2(!w.enabled(key), key);
    w->lstMain->setFocus();
    w.key(Qt::Key_F2);
    QCOMPARE(w->UserMode(), Mode::Browse);
  }

  // ---- Numbering ----

  void numbering_data() { TestDb::addEngineRows(); }
  void numbering() {
    USE_FRESH_DB();
    // A nullified adjustment of this month still counts: numbers are never reused.
    QVERIFY(MasterData::clerkAtWork({}, {{"P001", "高麗菜", 5}}, adjustment(nextNumber(1), {"P001:5:1:1"}, 0)));
    TestSeam seam;
    AdjustmentWindow w;
    w.click("AddNew");
    const QString preview = w->sspOrderID->text();
    QCOMPARE(preview, nextNumber(2));
    w.edit(1, 7, "3");

    // Another workstation saves an adjustment meanwhile: it has drawn the previewed number
    // and commits only once this workstation's save is seen waiting for its lock.
    const QDate today = modDB::GetServerTime().date();
    QString other;  // read once it has ended
    OtherWorkstation station(
        [&](QSqlDatabase& db) {
          other = DocumentNumbers::draw(db, true, StockTaking::OrderType, "ZZZZ", today);
          QSqlQuery q(db);
          q.prepare("INSERT INTO OR_HeadStockTaking (OrderID, StockRoomID, OrderDate, Active) VALUES (?, 'ZZZZ', ?, 1)");
          q.addBindValue(other);
          q.addBindValue(Dialect::bindable(db, today));
          if (!q.exec()) throw DbError(0, q.lastError().text(), "insert");
        },
        true);
    QVERIFY(station.ready());
    w.click("Save");
    QCOMPARE(station.finish(), QString());
    QCOMPARE(other, preview);
    const QString drawn = nextNumber(3);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(w->CurrentOrderID(), drawn);
    QCOMPARE(storedLines(drawn), QStringList{"1:P001:5:3:1:"});
    // Nothing of the other workstation's adjustment was touched.
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadStockTaking"), 3);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_DetailStockTaking WHERE OrderID = ?", {other}), 0);
    QCOMPARE(stockOf("P001"), QStringLiteral("3"));
  }

  // ---- A commit whose answer is lost ----

  // The server commits the save, but the session is lost before its answer arrives (or as the
  // COMMIT leaves): a new adjustment and a modified one are each stored once and counted once,
  // and the user reads 儲存成功, after one report answered Retry where the outcome was not
  // known at once.
  void commitAnswerLost_data() { CommitRelay::addCutRows(); }
  void commitAnswerLost() {
    USE_RELAYED_POSTGRES(relay);
    QVERIFY(MasterData::clerkAtWork({}, {{"P001", "高麗菜", 5}}, receipt("R1", "P001", 5, "10")));
    TestSeam seam;
    AdjustmentWindow w;
    const QString number = nextNumber(1);
    const auto saveCut = [&] {
      seam.clear();
      relay.armSave(seam, cut, refuse, fault);
      w.click("Save");
      const QString seen = CommitRelay::unlikeSaved(seam, fault);
      QVERIFY2(seen.isEmpty(), qPrintable(seen));
      QCOMPARE(w->UserMode(), Mode::Browse);
      QCOMPARE(w->CurrentOrderID(), number);
    };
    w.click("AddNew");
    w.edit(1, 7, "3");
    saveCut();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadStockTaking"), 1);
    QCOMPARE(storedLines(number), QStringList{"1:P001:5:3:1:"});
    QCOMPARE(stockOf("P001"), QStringLiteral("13"));

    w.click("Modify");
    w.edit(1, 8, "11");
    saveCut();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(relay.cuts(), 2);
    QCOMPARE(count("SELECT RowVersion FROM OR_HeadStockTaking WHERE OrderID = ?", {number}), 2);
    QCOMPARE(storedLines(number), QStringList{"1:P001:5:1:1:"});
    QCOMPARE(stockOf("P001"), QStringLiteral("11"));
  }

  // ---- Faults mended and bad input ----

  void modifiedElsewhereRollsBack_data() { TestDb::addEngineRows(); }
  void modifiedElsewhereRollsBack() {
    USE_FRESH_DB();
    QVERIFY(MasterData::clerkAtWork({}, {{"P001", "高麗菜", 5}}, adjustment("X24ZZZZ03001", {"P001:5:2:1"})));
    TestSeam seam;
    AdjustmentWindow w;
    w.click("Modify");
    w.edit(1, 7, "4");
    // Another workstation nullifies it meanwhile: nothing is written under its number.
    QVERIFY(TestDb::exec("UPDATE OR_HeadStockTaking SET Active = 0, RowVersion = RowVersion + 1"));
    w.click("Save");
    QVERIFY(seam.lastMessageText().startsWith(QStringLiteral("單據已在其它工作站修改或作廢")));
    QCOMPARE(w->UserMode(), Mode::Modify);
    QCOMPARE(w.cell(1, 7), QStringLiteral("4"));
    QCOMPARE(storedLines("X24ZZZZ03001"), QStringList{"1:P001:5:2:1:"});
    QCOMPARE(count("SELECT COUNT(*) FROM OR_DetailStockTaking"), 1);
  }

  // Each editor's Enter goes down its own column; the note takes free text.
  void cellKeys_data() {
    CellKeys::addRows({
        {"an adjustment goes down", 1, 7, "<Enter>5<Enter>", "", "", "2,7", "1,7=5"},
        {"a stock after goes down", 1, 8, "<Enter>5<Enter>", "", "", "2,8", "1,8=5"},
        {"Enter opens the note", 1, 9, "<Enter>", "", "txtBuffItemNote:", "1,9", ""},
        {"a note goes down", 2, 9, "<Enter>AB<Enter>", "", "", "3,9", "2,9=AB"},
        {"a digit opens the adjustment", 2, 7, "4", "", "txtBuffSTQty:4", "2,7", ""},
    });
  }
  void cellKeys() {
    USE_FRESH_DB();
    QVERIFY(MasterData::clerkAtWork({}, {{"P001", "高麗菜", 5}, {"P002", "蘋果", 10}},
                                    {"UPDATE BF_Product SET SortOrder = 1 WHERE ProductID = 'P001'"}));
    TestSeam seam;
    AdjustmentWindow w;
    w.click("AddNew");
    CellKeys::run(w, seam);
  }

  void badInput_data() { TestDb::addEngineRows(); }
  void badInput() {
    USE_FRESH_DB();
    QVERIFY(MasterData::clerkAtWork({}, {{"P001", "高麗菜", 5}, {"P002", "蘋果", 10}},
                                    {"UPDATE BF_Product SET SortOrder = 1 WHERE ProductID = 'P001'"}));
    TestSeam seam;
    AdjustmentWindow w;
    w.click("AddNew");
    // The separator only on catty rows; digits and the minus sign on both.
    w.edit(2, 7, "1/2");
    QCOMPARE(w.cell(2, 7), QStringLiteral("12"));
    w.edit(1, 7, "1/2");
    QCOMPARE(w.cell(1, 7), QStringLiteral("1/2"));
    // A digit opens the quantity editors with that digit; on 備註 and the other columns it opens nothing.
    w.focusGrid(1, 8);
    w.type("7");
    QVERIFY(w->txtBuffStockQtyAfter->isVisible());
    QCOMPARE(w->txtBuffStockQtyAfter->text(), QStringLiteral("7"));
    // Esc closes only the editor; the cell keeps its text and the window its mode.
    w.key(Qt::Key_Escape);
    QVERIFY(!w->txtBuffStockQtyAfter->isVisible());
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(w.cell(1, 8), QStringLiteral("1/2"));
    for (int col : {0, 1, 2, 5, 9}) {
      w.focusGrid(1, col);
      w.type("5");
      QVERIFY2(!w->openCellEditor(), qPrintable(QString::number(col)));
    }
    for (int col : {0, 1, 2, 5}) {
      w.focusGrid(1, col);
      w.key(Qt::Key_Return);
      QVERIFY2(!w->openCellEditor(), qPrintable(QString::number(col)));
    }
    // Nothing opens on the empty last row, or by a double-click; rows are neither inserted nor deleted.
    w.focusGrid(3, 7);
    w.key(Qt::Key_Return);
    QVERIFY(!w->openCellEditor());
    const QRect cell = w.grid()->visualRect(w.grid()->model()->index(0, 7));
    QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(!w->openCellEditor());
    w.focusGrid(1, 0);
    w.key(Qt::Key_Insert);
    w.key(Qt::Key_Delete);
    QCOMPARE(w.grid()->Rows(), 4);
    QCOMPARE(w.cell(1, 0), QStringLiteral("P001"));
    QVERIFY(seam.messages.isEmpty());
    // A blank date keeps the edit.
    w->txtOrderDate->clear();
    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("「單據日期」尚未輸入\r\n\r\n請重新輸入"));
    QCOMPARE(seam.messages.last().title, QStringLiteral("儲存檢查"));
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadStockTaking"), 0);
    QCOMPARE(w.cell(1, 7), QStringLiteral("1/2"));
    // Esc with no editor open cancels; the next closes the window.
    w.key(Qt::Key_Escape);
    QCOMPARE(w->UserMode(), Mode::Browse);
  }
};

QTEST_MAIN(tst_frmOR_StockTaking)
#include "tst_frmOR_StockTaking.moc"
