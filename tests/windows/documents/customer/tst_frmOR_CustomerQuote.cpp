// The customer quotation window, opened and used as the office uses it, on both engines: the
// keys and clicks go to the window, its questions, pickers and print preview are answered
// through the modal seam, and what it shows, stores and prints is checked.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "uikit/input/modUI.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/pickers/frmAP_ModSelectRecord.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "base/run/RunState.h"
#include "windows/documents/customer/frmOR_CustomerQuote.h"
#include "windows/documents/shared/DocumentPrint.h"
#include "support/CellKeys.h"
#include "support/DocumentDriver.h"
#include "support/MasterData.h"
#include "support/SignIn.h"
#include "support/PdfText.h"
#include "support/TestDb.h"
#include "support/PickerAnswers.h"
#include "support/TestSeam.h"

using Mode = DocumentForm::Mode;

namespace {

// Two customers (one buys by the catty under the firm's letterhead, one by the kilogram), a
// box unit, a weight product, a boxed one and a withdrawn one.
bool makeMasterData() {
  return MasterData::write({{"C001", "北區超市", 5, 1}, {"C002", "南區餐廳", 2}},
                           {{"P001", "高麗菜", 2}, {"P002", "蘋果", 10}, {"P003", "香蕉", 5, {}, false, true}});
}

// A quotation stored as if an earlier session had saved it; lines "product:unit:price".
bool storeQuote(const QString& id, const QString& customer, const QStringList& lines) {
  QStringList sql{QStringLiteral("INSERT INTO OR_HeadCustomerQuote (OrderID, OrderDate, CustomerID, Active, Note, "
                                 "IdUserAddNew) VALUES ('%1', '2024-03-05', '%2', 1, '備註', 'BOSS')")
                      .arg(id, customer)};
  int item = 0;
  for (const QString& line : lines) {
    const QStringList f = line.split(':');
    ++item;
    sql << QStringLiteral("INSERT INTO OR_DetailCustomerQuote (OrderID, ItemNo, ProductID, MeasurementUnitID, Price) "
                          "VALUES ('%1', %2, '%3', %4, %5)")
               .arg(id)
               .arg(item)
               .arg(f.at(0), f.at(1), f.at(2));
  }
  return TestDb::execAll(sql);
}

QString text(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarString(sql, p); }
int count(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarLong(sql, p); }

// The stored lines of a quotation: "item:product:unit:price".
QStringList storedLines(const QString& id) {
  QStringList out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return out;
  Recordset rs = modConn::OpenRecordset(
      "SELECT ItemNo, ProductID, MeasurementUnitID, Price FROM OR_DetailCustomerQuote WHERE OrderID = ? ORDER BY ItemNo",
      {id});
  for (; !rs.atEnd(); rs.moveNext())
    out << QStringLiteral("%1:%2:%3:%4")
               .arg(modDB::FieldToLong(rs.value(0)))
               .arg(modDB::FieldToString(rs.value(1)))
               .arg(modDB::FieldToLong(rs.value(2)))
               .arg(modDB::FieldToLong(rs.value(3)));
  rs.close();
  modConn::CloseConnection();
  return out;
}

// The number the next quotation of a customer gets this month.
QString nextNumber(const QString& customer, int n) {
  const QDate today = modDB::GetServerTime().date();
  return "A" + today.toString("yy") + customer + today.toString("MM") + QStringLiteral("%1").arg(n, 3, 10, QChar('0'));
}

// ---- Answers to the pickers and the preview ----

// What one print showed: the preview's title and its pages read back from PDF, one line of
// words per printed line.
struct Printout {
  bool previewed = false;
  QString title;
  QStringList lines;
};

std::function<int(QObject*)> readPreview(Printout* out, const QString& pdf) {
  return [=](QObject* dialog) -> int {
    out->previewed = DocumentPrint::WritePreviewPdf(dialog, pdf);
    if (auto* w = qobject_cast<QWidget*>(dialog)) out->title = w->windowTitle();
    out->lines = PdfText::lines(pdf);
    return 0;
  };
}

// ---- Driving the window ----

struct QuoteWindow : DocumentDriver<frmOR_CustomerQuote> {
  QStringList row(int r) const { return cells(r); }
  // The customer typed into its box, as far as the box takes it.
  void typeCustomer(const QString& code) { typeInto(w->txtCustomerID, code); }
};

}  // namespace

class tst_frmOR_CustomerQuote : public QObject {
  Q_OBJECT
private slots:
  // ---- The road of one quotation ----

  void roadOfOneQuotation_data() { TestDb::addEngineRows(); }
  void roadOfOneQuotation() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    QuoteWindow w;
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶報價單：（瀏覽模式／共 0 張單據）"));
    QStringList keys;
    for (QAction* a : w->tlbMain->actions())
      if (!a->objectName().isEmpty()) keys << a->objectName();
    QCOMPARE(keys, (QStringList{"AddNew", "Modify", "Nullify", "Cancel", "Save", "Import", "Export", "Find", "Print", "Quit"}));
    // The validity period is not offered: nothing would keep what it took.
    QVERIFY(!w->findChild<QLineEdit*>("txtValidDateBegin"));
    QVERIFY(!w->findChild<QLineEdit*>("txtValidDateEnd"));

    // AddNew: add mode, then the customer from the picker, which fixes it.
    seam.dialogHandlers.enqueue(takeCustomer("C001"));
    w.click("AddNew");
    QCOMPARE(seam.dialogs, QStringList{"frmAP_ModSelectItem"});
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶報價單：（新增模式）"));
    const QString number = nextNumber("C001", 1);
    QCOMPARE(w->sspOrderID->text(), number);
    QCOMPARE(w->sspCustomerName->text(), QStringLiteral("北區超市"));
    QVERIFY(!w->txtCustomerID->isEnabled());
    QVERIFY(!w->cmdSelectCustomer->isEnabled());
    QCOMPARE(w->sspOperatorName->text(), QStringLiteral("王小明"));
    QCOMPARE(w->txtOrderDate->text(), modUI::FormatDate(modDB::GetServerTime().date().addDays(1)));
    QCOMPARE(w.grid()->Rows(), 41);
    QCOMPARE(w.grid()->Cols(), 6);

    // A weight product for a customer who buys by the catty, typed; a boxed one from the picker.
    w.typeLine(1, "p001", "35");
    QCOMPARE(w.row(1), (QStringList{"P001", "高麗菜", "台斤", "5", "35", ""}));
    QCOMPARE(w.grid()->Row(), 2);
    QCOMPARE(w.grid()->Col(), 0);
    QStringList listed;
    seam.dialogHandlers.enqueue(takeRecord("P002", &listed));
    w.focusGrid(2, 1);
    w.key(Qt::Key_Return);
    listed.sort();
    QCOMPARE(listed, (QStringList{"P001", "P002"}));  // the withdrawn product is not offered
    QCOMPARE(w.grid()->Col(), 4);
    w.type("120");
    w.key(Qt::Key_Return);
    QCOMPARE(w.row(2), (QStringList{"P002", "蘋果", "箱", "10", "120", ""}));

    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(w->UserMode(), Mode::Browse);
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶報價單：") + number + QStringLiteral("（瀏覽模式／共 1 張單據）"));
    QCOMPARE(w->listTexts(), QStringList{number});
    QCOMPARE(storedLines(number), (QStringList{"1:P001:5:35", "2:P002:10:120"}));
    QCOMPARE(text("SELECT CustomerID || '/' || CAST(Active AS VARCHAR) || '/' || IdUserAddNew || '/' || "
                  "FORMAT(OrderDate, 'yyyy/mm/dd') FROM OR_HeadCustomerQuote WHERE OrderID = ?",
                  {number}),
             QStringLiteral("C001/1/CLERK/") + w->txtOrderDate->text());

    // Reloaded in a window of its own.
    {
      QuoteWindow again;
      QCOMPARE(again->windowTitle(), w->windowTitle());
      QCOMPARE(again.row(1), (QStringList{"P001", "高麗菜", "台斤", "5", "35", ""}));
      QCOMPARE(again.row(2), (QStringList{"P002", "蘋果", "箱", "10", "120", ""}));
      QCOMPARE(again.grid()->Rows(), 4);  // the lines and one empty row
      QCOMPARE(again->txtCustomerID->text(), QStringLiteral("C001"));
    }

    // Modify: F2, a new price typed over the old, Ctrl+S; the customer stays locked.
    QVERIFY(w.activate());
    w->lstMain->setFocus();
    w.key(Qt::Key_F2);
    QCOMPARE(w->UserMode(), Mode::Modify);
    QVERIFY(!w->txtCustomerID->isEnabled());
    QVERIFY(!w->cmdSelectCustomer->isEnabled());
    w.focusGrid(2, 4);
    w.type("99");
    w.key(Qt::Key_Return);
    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w->UserMode(), Mode::Browse);
    QCOMPARE(storedLines(number), (QStringList{"1:P001:5:35", "2:P002:10:99"}));
    QCOMPARE(text("SELECT IdUserModifyFirst || '/' || IdUserModifyLast FROM OR_HeadCustomerQuote"),
             QStringLiteral("CLERK/CLERK"));

    // Print: the layout's heading, the stored lines, and no placeholder where no total is kept.
    QTemporaryDir dir;
    Printout printout;
    seam.dialogHandlers.enqueue(readPreview(&printout, dir.filePath("quote.pdf")));
    w.key(Qt::Key_P, Qt::ControlModifier);
    QVERIFY(printout.previewed);
    QCOMPARE(printout.title, QStringLiteral("Orvella - 報價單預覽"));
    QCOMPARE(printout.lines, (QStringList{"佳禾蔬果行", "報價單",
                                          "客戶名稱： 北區超市 單據日期： " + w->txtOrderDate->text(),
                                          "產品代碼 產品名稱 單位 單價", "P001 高麗菜 台斤 35", "P002 蘋果 箱 99",
                                          "總計金額：", "本頁小計金額："}));
    QCOMPARE(seam.reports, QStringList{});

    // Nullify: asked with the customer's name; the lines stay, printing ends.
    seam.clear();
    seam.messageAnswers.enqueue(Modal::Ok);
    w.click("Nullify");
    QCOMPARE(seam.messages.first().text, QStringLiteral("是否欲作廢以下單據\r\n\r\n單據編號：") + number +
                                             QStringLiteral("\r\n客戶名稱：北區超市\r\n單據日期：") + w->txtOrderDate->text());
    QCOMPARE(seam.lastMessageText(), QStringLiteral("已作廢單據編號 [") + number + QStringLiteral("] "));
    QCOMPARE(text("SELECT CAST(Active AS VARCHAR) || '/' || IdUserNullify FROM OR_HeadCustomerQuote"), QStringLiteral("0/CLERK"));
    QCOMPARE(storedLines(number).size(), 2);
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶報價單：") + number + QStringLiteral("〔已作廢〕（瀏覽模式／共 1 張單據）"));
    QCOMPARE(w->listTexts(), QStringList{number + QStringLiteral("（作廢）")});
    for (const char* k : {"Modify", "Nullify", "Print"}) QVERIFY2(!w.enabled(k), k);
    seam.clear();
    w->lstMain->setFocus();
    w.key(Qt::Key_F2);
    w.key(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w->UserMode(), Mode::Browse);
    QCOMPARE(seam.dialogs, QStringList{});
  }

  // ---- The customer ----

  // A closed picker leaves the quotation open without a customer; a customer typed into the
  // box is taken, and the first line fixes it.
  void customerTypedAfterClosedPicker_data() { TestDb::addEngineRows(); }
  void customerTypedAfterClosedPicker() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    QuoteWindow w;
    seam.dialogHandlers.enqueue(cancelDialog());
    w.click("AddNew");
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(seam.messages.size(), 0);
    QVERIFY(w->txtCustomerID->isEnabled());
    QVERIFY(w->cmdSelectCustomer->isEnabled());
    QCOMPARE(w->sspOrderID->text(), QString());

    // No line before a customer: the line's unit depends on it.
    w.focusGrid(1, 0);
    w.type("P");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("「客戶代碼」尚未輸入\r\n\r\n請重新輸入"));
    QVERIFY(!w->openCellEditor());
    QCOMPARE(w.grid()->Rows(), 41);

    w.typeCustomer("c0029");  // the box takes the firm's code length
    QCOMPARE(w->txtCustomerID->text(), QStringLiteral("C002"));
    QCOMPARE(w->sspCustomerName->text(), QStringLiteral("南區餐廳"));
    QCOMPARE(w->sspOrderID->text(), nextNumber("C002", 1));
    QVERIFY(w->txtCustomerID->isEnabled());
    QVERIFY(!w->CustomerFixed());
    seam.clear();
    w.typeLine(1, "P001", "40");
    QCOMPARE(seam.messages.size(), 0);
    QCOMPARE(w.row(1), (QStringList{"P001", "高麗菜", "公斤", "2", "40", ""}));  // the customer's weight unit
    QVERIFY(w->CustomerFixed());
    QVERIFY(!w->txtCustomerID->isEnabled());
    QVERIFY(!w->cmdSelectCustomer->isEnabled());
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(text("SELECT CustomerID FROM OR_HeadCustomerQuote"), QStringLiteral("C002"));
    QCOMPARE(storedLines(nextNumber("C002", 1)), QStringList{"1:P001:2:40"});
  }

  // The save refuses a quotation for no customer or an unknown one, before anything is written.
  void saveRefusesCustomer_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": empty")) << engine << "" << "「客戶代碼」尚未輸入\r\n\r\n請重新輸入";
      QTest::newRow(qPrintable(engine + ": unknown")) << engine << "C999" << "「客戶代碼」輸入不正確\r\n\r\n請重新輸入";
      QTest::newRow(qPrintable(engine + ": short")) << engine << "C00" << "「客戶代碼」輸入不正確\r\n\r\n請重新輸入";
    }
  }
  void saveRefusesCustomer() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    QuoteWindow w;
    seam.dialogHandlers.enqueue(cancelDialog());
    w.click("AddNew");
    w.typeCustomer(typed);
    w->txtNote->setText("試算");
    seam.clear();
    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages.first().text, message);
    QCOMPARE(seam.messages.first().title, QStringLiteral("儲存檢查"));
    QCOMPARE(seam.messages.first().icon, Modal::Icon::Warning);
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(w.focus(), static_cast<QWidget*>(w->txtCustomerID));
    QCOMPARE(w->txtNote->text(), QStringLiteral("試算"));
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerQuote"), 0);
    QCOMPARE(seam.reports, QStringList{});
  }

  // ---- Prices ----

  // A price that is not whole dollars of at least 1 is refused in its editor, and a line left
  // without one stops the save, pointed out, instead of being dropped.
  void priceRefusedOnItsLine_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typed");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": zero")) << engine << "0";
      QTest::newRow(qPrintable(engine + ": negative")) << engine << "-5";
      QTest::newRow(qPrintable(engine + ": sign only")) << engine << "-";
      QTest::newRow(qPrintable(engine + ": empty")) << engine << "";
    }
  }
  void priceRefusedOnItsLine() {
    QFETCH(QString, typed);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    QuoteWindow w;
    seam.dialogHandlers.enqueue(takeCustomer("C001"));
    w.click("AddNew");
    w.typeLine(1, "P002", "50");
    w.focusGrid(2, 0);
    w.type("P001");
    w.key(Qt::Key_Return);
    QCOMPARE(w.grid()->Col(), 4);
    seam.clear();
    w.key(Qt::Key_Return);  // the price editor, over the empty price
    QCOMPARE(w->openCellEditor(), w->txtBuffPrice);
    w.type(typed);
    w.key(Qt::Key_Return);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("「單價」輸入不正確\r\n\r\n請重新輸入"));
    QCOMPARE(w->openCellEditor(), w->txtBuffPrice);  // open for correction
    QCOMPARE(w->txtBuffPrice->text(), typed);
    QCOMPARE(w.cell(2, 4), QString());

    // Left without a price: the save names the line and writes nothing.
    w.key(Qt::Key_Escape);
    QVERIFY(!w->openCellEditor());
    w.focusGrid(3, 0);
    seam.clear();
    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages.first().text, QStringLiteral("單據明細不正確\r\n\r\n產品名稱：高麗菜\r\n「單價：  」輸入不正確"));
    QCOMPARE(seam.messages.first().title, QStringLiteral("儲存檢查"));
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(w.grid()->Row(), 2);
    QCOMPARE(w.grid()->Col(), 4);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerQuote"), 0);

    // Given its price, the line is stored with the other; typed with a leading zero, the price
    // shows as it is stored, before the save as after it.
    w.type("042");
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(2, 4), QStringLiteral("42"));
    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(storedLines(nextNumber("C001", 1)), (QStringList{"1:P002:10:50", "2:P001:5:42"}));
    QCOMPARE(w.cell(2, 4), QStringLiteral("42"));
  }

  // ---- The grid's cells ----

  // What each column opens and where its Enter goes; two lines typed, an empty row under them.
  void cellKeys_data() {
    CellKeys::addRows({
        {"a price goes down to the next line's price", 1, 4, "<Enter>60<Enter>", "", "", "2,4", "1,4=60"},
        {"a price above an empty row goes to its code", 2, 4, "<Enter>43<Enter>", "", "", "3,0", "2,4=43"},
        {"a refused price stays open", 1, 4, "<Enter>0<Enter>", "", "txtBuffPrice:0", "1,4", "1,4=50"},
        {"a digit opens the price", 1, 4, "7", "", "txtBuffPrice:7", "1,4", ""},
        {"a letter opens no price", 1, 4, "a", "", "", "1,4", ""},
        {"no price on an empty row", 3, 4, "<Enter>7", "", "", "3,4", ""},
        {"a digit opens the code", 3, 0, "7", "", "txtBuffProductID:7", "3,0", ""},
        {"the name opens the product picker", 3, 1, "<Enter>", "record:P002", "", "3,4", "3,0=P002"},
        {"the unit opens nothing", 1, 2, "<Enter>7", "", "", "1,2", ""},
    });
  }
  void cellKeys() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    TestSeam seam;
    QuoteWindow w;
    seam.dialogHandlers.enqueue(takeCustomer("C001"));
    w.click("AddNew");
    w.typeLine(1, "P002", "50");
    w.typeLine(2, "P001", "42");
    QCOMPARE(w.cell(2, 4), QStringLiteral("42"));
    CellKeys::run(w, seam);
  }

  // ---- A product that left the product master ----

  // The line shows its own code beside its unit and price, a re-save keeps it, and it prints.
  void removedProductKeepsItsLine_data() { TestDb::addEngineRows(); }
  void removedProductKeepsItsLine() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    const QString number = "A24C00103001";
    QVERIFY(storeQuote(number, "C001", {"P001:5:35", "P002:10:120"}));
    QVERIFY(TestDb::exec("DELETE FROM BF_Product WHERE ProductID = 'P002'"));
    TestSeam seam;
    QuoteWindow w;
    QCOMPARE(w->CurrentOrderID(), number);
    QCOMPARE(w.row(2), (QStringList{"P002", "", "箱", "10", "120", ""}));

    w.click("Modify");
    QCOMPARE(w->UserMode(), Mode::Modify);
    w.focusGrid(1, 4);
    w.type("36");
    w.key(Qt::Key_Return);
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(storedLines(number), (QStringList{"1:P001:5:36", "2:P002:10:120"}));

    QTemporaryDir dir;
    Printout printout;
    seam.dialogHandlers.enqueue(readPreview(&printout, dir.filePath("quote.pdf")));
    w.click("Print");
    QVERIFY(printout.previewed);
    QVERIFY2(printout.lines.contains("P002 箱 120"), qPrintable(printout.lines.join('|')));
    QCOMPARE(seam.reports, QStringList{});
  }
};

QTEST_MAIN(tst_frmOR_CustomerQuote)
#include "tst_frmOR_CustomerQuote.moc"
