// The product window: opening, a new product's presets and stored columns, the field check,
// the unit-change and deletion rules as the user meets them, failed saves, and a product whose
// unit or category was withdrawn.
#include "windows/masterdata/partners/frmBF_Product.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListView>
#include <QPushButton>
#include <QtTest>

#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "support/Failures.h"
#include "support/PickerAnswers.h"
#include "support/SignIn.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

namespace {

// Two suppliers, a box unit (10) and a withdrawn basket unit (11), a category and a withdrawn
// one, and two products; P001 counted in boxes.
bool fixture() {
  // P001 is given values that differ from a new product's presets: display order 7 instead of 100,
  // IsLoadDefaultItem 0 instead of 1, bar code printing on. A test that sees them knows they were
  // read from the record. P002 covers the sparse case: an empty supplier, no category and unit 5.
  // Counts such as 2 and 3 in the tests below start from these two rows.
  return TestDb::execAll(
      {"INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName, SortOrder, InActive) VALUES "
       "(10, '箱', 10, 0), (11, '籃', 20, 1)",
       "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場'), ('S002', '乙果園')",
       "INSERT INTO BC_ProductCategory (ProductCategoryID, ProductCategoryName, InActive) VALUES (1, '葉菜', 0), (2, '舊類', 1)",
       "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, ProductCategoryID, MeasurementUnitID, Price, Cost, "
       "SortOrder, IsLoadDefaultItem, IsPrintBarCode, InActive, Note, IdUserAddNew) VALUES "
       "('P001', '番茄', 'S001', 1, 10, 120, 90.5, 7, 0, 1, 0, '紙箱', 'OLD'), "
       "('P002', '高麗菜', '', NULL, 5, 25, 20, 100, 1, 0, 0, NULL, NULL)"});
}

// A document of a kind ("G" customer order, "K" goods receipt, "Q" delivery order, "X" stock
// adjustment), in force or nullified, with one line of the product in a unit.
QStringList document(char kind, bool active, const QString& product, int unit) {
  // A letter other than G, K or Q falls through to the stock-taking tables. The header and line
  // choices test the letters in the same order and must stay in step, or a line would land in
  // another kind's table.
  const char* head = kind == 'G' ? "OR_HeadCustomerOrder" : kind == 'K' ? "OR_HeadInStock" : kind == 'Q' ? "OR_HeadOutOrder" : "OR_HeadStockTaking";
  const char* line = kind == 'G' ? "OR_DetailCustomerOrder" : kind == 'K' ? "OR_DetailInStock" : kind == 'Q' ? "OR_DetailOutOrder" : "OR_DetailStockTaking";
  // Kind 'G' gives "G2603001". The number is fixed, so two documents of one kind in the same list
  // would share an OrderID; the data rows below use each kind at most once.
  const QString id = QString(QChar(kind)) + QStringLiteral("2603001");
  // The Active flag stands on the header alone, so whether a line is in force can be told only
  // through the header with the same OrderID.
  return {QStringLiteral("INSERT INTO %1 (OrderID, OrderDate, Active) VALUES ('%2', '2026-03-02', %3)").arg(head, id).arg(active ? 1 : 0),
          QStringLiteral("INSERT INTO %1 (OrderID, ItemNo, ProductID, MeasurementUnitID) VALUES ('%2', 1, '%3', %4)")
              .arg(line, id, product)
              .arg(unit)};
}

// The cast lets one text comparison serve numbers, flags and names alike. The column name is
// pasted into the statement because an identifier cannot be bound; the product code is bound. A
// Null compares equal to QString(), as an empty text does, so a test that must tell the two apart
// counts rows in SQL instead.
QString column(const QString& col, const QString& id) {
  return modDB::GetScalarString(QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM BF_Product WHERE ProductID = ?").arg(col), {id});
}
long products() { return modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product"); }

// Selects by a real click on the entry's rectangle, so the window's own reaction to the list runs
// as it does for a user. The text must match the whole entry, code and name, such as "P001：番茄".
// QFAIL marks the test as failed but returns from this helper only.
void pick(frmBF_Product& w, const QString& text) {
  for (int r = 0; r < w.lstMain->model()->rowCount(); ++r) {
    const QModelIndex i = w.lstMain->model()->index(r, 0);
    if (i.data().toString() == text) {
      QTest::mouseClick(w.lstMain->viewport(), Qt::LeftButton, {}, w.lstMain->visualRect(i).center());
      return;
    }
  }
  QFAIL(qPrintable("no list entry " + text));
}

// findText gives -1 for a name that is not in the list, and index -1 leaves the box with nothing
// chosen.
void chooseUnit(frmBF_Product& w, const QString& name) { w.cmbMeasurementUnit->setCurrentIndex(w.cmbMeasurementUnit->findText(name)); }

// The fixture with documents naming a product ("G1:10": a customer order in force, its line
// in unit 10).
bool withDocuments(const QStringList& docs, const QString& product) {
  // In "G1:10" the first character is the kind, the second says whether it is in force, and the
  // part after the colon is the unit number. The fixture runs first, and when it fails no document
  // is inserted.
  QStringList sql;
  for (const QString& d : docs) sql << document(d[0].toLatin1(), d[1] == '1', product, d.section(':', 1).toInt());
  return fixture() && TestDb::execAll(sql);
}

// The shortcut goes to the widget that has the focus, as it would from the keyboard, so a value
// still being typed there is part of what is saved. The window itself takes the key when nothing
// is focused.
void saveKeys(QWidget* w) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_S, Qt::ControlModifier); }

}  // namespace

// Each test runs once per database engine, named in the first data column. The order inside a test
// matters: fresh database, sign-in, rows, then the TestSeam, and the window last, because the
// window reads its lists from the rows and its messages and reports are collected by the seam.
// Declared in that order, the window is also destroyed before the seam.
class tst_frmBF_Product : public QObject {
  Q_OBJECT

private slots:
  // QtTest calls this after each data row, failed ones included, so the next row does not start on
  // the connection state of the one before.
  void cleanup() { modConn::Reset(); }

  void opening_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<QString>("caption");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": no product")) << e << false << "產品主檔： - （瀏覽模式／共 0 筆紀錄）";
      QTest::newRow(qPrintable(e + ": two products")) << e << true << "產品主檔：P001 - 番茄（瀏覽模式／共 2 筆紀錄）";
    }
  }
  void opening() {
    USE_FRESH_DB();
    QFETCH(bool, rows);
    QFETCH(QString, caption);
    SignIn::clerk();
    if (rows) QVERIFY(fixture());
    TestSeam seam;
    frmBF_Product w;
    w.show();
    QCOMPARE(w.windowTitle(), caption);
    // Both actions need a record to work on, so with an empty table they stay disabled.
    QCOMPARE(w.button("Modify")->isEnabled(), rows);
    QCOMPARE(w.button("Delete")->isEnabled(), rows);
    QCOMPARE(w.button("AddNew")->toolTip(), QStringLiteral("新增一筆產品主檔（快速鍵：Ctrl + N）"));
    QCOMPARE(w.button("Delete")->toolTip(), QStringLiteral("刪除目前這筆產品資料（快速鍵：Delete）"));
    QCOMPARE(w.button("Save")->toolTip(), QStringLiteral("儲存目前的編輯作業（快速鍵：Ctrl + S）"));
    // Units: the system weight units first, then the firm's own in force; categories in force.
    QCOMPARE(w.cmbMeasurementUnit->itemText(0), QStringLiteral("公噸"));
    // Unit 11 and category 2 are stored with InActive = 1. These two checks only bite in the rows
    // that ran the fixture; without it neither name exists at all.
    QCOMPARE(w.cmbMeasurementUnit->findText("籃"), -1);
    QCOMPARE(w.cmbProductCategory->findText("（2）舊類"), -1);
    if (!rows) {
      // With no record the amounts show 0 while the text boxes are blank.
      QCOMPARE(w.txtPrice->text(), QStringLiteral("0"));
      QCOMPARE(w.txtCost->text(), QStringLiteral("0"));
      QVERIFY(w.txtProductID->text().isEmpty() && w.txtProductName->text().isEmpty());
      return;
    }
    pick(w, "P001：番茄");
    QCOMPARE(w.txtSupplierID->text(), QStringLiteral("S001"));
    QCOMPARE(w.sspSupplierName->text(), QStringLiteral("甲農場"));
    QCOMPARE(w.cmbProductCategory->currentText(), QStringLiteral("（1）葉菜"));
    QCOMPARE(w.cmbMeasurementUnit->currentText(), QStringLiteral("箱"));
    QCOMPARE(w.txtPrice->text(), QStringLiteral("120"));
    // A stored cost keeps its decimals on display, although the price box takes no decimal point
    // from the keyboard (see addNew).
    QCOMPARE(w.txtCost->text(), QStringLiteral("90.5"));
    QCOMPARE(w.txtSortOrder->text(), QStringLiteral("7"));
    QVERIFY(!w.sscIsLoadDefaultItem->isChecked() && w.sscIsPrintBarCode->isChecked() && !w.sscInActive->isChecked());
    QCOMPARE(w.txtNote->text(), QStringLiteral("紙箱"));
    // The two hidden fields still carry the record's values, as checked just above, and are
    // written on saving. isVisibleTo asks about the controls' own hidden state, not whether the
    // window happens to be on screen.
    QVERIFY(!w.txtSortOrder->isVisibleTo(&w) && !w.sscIsLoadDefaultItem->isVisibleTo(&w));
    QVERIFY(seam.messages.isEmpty() && seam.reports.isEmpty());
  }

  // A weighed product and a boxed one typed as a new user types them.
  void addNew_data() { TestDb::addEngineRows(); }
  void addNew() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(fixture());
    TestSeam seam;
    frmBF_Product w;
    w.show();
    // Focus moves only in an active window; without this wait the focusWidget checks below could
    // see nothing focused.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.lstMain, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.windowTitle(), QStringLiteral("產品主檔： - （新增模式）"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtProductID));
    QCOMPARE(w.txtPrice->text(), QStringLiteral("0"));
    // The preset unit is number 5, as the stored column shows further down.
    QCOMPARE(w.cmbMeasurementUnit->currentText(), QStringLiteral("台斤"));
    QCOMPARE(w.cmbProductCategory->currentIndex(), -1);
    QVERIFY(!w.sscIsPrintBarCode->isChecked() && !w.sscInActive->isChecked());
    QTest::keyClicks(w.txtProductID, "p003");
    // The code is upper-cased while it is typed, not only on saving.
    QCOMPARE(w.txtProductID->text(), QStringLiteral("P003"));
    w.txtProductName->setFocus();
    // The trailing blank is deliberate: it has to survive in both the caption and the stored
    // column.
    w.txtProductName->setText("蘋果 ");
    w.txtSupplierID->setFocus();
    QTest::keyClicks(w.txtSupplierID, "s002");
    // The supplier's name appears while the focus is still in the code box, and the lower-case
    // "s002" already finds S002.
    QCOMPARE(w.sspSupplierName->text(), QStringLiteral("乙果園"));
    w.txtPrice->setFocus();
    QTest::keyClicks(w.txtPrice, "4.5");  // no decimal point
    // The box held 0 on entry. The typed digits replace it and the point is dropped, so "4.5"
    // becomes 45 and not 045 or 4.5.
    QCOMPARE(w.txtPrice->text(), QStringLiteral("45"));
    saveKeys(&w);
    // Reports are checked before the message, so a failed statement prints its own error text
    // instead of a bare mismatch.
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join('\n')));
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(w.windowTitle(), QStringLiteral("產品主檔：P003 - 蘋果 （瀏覽模式／共 3 筆紀錄）"));
    QCOMPARE(column("ProductName", "P003"), QStringLiteral("蘋果 "));
    QCOMPARE(column("SupplierID", "P003"), QStringLiteral("S002"));
    QCOMPARE(column("MeasurementUnitID", "P003"), QStringLiteral("5"));
    QCOMPARE(modDB::GetScalarDouble("SELECT Price FROM BF_Product WHERE ProductID = 'P003'"), 45.0);
    // Display order and the load-default flag have no visible box, so these stored values can only
    // come from the presets.
    QCOMPARE(column("SortOrder", "P003"), QStringLiteral("100"));
    QCOMPARE(column("IsLoadDefaultItem", "P003"), QStringLiteral("1"));
    // A category left unchosen is stored as Null, not 0, and adding a product fills neither of the
    // two user columns.
    QVERIFY(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product WHERE ProductID = 'P003' AND ProductCategoryID IS NULL "
                                 "AND IdUserAddNew IS NULL AND IdUserModifyLast IS NULL") == 1);
    // A boxed one without a supplier: the empty text.
    w.subFormAddNew();
    w.txtProductID->setText("P004");
    w.txtProductName->setText("西瓜");
    chooseUnit(w, "箱");
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(column("MeasurementUnitID", "P004"), QStringLiteral("10"));
    QCOMPARE(column("SupplierID", "P004"), QString());
    // The comparison above would pass for Null as well; this count proves that the empty text was
    // stored.
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product WHERE ProductID = 'P004' AND SupplierID = ''"), 1);
  }

  // A product typed by keyboard as a clerk types it fast: code, Tab, name, Tab, the supplier
  // chosen in its list (by Enter in its box or by the "..." button), Down for the category,
  // Tab, price, Tab past the unit, cost, Ctrl+S. After the choice the focus is past the
  // button, so every value lands in its own column.
  void typedInFieldOrder_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("byButton");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": Enter in the supplier box")) << e << false;
      QTest::newRow(qPrintable(e + ": the supplier button")) << e << true;
    }
  }
  void typedInFieldOrder() {
    QFETCH(bool, byButton);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(fixture());
    TestSeam seam;
    frmBF_Product w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The focused widget is looked up again at each key press. The test therefore follows the
    // focus wherever the window moves it, and one wrong Tab stop puts a value into the wrong
    // column.
    const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    };
    const auto typed = [](const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    key(Qt::Key_N, Qt::ControlModifier);
    typed("p003");
    key(Qt::Key_Return);  // Enter where it moves nothing: never the supplier list
    QVERIFY(seam.dialogs.isEmpty());
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtProductName));
    // The name is inserted at the cursor because QtTest's key clicks carry only Latin-1
    // characters.
    w.txtProductName->insert(QStringLiteral("蘋果"));
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtSupplierID));
    // The answer must be queued before the list opens: a modal list does not return to the test
    // until it is closed.
    seam.dialogHandlers.enqueue(takeItem("S002"));
    if (byButton) QTest::mouseClick(w.cmdSelectSupplier, Qt::LeftButton);
    else key(Qt::Key_Return);
    QCOMPARE(seam.dialogs, QStringList{"frmAP_ModSelectItem"});
    QCOMPARE(w.txtSupplierID->text(), QStringLiteral("S002"));
    // Both ways of choosing must end here. If the focus stayed on the supplier box or its button,
    // the Down key and the values after it would go astray.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cmbProductCategory));
    // Nothing is chosen yet, so Down moves from index -1 to the first entry, category 1, which is
    // the value checked after saving.
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtPrice));
    typed("35");
    key(Qt::Key_Tab);
    // The first Tab goes from price to unit, the second from unit to cost. The unit is passed
    // without a change and so keeps its preset.
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtCost));
    typed("20");
    key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join('\n')));
    QCOMPARE(seam.dialogs.size(), 1);  // never a second list
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(column("ProductName", "P003"), QStringLiteral("蘋果"));
    QCOMPARE(column("SupplierID", "P003"), QStringLiteral("S002"));
    QCOMPARE(column("ProductCategoryID", "P003"), QStringLiteral("1"));
    QCOMPARE(modDB::GetScalarDouble("SELECT Price FROM BF_Product WHERE ProductID = 'P003'"), 35.0);
    QCOMPARE(modDB::GetScalarDouble("SELECT Cost FROM BF_Product WHERE ProductID = 'P003'"), 20.0);
    QCOMPARE(column("MeasurementUnitID", "P003"), QStringLiteral("5"));
  }

  // An empty message marks a save refused by the database itself; an empty focus beside a message
  // marks a successful save.
  void fieldCheck_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");  // "" none chosen
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString br = "\r\n";
    for (const QString& e : TestDb::engines()) {
      auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
      // With both fields wrong the name is the one reported, so the name is checked before the
      // code. A name of blanks alone counts as empty.
      row("code and name empty") << true << "" << " " << "台斤" << "" << "「產品名稱」尚未輸入，請重新輸入" << "txtProductName";
      row("code empty") << true << "" << "蘋果" << "台斤" << "" << "「產品代碼」尚未輸入，請重新輸入" << "txtProductID";
      row("code too short") << true << "P03" << "蘋果" << "台斤" << ""
                            << "「產品代碼」長度設定不正確" + br + br + "系統限制產品代碼長度固定為 4 碼" << "txtProductID";
      row("no unit") << true << "P003" << "蘋果" << "" << "" << "「預設計量單位：」設定不正確，請重新輸入" << "cmbMeasurementUnit";
      row("unknown supplier") << true << "P003" << "蘋果" << "台斤" << "S999" << "「廠商代碼：S999」不正確" + br + br << "txtSupplierID";
      row("another product's name") << true << "P003" << "番茄" << "台斤" << ""
                                    << "產品名稱已有重複" + br + br + "您輸入的產品名稱： 番茄" + br + "請檢查產品流水編號：P001"
                                    << "txtProductName";
      // Names are compared as typed: "番茄 " differs from P001's "番茄" by its blank and is accepted.
      row("a name with a blank is another name") << true << "P003" << "番茄 " << "台斤" << "" << "儲存成功" << "";
      // The duplicate name check applies to adding only; a modification may take a name another
      // product already has.
      row("renamed to another product's name") << false << "P002" << "番茄" << "台斤" << "" << "儲存成功" << "";
      row("existing code") << true << "P002" << "蘋果" << "台斤" << "" << "" << "";
    }
  }
  void fieldCheck() {
    USE_FRESH_DB();
    QFETCH(bool, adding);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, supplier);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    SignIn::clerk();
    QVERIFY(fixture());
    TestSeam seam;
    frmBF_Product w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (adding) {
      w.subFormAddNew();
      w.txtProductID->setText(code);
    } else {
      pick(w, code + "：" + (code == "P001" ? "番茄" : "高麗菜"));
      w.subFormModify();
    }
    w.txtProductName->setText(name);
    w.txtSupplierID->setText(supplier);
    if (unit.isEmpty()) w.cmbMeasurementUnit->setCurrentIndex(-1);
    else chooseUnit(w, unit);
    // The count is taken just before saving, so a refused save can be shown to have added no row.
    const long before = products();
    w.subFormSave();
    if (message.isEmpty()) {
      // The table's key refuses it: reported, nothing written, still adding.
      QCOMPARE(seam.reports.size(), 1);
      QVERIFY(!seam.hasMessage("儲存成功"));
      QCOMPARE(w.UserMode(), MasterDataForm::Mode::Add);
      QCOMPARE(column("ProductName", "P002"), QStringLiteral("高麗菜"));
      return;
    }
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join('\n')));
    // Exactly one message: the first check that fails ends the save.
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, message);
    if (focus.isEmpty()) return;
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存檢核"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Warning);
    QCOMPARE(products(), before);
    QVERIFY(w.IsEditing());
    // For the unit the test looks at the open list instead of the focused widget's name, since an
    // open popup may hold the focus itself.
    if (focus == "cmbMeasurementUnit")  // opened for another choice
      QVERIFY(w.cmbMeasurementUnit->view()->isVisible());
    else
      QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
  }

  // A saved product's unit against the documents in force; the first kind in order is named.
  void unitChange_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("docs");  // kind, active, unit: "G1:10"
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("refusedBy");  // "" saved
    for (const QString& e : TestDb::engines()) {
      // The delivery order is inserted first, yet the customer order is named: the order of kinds
      // decides, not the order of entry.
      QTest::newRow(qPrintable(e + ": boxes to catty with a box line")) << e << QStringList{"Q1:10", "G1:10"} << "台斤" << "客戶訂購單 G2603001";
      QTest::newRow(qPrintable(e + ": nullified lines only")) << e << QStringList{"G0:10", "K0:10"} << "台斤" << "";
      QTest::newRow(qPrintable(e + ": the unit unchanged")) << e << QStringList{"K1:10"} << "箱" << "";
      // P001 is already counted in boxes, so the product's own unit does not change here, and the
      // save is still refused. What counts is the unit on the document lines against the chosen
      // one: a line in unit 5 conflicts with boxes, while the line in unit 10 in the row above
      // does not.
      QTest::newRow(qPrintable(e + ": a weight line to boxes")) << e << QStringList{"X1:5"} << "箱" << "盤點單 X2603001";
    }
  }
  void unitChange() {
    USE_FRESH_DB();
    QFETCH(QStringList, docs);
    QFETCH(QString, unit);
    QFETCH(QString, refusedBy);
    SignIn::clerk();
    QVERIFY(withDocuments(docs, "P001"));
    TestSeam seam;
    frmBF_Product w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    pick(w, "P001：番茄");
    w.subFormModify();
    chooseUnit(w, unit);
    w.subFormSave();
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join('\n')));
    if (refusedBy.isEmpty()) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
      return;
    }
    QCOMPARE(seam.messages.size(), 1);
    QVERIFY(seam.messages[0].text.startsWith("修改「預設計量單位」時違背系統規則\r\n\r\n已有單據紀錄的情況下\r\n"));
    // "客戶訂購單 G2603001" is split at the blank into the document's name and its code. The text
    // between the checked start and end is left open.
    QVERIFY(seam.messages[0].text.endsWith("單據名稱：" + refusedBy.section(' ', 0, 0) + "\r\n單據代碼：" + refusedBy.section(' ', 1)));
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存檢核"));
    QVERIFY(w.cmbMeasurementUnit->view()->isVisible());  // opened for another choice
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Modify);
    // The window still shows the new choice, but the stored unit is the old one.
    QCOMPARE(column("MeasurementUnitID", "P001"), QStringLiteral("10"));
  }

  // Deleting asks nothing; a product that any document line names stays.
  void deletion_data() {
    // Unlike the unit change, deletion also counts nullified documents: "Q0:5" is not in force and
    // still keeps P002.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("docs");
    QTest::addColumn<QString>("message");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": no document")) << e << QStringList{} << "已刪除 [P002] ";
      QTest::newRow(qPrintable(e + ": a nullified delivery order"))
          << e << QStringList{"Q0:5"}
          << "單據紀錄已有此貨品紀錄，不允許刪除\r\n\r\n單據名稱：送貨單\r\n單據代碼：Q2603001\r\n產品名稱：高麗菜";
    }
  }
  void deletion() {
    USE_FRESH_DB();
    QFETCH(QStringList, docs);
    QFETCH(QString, message);
    SignIn::clerk();
    QVERIFY(withDocuments(docs, "P002"));
    TestSeam seam;
    frmBF_Product w;
    w.show();
    pick(w, "P002：高麗菜");
    w.button("Delete")->trigger();
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join('\n')));
    // A single message proves that no confirmation came before the deletion.
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, message);
    const bool deleted = message.startsWith("已刪除");
    QCOMPARE(seam.messages[0].title, deleted ? QStringLiteral("刪除程序") : QStringLiteral("刪除檢核"));
    QCOMPARE(products(), deleted ? 1L : 2L);
  }

  // A rule whose statement fails is reported and refuses.
  void failingRule_data() { TestDb::addEngineRows(); }
  void failingRule() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(fixture());
    // Renaming the table makes a statement that reads the delivery lines fail, while the product
    // table itself stays usable.
    QVERIFY(TestDb::exec("ALTER TABLE OR_DetailOutOrder RENAME TO OR_DetailOutOrderGone"));
    TestSeam seam;
    frmBF_Product w;
    w.show();
    pick(w, "P002：高麗菜");
    w.button("Delete")->trigger();
    QCOMPARE(seam.reports.size(), 1);
    QCOMPARE(products(), 2L);
    // Nothing is edited, yet saving runs the unit rule over the document lines and fails too,
    // giving the second report. A rule that cannot be evaluated counts as a refusal, so the window
    // stays in editing.
    w.subFormModify();
    w.subFormSave();
    QCOMPARE(seam.reports.size(), 2);
    QVERIFY(!seam.hasMessage("儲存成功"));
    QVERIFY(w.IsEditing());
  }

  // Modify writes the four modification columns, keeps a category it cannot show, and a
  // failed save stores nothing; retry runs it again.
  void modifySave_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("answer");  // 0: no failure
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": saved")) << e << 0;
      QTest::newRow(qPrintable(e + ": failed, leave")) << e << modSystem::ErrReturnExit;
      QTest::newRow(qPrintable(e + ": failed, ignore")) << e << modSystem::ErrReturnIgnore;
      QTest::newRow(qPrintable(e + ": failed, retry")) << e << modSystem::ErrReturnRetry;
    }
  }
  void modifySave() {
    USE_FRESH_DB();
    QFETCH(int, answer);
    SignIn::clerk();
    QVERIFY(fixture());
    // Category 99 has no entry in the list, so the box shows none chosen. Saving must write 99
    // back rather than take the empty box for Null.
    QVERIFY(TestDb::exec("UPDATE BF_Product SET ProductCategoryID = 99 WHERE ProductID = 'P001'"));
    // The refusal is set up after the update above, which it would otherwise block as well.
    // Testing the answer as a condition relies on 0 being no real answer code.
    if (answer) QVERIFY(Failures::refuse(engine, "BF_Product", "UPDATE"));
    TestSeam seam;
    if (answer) seam.reportAnswers << answer;
    // The block is lifted after the first attempt has failed and before the answer is given, so
    // the repeated statement succeeds.
    if (answer == modSystem::ErrReturnRetry) seam.beforeReportAnswer = [] { Failures::lift(); };
    frmBF_Product w;
    w.show();
    pick(w, "P001：番茄");
    QCOMPARE(w.cmbProductCategory->currentIndex(), -1);
    w.subFormModify();
    w.txtPrice->setText("130");
    w.subFormSave();
    const bool saved = answer == 0 || answer == modSystem::ErrReturnRetry;
    QCOMPARE(seam.hasMessage("儲存成功"), saved);
    // Compared as a number, because the text of the cast may carry decimals.
    QCOMPARE(column("Price", "P001").toDouble(), saved ? 130.0 : 120.0);
    QCOMPARE(column("ProductCategoryID", "P001"), QStringLiteral("99"));
    QCOMPARE(column("IdUserAddNew", "P001"), QStringLiteral("OLD"));
    // A first modification fills both the first and the last columns with the signed-in user; the
    // user who added the record stays "OLD".
    QCOMPARE(column("IdUserModifyFirst", "P001"), saved ? QStringLiteral("CLERK") : QString());
    QCOMPARE(column("IdUserModifyLast", "P001"), saved ? QStringLiteral("CLERK") : QString());
    // The count covers the whole table, so 1 also proves that P002 was not stamped.
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Product WHERE TimeModifyFirst IS NOT NULL AND TimeModifyLast IS NOT NULL"),
             saved ? 1L : 0L);
    if (!saved) {
      QCOMPARE(w.UserMode(), MasterDataForm::Mode::Modify);
      QCOMPARE(w.txtPrice->text(), QStringLiteral("130"));
    }
  }

  // A product whose unit and category were withdrawn keeps them selectable and savable.
  void withdrawnChoices_data() { TestDb::addEngineRows(); }
  void withdrawnChoices() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(fixture());
    QVERIFY(TestDb::exec("UPDATE BF_Product SET MeasurementUnitID = 11, ProductCategoryID = 2 WHERE ProductID = 'P001'"));
    TestSeam seam;
    frmBF_Product w;
    w.show();
    pick(w, "P001：番茄");
    // The opening test shows that these entries are absent from the general lists; they appear
    // here because the record shown uses them.
    QCOMPARE(w.cmbMeasurementUnit->currentText(), QStringLiteral("籃"));
    QCOMPARE(w.cmbProductCategory->currentText(), QStringLiteral("（2）舊類"));
    w.subFormModify();
    w.txtNote->setText("改");
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    // Only the note was edited, so the withdrawn unit and category must come back unchanged and
    // not as a preset or Null.
    QCOMPARE(column("MeasurementUnitID", "P001"), QStringLiteral("11"));
    QCOMPARE(column("ProductCategoryID", "P001"), QStringLiteral("2"));
  }
};

// Widgets need a QApplication, which this macro creates before running the tests. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_frmBF_Product)
#include "tst_frmBF_Product.moc"
