// The customer order window, opened and used as the office uses it, on both engines: the keys
// and clicks go to the window, its questions and pickers are answered through the modal seam,
// and what it shows and what reached the database are checked.
#include <QAction>
#include <QCalendarWidget>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QToolBar>
#include <QTreeView>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>

#include "base/errors/DbError.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/lookups/DocumentNumbers.h"
#include "domain/lookups/SettlementPeriods.h"
#include "uikit/input/modUI.h"
#include "uikit/pickers/frmAP_ModCalendar.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/pickers/frmAP_ModSelectRecord.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "base/run/RunState.h"
#include "shell/frmAP_Main.h"
#include "domain/documents/customer/CustomerOrder.h"
#include "windows/documents/customer/frmAP_BarcodePrint.h"
#include "windows/documents/customer/frmOR_CustomerOrder.h"
#include "windows/documents/shared/DocumentPrint.h"
#include "support/DocumentDriver.h"
#include "support/CellKeys.h"
#include "support/Failures.h"
#include "support/LockWatch.h"
#include "support/MasterData.h"
#include "support/SignIn.h"
#include "support/PdfText.h"
#include "support/TestDb.h"
#include "support/PickerAnswers.h"
#include "support/TestSeam.h"

using Mode = DocumentForm::Mode;
// Lets QVariant carry the window's mode, which addColumn<Mode> and QFETCH(Mode, ...) in the data
// tables below rely on. The macro has to stand at global scope and ahead of its first use, so it
// cannot move into the anonymous namespace.
Q_DECLARE_METATYPE(DocumentForm::Mode)

namespace {

// Two customers (one buys by the catty, one by the kilogram), a box unit, and products: a
// weight product marked for barcodes, a boxed one, and a withdrawn one.
bool makeMasterData() {
  // The numbers are unit ids that many expectations below count on. P001 has unit 2 of its own,
  // yet an order of C001 stores it in unit 5 and one of C002 in unit 2, because a weight product
  // follows the customer's unit. P002 keeps unit 10 for both customers. Changing a number here
  // changes the expected stored lines throughout.
  return MasterData::write({{"C001", "北區超市", 5}, {"C002", "南區餐廳", 2}},
                           {{"P001", "高麗菜", 2, {}, true}, {"P002", "蘋果", 10}, {"P003", "香蕉", 5, {}, true, true}});
}

// An order stored as if an earlier session had saved it.
bool storeOrder(const QString& id, const QString& customer, int active, const QStringList& lines,
                const QString& date = "2024-03-05") {
  // The header statement comes first in the list and the lines follow it. IdUserAddNew is fixed to
  // BOSS, so a stored order shows another operator than the clerk who is signed in. The values are
  // pasted into the SQL text, so they must not contain quotes.
  QStringList sql{QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, Note, "
                                 "IdUserAddNew, IsCompleteOutOrder) VALUES ('%1', '%2', '%3', %4, '備註', 'BOSS', 0)")
                      .arg(id, date, customer)
                      .arg(active)};
  // Line numbers start at 1 because the counter is raised before it is used; storedLines checks
  // the numbering in the same form.
  int item = 0;
  for (const QString& line : lines) {
    // A line must have all three parts, since at(1) and at(2) are read without a check.
    // "P001:5:3.5" becomes product P001, unit 5, quantity 3.5.
    const QStringList f = line.split(':');  // product:unit:qty
    ++item;
    // %2 stands twice in the text and one arg() call fills both places, so RowIndex equals ItemNo.
    // ItemActive is not named here and takes whatever the table gives it by default; storedLines
    // expects that to be 1.
    sql << QStringLiteral("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
                          "ColumnIndex, RowIndex) VALUES ('%1', %2, '%3', %4, %5, 0, %2)")
               .arg(id)
               .arg(item)
               .arg(f.at(0), f.at(1), f.at(2));
  }
  return TestDb::execAll(sql);
}

// Reads one value for a check. The parameters are bound to the question marks in the order given.
QString text(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarString(sql, p); }
// Serves for COUNT(*) and also for reading a single integer column such as Active, as the nullify
// checks do.
int count(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarLong(sql, p); }

// The stored lines of an order: "item:product:unit:qty".
QStringList storedLines(const QString& id) {
  // Reads the lines on a connection of its own and turns each row into one short string, so that a
  // test can compare a whole order in one QCOMPARE. An order without lines, or an unknown number,
  // gives an empty list.
  QStringList out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return out;
  Recordset rs = modConn::OpenRecordset(
      "SELECT ItemNo, ProductID, MeasurementUnitID, Qty, RowIndex, ColumnIndex, ItemActive FROM OR_DetailCustomerOrder "
      "WHERE OrderID = ? ORDER BY ItemNo",
      {id});
  // Rows come in ItemNo order, so the position in the list is part of what the tests compare.
  for (; !rs.atEnd(); rs.moveNext()) {
    // Format 'g' with 15 digits drops trailing zeros but keeps binary fractions whole: 3.5 reads
    // "3.5", 12 reads "12" and 1234.9375 stays "1234.9375". The six digits that arg() uses by
    // default would shorten the last one to 1234.94.
    QString line = QStringLiteral("%1:%2:%3:%4").arg(modDB::FieldToLong(rs.value(0))).arg(modDB::FieldToString(rs.value(1)))
                       .arg(modDB::FieldToLong(rs.value(2))).arg(modDB::FieldToDouble(rs.value(3)), 0, 'g', 15);
    // The row index follows the line number, the column index is 0, every line is active.
    if (modDB::FieldToLong(rs.value(4)) != modDB::FieldToLong(rs.value(0)) || modDB::FieldToLong(rs.value(5)) != 0 ||
        modDB::FieldToLong(rs.value(6)) != 1)
      line += "!";
    // A line that breaks one of the fixed rules carries an extra "!", so it differs from any
    // expected text and the comparison fails with the line visible in the output.
    out << line;
  }
  rs.close();
  modConn::CloseConnection();
  return out;
}

// The number the next order of a customer gets this month.
QString nextNumber(const QString& customer, int n) {
  // The date is taken from the database server, not from this machine, because the two may
  // disagree about the month around midnight on its last day.
  const QDate today = modDB::GetServerTime().date();
  // Built from G, the two-digit year, the customer, the two-digit month and a counter padded to
  // three digits. In March 2024 the first order of C001 is G24C00103001 and the second
  // G24C00103002.
  return "G" + today.toString("yy") + customer + today.toString("MM") + QStringLiteral("%1").arg(n, 3, 10, QChar('0'));
}

// ---- Driving the window ----

struct OrderWindow : DocumentDriver<frmOR_CustomerOrder> {
  // Counts how often the window asked to print. Zero is an expected value too, for keys and
  // buttons that must not print.
  int prints = 0;
  // Holds the last document handed over for printing; an earlier one is overwritten.
  DocumentForm::PrintedDocument printed;

  OrderWindow() {
    // Printing ends in this handler, so a test can check what would be printed without a preview
    // opening. The lambda keeps a pointer to this object, so an OrderWindow must stay where it was
    // built and may not be copied or moved.
    w->setPrintHandler([this](const DocumentForm::PrintedDocument& d) {
      ++prints;
      printed = d;
    });
  }
};



}  // namespace

// Each X_data function fills the table for the test X, and the column "engine" repeats every case
// on each database engine. A test first makes a fresh database, signs in, writes master data and
// any stored orders, and only then opens the window, because the window loads an order as it
// opens. Answers to questions and pickers are queued before the step that raises them, since that
// step does not return until it has been answered. In the tests "w." reaches the driver and "w->"
// the window itself.
class tst_frmOR_CustomerOrder : public QObject {
  Q_OBJECT
private slots:
  // Qt Test calls init before every test function and again before every data row, so a barcode
  // window left by one row does not reach into the next. Deleting a null pointer does nothing.
  void init() { frmAP_BarcodePrint* b = frmAP_BarcodePrint::instance(); delete b; }

  // ---- The road of one request ----

  void roadOfOneRequest_data() { TestDb::addEngineRows(); }
  // Follows a single order through its life: added, saved, reloaded, modified twice, nullified.
  // The steps build on each other, so an early failure makes the later checks meaningless and the
  // test ends there.
  void roadOfOneRequest() {
    // Besides preparing the database, the macro reads the "engine" column into a local variable of
    // that name, which some tests below use. It therefore comes ahead of any use of "engine".
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    OrderWindow w;
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶訂購單：（瀏覽模式／共 0 張單據）"));

    // AddNew: the customer from the picker, the number as a preview, tomorrow, the operator.
    seam.dialogHandlers.enqueue(takeCustomer("C001"));
    // The picker opens inside this click and is answered by the handler queued above, so the mode
    // and header can be checked as soon as the click returns.
    w.click("AddNew");
    QCOMPARE(seam.dialogs, QStringList{"frmAP_ModSelectItem"});
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶訂購單：（新增模式）"));
    // Nothing is stored yet, so the number expected for display is the first of the month for this
    // customer. The save draws the real number, which may be another one.
    const QString preview = nextNumber("C001", 1);
    QCOMPARE(w->sspOrderID->text(), preview);
    QCOMPARE(w->txtCustomerID->text(), QStringLiteral("C001"));
    QCOMPARE(w->sspCustomerName->text(), QStringLiteral("北區超市"));
    // The customer is part of the order number and decides the unit of weight products, so it is
    // locked once it has been chosen.
    QVERIFY(!w->txtCustomerID->isEnabled());
    QVERIFY(!w->cmdSelectCustomer->isEnabled());
    QCOMPARE(w->sspOperatorName->text(), QStringLiteral("王小明"));
    QCOMPARE(w->txtOrderDate->text(), modUI::FormatDate(modDB::GetServerTime().date().addDays(1)));
    // Rows() counts the heading row as well: one heading and forty empty rows for a new order.
    QCOMPARE(w.grid()->Rows(), 41);

    // A weight product on a customer who buys by the catty: catty/tael text.
    w.typeLine(1, "p001", "3/8");
    // The code was typed in small letters and lands in the cell in capitals.
    QCOMPARE(w.cell(1, 0), QStringLiteral("P001"));
    QCOMPARE(w.cell(1, 1), QStringLiteral("高麗菜"));
    QCOMPARE(w.cell(1, 2), QStringLiteral("台斤"));
    // Column 3 has width 0 and holds the unit's id behind the name shown in column 2. This id is
    // what the save writes as MeasurementUnitID.
    QCOMPARE(w.cell(1, 3), QStringLiteral("5"));
    QCOMPARE(w.cell(1, 4), QStringLiteral("3/8"));
    // Enter in the quantity has moved on to the code cell of the next, still empty line.
    QCOMPARE(w.grid()->Row(), 2);
    QCOMPARE(w.grid()->Col(), 0);
    // The second from the product picker, opened from the name column.
    QStringList listed;
    seam.dialogHandlers.enqueue(takeRecord("P002", &listed));
    w.focusGrid(2, 1);
    w.key(Qt::Key_Return);
    // The sort takes the picker's own order out of the comparison; this check is about which
    // products are offered.
    listed.sort();
    QCOMPARE(listed, (QStringList{"P001", "P002"}));  // the withdrawn product is not offered
    QCOMPARE(w.cell(2, 1), QStringLiteral("蘋果"));
    QCOMPARE(w.cell(2, 2), QStringLiteral("箱"));
    // A product taken from the picker puts the cursor straight on the quantity, so the number can
    // be typed next without moving.
    QCOMPARE(w.grid()->Col(), 4);
    w.type("12");
    w.key(Qt::Key_Return);

    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(seam.messages.last().title, QStringLiteral("儲存"));
    QCOMPARE(w->UserMode(), Mode::Browse);
    // No one else has saved for this customer, so the number drawn by the save is the same as the
    // preview. savedUnderDrawnNumber covers the case where it is not.
    QCOMPARE(w->sspOrderID->text(), preview);
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶訂購單：") + preview + QStringLiteral("（瀏覽模式／共 1 張單據）"));
    QCOMPARE(w->listTexts(), QStringList{preview});
    QCOMPARE(w->listBoundText(), preview);
    // The text 3/8 is 3 catties and 8 taels. With 16 taels to the catty that is 3 + 8/16 = 3.5,
    // stored in unit 5. The boxed product keeps its plain number 12 and unit 10.
    QCOMPARE(storedLines(preview), (QStringList{"1:P001:5:3.5", "2:P002:10:12"}));
    // Several columns are joined into one text so that a single comparison covers them. COALESCE
    // turns a missing delivery number into "-", because joining with NULL would make the whole
    // text NULL.
    QCOMPARE(text("SELECT CustomerID || '/' || CAST(Active AS VARCHAR) || '/' || IdUserAddNew || '/' || "
                  "CAST(IsCompleteOutOrder AS VARCHAR) || '/' || COALESCE(OutOrderID, '-') FROM OR_HeadCustomerOrder "
                  "WHERE OrderID = ?",
                  {preview}),
             QStringLiteral("C001/1/CLERK/0/-"));
    QCOMPARE(text("SELECT FORMAT(OrderDate, 'yyyy/mm/dd') FROM OR_HeadCustomerOrder"), w->txtOrderDate->text());
    // Adding an order leaves both modification times empty; this is the starting point for the
    // audit checks further down.
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder WHERE TimeModifyFirst IS NULL AND TimeModifyLast IS NULL"), 1);

    // Reloaded in a window of its own: the same document, the catty text as typed.
    {
      // The second window has to read everything from the database, so it shows whether 3.5 is
      // turned back into 3/8 and is not just left over in the first window's grid. The inner block
      // closes it before the first window goes on.
      OrderWindow again;
      QCOMPARE(again->windowTitle(), w->windowTitle());
      QCOMPARE(again.cell(1, 4), QStringLiteral("3/8"));
      QCOMPARE(again.cell(2, 4), QStringLiteral("12"));
      QCOMPARE(again->sspOperatorName->text(), QStringLiteral("王小明"));
      QCOMPARE(again->sspOutOrderID->text(), QString());
      QCOMPARE(again.grid()->Rows(), 4);  // the lines and one empty row
    }

    // Modify: F2 in the list, a changed quantity, Ctrl+S. The first change sets both audit
    // columns, a second only the last.
    QVERIFY(w.activate());
    w->lstMain->setFocus();
    w.key(Qt::Key_F2);
    QCOMPARE(w->UserMode(), Mode::Modify);
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶訂購單：") + preview + QStringLiteral("（修改模式）"));
    w.focusGrid(2, 4);
    // Enter opens the quantity editor on the stored 12 and the 7 typed next replaces it; the
    // stored line afterwards reads 7, not 127.
    w.key(Qt::Key_Return);
    w.type("7");
    w.key(Qt::Key_Return);
    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w->UserMode(), Mode::Browse);
    QCOMPARE(storedLines(preview), (QStringList{"1:P001:5:3.5", "2:P002:10:7"}));
    QCOMPARE(text("SELECT IdUserModifyFirst || '/' || IdUserModifyLast FROM OR_HeadCustomerOrder"), QStringLiteral("CLERK/CLERK"));
    // Kept as text so that the same column can be compared after the second modification.
    const QString first = text("SELECT CAST(TimeModifyFirst AS VARCHAR) FROM OR_HeadCustomerOrder");
    QVERIFY(!first.isEmpty());
    // Switching the signed-in user makes the second change distinguishable from the first. Modify
    // followed by Save without touching anything still counts as a modification and writes the
    // last user.
    modSystem::LoginIdUser = "BOSS";
    w.click("Modify");
    w.click("Save");
    QCOMPARE(text("SELECT IdUserModifyFirst || '/' || IdUserModifyLast FROM OR_HeadCustomerOrder"), QStringLiteral("CLERK/BOSS"));
    QCOMPARE(text("SELECT CAST(TimeModifyFirst AS VARCHAR) FROM OR_HeadCustomerOrder"), first);

    // Nullify: the question with Cancel preselected; Cancel says so and changes nothing.
    seam.clear();
    // No answer has been queued, so the question ends with its preselected button, Cancel. That is
    // why two messages follow: the question and the notice that it was cancelled.
    w.click("Nullify");
    QCOMPARE(seam.messages.size(), 2);
    const Modal::Message question = seam.messages.at(0);
    QCOMPARE(question.text, QStringLiteral("是否欲作廢以下單據\r\n\r\n單據編號：") + preview +
                                QStringLiteral("\r\n客戶名稱：北區超市\r\n單據日期：") + w->txtOrderDate->text());
    QCOMPARE(question.title, QStringLiteral("刪除程序"));
    QCOMPARE(question.icon, Modal::Icon::Question);
    QCOMPARE(question.buttons, int(Modal::OkCancel));
    QCOMPARE(question.defaultButton, int(Modal::Cancel));
    QCOMPARE(seam.messages.at(1).text, QStringLiteral("刪除失敗\r\n\r\n使用者已取消操作"));
    QCOMPARE(count("SELECT Active FROM OR_HeadCustomerOrder"), 1);
    seam.clear();
    // With OK queued the same click goes through to the database.
    seam.messageAnswers.enqueue(Modal::Ok);
    w.click("Nullify");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("已作廢單據編號 [") + preview + QStringLiteral("] "));
    // Nullifying sets Active to 0 and records who did it. The header row remains and is not
    // deleted.
    QCOMPARE(text("SELECT CAST(Active AS VARCHAR) || '/' || IdUserNullify FROM OR_HeadCustomerOrder"), QStringLiteral("0/BOSS"));
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder WHERE TimeNullify IS NOT NULL"), 1);
    QCOMPARE(storedLines(preview).size(), 2);  // the lines stay
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶訂購單：") + preview + QStringLiteral("〔已作廢〕（瀏覽模式／共 1 張單據）"));
    QCOMPARE(w->listTexts(), QStringList{preview + QStringLiteral("（作廢）")});
    QVERIFY(w->sspNullify->isVisible());
    QVERIFY(w.grid()->font().strikeOut());
    // What would change or output the order is switched off for a nullified one, while adding,
    // finding, barcodes and leaving do not depend on the order shown.
    for (const char* k : {"Modify", "Nullify", "Print", "Export"}) QVERIFY2(!w.enabled(k), k);
    for (const char* k : {"AddNew", "Find", "Barcode", "Quit"}) QVERIFY2(w.enabled(k), k);
  }

  // ---- Opening ----

  void opening_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("actOn");
    QTest::addColumn<bool>("find");
    // All three numbers belong to March 2024. a and b are the first two orders of C001, and c is
    // the first of C002, which sorts last although its counter is also 001.
    const QString a = "G24C00103001", b = "G24C00103002", c = "G24C00203001";
    // An order is written as number|active|lines, with the lines separated by commas. In the
    // second case c is stored first on purpose, so that the order of insertion cannot pass for the
    // order of numbers. The count in the caption is that of the list, so an order without lines is
    // left out of it.
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": no orders"))
          << engine << QStringList{} << "客戶訂購單：（瀏覽模式／共 0 張單據）" << QStringList{} << false << false;
      QTest::newRow(qPrintable(engine + ": the smallest number first"))
          << engine << QStringList{c + "|1|P002:10:2", a + "|1|P001:5:3.5", b + "|0|P001:5:1"}
          << "客戶訂購單：" + a + "（瀏覽模式／共 3 張單據）" << QStringList{a, b + "（作廢）", c} << true << true;
      // An order without lines is not listed, but it is the one shown when its number is the smallest.
      QTest::newRow(qPrintable(engine + ": the smallest has no lines"))
          << engine << QStringList{a + "|1|", b + "|1|P001:5:1"} << "客戶訂購單：" + a + "（瀏覽模式／共 1 張單據）"
          << QStringList{b} << true << true;
      QTest::newRow(qPrintable(engine + ": the smallest is nullified"))
          << engine << QStringList{a + "|0|P001:5:1"} << "客戶訂購單：" + a + "〔已作廢〕（瀏覽模式／共 1 張單據）"
          << QStringList{a + "（作廢）"} << false << true;
      QTest::newRow(qPrintable(engine + ": only orders without lines"))
          << engine << QStringList{a + "|1|"} << "客戶訂購單：" + a + "（瀏覽模式／共 0 張單據）" << QStringList{} << true
          << false;
    }
  }
  // Checks what the window shows directly after opening, before any key or click.
  void opening() {
    QFETCH(QStringList, orders);
    QFETCH(QString, caption);
    QFETCH(QStringList, list);
    QFETCH(bool, actOn);
    QFETCH(bool, find);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    for (const QString& o : orders) {
      const QStringList f = o.split('|');
      // mid(3, 4) cuts the customer out of the number: G24C00203001 gives C002. Empty line text
      // needs its own branch, because split(',') on an empty string returns one empty entry and
      // storeOrder would then read parts that are not there.
      QVERIFY(storeOrder(f.at(0), f.at(0).mid(3, 4), f.at(1).toInt(), f.at(2).isEmpty() ? QStringList{} : f.at(2).split(',')));
    }
    TestSeam seam;
    OrderWindow w;
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->listTexts(), list);
    // These three follow the order shown, not the list. With only an order without lines they are
    // enabled although the list is empty, while Find in the next check is not.
    for (const char* k : {"Modify", "Nullify", "Print"}) QCOMPARE(w.enabled(k), actOn);
    QCOMPARE(w.enabled("Find"), find);
    QVERIFY(w.enabled("AddNew"));
    QVERIFY(!w.enabled("Save"));
    QVERIFY(!w.enabled("Cancel"));
    QVERIFY(w->lstMain->isEnabled());
    // Browse mode: the header is locked, the grid stays usable for looking.
    for (QWidget* box : {static_cast<QWidget*>(w->txtOrderDate), static_cast<QWidget*>(w->txtNote),
                         static_cast<QWidget*>(w->cmdSelectOrderDate), static_cast<QWidget*>(w->SSPanel1)})
      QVERIFY(!box->isEnabled());
    // Its values still read in normal text: the boxes and the value panels, not the captions.
    for (QWidget* value : {static_cast<QWidget*>(w->txtOrderDate), static_cast<QWidget*>(w->sspOrderID),
                           static_cast<QWidget*>(w->sspPartnerName)})
      for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        QCOMPARE(value->palette().color(QPalette::Disabled, role), value->palette().color(QPalette::Active, role));
    QVERIFY(w.grid()->isEnabled());
    // Without any order the grid has the same 41 rows as a new one, and the number panel is empty.
    if (orders.isEmpty()) {
      QCOMPARE(w.grid()->Rows(), 41);
      QCOMPARE(w.grid()->Cols(), 5);
      QCOMPARE(w->sspOrderID->text(), QString());
    } else {
      // Where c was stored first, the expected number is spelled out, so a window that opens on
      // the first inserted order fails here. For the other cases the panel is compared with the
      // window's own current number, and the caption check above has already tied that number to
      // the expected one.
      QCOMPARE(w->sspOrderID->text(), orders.size() > 1 && orders.first().startsWith("G24C002")
                                          ? QStringLiteral("G24C00103001")
                                          : w->CurrentOrderID());
      QCOMPARE(w->txtOrderDate->text(), QStringLiteral("2024/03/05"));
      QCOMPARE(w->txtNote->text(), QStringLiteral("備註"));
      // The stored orders were entered by BOSS, so this name differs from the 王小明 of the signed-in
      // clerk. A window that shows the current user in place of the one who entered the order
      // would fail here.
      QCOMPARE(w->sspOperatorName->text(), QStringLiteral("李大華"));
    }
    QCOMPARE(seam.reports, QStringList{});
  }

  // ---- The window's keys: one table ----

  void windowKeys_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("state");   // browse, nullified, nothing, add, modify, editor
    QTest::addColumn<QString>("target");  // the control that has the focus: list or grid
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("prints");
    QTest::addColumn<int>("rows");    // grid rows afterwards
    QTest::addColumn<int>("stored");  // orders in the database afterwards
    // Qt's modifier flags are put into plain int columns and turned back into flags when the key
    // is sent.
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // One line of the key table without the engine, so each case is written once and repeated for
    // all engines by the loop below.
    struct Row {
      const char* name;
      const char* state;
      const char* target;
      int key, mods;
      Mode mode;
      bool open;
      int prints, rows, stored;
    };
    // The row counts follow from the state: 3 is heading, stored line and empty row, 41 is a new
    // order, 42 a new order with one row inserted. Ctrl+S while adding ends with 2, heading and
    // empty row, because no line was typed and the order is stored with its header alone.
    const QList<Row> rows = {
        {"Esc in browse mode closes", "browse", "list", Qt::Key_Escape, none, Mode::Browse, false, 0, 3, 1},
        {"Esc while adding cancels", "add", "grid", Qt::Key_Escape, none, Mode::Browse, true, 0, 3, 1},
        {"Esc while modifying cancels", "modify", "grid", Qt::Key_Escape, none, Mode::Browse, true, 0, 3, 1},
        {"Esc in a cell editor closes only the editor", "editor", "editor", Qt::Key_Escape, none, Mode::Add, true, 0, 41, 1},
        {"Insert in browse mode adds; the grid never sees it", "browse", "grid", Qt::Key_Insert, none, Mode::Add, true, 0, 41, 1},
        {"Insert while adding inserts a row", "add", "grid", Qt::Key_Insert, none, Mode::Add, true, 0, 42, 1},
        {"Ctrl+N adds", "browse", "list", Qt::Key_N, ctrl, Mode::Add, true, 0, 41, 1},
        {"Ctrl+Shift+N is no shortcut", "browse", "list", Qt::Key_N, ctrlShift, Mode::Browse, true, 0, 3, 1},
        {"Ctrl+N while modifying does nothing", "modify", "grid", Qt::Key_N, ctrl, Mode::Modify, true, 0, 3, 1},
        {"F2 modifies", "browse", "list", Qt::Key_F2, none, Mode::Modify, true, 0, 3, 1},
        {"F2 on a nullified order does nothing", "nullified", "list", Qt::Key_F2, none, Mode::Browse, true, 0, 3, 1},
        {"F2 with no order shown does nothing", "nothing", "list", Qt::Key_F2, none, Mode::Browse, true, 0, 41, 0},
        {"Ctrl+P prints", "browse", "list", Qt::Key_P, ctrl, Mode::Browse, true, 1, 3, 1},
        {"Ctrl+P on a nullified order does nothing", "nullified", "list", Qt::Key_P, ctrl, Mode::Browse, true, 0, 3, 1},
        {"Ctrl+P with no order shown does nothing", "nothing", "list", Qt::Key_P, ctrl, Mode::Browse, true, 0, 41, 0},
        {"Ctrl+P while modifying does nothing", "modify", "grid", Qt::Key_P, ctrl, Mode::Modify, true, 0, 3, 1},
        {"Ctrl+Q in browse mode does nothing", "browse", "list", Qt::Key_Q, ctrl, Mode::Browse, true, 0, 3, 1},
        {"Ctrl+Q while adding closes, nothing stored", "add", "grid", Qt::Key_Q, ctrl, Mode::Add, false, 0, 41, 1},
        {"Ctrl+Q while modifying closes", "modify", "grid", Qt::Key_Q, ctrl, Mode::Modify, false, 0, 3, 1},
        {"Ctrl+S while adding saves", "add", "grid", Qt::Key_S, ctrl, Mode::Browse, true, 0, 2, 2},
        {"Ctrl+S in browse mode does nothing", "browse", "list", Qt::Key_S, ctrl, Mode::Browse, true, 0, 3, 1},
    };
    // The names are converted to QString here because the type streamed into a row must match the
    // type of its column; a const char pointer would not match for the fields taken from Row.
    for (const QString& engine : TestDb::engines())
      for (const Row& r : rows)
        QTest::newRow(qPrintable(engine + ": " + r.name)) << engine << QString(r.state) << QString(r.target) << r.key
                                                        << r.mods << r.mode << r.open << r.prints << r.rows << r.stored;
  }
  // Brings the window into the wanted state, puts the focus on the wanted control, sends exactly
  // one key and then checks everything that key could have changed.
  void windowKeys() {
    QFETCH(QString, state);
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Mode, mode);
    QFETCH(bool, open);
    QFETCH(int, prints);
    QFETCH(int, rows);
    QFETCH(int, stored);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    // The single stored order is also the one shown on opening, so "browse", "nullified" and
    // "modify" need no further step to select it.
    if (state != "nothing") QVERIFY(storeOrder("G24C00103001", "C001", state == "nullified" ? 0 : 1, {"P001:5:3.5"}));
    TestSeam seam;
    OrderWindow w;
    // C002 is used for the new order while the stored one belongs to C001, so the two cannot be
    // mixed up.
    if (state == "add" || state == "editor") {
      seam.dialogHandlers.enqueue(takeCustomer("C002"));
      w.click("AddNew");
      QCOMPARE(w->UserMode(), Mode::Add);
    } else if (state == "modify") {
      w.click("Modify");
      QCOMPARE(w->UserMode(), Mode::Modify);
    }
    if (target == "list") {
      w->lstMain->setFocus(Qt::OtherFocusReason);
    } else {
      w.focusGrid(1, 0);
      if (target == "editor") {
        // One letter typed on the code cell opens the editor and is its first character. The two
        // checks make sure that Esc really meets an open editor afterwards.
        w.type("P");
        QVERIFY(w->CellEditorOpen());
        QCOMPARE(w.focus(), static_cast<QWidget*>(w->txtBuffProductID));
      }
    }
    seam.clear();
    // Queued for every row, also for those where no picker is expected; there it stays unused.
    seam.dialogHandlers.enqueue(takeCustomer("C002"));  // for a key that starts a new order
    // The key goes to the control that has the focus, so it takes the way a real key takes and a
    // grid or editor can get hold of it before the window does.
    QTest::keyClick(w.focus(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The window is read further after it may have been closed, so closing must hide the form and
    // not delete it.
    QCOMPARE(w->isVisible(), open);
    QCOMPARE(w->UserMode(), mode);
    QCOMPARE(w.prints, prints);
    QCOMPARE(w.grid()->Rows(), rows);
    // The count tells a cancelled or closed entry from a saved one: 1 is the order stored at the
    // start and 2 means that the new one was written.
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder"), stored);
    QVERIFY(!w->CellEditorOpen());
    QVERIFY(!w->txtBuffProductID->isVisible());
    QCOMPARE(seam.reports, QStringList{});
    // The first Esc was used up by the editor and left the mode at Add. With no editor open, the
    // same key now reaches the window and cancels the new order.
    if (target == "editor") {
      // The next Esc cancels the edit.
      QTest::keyClick(w.focus(), Qt::Key_Escape);
      QCOMPARE(w->UserMode(), Mode::Browse);
    }
  }

  // Enter, Delete and a double-click in the list act on the order shown, never on a nullified
  // one, and on nothing when no order is shown.
  void listActions_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("asked");
    // "asked" says whether the question about nullifying came up. It is left unanswered, so it
    // ends as cancelled and the mode stays Browse.
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": Enter modifies")) << engine << "browse" << "enter" << Mode::Modify << false;
      QTest::newRow(qPrintable(engine + ": a double-click modifies")) << engine << "browse" << "double" << Mode::Modify << false;
      QTest::newRow(qPrintable(engine + ": Delete asks to nullify")) << engine << "browse" << "delete" << Mode::Browse << true;
      QTest::newRow(qPrintable(engine + ": Enter on a nullified order")) << engine << "nullified" << "enter" << Mode::Browse << false;
      QTest::newRow(qPrintable(engine + ": a double-click on a nullified order")) << engine << "nullified" << "double" << Mode::Browse << false;
      QTest::newRow(qPrintable(engine + ": Delete on a nullified order")) << engine << "nullified" << "delete" << Mode::Browse << false;
      QTest::newRow(qPrintable(engine + ": Enter with nothing shown")) << engine << "nothing" << "enter" << Mode::Browse << false;
      QTest::newRow(qPrintable(engine + ": Delete with nothing shown")) << engine << "nothing" << "delete" << Mode::Browse << false;
    }
  }
  void listActions() {
    QFETCH(QString, state);
    QFETCH(QString, action);
    QFETCH(Mode, mode);
    QFETCH(bool, asked);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    // The second order carries the state under test. The window opens on the first one, so the
    // tests have to select the second, which also shows that the action follows the selection.
    if (state != "nothing") {
      QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1"}));
      QVERIFY(storeOrder("G24C00103002", "C001", state == "nullified" ? 0 : 1, {"P002:10:2"}));
    }
    TestSeam seam;
    OrderWindow w;
    if (state == "nothing") {
      // A new order abandoned in an empty window leaves nothing shown.
      seam.dialogHandlers.enqueue(takeCustomer("C001"));
      w.click("AddNew");
      w.click("Cancel");
    }
    // Cancelling or adding may have left messages behind. They are removed so that the first
    // message found later belongs to the action.
    seam.clear();
    w->lstMain->setFocus(Qt::OtherFocusReason);
    // The events are sent one by one in the order a mouse produces them. The first press and
    // release are an ordinary click on row 1, and the double-click then acts on the order that is
    // shown.
    if (action == "double") {
      // The second order is loaded by the double-click itself.
      const QPoint at = w->lstMain->visualRect(w->lstMain->model()->index(1, 0)).center();
      QTest::mousePress(w->lstMain->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseRelease(w->lstMain->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseDClick(w->lstMain->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseRelease(w->lstMain->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QCOMPARE(w->sspOrderID->text(), QStringLiteral("G24C00103002"));
    } else {
      // In the "nothing" state the list has no row to click, so the key goes to an empty list.
      if (state != "nothing") {
        QTest::mouseClick(w->lstMain->viewport(), Qt::LeftButton, Qt::NoModifier,
                          w->lstMain->visualRect(w->lstMain->model()->index(1, 0)).center());
        QCOMPARE(w->sspOrderID->text(), QStringLiteral("G24C00103002"));
      }
      QTest::keyClick(w->lstMain, action == "enter" ? Qt::Key_Return : Qt::Key_Delete);
    }
    QCOMPARE(w->UserMode(), mode);
    // Only the beginning is compared, because the number, customer and date follow in the same
    // text. The check for an empty list comes first, as first() may not be called on one.
    QCOMPARE(!seam.messages.isEmpty() && seam.messages.first().text.startsWith("是否欲作廢以下單據"), asked);
    if (mode == Mode::Modify) QCOMPARE(w->CurrentOrderID(), QStringLiteral("G24C00103002"));
    // Asking changes nothing, since the question was not confirmed. With "browse" both orders are
    // still active, with "nullified" one, and with "nothing" none exists.
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder WHERE Active = 1"), state == "browse" ? 2 : state == "nullified" ? 1 : 0);
  }

  // A new order abandoned in an empty window: nothing is left to modify, nullify, print or find.
  void cancelAfterAddNewFromEmptyList_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("pickerCancelled");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": Cancel after the customer was chosen")) << engine << false;
      QTest::newRow(qPrintable(engine + ": the customer picker cancelled")) << engine << true;
    }
  }
  void cancelAfterAddNewFromEmptyList() {
    QFETCH(bool, pickerCancelled);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    OrderWindow w;
    // The same click on AddNew either gets a customer or has its picker cancelled. In the second
    // case the window leaves the new order by itself, so no click on Cancel follows.
    seam.dialogHandlers.enqueue(pickerCancelled ? cancelDialog() : takeCustomer("C001"));
    w.click("AddNew");
    if (pickerCancelled) {
      // A cancelled picker is answered with exactly one warning under its own title.
      QCOMPARE(seam.messages.size(), 1);
      QCOMPARE(seam.messages.first().text, QStringLiteral("使用者已取消"));
      QCOMPARE(seam.messages.first().title, QStringLiteral("取消新增"));
      QCOMPARE(seam.messages.first().icon, Modal::Icon::Warning);
    } else {
      // A typed line gives Cancel something to throw away; the empty cell checked below shows that
      // it did.
      w.typeLine(1, "P001", "2");
      w.click("Cancel");
    }
    QCOMPARE(w->UserMode(), Mode::Browse);
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶訂購單：（瀏覽模式／共 0 張單據）"));
    for (const char* k : {"Modify", "Nullify", "Print", "Find"}) QVERIFY2(!w.enabled(k), k);
    QVERIFY(w.enabled("AddNew"));
    QCOMPARE(w->txtCustomerID->text(), QString());
    QCOMPARE(w->sspOrderID->text(), QString());
    // The grid must be cleared as well as the header, otherwise the abandoned line would stand
    // there without an order.
    QCOMPARE(w.cell(1, 0), QString());
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder"), 0);
  }

  // Cancel and a cancelled customer picker return to the order shown before, as stored.
  void cancelReturnsToShownOrder_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("how");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": Cancel of a new order")) << engine << "add";
      QTest::newRow(qPrintable(engine + ": Cancel of a modification")) << engine << "modify";
      QTest::newRow(qPrintable(engine + ": the customer picker cancelled")) << engine << "picker";
    }
  }
  void cancelReturnsToShownOrder() {
    QFETCH(QString, how);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1"}));
    // This order is nullified and second in the list. Coming back to it after a new order shows
    // that the window remembers what was shown and does not just load the first order again.
    QVERIFY(storeOrder("G24C00103002", "C001", 0, {"P002:10:2"}));
    TestSeam seam;
    OrderWindow w;
    // A nullified order cannot be modified, so the "modify" case works with the first one, which
    // the window already shows on opening.
    const QString shown = how == "modify" ? QStringLiteral("G24C00103001") : QStringLiteral("G24C00103002");
    if (how != "modify") QTest::mouseClick(w->lstMain->viewport(), Qt::LeftButton, Qt::NoModifier,
                                           w->lstMain->visualRect(w->lstMain->model()->index(1, 0)).center());
    QCOMPARE(w->sspOrderID->text(), shown);
    if (how == "modify") {
      w.click("Modify");
      w.focusGrid(1, 0);
      // No answer is queued, so the question about deleting the row takes its preselected button.
      w.key(Qt::Key_Delete);  // OK is not preselected: Cancel keeps the row
      QCOMPARE(w.cell(1, 0), QStringLiteral("P001"));
      // Now confirmed, the row goes and the empty row below moves up into its place, which leaves
      // cell (1, 0) empty.
      seam.messageAnswers.enqueue(Modal::Ok);
      w.key(Qt::Key_Delete);
      QCOMPARE(w.cell(1, 0), QString());
      // The deletion happened in the grid alone. Cancel reads the stored order again, so P001 must
      // be back in the checks below.
      w.click("Cancel");
    } else {
      seam.dialogHandlers.enqueue(how == "picker" ? cancelDialog() : takeCustomer("C002"));
      w.click("AddNew");
      if (how == "add") {
        QVERIFY(!w->sspNullify->isVisible());  // a new order is not nullified
        w.click("Cancel");
      }
    }
    QCOMPARE(w->UserMode(), Mode::Browse);
    QCOMPARE(w->sspOrderID->text(), shown);
    // The panel and the list have to agree; a list standing on another order would make the next
    // key act on the wrong one.
    QCOMPARE(w->listBoundText(), shown);
    QCOMPARE(w.cell(1, 0), how == "modify" ? QStringLiteral("P001") : QStringLiteral("P002"));
    // The order's nullified state has to come back with it, in the flag, in the panel and in the
    // caption, after the new order had switched it off.
    QCOMPARE(w->IsNullified(), how != "modify");
    QCOMPARE(w->sspNullify->isVisible(), how != "modify");
    QCOMPARE(w->windowTitle().contains(QStringLiteral("〔已作廢〕")), how != "modify");
    QCOMPARE(storedLines("G24C00103001"), QStringList{"1:P001:5:1"});
  }

  // ---- Saving ----

  // Another workstation saves an order for the same customer after this one showed its
  // preview: before this save, or while it runs. Both orders are kept under different
  // numbers; the window shows the number its save drew, and acts on it afterwards.
  void savedUnderDrawnNumber_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("meanwhile");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": saved before")) << engine << false;
      QTest::newRow(qPrintable(engine + ": saving at the same time")) << engine << true;
    }
  }
  // Uses a second thread with its own database session as the other workstation, while the window
  // saves on the main thread. The stage counter keeps the two in step.
  void savedUnderDrawnNumber() {
    QFETCH(bool, meanwhile);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    OrderWindow w;
    seam.dialogHandlers.enqueue(takeCustomer("C001"));
    w.click("AddNew");
    const QString preview = w->sspOrderID->text();
    QCOMPARE(preview, nextNumber("C001", 1));
    w.typeLine(1, "P001", "5");

    // The other workstation: its own session, its own transaction, the same drawing of numbers.
    // Meanwhile, it commits only once this workstation's save is seen waiting for its lock.
    std::atomic<int> stage{0};  // 1: its number drawn and its order written, 2: go on, 3: done
    QString other, failure;     // read once the thread has ended
    // Address, catalog and server date are fetched here, before the thread starts, so that the
    // thread does not have to touch the connection of the main thread.
    const QString address = modSystem::ServerIP, catalog = modSystem::DatabaseName;
    const QDate today = modDB::GetServerTime().date();
    LockWatch watch;
    {
      // The session can be named only while a connection is open. The inner block ends this use of
      // it before the window starts its save.
      modConn::Guard guard;
      QVERIFY(modConn::OpenConnection());
      watch.watch(modConn::Database());  // the session the window's save uses
    }
    QThread* thread = QThread::create([&] {
      {
        // A QSqlDatabase may be used only in the thread that created it, so the connection is
        // configured inside the thread and under its own name.
        QSqlDatabase db = Dialect::configure("other_workstation", address, catalog);
        try {
          if (!db.open()) throw DbError(0, db.lastError().text(), "open");
          Dialect::prepareSession(db);
          QSqlQuery q(db);
          // Drawing the number and writing the order belong to one transaction. Until it commits,
          // another session that wants the next number for this customer has to wait.
          if (!q.exec(Dialect::beginSql(db))) throw DbError(0, q.lastError().text(), "begin");
          other = DocumentNumbers::draw(db, true, 10, "C001", today);
          q.prepare("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active) VALUES (?, ?, ?, 1)");
          q.addBindValue(other);
          q.addBindValue(Dialect::bindable(db, today));
          q.addBindValue("C001");
          if (!q.exec()) throw DbError(0, q.lastError().text(), "insert");
          // Set after number and header are written but before the commit, which is the moment
          // when the window's save should run into the lock.
          stage = 1;
          if (meanwhile) {
            // The limit keeps the thread from waiting forever if the main thread stops before it
            // gives the signal.
            QDeadlineTimer deadline(20000);
            while (stage < 2 && !deadline.hasExpired()) QThread::yieldCurrentThread();
            // Without this check the two saves could run one after the other and the test would
            // still pass without having tried the overlap. The commit follows only when the wait
            // has been seen.
            if (!watch.seenWaiting()) throw DbError(0, "the save was never seen waiting", "watch");
          }
          if (!q.exec("COMMIT")) throw DbError(0, q.lastError().text(), "commit");
        } catch (const DbError& e) {
          // Nothing may be thrown out of the thread, so the error is kept as text and checked by
          // the main thread after the end.
          failure = e.description;
        }
        // The inner block ends after this, so the query and the database object are gone when
        // removeDatabase runs. Qt warns and leaves queries unusable if a connection is removed
        // while it is still in use.
        db.close();
      }
      QSqlDatabase::removeDatabase("other_workstation");
      stage = 3;
    });
    thread->start();
    if (meanwhile) {
      // QTRY keeps the event loop running while it waits for the other session to have written its
      // order.
      QTRY_VERIFY_WITH_TIMEOUT(stage >= 1, 20000);  // stage 3 when it failed before
      int written = 1;
      // Moves the stage from 1 to 2 and from nothing else. If the thread has failed and stands at
      // 3, a plain assignment would set it back to 2.
      stage.compare_exchange_strong(written, 2);
    } else {
      // In the "saved before" case the thread does not stop at stage 1; it commits and ends before
      // Save is clicked.
      QVERIFY(thread->wait(20000));
    }
    // In the "meanwhile" case this click blocks until the other session commits, then draws its
    // number from the state that commit left.
    w.click("Save");
    // Waiting for the end also makes the thread's writes to "other" and "failure" visible here, so
    // neither is read before this line.
    QVERIFY(thread->wait(20000));
    delete thread;
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The other session took the very number shown as the preview, which is what forces this save
    // onto the next one.
    QCOMPARE(other, preview);

    const QString drawn = nextNumber("C001", 2);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(w->sspOrderID->text(), drawn);
    QCOMPARE(w->CurrentOrderID(), drawn);
    // Two orders exist, but the list counts 1, because the other workstation wrote a header
    // without lines.
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶訂購單：") + drawn + QStringLiteral("（瀏覽模式／共 1 張單據）"));
    QCOMPARE(w->listBoundText(), drawn);
    QCOMPARE(storedLines(drawn), QStringList{"1:P001:5:5"});
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder"), 2);

    // Print, Modify and Nullify act on the drawn number.
    w.click("Print");
    QCOMPARE(w.prints, 1);
    // A window that kept using the preview would print, modify and nullify the other workstation's
    // order from here on. Each of the steps below checks the drawn number against that.
    QCOMPARE(w.printed.orderID, drawn);
    QCOMPARE(w.printed.partnerID, QStringLiteral("C001"));
    QCOMPARE(w.printed.partnerName, QStringLiteral("北區超市"));
    QCOMPARE(w.printed.orderDate, w->txtOrderDate->text());
    w.click("Modify");
    QCOMPARE(w->CurrentOrderID(), drawn);
    w.focusGrid(1, 4);
    w.key(Qt::Key_Return);
    w.type("9");
    w.key(Qt::Key_Return);
    w.click("Save");
    QCOMPARE(storedLines(drawn), QStringList{"1:P001:5:9"});
    // The other order had no lines and must still have none, so the modification did not land
    // there.
    QCOMPARE(count("SELECT COUNT(*) FROM OR_DetailCustomerOrder WHERE OrderID = ?", {other}), 0);
    seam.messageAnswers.enqueue(Modal::Ok);
    w.click("Nullify");
    QCOMPARE(count("SELECT Active FROM OR_HeadCustomerOrder WHERE OrderID = ?", {drawn}), 0);
    // The other order stays active after the nullify, as the counterpart to the check above.
    QCOMPARE(count("SELECT Active FROM OR_HeadCustomerOrder WHERE OrderID = ?", {other}), 1);
    QCOMPARE(seam.reports, QStringList{});
  }

  // What a cell editor holds when Ctrl+S or the Save button comes is saved as Enter would
  // have put it; a code that its column refuses stops the save with the editor open.
  void saveWithEditorOpen_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("editor");  // code or qty
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    // Every case is run with the key and with the button, because they leave the editor
    // differently: Ctrl+S arrives while the editor has the focus, whereas the button is a click
    // elsewhere.
    for (const QString& engine : TestDb::engines())
      for (const bool byKey : {true, false}) {
        const QString how = byKey ? ": Ctrl+S, " : ": the Save button, ";
        QTest::newRow(qPrintable(engine + how + "quantity")) << engine << byKey << "qty" << "5"
                                                             << QStringList{"1:P001:5:5"} << QString();
        QTest::newRow(qPrintable(engine + how + "product code")) << engine << byKey << "code" << "P002"
                                                                 << QStringList{"1:P002:10:3"} << QString();
        QTest::newRow(qPrintable(engine + how + "a code of the wrong length"))
            << engine << byKey << "code" << "P09" << QStringList{}
            << "您輸入的「產品代碼：P09」長度不正確\r\n\r\n系統限制的產品代碼長度固定為 4 碼";
      }
  }
  void saveWithEditorOpen() {
    QFETCH(bool, byKey);
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    OrderWindow w;
    seam.dialogHandlers.enqueue(takeCustomer("C001"));
    w.click("AddNew");
    if (editor == "qty") {
      // With an empty quantity typeLine stops at the quantity cell, and the character typed next
      // opens the editor there.
      w.typeLine(1, "P001", QString());
      w.type(typed);
      QCOMPARE(w.focus(), static_cast<QWidget*>(w->txtBuffQty));
    } else {
      w.typeLine(1, "P001", "3");
      // The line is finished first and its code is then typed anew. In the good case the quantity
      // 3 has to survive and the unit has to change from 5 to 10.
      w.focusGrid(1, 0);
      w.type(typed);
      QCOMPARE(w.focus(), static_cast<QWidget*>(w->txtBuffProductID));
    }
    QVERIFY(w->CellEditorOpen());
    seam.clear();
    if (byKey) w.key(Qt::Key_S, Qt::ControlModifier);
    else w.click("Save");
    if (message.isEmpty()) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
      QCOMPARE(storedLines(nextNumber("C001", 1)), lines);
    } else {
      // One message, about the code, and no "儲存成功" after it: the save stops at the editor and does
      // not go on with the old code.
      QCOMPARE(seam.messages.size(), 1);
      QCOMPARE(seam.messages.first().text, message);
      QCOMPARE(seam.messages.first().title, QStringLiteral("產品代碼檢查模組"));
      QCOMPARE(w->UserMode(), Mode::Add);
      QVERIFY(w->txtBuffProductID->isVisible());
      // The refused text is selected as a whole, so typing again replaces it.
      QCOMPARE(w->txtBuffProductID->selectedText(), typed);
      QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder"), 0);
    }
  }

  // The date is checked before the transaction: empty, or no real date, is refused with a
  // message and never reaches the database.
  void saveCheckOfTheDate_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    const QString missing = "「單據日期」尚未輸入\r\n\r\n請重新輸入", wrong = "「單據日期」輸入不正確\r\n\r\n請重新輸入";
    for (const QString& engine : TestDb::engines()) {
      // Two blanks count as empty and get the message for a missing date, not the one for a wrong
      // date.
      QTest::newRow(qPrintable(engine + ": empty")) << engine << "  " << missing << QString();
      QTest::newRow(qPrintable(engine + ": the 30th of February")) << engine << "2024/02/30" << wrong << QString();
      QTest::newRow(qPrintable(engine + ": month 13")) << engine << "2024/13/01" << wrong << QString();
      QTest::newRow(qPrintable(engine + ": no date at all")) << engine << "2024" << wrong << QString();
      // Dashes and single digits are accepted and brought into the usual form: 2024-3-5 is stored
      // and shown as 2024/03/05.
      QTest::newRow(qPrintable(engine + ": with dashes")) << engine << "2024-3-5" << QString() << "2024/03/05";
      // The counterpart to 2024/02/30 above: 2024 is a leap year, so the 29th is a real date.
      QTest::newRow(qPrintable(engine + ": leap day")) << engine << "2024/02/29" << QString() << "2024/02/29";
    }
  }
  void saveCheckOfTheDate() {
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    OrderWindow w;
    seam.dialogHandlers.enqueue(takeCustomer("C001"));
    w.click("AddNew");
    w.typeLine(1, "P001", "1");
    // Set directly on the box, so the text reaches the save as it stands and does not depend on
    // how the keys are handled.
    w->txtOrderDate->setText(date);
    seam.clear();
    w.click("Save");
    QCOMPARE(seam.reports, QStringList{});
    if (message.isEmpty()) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
      QCOMPARE(text("SELECT FORMAT(OrderDate, 'yyyy/mm/dd') FROM OR_HeadCustomerOrder"), stored);
      // After the save the box shows the date in its stored form, no longer as it was typed.
      QCOMPARE(w->txtOrderDate->text(), stored);
    } else {
      QCOMPARE(seam.messages.size(), 1);
      QCOMPARE(seam.messages.first().text, message);
      QCOMPARE(seam.messages.first().title, QStringLiteral("儲存檢查"));
      QCOMPARE(w->UserMode(), Mode::Add);
      // The cursor is put on the date so that it can be corrected at once.
      QCOMPARE(w.focus(), static_cast<QWidget*>(w->txtOrderDate));
      QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder"), 0);
    }
  }

  // A quantity that does not read in its line's unit is refused on its line before the
  // transaction, never stored as another number.
  void unreadableQuantity_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("stored");  // empty: refused
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": 3 catties 8 taels")) << engine << "C001" << "3/8" << "3.5";
      // The minus applies to the whole quantity: -2/8 is -(2 + 8/16) = -2.5. Reading it part by
      // part as -2 + 0.5 would store -1.5.
      QTest::newRow(qPrintable(engine + ": a negative catty quantity")) << engine << "C001" << "-2/8" << "-2.5";
      QTest::newRow(qPrintable(engine + ": whole catties")) << engine << "C001" << "12" << "12";
      QTest::newRow(qPrintable(engine + ": a second separator")) << engine << "C001" << "3/8/2" << QString();
      QTest::newRow(qPrintable(engine + ": a separator alone")) << engine << "C001" << "/" << QString();
      QTest::newRow(qPrintable(engine + ": a minus alone")) << engine << "C001" << "-" << QString();
      QTest::newRow(qPrintable(engine + ": kilograms")) << engine << "C002" << "12" << "12";
      // The minus is a permitted character, so the editor lets it in at any place. The whole text
      // 1-2 is no number, though, and is refused when saving.
      QTest::newRow(qPrintable(engine + ": kilograms with a minus inside")) << engine << "C002" << "1-2" << QString();
    }
  }
  void unreadableQuantity() {
    QFETCH(QString, customer);
    QFETCH(QString, qty);
    QFETCH(QString, stored);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    OrderWindow w;
    seam.dialogHandlers.enqueue(takeCustomer(customer));
    w.click("AddNew");
    // The first line is good, so the refusal has to find the second one; the row checked at the
    // end would be 1 if it pointed at the start of the grid.
    w.typeLine(1, "P002", "1");
    w.typeLine(2, "P001", QString());
    // Enter opens the editor before anything is typed, so texts that begin with a slash or a minus
    // go into the editor itself.
    w.key(Qt::Key_Return);
    w.type(qty);
    QCOMPARE(w->txtBuffQty->text(), qty);  // as the editor's filter lets it through
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(2, 2), customer == "C001" ? QStringLiteral("台斤") : QStringLiteral("公斤"));
    seam.clear();
    w.click("Save");
    QCOMPARE(seam.reports, QStringList{});
    if (!stored.isEmpty()) {
      // P001 is stored in unit 5 for C001 and in unit 2 for C002, with the number in that unit.
      // 3/8 gives "2:P001:5:3.5" and 12 kilograms give "2:P001:2:12".
      QCOMPARE(storedLines(nextNumber(customer, 1)),
               (QStringList{"1:P002:10:1", QStringLiteral("2:P001:%1:%2").arg(customer == "C001" ? 5 : 2).arg(stored)}));
      return;
    }
    QCOMPARE(seam.messages.size(), 1);
    // The message names the product and repeats the quantity as typed, so the line can be found
    // among many.
    QCOMPARE(seam.messages.first().text, QStringLiteral("單據明細不正確\r\n\r\n產品名稱：高麗菜\r\n「數量： ") + qty +
                                             QStringLiteral(" 」輸入不正確"));
    QCOMPARE(seam.messages.first().title, QStringLiteral("儲存檢查"));
    QCOMPARE(w->UserMode(), Mode::Add);
    // The cursor stands on the refused quantity, row 2 and column 4, ready to be corrected.
    QCOMPARE(w.grid()->Row(), 2);
    QCOMPARE(w.grid()->Col(), 4);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder"), 0);
  }

  // A step that fails inside the save's transaction: the whole transaction is rolled back
  // before the report (a modified order keeps its old lines), retrying runs the whole save
  // again, going on past it stores nothing either. Never a partial order, never "儲存成功" for what was not stored.
  void failedStepInsideTheSave_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<int>("answer");
    for (const QString& engine : TestDb::engines())
      for (const bool adding : {true, false}) {
        // The answers are the numbers of the report's buttons: 3 leaves, 4 retries, 5 goes on.
        const QString what = adding ? ": new order, " : ": modified order, ";
        QTest::newRow(qPrintable(engine + what + "leave")) << engine << adding << 3;
        QTest::newRow(qPrintable(engine + what + "retry after the cause is gone")) << engine << adding << 4;
        QTest::newRow(qPrintable(engine + what + "go on")) << engine << adding << 5;
      }
  }
  void failedStepInsideTheSave() {
    QFETCH(bool, adding);
    QFETCH(int, answer);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    const QString old = "G24C00103001";
    if (!adding) QVERIFY(storeOrder(old, "C001", 1, {"P001:5:1"}));
    // The first line, P001, is still accepted and the second is refused, so the transaction has
    // already written something when it fails. A failure on the first statement would not show
    // whether the rollback takes earlier lines back.
    QVERIFY(Failures::refuse(engine, "OR_DetailCustomerOrder", "INSERT", "NEW.ProductID = 'P002'"));
    TestSeam seam;
    OrderWindow w;
    if (adding) {
      seam.dialogHandlers.enqueue(takeCustomer("C001"));
      w.click("AddNew");
      w.typeLine(1, "P001", "4");
    } else {
      w.click("Modify");
    }
    // Row 2 is the first free row in both cases: a new order has one typed line above it, the
    // stored order its one line.
    w.typeLine(2, "P002", "6");
    seam.clear();
    seam.reportAnswers.enqueue(answer);
    // Before retrying, the cause goes (the save's transaction is rolled back by then).
    if (answer == 4) seam.beforeReportAnswer = [] { Failures::lift(); };
    w.click("Save");
    // One report for one failure. With "go on" the remaining steps must not run into errors of
    // their own.
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports.first().contains(QStringLiteral("例外程序　　　　：FormSave\r\n\r\n")));
    QCOMPARE(seam.reportDefaults.first(), 3);  // inside a transaction Enter leaves
    // Neither a transaction nor a connection may remain open, whichever answer was given. A
    // leftover transaction would keep its locks and would take the next save into itself.
    QCOMPARE(modConn::TransLevel(), 0);
    QCOMPARE(modConn::OpenDepth(), 0);
    // The failed attempt was rolled back together with its number, so the successful save still
    // gets 001 and leaves no gap.
    const QString number = adding ? nextNumber("C001", 1) : old;
    if (answer == 4) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
      QCOMPARE(w->UserMode(), Mode::Browse);
      // The retry writes the first line once, not twice, because the first attempt was undone
      // completely before the second began.
      QCOMPARE(storedLines(number), (QStringList{adding ? "1:P001:5:4" : "1:P001:5:1", "2:P002:10:6"}));
      return;
    }
    QVERIFY(!seam.hasMessage(QStringLiteral("儲存成功")));
    QCOMPARE(w->UserMode(), adding ? Mode::Add : Mode::Modify);
    QCOMPARE(w.cell(2, 0), QStringLiteral("P002"));  // what was typed is still there
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder"), adding ? 0 : 1);
    // When adding, no order of this number was stored, so its list is empty. When modifying, the
    // old line must be back although the save had begun to replace the lines.
    QCOMPARE(storedLines(old), adding ? QStringList{} : QStringList{"1:P001:5:1"});
    // The header's modification stamp belongs to the same transaction, so it has to disappear with
    // the lines.
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder WHERE TimeModifyLast IS NOT NULL"), 0);
    if (adding) QCOMPARE(w->windowTitle(), QStringLiteral("客戶訂購單：（新增模式）"));
    // Once the cause is gone, the same entries save.
    QVERIFY(Failures::lift());
    seam.clear();
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(storedLines(number).size(), 2);
  }

  // Rows without a product or without a quantity are left out; the lines are numbered anew in
  // grid order at every save; an order without any line keeps its header, drops out of the
  // list, and is still found and shown.
  void linesAsStored_data() { TestDb::addEngineRows(); }
  void linesAsStored() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1"}));
    TestSeam seam;
    OrderWindow w;
    seam.dialogHandlers.enqueue(takeCustomer("C002"));
    w.click("AddNew");
    w.typeLine(1, "P001", "1");
    w.typeLine(2, "P002", QString());  // no quantity
    w.typeLine(3, "P001", "3");
    // Row 4 is skipped and stays empty, so the grid has a gap as well as a line without a
    // quantity.
    w.typeLine(5, "P002", "5");
    w.click("Save");
    const QString number = nextNumber("C002", 1);
    QCOMPARE(storedLines(number), (QStringList{"1:P001:2:1", "2:P001:2:3", "3:P002:10:5"}));
    // Modified: the first line deleted, a line inserted before the last; renumbered.
    w.click("Modify");
    seam.messageAnswers.enqueue(Modal::Ok);
    // After the reload the grid holds 1, 3 and 5 in rows 1 to 3. Deleting row 1 leaves 3 and 5 in
    // rows 1 and 2.
    w.focusGrid(1, 1);
    w.key(Qt::Key_Delete);
    w.focusGrid(2, 0);
    // Insert puts an empty row at row 2 and pushes the 5 down to row 3, so the new 7 comes between
    // the two and the stored order reads 3, 7, 5.
    w.key(Qt::Key_Insert);
    w.typeLine(2, "P002", "7");
    w.click("Save");
    QCOMPARE(storedLines(number), (QStringList{"1:P001:2:3", "2:P002:10:7", "3:P002:10:5"}));
    // Every line removed: the header stays, the list forgets it, the window still shows it.
    w.click("Modify");
    // Row 1 is deleted each time because the lines below move up. Every deletion asks anew, so
    // each needs its own answer.
    for (int i = 0; i < 3; ++i) {
      seam.messageAnswers.enqueue(Modal::Ok);
      w.focusGrid(1, 0);
      w.key(Qt::Key_Delete);
    }
    w.click("Save");
    QCOMPARE(storedLines(number), QStringList{});
    QCOMPARE(count("SELECT Active FROM OR_HeadCustomerOrder WHERE OrderID = ?", {number}), 1);
    QCOMPARE(w->listTexts(), QStringList{"G24C00103001"});
    // The list has no entry for this order any more, so it stands on none, while the panel and the
    // caption still name it.
    QCOMPARE(w->listBoundText(), QString());
    QCOMPARE(w->sspOrderID->text(), number);
    // The 1 in the caption is the other order, the one with a line.
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶訂購單：") + number + QStringLiteral("（瀏覽模式／共 1 張單據）"));
    // Find reaches it.
    QTest::mouseClick(w->lstMain->viewport(), Qt::LeftButton, Qt::NoModifier,
                      w->lstMain->visualRect(w->lstMain->model()->index(0, 0)).center());
    // Showing another order first makes sure that Find loads the order again and does not just
    // leave it on the screen.
    QCOMPARE(w->sspOrderID->text(), QStringLiteral("G24C00103001"));
    QStringList listed, headings;
    seam.dialogHandlers.enqueue(takeRecord(number, &listed, &headings));
    w.click("Find");
    QCOMPARE(headings, (QStringList{"單據代碼", "單據日期", "客戶名稱", "作廢", "單據備註"}));
    QCOMPARE(listed, (QStringList{"G24C00103001", number}));
    QCOMPARE(w->sspOrderID->text(), number);
    // A heading and one empty row, as the order has no lines.
    QCOMPARE(w.grid()->Rows(), 2);
  }

  // ---- Find ----

  void find_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("take");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": a nullified order")) << engine << "G24C00203001";
      QTest::newRow(qPrintable(engine + ": cancelled")) << engine << QString();
    }
  }
  void find() {
    QFETCH(QString, take);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1"}));
    QVERIFY(storeOrder("G24C00203001", "C002", 0, {"P002:10:1"}));
    // C009 is not in the master data. The order exists in the table, but the search does not offer
    // it, as the expected list below shows.
    QVERIFY(storeOrder("G24C00903001", "C009", 1, {"P002:10:1"}));  // its customer is gone
    TestSeam seam;
    OrderWindow w;
    QStringList listed;
    // The handler first writes down what the picker shows and then hands over to one of the
    // standard answers. It refers to local variables, which are still alive because it runs inside
    // the click below.
    seam.dialogHandlers.enqueue([&](QObject* o) {
      auto* d = qobject_cast<frmAP_ModSelectRecord*>(o);
      FlexGrid* g = d->flxMain;
      // Row 0 holds the headings. The rows are not sorted here, so the order of the result is
      // checked as well.
      for (int r = 1; r < g->Rows(); ++r)
        listed << QStringList{g->TextMatrix(r, 0), g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 3)}.join('|');
      return take.isEmpty() ? cancelDialog()(o) : takeRecord(take)(o);
    });
    w.click("Find");
    QCOMPARE(listed, (QStringList{"G24C00103001|2024/03/05|北區超市|", "G24C00203001|2024/03/05|南區餐廳|作廢"}));
    const QString shown = take.isEmpty() ? QStringLiteral("G24C00103001") : take;
    QCOMPARE(w->sspOrderID->text(), shown);
    // The list has to follow to the order that was found, and stays where it was after a cancelled
    // search.
    QCOMPARE(w->listBoundText(), take.isEmpty() ? shown : take + QString());
    QCOMPARE(w->windowTitle().contains(QStringLiteral("〔已作廢〕")), !take.isEmpty());
    QCOMPARE(w->windowTitle().startsWith(QStringLiteral("客戶訂購單：") + shown), true);
  }

  // ---- Header ----

  void dateFromTheCalendar_data() { TestDb::addEngineRows(); }
  void dateFromTheCalendar() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    OrderWindow w;
    seam.dialogHandlers.enqueue(takeCustomer("C001"));
    w.click("AddNew");
    QDate opened;
    // The calendar is answered the way a user would: a day is selected and Enter confirms it. The
    // day it opened on is noted before the selection changes it.
    seam.dialogHandlers.enqueue([&](QObject* o) {
      auto* c = qobject_cast<frmAP_ModCalendar*>(o);
      opened = c->mvw->selectedDate();
      c->mvw->setSelectedDate(QDate(2024, 7, 9));
      QTest::keyClick(c, Qt::Key_Return);
      return 1;
    });
    w->cmdSelectOrderDate->click();
    // The date box already holds tomorrow at this point, yet the calendar opens on today, by the
    // clock of this machine and not of the server.
    QCOMPARE(opened, QDate::currentDate());  // no preset: today
    QCOMPARE(w->txtOrderDate->text(), QStringLiteral("2024/07/09"));
    QCOMPARE(w.focus(), static_cast<QWidget*>(w->txtNote));  // on past the button, as after Enter
    seam.dialogHandlers.enqueue(cancelDialog());
    w->cmdSelectOrderDate->click();
    // A cancelled calendar leaves the date chosen before.
    QCOMPARE(w->txtOrderDate->text(), QStringLiteral("2024/07/09"));
  }

  // A click on the order the list stands on loads it again, as it stands now: the number of a
  // delivery that took it meanwhile shows, and goes again once the delivery is nullified.
  void clickLoadsTheHighlightedOrderAgain_data() { TestDb::addEngineRows(); }
  void clickLoadsTheHighlightedOrderAgain() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1"}));
    QVERIFY(storeOrder("G24C00103002", "C001", 1, {"P002:10:2"}));
    TestSeam seam;
    OrderWindow w;
    QCOMPARE(w->listBoundText(), QStringLiteral("G24C00103001"));
    // Clicks the middle of the list entry. The rectangle is asked for at every click because
    // loading an order may rebuild the list.
    const auto clickRow = [&](int row) {
      QTest::mouseClick(w->lstMain->viewport(), Qt::LeftButton, Qt::NoModifier,
                        w->lstMain->visualRect(w->lstMain->model()->index(row, 0)).center());
    };
    // A delivery saved in another window takes the order.
    QVERIFY(TestDb::exec("UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = 1, OutOrderID = 'Q24C00103001' "
                         "WHERE OrderID = 'G24C00103001'"));
    // The window does not watch the database, so a change made elsewhere shows only after loading
    // again.
    QCOMPARE(w->sspOutOrderID->text(), QString());  // as loaded
    // The list already stands on this row, so the selection does not change and gives no signal of
    // its own. Loading has to hang on the click itself.
    clickRow(0);
    QCOMPARE(w->sspOutOrderID->text(), QStringLiteral("Q24C00103001"));
    // The delivery nullified: the order is open again.
    QVERIFY(TestDb::exec("UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = 0, OutOrderID = ''"));
    // The delivery number is empty text here and not NULL, and it has to read as none in the same
    // way.
    clickRow(0);
    QCOMPARE(w->sspOutOrderID->text(), QString());
    // Another order by a click, and back.
    clickRow(1);
    // Going to the other row and back checks that loading on a click does not disturb an ordinary
    // change of selection.
    QCOMPARE(w->sspOrderID->text(), QStringLiteral("G24C00103002"));
    clickRow(0);
    QCOMPARE(w->sspOrderID->text(), QStringLiteral("G24C00103001"));
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶訂購單：G24C00103001（瀏覽模式／共 2 張單據）"));
    QVERIFY(seam.messages.isEmpty() && seam.reports.isEmpty());
  }

  // While "儲存成功" is on the screen the window shows the order just saved, under the number
  // the save drew, not the first order of the list.
  void savedOrderShownWhenSaid_data() { TestDb::addEngineRows(); }
  void savedOrderShownWhenSaid() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00203001", "C002", 1, {"P002:10:2"}));  // another customer's, first in the list
    TestSeam seam;
    OrderWindow w;
    seam.dialogHandlers.enqueue(takeCustomer("C001"));
    w.click("AddNew");
    w.typeLine(1, "P001", "5");
    QStringList shown;
    // Called while the message is open, so it records what the user sees behind it. Checking after
    // the click would not tell whether the window was brought up to date before or after the
    // message.
    seam.whileMessageShown = [&](const Modal::Message& m) {
      if (m.text == QStringLiteral("儲存成功"))
        shown << w->sspOrderID->text() << w->txtCustomerID->text() << w->sspCustomerName->text() << w.cell(1, 0)
              << w.cell(1, 4) << w->listBoundText() << w->windowTitle();
    };
    w.click("Save");
    const QString saved = nextNumber("C001", 1);
    // If the message does not come up, nothing is recorded and the comparison fails on an empty
    // list. The count is 2: the order of C002 and the new one.
    QCOMPARE(shown, (QStringList{saved, "C001", "北區超市", "P001", "5", saved,
                                 "客戶訂購單：" + saved + "（瀏覽模式／共 2 張單據）"}));
  }

  // The order shows the delivery that took it; a new order starts with none shown.
  void deliveryNumber_data() { TestDb::addEngineRows(); }
  void deliveryNumber() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1"}));
    // Stands for a delivery that has taken the order; the window reads the number with the order
    // when it opens.
    QVERIFY(TestDb::exec("UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = 1, OutOrderID = 'Q24C00103001'"));
    TestSeam seam;
    OrderWindow w;
    QCOMPARE(w->sspOutOrderID->text(), QStringLiteral("Q24C00103001"));
    QVERIFY(w->sspOutOrderID->toolTip().startsWith(QStringLiteral("顯示此訂購單是否已有相對應之出貨單滿足訂購需求")));
    seam.dialogHandlers.enqueue(takeCustomer("C001"));
    w.click("AddNew");
    // No delivery can have taken a new order, so the number of the order shown before must not
    // stay in the panel.
    QCOMPARE(w->sspOutOrderID->text(), QString());
    w.click("Cancel");
    QCOMPARE(w->sspOutOrderID->text(), QStringLiteral("Q24C00103001"));
  }

  // A nullify whose statement fails is reported by itself; no success is announced and the
  // order shows its true state.
  void nullifyThatFails_data() { TestDb::addEngineRows(); }
  void nullifyThatFails() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1"}));
    // Set up after the order is stored. Nullifying is an UPDATE of the header, so that statement
    // is the one refused, while reading the order still works.
    QVERIFY(Failures::refuse(engine, "OR_HeadCustomerOrder", "UPDATE"));
    TestSeam seam;
    OrderWindow w;
    // The question is confirmed, otherwise the statement would not be reached.
    seam.messageAnswers.enqueue(Modal::Ok);
    w.click("Nullify");
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports.first().contains(QStringLiteral("subFormDelete")));
    QCOMPARE(seam.messages.size(), 1);  // the question only
    // The window must not mark the order as nullified just because it was asked to; the row in the
    // database is still active.
    QVERIFY(!w->IsNullified());
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶訂購單：G24C00103001（瀏覽模式／共 1 張單據）"));
    QVERIFY(w.enabled("Nullify"));
  }

  // A new order after a nullified one is not nullified.
  void addNewAfterNullified_data() { TestDb::addEngineRows(); }
  void addNewAfterNullified() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 0, {"P001:5:1"}));
    TestSeam seam;
    OrderWindow w;
    // Makes sure that the struck-out font is there to begin with, so its absence after AddNew
    // means something.
    QVERIFY(w.grid()->font().strikeOut());
    seam.dialogHandlers.enqueue(takeCustomer("C002"));
    w.click("AddNew");
    QVERIFY(!w->IsNullified());
    QVERIFY(!w->sspNullify->isVisible());
    QVERIFY(!w.grid()->font().strikeOut());
    w.typeLine(1, "P002", "1");
    w.click("Save");
    QVERIFY(!w->windowTitle().contains(QStringLiteral("〔已作廢〕")));
    // The nullified state must not slip into the new row either: the order of C002 is stored as
    // active.
    QCOMPARE(count("SELECT Active FROM OR_HeadCustomerOrder WHERE CustomerID = 'C002'"), 1);
    for (const char* k : {"Modify", "Nullify", "Print"}) QVERIFY2(w.enabled(k), k);
  }

  // ---- The grid ----

  // Where Enter goes from each editor and picker; two stored lines, modified.
  void cellKeys_data() {
    // A case gives the starting row and column, the keys, the picker answer where one is needed,
    // then the cell the cursor ends on and a cell with its expected text. "1,4=3" means that row
    // 1, column 4 reads 3. The first two cases differ in the row below: it has a product in one
    // and is empty in the other.
    CellKeys::addRows({
        {"a quantity goes down to the next line's quantity", 1, 4, "<Enter>3<Enter>", "", "", "2,4", "1,4=3"},
        {"a quantity above an empty row goes to its code", 2, 4, "<Enter>5<Enter>", "", "", "3,0", "2,4=5"},
        {"a code goes to the quantity", 3, 0, "P002<Enter>", "", "", "3,4", "3,1=蘋果"},
        {"the name opens the product picker", 3, 1, "<Enter>", "record:P002", "", "3,4", "3,0=P002"},
    });
  }
  void cellKeys() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1", "P002:10:2"}));
    TestSeam seam;
    OrderWindow w;
    w.click("Modify");
    // Takes the current case from the table filled above and plays it on the window, which is
    // already in modify mode.
    CellKeys::run(w, seam);
  }

  // Keys in the grid, by column and mode.
  void gridKeys_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("keys");   // typed characters, or <Enter> <Left> <Right> <Ins> <Del>
    QTest::addColumn<QString>("editor"); // the editor open afterwards with its text, "" for none
    QTest::addColumn<int>("toCol");      // the grid's column afterwards
    QTest::addColumn<int>("rows");
    // One case of the grid table, without the engine. The editor is written as name:text, so
    // "txtBuffQty:7" means that the quantity editor is open and holds 7.
    struct Row {
      const char* name;
      bool editing;
      int row, col;
      const char* keys;
      const char* editor;
      int toCol, rows;
    };
    // The order shown has one line (row 1) and one empty row (row 2) under the headings.
    const QList<Row> table = {
        {"browse mode: Enter does nothing", false, 1, 0, "<Enter>", "", 0, 3},
        {"browse mode: a digit does nothing", false, 1, 4, "7", "", 4, 3},
        {"browse mode: Delete does nothing", false, 1, 0, "<Del>", "", 0, 3},
        {"a letter opens the code editor in capitals", true, 1, 0, "q", "txtBuffProductID:Q", 0, 3},
        {"a digit opens the code editor", true, 1, 0, "7", "txtBuffProductID:7", 0, 3},
        {"Enter opens the code editor on the code", true, 1, 0, "<Enter>", "txtBuffProductID:P001", 0, 3},
        {"the code editor on the last row adds a row", true, 2, 0, "<Enter>", "txtBuffProductID:", 0, 4},
        {"a digit in the quantity opens its editor", true, 1, 4, "7", "txtBuffQty:7", 4, 3},
        {"Enter in the quantity opens its editor", true, 1, 4, "<Enter>", "txtBuffQty:1", 4, 3},
        {"a letter in the quantity does nothing", true, 1, 4, "a", "", 4, 3},
        {"no quantity on a row without product", true, 2, 4, "<Enter>7", "", 4, 3},
        {"a letter in the name column does nothing", true, 1, 1, "a", "", 1, 3},
        {"Left twice in the code jumps to the quantity", true, 1, 0, "<Left><Left>", "", 4, 3},
        {"Right twice in the quantity jumps to the code", true, 1, 4, "<Right><Right>", "", 0, 3},
        {"Left, Right, Left does not jump", true, 1, 0, "<Left><Right><Left>", "", 0, 3},
        {"Insert adds a row", true, 1, 0, "<Ins>", "", 0, 4},
    };
    // The row count of 4 in some cases is the fixed 3 plus a new row. Opening the code editor on
    // the last row adds one, so that there is still an empty row under the line being typed.
    for (const QString& engine : TestDb::engines())
      for (const Row& r : table)
        QTest::newRow(qPrintable(engine + ": " + r.name))
            << engine << r.editing << r.row << r.col << QString(r.keys) << QString(r.editor) << r.toCol << r.rows;
  }
  void gridKeys() {
    QFETCH(bool, editing);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, keys);
    QFETCH(QString, editor);
    QFETCH(int, toCol);
    QFETCH(int, rows);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1"}));
    TestSeam seam;
    OrderWindow w;
    if (editing) w.click("Modify");
    w.focusGrid(row, col);
    // Walks through the key text. A name in angle brackets is one key, any other character is
    // typed as it is.
    for (int i = 0; i < keys.size(); ++i) {
      if (keys.at(i) == '<') {
        const int end = keys.indexOf('>', i);
        const QString k = keys.mid(i + 1, end - i - 1);
        // Jumps to the closing bracket; the loop's own step then goes past it. "<Left><Left>"
        // therefore gives two keys.
        i = end;
        // Any name that is not listed here counts as Delete, so a new key name in the table needs
        // a branch of its own.
        w.key(k == "Enter" ? Qt::Key_Return : k == "Left" ? Qt::Key_Left : k == "Right" ? Qt::Key_Right
                                            : k == "Ins"  ? Qt::Key_Insert : Qt::Key_Delete);
      } else {
        w.type(keys.mid(i, 1));
      }
    }
    CellEditor* open = w->openCellEditor();
    // Without an open editor both sides are empty text. A digit replaces the old quantity, giving
    // txtBuffQty:7, whereas Enter opens it on the stored 1.
    QCOMPARE(open ? open->objectName() + ":" + open->text() : QString(), editor);
    QCOMPARE(w->CellEditorOpen(), open != nullptr);
    if (open) QCOMPARE(w.focus(), static_cast<QWidget*>(open));
    QCOMPARE(w.grid()->Col(), toCol);
    QCOMPARE(w.grid()->Rows(), rows);
    // In browse mode the line must be untouched, above all after Delete.
    if (!editing) QCOMPARE(w.cell(1, 0), QStringLiteral("P001"));
    QCOMPARE(seam.messages.size(), 0);
  }

  // The code editor: Enter checks the code; a refused code keeps the editor open with its text
  // selected; Esc and leaving it write nothing; a new code keeps the row's quantity.
  void codeEditor_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("end");  // enter, escape, leave
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("row");
    // The row as stored, column by column: code, name, unit name, unit id, quantity. It is the
    // expected result wherever the editor writes nothing.
    const QStringList before{"P001", "高麗菜", "台斤", "5", "1"};
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": another product keeps the quantity"))
          << engine << "P002" << "enter" << QString() << QStringList{"P002", "蘋果", "箱", "10", "1"};
      // The picker does not offer P003, as the first test shows, but its code may still be typed.
      // It is a weight product and so comes in the customer's unit 5.
      QTest::newRow(qPrintable(engine + ": a withdrawn product is accepted when typed"))
          << engine << "P003" << "enter" << QString() << QStringList{"P003", "香蕉", "台斤", "5", "1"};
      QTest::newRow(qPrintable(engine + ": wrong length"))
          << engine << "P01" << "enter" << "您輸入的「產品代碼：P01」長度不正確\r\n\r\n系統限制的產品代碼長度固定為 4 碼" << before;
      QTest::newRow(qPrintable(engine + ": no such product"))
          << engine << "P099" << "enter" << "資料庫中找不到此「產品代碼： P099 」" << before;
      QTest::newRow(qPrintable(engine + ": Esc")) << engine << "P002" << "escape" << QString() << before;
      QTest::newRow(qPrintable(engine + ": the focus leaves")) << engine << "P002" << "leave" << QString() << before;
    }
  }
  void codeEditor() {
    QFETCH(QString, typed);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(QStringList, row);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1"}));
    TestSeam seam;
    OrderWindow w;
    w.click("Modify");
    w.focusGrid(1, 0);
    w.key(Qt::Key_Return);
    // Enter opens the editor with the whole code selected, so the typed text replaces it and is
    // not added to it.
    QCOMPARE(w->txtBuffProductID->selectedText(), QStringLiteral("P001"));
    w.type(typed);
    if (end == "enter") w.key(Qt::Key_Return);
    else if (end == "escape") w.key(Qt::Key_Escape);
    else w->txtNote->setFocus(Qt::MouseFocusReason);
    // Lets the window handle events still waiting from the change of focus before the cells are
    // read.
    QCoreApplication::processEvents();
    QStringList shown;
    for (int c = 0; c < 5; ++c) shown << w.cell(1, c);
    QCOMPARE(shown, row);
    // After a refused code the editor is still open, so the checks for a closed one below do not
    // apply and the test ends here.
    if (!message.isEmpty()) {
      QCOMPARE(seam.messages.size(), 1);
      QCOMPARE(seam.messages.first().text, message);
      QVERIFY(w->txtBuffProductID->isVisible());
      QVERIFY(w->CellEditorOpen());
      QCOMPARE(w->txtBuffProductID->selectedText(), typed);
      return;
    }
    QCOMPARE(seam.messages.size(), 0);
    QVERIFY(!w->txtBuffProductID->isVisible());
    QVERIFY(!w->CellEditorOpen());
    // When the focus left on purpose it is in the note box and must not be pulled back to the
    // grid.
    if (end != "leave") QCOMPARE(w.focus(), static_cast<QWidget*>(w.grid()));
    QCOMPARE(w.grid()->Col(), end == "enter" ? 4 : 0);
    // After leaving the editor the window's Esc works again.
    w.key(Qt::Key_Escape);
    // Shows that the editor no longer catches the key once it is closed, whichever way it was
    // closed.
    QCOMPARE(w->UserMode(), Mode::Browse);
  }

  // The quantity editor's limit is for typing: a stored quantity with a longer text is
  // opened, kept and saved whole.
  void longLoadedQuantity_data() { TestDb::addEngineRows(); }
  void longLoadedQuantity() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    // The fraction 0.9375 is 15/16, so the quantity reads 1234/15, seven characters.
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1234.9375"}));
    TestSeam seam;
    OrderWindow w;
    QCOMPARE(w.cell(1, 4), QStringLiteral("1234/15"));
    w.click("Modify");
    w.focusGrid(1, 4);
    w.key(Qt::Key_Return);
    QCOMPARE(w->txtBuffQty->text(), QStringLiteral("1234/15"));
    // End drops any selection and goes behind the last character. With the text selected, the 9
    // would replace it and say nothing about the limit.
    w.key(Qt::Key_End);
    w.type("9");  // full: nothing more is taken
    QCOMPARE(w->txtBuffQty->text(), QStringLiteral("1234/15"));
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(1, 4), QStringLiteral("1234/15"));
    QCOMPARE(w.grid()->Row(), 2);
    QCOMPARE(w.grid()->Col(), 0);
    w.click("Save");
    // The value goes from number to text and back in this test and must come out exactly as it was
    // stored.
    QCOMPARE(storedLines("G24C00103001"), QStringList{"1:P001:5:1234.9375"});
  }

  // The product picker: a product taken fills the row and keeps its quantity; Cancel changes
  // nothing; a product taken on the last row adds a row.
  void productPicker_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("take");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("rows");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": over a line")) << engine << 1 << "P002"
                                                          << QStringList{"P002", "蘋果", "箱", "10", "1"} << 3;
      // The last row had no quantity, so it stays empty after the product is filled in, and a
      // fresh empty row is added below.
      QTest::newRow(qPrintable(engine + ": on the last row")) << engine << 2 << "P001"
                                                              << QStringList{"P001", "高麗菜", "台斤", "5", ""} << 4;
      QTest::newRow(qPrintable(engine + ": cancelled")) << engine << 1 << QString()
                                                        << QStringList{"P001", "高麗菜", "台斤", "5", "1"} << 3;
    }
  }
  void productPicker() {
    QFETCH(int, row);
    QFETCH(QString, take);
    QFETCH(QStringList, cells);
    QFETCH(int, rows);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:1"}));
    TestSeam seam;
    OrderWindow w;
    w.click("Modify");
    QStringList headings;
    // The null pointer leaves out the list of offered records, as the headings alone are of
    // interest here. A cancelled picker records no headings, so they are compared only when
    // something was taken.
    seam.dialogHandlers.enqueue(take.isEmpty() ? cancelDialog() : takeRecord(take, nullptr, &headings));
    w.focusGrid(row, 1);
    w.key(Qt::Key_Return);
    QCOMPARE(seam.dialogs, QStringList{"frmAP_ModSelectRecord"});
    if (!take.isEmpty()) QCOMPARE(headings, (QStringList{"產品編號", "產品名稱", "供應廠商", "產品類別"}));
    QStringList shown;
    for (int c = 0; c < 5; ++c) shown << w.cell(row, c);
    QCOMPARE(shown, cells);
    QCOMPARE(w.grid()->Rows(), rows);
    // After a choice the cursor goes to the quantity; after Cancel it stays on the name column
    // from which the picker was opened.
    QCOMPARE(w.grid()->Col(), take.isEmpty() ? 1 : 4);
  }

  // ---- The window's face ----

  void toolbar() {
    SignIn::clerk();
    QStringList keys, captions, tips;
    // The button list comes from a static function, so neither a window nor a database is needed.
    // The three lists are compared in order, which fixes the order of the toolbar as well.
    for (const ToolButtonSpec& b : DocumentForm::standardButtons(true)) {
      keys << b.key;
      captions << b.caption;
      tips << b.toolTip;
    }
    QCOMPARE(keys, (QStringList{"AddNew", "Modify", "Nullify", "Cancel", "Save", "Import", "Export", "Find", "Barcode",
                                "Print", "Quit"}));
    QCOMPARE(captions, (QStringList{"新增", "修改", "作廢", "取消", "儲存", "匯入", "匯出", "尋找", "條碼列印", "列印", "離開"}));
    QCOMPARE(tips, (QStringList{"新增一筆記錄（快速鍵：Ctrl + N）", "修改目前的紀錄（快速鍵：F2）", "作廢目前的紀錄",
                                "取消目前的編輯作業（快速鍵：ESC）", "儲存目前的修改（快速鍵：Ctrl + S）",
                                "從其它單據匯入紀錄至目前的單據", "將目前的紀錄匯出", "尋找特定單據", "",
                                "列印目前的單據紀錄（快速鍵：Ctrl + P）", "離開現有的單據功能（快速鍵：ESC）"}));
  }

  // The grid's shape and the headings of the columns that take input drawn in blue.
  void gridShape_data() { TestDb::addEngineRows(); }
  void gridShape() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    OrderWindow w;
    QStringList headings;
    for (int c = 0; c < 5; ++c) headings << w.cell(0, c);
    QCOMPARE(headings, (QStringList{"產品代碼", "產品名稱", "單位", "", "數量"}));
    // The unit id's column has no width and no heading, so it carries data without being seen.
    QCOMPARE(w.grid()->ColWidth(3), 0);
    QCOMPARE(w.grid()->ColWidth(0), 1500);
    QCOMPARE(w.grid()->ColWidth(4), 1000);
    QHeaderView* header = w.grid()->horizontalHeader();
    // The colour is checked on the drawn picture of the header, because that is where it must
    // show, whatever way the grid is told to draw it.
    const QImage image = header->grab().toImage();
    // Looks for one clearly blue pixel within the width of a column. The limits leave room for the
    // softened edges of letters, while black, grey and white all fail them because their three
    // colour parts are about equal.
    auto blueIn = [&](int section) {
      const int x0 = header->sectionViewportPosition(section);
      for (int x = x0; x < x0 + header->sectionSize(section); ++x)
        for (int y = 0; y < image.height(); ++y) {
          const QColor c = image.pixelColor(x, y);
          if (c.blue() > 150 && c.red() < 90 && c.green() < 90) return true;
        }
      return false;
    };
    QVERIFY(blueIn(0));
    QVERIFY(!blueIn(1));
    QVERIFY(!blueIn(2));
    QVERIFY(blueIn(4));
  }

  // Print shows the order's own report: the preview's pages, written to PDF, name the order.
  void printShowsTheOrdersReport_data() { TestDb::addEngineRows(); }
  void printShowsTheOrdersReport() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder("G24C00103001", "C001", 1, {"P001:5:2.5"}));
    TestSeam seam;
    // The form is used directly here. OrderWindow would install its own print handler, and no
    // preview would then open.
    frmOR_CustomerOrder w;
    w.show();
    QCOMPARE(w.sspOrderID->text(), QStringLiteral("G24C00103001"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("order.pdf");
    bool written = false;
    // Runs while the preview is open and writes its pages to a file, as the preview is gone once
    // the click on Print returns.
    seam.dialogHandlers.enqueue([&](QObject* preview) {
      written = DocumentPrint::WritePreviewPdf(preview, pdf);
      return 0;
    });
    w.button("Print")->trigger();
    // Also fails when no preview opened, because the handler would not have run.
    QVERIFY(written);
    const QString text = PdfText::pages(pdf).join(QLatin1Char('\n'));
    QVERIFY2(text.contains("G24C00103001"), qPrintable(text));
    // The stored 2.5 catties are printed as 2/8, since half a catty is 8 taels. The report uses
    // the same notation as the grid.
    QVERIFY2(text.contains("2/8"), qPrintable(text));
  }
};

// Supplies main with a QApplication, which the windows need. The moc file is included below
// because a class with Q_OBJECT that is defined in a .cpp file has its generated code compiled
// together with it.
QTEST_MAIN(tst_frmOR_CustomerOrder)
#include "tst_frmOR_CustomerOrder.moc"
