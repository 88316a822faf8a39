// The document window: its floating cell editors and the typing limit of its boxes (without a
// database), and the base itself on a stand-in window of its own configuration: the line
// column table, the product column, the hooks and policies a window configures, the commands
// run under the error report, and the extra steps of the nullify's one transaction.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "base/errors/DbError.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "base/errors/ErrorReport.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/DocumentForm.h"
#include "uikit/platform/FlexGrid.h"
#include "base/run/RunState.h"
#include "support/PickerAnswers.h"
#include "support/SignIn.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

using Mode = DocumentForm::Mode;

namespace {

struct EditorWindow {
  QWidget window;
  QLineEdit* other;
  CellEditor* editor;
  int enters = 0, escapes = 0, left = 0, focusIns = 0;

  explicit EditorWindow(qint16 fieldType = modUI::FieldType::ProductCode, int limit = 4) {
    window.resize(400, 200);
    other = new QLineEdit(&window);
    other->setObjectName("other");
    other->setGeometry(10, 10, 100, 24);
    editor = new CellEditor(&window, "txtBuffProductID", fieldType);
    editor->setTypingLimit(limit);
    editor->onEnter = [this] { ++enters; };
    editor->onEscape = [this] { ++escapes; editor->hide(); };
    editor->onLeft = [this] { ++left; };
    editor->onFocusIn = [this] { ++focusIns; };
    window.show();
    window.activateWindow();
  }
  bool open(const QString& text) {
    editor->setGeometry(10, 50, 100, 24);
    editor->setText(text);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    return editor->hasFocus();
  }
};

// ---- A stand-in document window ----

constexpr int colCode = 0, colName = 1, colUnitName = 2, colUnit = 3, colQty = 4;
const QString kStored = QStringLiteral("G24C00103001");

// A document window as a kind configures it, on the customer orders' tables: its hooks
// record that they ran, in order; the checks and steps do what each test sets.
class StandIn : public DocumentForm {
public:
  static Setup setup(const std::function<void(Setup&)>& tweak) {
    Setup s;
    s.formName = QStringLiteral("frmStandIn");
    s.designCaption = QStringLiteral("測試單據");
    s.store.orderType = 10;
    s.store.headTable = QStringLiteral("OR_HeadCustomerOrder");
    s.store.detailTable = QStringLiteral("OR_DetailCustomerOrder");
    s.listSql = QStringLiteral("SELECT OrderID AS ListField, OrderID AS BoundColumn FROM OR_HeadCustomerOrder");
    s.firstNumberSql = QStringLiteral("SELECT MIN(OrderID) FROM OR_HeadCustomerOrder");
    s.findSql = QStringLiteral("SELECT OrderID AS 單據代碼 FROM OR_HeadCustomerOrder");
    s.store.linesSql = QStringLiteral(
        "SELECT D.ProductID, P.ProductName, '', D.MeasurementUnitID, D.Qty FROM OR_DetailCustomerOrder AS D "
        "LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID WHERE D.OrderID = ? ORDER BY D.ItemNo");
    s.columns = {{QStringLiteral("代碼"), 1200, Qt::AlignLeft | Qt::AlignVCenter, true},
                 {QStringLiteral("名稱"), 1500},
                 {QStringLiteral("單位"), 900, Qt::AlignCenter},
                 {QString(), 0},
                 {QStringLiteral("數量"), 1000, Qt::AlignRight | Qt::AlignVCenter, true}};
    s.emptyRows = 5;
    s.product.code = colCode;
    s.product.next = colQty;
    s.product.pickerSql = QStringLiteral("SELECT ProductID AS 產品編號, ProductName AS 產品名稱 FROM BF_Product ORDER BY ProductID");
    if (tweak) tweak(s);
    return s;
  }
  explicit StandIn(const std::function<void(Setup&)>& tweak = {}) : DocumentForm(setup(tweak)) {
    txtBuffQty = addCellEditor(QStringLiteral("txtBuffQty"), modUI::FieldType::Quantity, 6, [this] {
      closeCellEditor(txtBuffQty, true);
      flxMain->setTextMatrix(EditRow_, EditCol_, txtBuffQty->text());
    });
    Form_Load();
  }

  CellEditor* txtBuffQty;
  QStringList calls;
  std::function<bool()> headerCheck = [] { return true; };
  QString nullifyRefusal;  // what the nullify steps refuse with ("" lets them pass)

  using DocumentForm::FlexEditQty;
  using DocumentForm::FlexSelectProduct;

protected:
  void partnerChanged(const QString& code) override { calls << "partner:" + code; }
  void rowsChanged() override { calls << "rows"; }
  void startNewDocument() override {
    calls << "start";
    if (setup_.newStart == NewStart::PartnerPicker) DocumentForm::startNewDocument();
  }
  void productFilled(int row, bool found) override { calls << QStringLiteral("filled:%1:%2").arg(row).arg(found); }
  bool FormSaveCheckHeader() override {
    calls << "header";
    return headerCheck();
  }
  bool FormSaveCheckLines() override {
    calls << "lines";
    return true;
  }
  QList<modConn::Fields> FormSaveLines(const QString& number) override {
    QList<modConn::Fields> lines;
    for (int r = flxMain->FixedRows(); r < flxMain->Rows(); ++r)
      if (rowInUse(r))
        lines << modConn::Fields{{"OrderID", number},
                                 {"ItemNo", int(lines.size()) + 1},
                                 {"ProductID", flxMain->TextMatrix(r, colCode)},
                                 {"MeasurementUnitID", flxMain->TextMatrix(r, colUnit).toInt()},
                                 {"Qty", flxMain->TextMatrix(r, colQty).toDouble()},
                                 {"ColumnIndex", 0},
                                 {"RowIndex", int(lines.size()) + 1}};
    return lines;
  }
  bool nullifySteps(StepRunner& run, const QString& number, QString* refusal) override {
    calls << "nullify";
    if (!run([&] { modConn::ExecuteSQL("UPDATE BF_Customer SET Note = ? WHERE CustomerID = 'C001'", {number}); }))
      return false;
    *refusal = nullifyRefusal;
    return true;
  }
  void gridEnter(int row, int col) override {
    if (col == colCode) FlexEditProductID(row, col, flxMain->TextMatrix(row, col), false);
    else if (col == colName) FlexSelectProduct(row);
    else if (col == colQty && rowInUse(row)) FlexEditQty(txtBuffQty, row, col, flxMain->TextMatrix(row, col), false);
  }
  void gridCharacter(int row, int col, QChar c) override {
    if (col == colCode) FlexEditProductID(row, col, QString(c), true);
  }
};

// The clerk, two customers, a catty product and a boxed one, and one stored document of
// two lines.
bool makeData() {
  SignIn::clerk();
  return TestDb::execAll({
      "INSERT INTO BF_User (IdUser, NameUser) VALUES ('CLERK', '王小明')",
      "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES ('C001', '北區超市', 5), "
      "('C002', '南區餐廳', 5)",
      "INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName) VALUES (10, '箱')",
      "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場')",
      "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID) VALUES "
      "('P001', '高麗菜', 'S001', 5), ('P002', '蘋果', 'S001', 10)",
      "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, Note, IdUserAddNew, IsCompleteOutOrder) "
      "VALUES ('G24C00103001', '2024-03-05', 'C001', 1, '原本', 'CLERK', 0)",
      "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, ColumnIndex, RowIndex) "
      "VALUES ('G24C00103001', 1, 'P001', 5, 3, 0, 1), ('G24C00103001', 2, 'P002', 10, 1, 0, 2)",
  });
}

QStringList column(const FlexGrid* g, int col, int rows) {
  QStringList t;
  for (int r = 1; r <= rows; ++r) t << g->TextMatrix(r, col);
  return t;
}

long count(const QString& sql) { return modDB::GetScalarLong(sql); }

}  // namespace

class tst_DocumentForm : public QObject {
  Q_OBJECT
private slots:
  // The limit counts what the user types; text the program puts in is never cut.
  void typingLimit_data() {
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typing stops at the limit") << "" << false << "p0012" << "P001";
    QTest::newRow("loaded text longer than the limit stays whole") << "P00123" << false << "" << "P00123";
    QTest::newRow("nothing more goes into a full box") << "P00123" << false << "9" << "P00123";
    QTest::newRow("typing over a selection replaces it") << "P00123" << true << "a1" << "A1";
  }
  void typingLimit() {
    QFETCH(QString, loaded);
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    EditorWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.open(loaded));
    if (selectAll) w.editor->selectAll();
    else w.editor->end(false);
    QTest::keyClicks(w.editor, typed);
    QCOMPARE(w.editor->text(), expected);
  }

  void pasteIsCutToTheRoom() {
    EditorWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.open("P"));
    w.editor->end(false);
    QApplication::clipboard()->setText("a-12 345");
    QTest::keySequence(w.editor, QKeySequence::Paste);
    // Filtered as the field type filters typing (upper case, no space), then cut to the room.
    QCOMPARE(w.editor->text(), QStringLiteral("PA-1"));
  }

  // The header boxes: a note longer than the box's limit, loaded from the database, is shown
  // and kept whole.
  void limitOnAnyBox() {
    QLineEdit box;
    TypingLimit::apply(&box, 3);
    box.setText("長長的備註");
    QCOMPARE(box.text(), QStringLiteral("長長的備註"));
    QCOMPARE(TypingLimit::limitOf(&box), 3);
    TypingLimit::apply(&box, 5);
    QCOMPARE(TypingLimit::limitOf(&box), 5);
  }

  // Enter and Esc belong to the editor's owner; leaving it for another control hides it
  // without any writing, while a message or picker over the window leaves it open.
  void keysAndFocus_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("enters");
    QTest::addColumn<int>("escapes");
    QTest::addColumn<int>("left");
    QTest::newRow("Enter") << "enter" << true << 1 << 0 << 0;
    QTest::newRow("Esc") << "escape" << false << 0 << 1 << 0;
    QTest::newRow("another control takes the focus") << "other" << false << 0 << 0 << 1;
    QTest::newRow("a dialog over the window") << "dialog" << true << 0 << 0 << 0;
  }
  void keysAndFocus() {
    QFETCH(QString, action);
    QFETCH(bool, visible);
    QFETCH(int, enters);
    QFETCH(int, escapes);
    QFETCH(int, left);
    EditorWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.open("P001"));
    QCOMPARE(w.focusIns, 1);
    if (action == "enter") {
      QTest::keyClick(w.editor, Qt::Key_Return);
    } else if (action == "escape") {
      QTest::keyClick(w.editor, Qt::Key_Escape);
    } else if (action == "other") {
      w.other->setFocus(Qt::MouseFocusReason);
    } else {
      QWidget dialog(&w.window, Qt::Dialog);
      dialog.show();
      dialog.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      dialog.close();
    }
    QCoreApplication::processEvents();
    QCOMPARE(w.editor->isVisible(), visible);
    QCOMPARE(w.editor->text(), QStringLiteral("P001"));
    QCOMPARE(w.enters, enters);
    QCOMPARE(w.escapes, escapes);
    QCOMPARE(w.left, left);
  }

  // The quantity editor of a catty line takes the separator; of any other line, not.
  void separatorOnCattyLinesOnly_data() {
    QTest::addColumn<bool>("catty");
    QTest::addColumn<QString>("expected");
    QTest::newRow("catty line") << true << "3/8";
    QTest::newRow("other unit") << false << "38";
  }
  void separatorOnCattyLinesOnly() {
    QFETCH(bool, catty);
    QFETCH(QString, expected);
    modSystem_ZORIV::UnitSeparateString = "/";  // the catty unit's separator, read at start-up
    EditorWindow w(modUI::FieldType::Quantity, 6);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.editor->setAllowSeparator(catty);
    QVERIFY(w.open(""));
    QTest::keyClicks(w.editor, "3/8");
    QCOMPARE(w.editor->text(), expected);
  }

  void cleanup() { modConn::Reset(); }

  // The grid as the column table sets it up: headings, widths (hidden at 0), alignment, and
  // the empty rows of a new document.
  void columnTable() {
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    QVERIFY(makeData());
    TestSeam seam;
    StandIn w([](DocumentForm::Setup& s) { s.newStart = DocumentForm::NewStart::Window; });
    FlexGrid* g = w.flxMain;
    QCOMPARE(g->Cols(), 5);
    QCOMPARE(g->TextMatrix(0, colCode), QStringLiteral("代碼"));
    QCOMPARE(g->TextMatrix(0, colQty), QStringLiteral("數量"));
    QCOMPARE(g->ColWidth(colName), 1500);
    QVERIFY(g->isColumnHidden(colUnit));
    QVERIFY(!g->isColumnHidden(colQty));
    QCOMPARE(g->model()->index(1, colQty).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(g->model()->index(1, colUnitName).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // The stored document: its two lines and one empty row after them.
    QCOMPARE(column(g, colCode, 2), (QStringList{"P001", "P002"}));
    QCOMPARE(g->Rows(), 4);
    QVERIFY(w.subFormAddNew());
    QCOMPARE(g->Rows(), 6);
    QCOMPARE(column(g, colCode, 5), QStringList(5, QString()));
    QCOMPARE(g->TextMatrix(0, colName), QStringLiteral("名稱"));
  }

  // How a new document starts: the partner picker (a closed one starts none), or add mode at
  // once with the window's own start; the partner button while adding; a fixed partner.
  void newDocument_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("dialogs");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": partner picked")) << e << "picker" << true << "C002"
                                                     << QStringList{"partner:", "partner:C002", "start"} << 1;
      QTest::newRow(qPrintable(e + ": picker closed")) << e << "closed" << false << "C001" << QStringList{"partner:C001"} << 1;
      QTest::newRow(qPrintable(e + ": the window starts it")) << e << "window" << true << "" << QStringList{"partner:", "partner:", "start"} << 0;
      QTest::newRow(qPrintable(e + ": partner button while adding"))
          << e << "button" << true << "C002" << QStringList{"partner:", "partner:", "start", "partner:C002"} << 1;
      QTest::newRow(qPrintable(e + ": fixed partner")) << e << "fixed" << true << "ZZZZ"
                                                    << QStringList{"partner:", "partner:ZZZZ", "start"} << 0;
    }
  }
  void newDocument() {
    USE_FRESH_DB();
    QFETCH(QString, how);
    QFETCH(bool, added);
    QFETCH(QString, partner);
    QFETCH(QStringList, calls);
    QFETCH(int, dialogs);
    QVERIFY(makeData());
    TestSeam seam;
    StandIn w([&](DocumentForm::Setup& s) {
      if (how == "window" || how == "button") s.newStart = DocumentForm::NewStart::Window;
      s.partnerButtonWhileAdding = how == "button";
      if (how == "fixed") s.fixedPartner = QStringLiteral("ZZZZ");
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.txtPartnerID->isVisible(), how != "fixed");
    QCOMPARE(w.cmdSelectPartner->isVisible(), how != "fixed");
    w.calls.clear();
    if (how == "picker" || how == "button") seam.dialogHandlers << takeCustomer("C002");
    if (how == "closed") seam.dialogHandlers << cancelDialog();
    QCOMPARE(w.subFormAddNew(), added);
    if (how == "button") {
      QVERIFY(w.cmdSelectPartner->isEnabled());
      QTest::mouseClick(w.cmdSelectPartner, Qt::LeftButton);
    }
    QCOMPARE(w.UserMode(), added ? Mode::Add : Mode::Browse);
    QCOMPARE(w.txtPartnerID->text(), partner);
    QCOMPARE(w.calls, calls);
    QCOMPARE(seam.dialogs.size(), dialogs);
    // The picker's partner is locked at the start; the window's own start leaves it open.
    if (added) QCOMPARE(w.txtPartnerID->isEnabled(), how == "window" || how == "button");
    if (how == "closed") QCOMPARE(seam.lastMessageText(), QStringLiteral("使用者已取消"));
    if (how != "fixed") return;
    // A document without a partner field is stored under the fixed partner.
    w.FlexFillProduct("P001", 1);
    w.flxMain->setTextMatrix(1, colQty, "2");
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(modDB::GetScalarString("SELECT CustomerID FROM OR_HeadCustomerOrder WHERE OrderID <> ?", {kStored}),
             QStringLiteral("ZZZZ"));
  }

  // The header check comes after the date and before the lines; a refusal stores nothing.
  void saveChecks_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("headerPasses");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("saved");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": no date")) << e << "" << true << QStringList{} << false;
      QTest::newRow(qPrintable(e + ": header refused")) << e << "2024/03/07" << false << QStringList{"header"} << false;
      QTest::newRow(qPrintable(e + ": all pass")) << e << "2024/03/07" << true << QStringList{"header", "lines"} << true;
    }
  }
  void saveChecks() {
    USE_FRESH_DB();
    QFETCH(QString, date);
    QFETCH(bool, headerPasses);
    QFETCH(QStringList, calls);
    QFETCH(bool, saved);
    QVERIFY(makeData());
    TestSeam seam;
    StandIn w;
    w.headerCheck = [&] { return headerPasses; };
    w.subFormModify();
    w.txtOrderDate->setText(date);
    w.calls.clear();
    w.subFormSave();
    QCOMPARE(w.calls.filter(QRegularExpression("^(header|lines)$")), calls);
    QCOMPARE(w.UserMode(), saved ? Mode::Browse : Mode::Modify);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder WHERE OrderDate = '2024-03-07'"), saved ? 1 : 0);
  }

  // Insert and Delete in the grid by the window's policy; the rows-changed hook follows.
  void rowPolicy_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QStringList>("codes");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": Insert allowed")) << e << int(Qt::Key_Insert) << true << QStringList{"", "P001", "P002"};
      QTest::newRow(qPrintable(e + ": Insert refused")) << e << int(Qt::Key_Insert) << false << QStringList{"P001", "P002", ""};
      QTest::newRow(qPrintable(e + ": Delete allowed")) << e << int(Qt::Key_Delete) << true << QStringList{"P002", "", ""};
      QTest::newRow(qPrintable(e + ": Delete refused")) << e << int(Qt::Key_Delete) << false << QStringList{"P001", "P002", ""};
    }
  }
  void rowPolicy() {
    USE_FRESH_DB();
    QFETCH(int, key);
    QFETCH(bool, allowed);
    QFETCH(QStringList, codes);
    QVERIFY(makeData());
    TestSeam seam;
    seam.messageAnswers << Modal::Ok;  // the question before a row is deleted
    StandIn w([&](DocumentForm::Setup& s) {
      const auto policy = allowed ? DocumentForm::RowPolicy::Allowed : DocumentForm::RowPolicy::Refused;
      s.rowInsert = s.rowDelete = policy;
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.subFormModify();
    w.flxMain->setCurrent(1, colQty);
    w.calls.clear();
    QTest::keyClick(w.flxMain, Qt::Key(key));
    QCOMPARE(column(w.flxMain, colCode, 3), codes);
    QCOMPARE(w.calls, allowed ? QStringList{"rows"} : QStringList{});
    QCOMPARE(seam.messages.size(), allowed && key == Qt::Key_Delete ? 1 : 0);
  }

  // The product column: a code typed and checked, or picked; the row is filled for the
  // partner and the cursor goes on. A code that names no product is refused in its editor;
  // a closed picker leaves the row as it was.
  void productColumn_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("how");  // typed or picked
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("row");  // code, name, unit after
    QTest::addColumn<bool>("catty");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": typed")) << e << "typed" << "P001" << QStringList{"P001", "高麗菜", "5"} << true;
      QTest::newRow(qPrintable(e + ": typed, no product")) << e << "typed" << "P009" << QStringList{"", "", ""} << false;
      QTest::newRow(qPrintable(e + ": picked")) << e << "picked" << "P002" << QStringList{"P002", "蘋果", "10"} << false;
      QTest::newRow(qPrintable(e + ": picker closed")) << e << "picked" << "" << QStringList{"", "", ""} << false;
    }
  }
  void productColumn() {
    USE_FRESH_DB();
    QFETCH(QString, how);
    QFETCH(QString, code);
    QFETCH(QStringList, row);
    QFETCH(bool, catty);
    QVERIFY(makeData());
    TestSeam seam;
    StandIn w([](DocumentForm::Setup& s) { s.newStart = DocumentForm::NewStart::Window; });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.subFormAddNew();
    w.txtPartnerID->setText("C001");
    w.calls.clear();
    const bool found = !row.at(0).isEmpty();
    if (how == "typed") {
      w.flxMain->setFocus();
      w.flxMain->setCurrent(1, colCode);
      QTest::keyClicks(w.flxMain, code.left(1));
      QVERIFY(w.txtBuffProductID->isVisible());
      QTest::keyClicks(w.txtBuffProductID, code.mid(1));
      QTest::keyClick(w.txtBuffProductID, Qt::Key_Return);
      QCOMPARE(w.txtBuffProductID->isVisible(), !found);  // refused: the code stays for correction
      QCOMPARE(seam.messages.size(), found ? 0 : 1);
    } else {
      seam.dialogHandlers << (code.isEmpty() ? cancelDialog() : takeRecord(code));
      w.FlexSelectProduct(1);
    }
    QCOMPARE((QStringList{w.flxMain->TextMatrix(1, colCode), w.flxMain->TextMatrix(1, colName),
                          w.flxMain->TextMatrix(1, colUnit)}),
             row);
    QCOMPARE(w.calls, found ? QStringList{"filled:1:1"} : QStringList{});
    if (!found) return;
    QCOMPARE(w.flxMain->Col(), colQty);
    QVERIFY(!w.flxMain->TextMatrix(1, colUnitName).isEmpty());
    // The quantity editor takes the separator on a catty line only.
    w.FlexEditQty(w.txtBuffQty, 1, colQty, QString(), false);
    QTest::keyClicks(w.txtBuffQty, "3/8");
    QCOMPARE(w.txtBuffQty->text(), catty ? QStringLiteral("3/8") : QStringLiteral("38"));
    QCOMPARE(w.EditRowIsCatty(), catty);
  }

  // The window's nullify steps run in the base's one transaction: a refusal or a failure of
  // the steps leaves the document in force and nothing of the steps stored.
  void nullifySteps_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("how");
    for (const QString& e : TestDb::engines())
      for (const char* how : {"done", "refused"}) QTest::newRow(qPrintable(e + ": " + how)) << e << how;
  }
  void nullifySteps() {
    USE_FRESH_DB();
    QFETCH(QString, how);
    QVERIFY(makeData());
    TestSeam seam;
    StandIn w;
    if (how == "refused") w.nullifyRefusal = QStringLiteral("無法作廢\r\n\r\n此單據已有出貨");
    seam.messageAnswers << Modal::Ok;
    w.subFormDelete();
    const bool done = how == "done";
    QCOMPARE(w.calls.filter("nullify").size(), 1);
    QCOMPARE(count("SELECT Active FROM OR_HeadCustomerOrder"), done ? 0 : 1);
    QCOMPARE(modDB::GetScalarString("SELECT COALESCE(Note, '') FROM BF_Customer WHERE CustomerID = 'C001'"),
             done ? kStored : QString());
    QCOMPARE(seam.messages.last().text, done ? QStringLiteral("已作廢單據編號 [G24C00103001] ") : w.nullifyRefusal);
    QCOMPARE(w.IsNullified(), done);
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // A database error in a window's check is reported under the command; it never leaves
  // the toolbar's handler, the edit stays and nothing is stored.
  void guardedCommands_data() { TestDb::addEngineRows(); }
  void guardedCommands() {
    USE_FRESH_DB();
    QVERIFY(makeData());
    TestSeam seam;
    StandIn w;
    w.headerCheck = [] {
      modDB::GetScalarLong("SELECT COUNT(*) FROM NoSuchTable");
      return true;
    };
    w.subFormModify();
    w.txtOrderDate->setText("2024/03/07");
    w.button("Save")->trigger();
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports[0].contains(QStringLiteral("subFormSave")));
    QCOMPARE(w.UserMode(), Mode::Modify);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder WHERE OrderDate = '2024-03-07'"), 0);
  }
};

QTEST_MAIN(tst_DocumentForm)
#include "tst_DocumentForm.moc"
