// The global settings dialog: what it shows, the checks, and the save that writes exactly
// what the dialog shows in one transaction.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "support/Failures.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/platform/Toolbar.h"
#include "windows/system/frmST_SettingSystem.h"

namespace {

// The run-wide values as start-up reads them from a fresh database.
void startedWith(int unit, const QString& separator) {
  using namespace modSystem_ZORIV;
  // These are globals that cleanup() does not restore, so a test sets them itself before it builds
  // the window.
  DefaultUnitID = qint16(unit);
  // Unit 5 is the catty: startedWith(5, ...) sets the flag, startedWith(2, ...) clears it.
  DefaultUnitIsCatty = unit == 5;
  UnitSeparateString = separator;
  // Three different lengths, so that two swapped combos show up. The fresh settings row holds 4 4
  // 4, so a combo showing 5 or 6 took its value from the run, not from the table.
  FixedLengthProductID = 4;
  FixedLengthCustomerID = 5;
  FixedLengthSupplierID = 6;
}

// Gives for example "1 default, unit 5". The count is part of the text so that a save which sets
// the new flag but leaves the old one reads "2 default" and fails the comparison.
QString defaults() {
  return QString::number(modDB::GetScalarLong("SELECT COUNT(*) FROM BC_MeasurementUnit WHERE SystemDefaultUnit = 1")) +
         " default, unit " + modDB::GetScalarString("SELECT MIN(MeasurementUnitID) FROM BC_MeasurementUnit WHERE SystemDefaultUnit = 1");
}

// Joins the row with blanks in the order of the SELECT: "4 6 4 2 0" is product 4, customer 6,
// supplier 4, quantity decimals 2, amount decimals 0. A missing row gives an empty text.
QString settingsRow() {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return "no connection";
  Recordset rs = modConn::OpenRecordset("SELECT FixedLengthProductID, FixedLengthCustomerID, FixedLengthSupplierID, "
                                        "RoundLengthQty, RoundLengthAmount FROM SS_SystemSetting WHERE ID = 1");
  QStringList v;
  if (!rs.atEnd())
    for (int i = 0; i < 5; ++i) v << modDB::FieldToString(rs.value(i));
  // Pairs with the OpenConnection above. save() and saveFails() compare OpenDepth() with 0 after
  // calling this helper, so a connection left open here would fail them.
  modConn::CloseConnection();
  return v.join(' ');
}

// Reads the catty's row whatever the default unit is, which lets save() see that choosing the
// kilogram leaves this separator alone.
QString separatorOfCatty() { return modDB::GetScalarString("SELECT UnitSeparateString FROM BC_MeasurementUnit WHERE MeasurementUnitID = 5"); }

// The items carry the unit ID as text, hence the conversion. An ID that is not in the list makes
// findData return -1, which clears the choice.
void chooseUnit(frmST_SettingSystem& w, int unit) {
  w.cmbSystemDefaultUnit->setCurrentIndex(w.cmbSystemDefaultUnit->findData(QString::number(unit)));
}

}  // namespace

// The tests follow one order: fresh database, run-wide values, rows the case needs, then the
// window. The dialog fills its fields and locks its length combos while it is constructed, so
// anything set later is not reflected in them. Where a message is expected, a TestSeam is created
// before the window and collects it for the comparison.
class tst_frmST_SettingSystem : public QObject {
  Q_OBJECT

private slots:
  // Qt Test runs this after every test row, failed ones included, so a connection left open by one
  // row does not carry over into the next.
  void cleanup() { modConn::Reset(); }

  void shows_data() { TestDb::addEngineRows(); }
  void shows() {
    USE_FRESH_DB();
    startedWith(5, "\\");
    frmST_SettingSystem w;
    // isVisible() is false for the children of a window that has not been shown, so the visibility
    // checks below need this call.
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("系統全域設定"));
    QStringList tabs;
    for (int i = 0; i < w.sstSystem->count(); ++i) tabs << w.sstSystem->tabText(i);
    QCOMPARE(tabs, (QStringList{"系統設定", "代碼設定", "小數點取捨"}));
    QVERIFY(Toolbar::button(w.tlbOrder, "OK") && Toolbar::button(w.tlbOrder, "Quit"));
    QCOMPARE(Toolbar::button(w.tlbOrder, "OK")->text(), QStringLiteral("確定"));
    // The weight units by their sort order, the run's default chosen.
    QCOMPARE(w.cmbSystemDefaultUnit->count(), 9);
    QCOMPARE(w.cmbSystemDefaultUnit->itemText(0), QStringLiteral("公噸"));
    QCOMPARE(w.cmbSystemDefaultUnit->currentText(), QStringLiteral("台斤"));
    QVERIFY(w.cmbSeparateString->isVisible());
    QVERIFY(!w.cmbSeparateString->isEditable());
    QCOMPARE(w.cmbSeparateString->currentText(), QStringLiteral("\\"));
    // The sample is 1 catty 15 taels written with the chosen separator: "\" gives 1\15, and "@"
    // further down gives 1@15.
    QCOMPARE(w.txtSeparateStringSampleValue->text(), QStringLiteral("1\\15"));
    QVERIFY(!w.txtSeparateStringSampleValue->isEnabled());
    QCOMPARE(w.lblSeparateStringSampleText->text(), QStringLiteral("1台斤又15兩"));
    QCOMPARE(w.cmbIdLengthProduct->currentText(), QStringLiteral("4"));
    QCOMPARE(w.cmbIdLengthCustomer->currentText(), QStringLiteral("5"));
    QCOMPARE(w.cmbIdLengthSupplier->currentText(), QStringLiteral("6"));
    QVERIFY(w.cmbIdLengthProduct->isEnabled() && w.cmbIdLengthCustomer->isEnabled() && w.cmbIdLengthSupplier->isEnabled());
    // Another unit hides the separator rows; the separator itself stays as chosen.
    chooseUnit(w, 2);
    QVERIFY(!w.cmbSeparateString->isVisible() && !w.txtSeparateStringSampleValue->isVisible());
    QCOMPARE(w.cmbSeparateString->currentText(), QStringLiteral("\\"));
    chooseUnit(w, 5);
    QVERIFY(w.cmbSeparateString->isVisible());
    w.cmbSeparateString->setCurrentIndex(w.cmbSeparateString->findText("@"));
    QCOMPARE(w.txtSeparateStringSampleValue->text(), QStringLiteral("1@15"));
  }

  void notCattyAtStart() {
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    startedWith(2, "/");
    frmST_SettingSystem w;
    w.show();
    QCOMPARE(w.cmbSystemDefaultUnit->currentText(), QStringLiteral("公斤"));
    QVERIFY(!w.cmbSeparateString->isVisible());
    // The run does have the separator "/", yet it is not preselected. emptySeparator() builds on
    // this state.
    QCOMPARE(w.cmbSeparateString->currentIndex(), -1);  // chosen only when the catty is the default
  }

  // A code length can change only while its master table is empty.
  void lengthsLocked_data() { TestDb::addEngineRows(); }
  void lengthsLocked() {
    USE_FRESH_DB();
    // The rows must exist before the window is built, as the combos are already locked when the
    // constructor returns. The customer table stays empty, so its combo remains open.
    QVERIFY(TestDb::execAll({"INSERT INTO BF_Product (ProductID) VALUES ('P001')",
                             "INSERT INTO BF_Supplier (SupplierID) VALUES ('S001')"}));
    startedWith(5, "/");
    TestSeam seam;
    frmST_SettingSystem w;
    QVERIFY(!w.cmbIdLengthProduct->isEnabled());
    QVERIFY(!w.cmbIdLengthSupplier->isEnabled());
    QVERIFY(w.cmbIdLengthCustomer->isEnabled());
    // Disabled combos are neither tested nor written.
    w.cmbIdLengthProduct->setEditText("x");
    w.cmbIdLengthSupplier->setEditText("99");
    w.cmbIdLengthCustomer->setEditText("6");
    Toolbar::button(w.tlbOrder, "OK")->trigger();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("設定已完成\r\n\r\n請重新啟動系統"));
    // Just the customer length moved, from 4 to 6. The supplier stays at the stored 4 although the
    // run value is 6, so nothing was written from the locked combo.
    QCOMPARE(settingsRow(), QStringLiteral("4 6 4 2 0"));
  }

  // An empty message marks a text that must be accepted.
  void check_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("customer 13") << "cmbIdLengthCustomer" << "13" << "「客戶代碼」長度設定應介於 2 至 12 之間";
    QTest::newRow("customer x") << "cmbIdLengthCustomer" << "x" << "「客戶代碼」長度設定不正確";
    QTest::newRow("product 1") << "cmbIdLengthProduct" << "1" << "「產品代碼」長度設定應介於 2 至 12 之間";
    QTest::newRow("supplier empty") << "cmbIdLengthSupplier" << "" << "「廠商代碼」長度設定不正確";
    // Halves go to the even neighbour before the range test: 12.5 becomes 12 and passes, where
    // rounding up would give 13 and a refusal. In the next row 1.5 becomes 2, the lower limit; cut
    // off to 1 it would be refused.
    QTest::newRow("12.5 rounds to the even 12") << "cmbIdLengthProduct" << "12.5" << "";
    QTest::newRow("1.5 rounds to 2") << "cmbIdLengthCustomer" << "1.5" << "";
    QTest::newRow("13.5 rounds to 14") << "cmbIdLengthSupplier" << "13.5" << "「廠商代碼」長度設定應介於 2 至 12 之間";
  }
  void check() {
    QFETCH(QString, combo);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    startedWith(5, "/");
    TestSeam seam;
    frmST_SettingSystem w;
    // The combo is found by its object name, so renaming it in the dialog makes findChild return
    // null here. The other two combos keep their valid start lengths, which is why a bad text
    // yields exactly one message.
    w.findChild<QComboBox*>(combo)->setEditText(text);
    QCOMPARE(w.CheckSettings(), message.isEmpty());
    if (message.isEmpty()) {
      QVERIFY(seam.messages.isEmpty());
      return;
    }
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, message);
    QCOMPARE(seam.messages[0].title, QStringLiteral("表單檢核"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Warning);
  }

  // The save writes what the dialog shows: one default unit, the catty's separator when the
  // catty is chosen, the lengths, and never the decimals, which the dialog does not show.
  void save_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("storedSeparator");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": catty with \\")) << e << 5 << "\\" << "\\";
      // "@" is chosen in the hidden combo, but the catty's row must keep the "/" of the fresh
      // database.
      QTest::newRow(qPrintable(e + ": kilogram leaves the separator")) << e << 2 << "@" << "/";
    }
  }
  void save() {
    USE_FRESH_DB();
    QFETCH(int, unit);
    QFETCH(QString, separator);
    QFETCH(QString, storedSeparator);
    // The fresh row has decimals 2 and 0. Setting the amount to 1 makes a save that writes default
    // decimals visible in the last comparison of settingsRow().
    QVERIFY(TestDb::exec("UPDATE SS_SystemSetting SET RoundLengthQty = 2, RoundLengthAmount = 1"));
    startedWith(5, "/");
    TestSeam seam;
    frmST_SettingSystem w;
    w.show();
    chooseUnit(w, unit);
    w.cmbSeparateString->setCurrentIndex(w.cmbSeparateString->findText(separator));
    w.cmbIdLengthProduct->setEditText("6");
    w.cmbIdLengthCustomer->setEditText("8");
    w.cmbIdLengthSupplier->setEditText("12");
    Toolbar::button(w.tlbOrder, "OK")->trigger();
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("設定已完成\r\n\r\n請重新啟動系統"));
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存系統設定"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Information);
    QVERIFY(w.isVisible());  // the dialog stays open
    // For the kilogram this needs two changes, the flag cleared on unit 5 and set on unit 2.
    QCOMPARE(defaults(), QStringLiteral("1 default, unit %1").arg(unit));
    QCOMPARE(separatorOfCatty(), storedSeparator);
    QCOMPARE(settingsRow(), QStringLiteral("6 8 12 2 1"));
    // The running program keeps the values it started with.
    QCOMPARE(int(modSystem_ZORIV::DefaultUnitID), 5);
    QCOMPARE(int(modSystem_ZORIV::FixedLengthProductID), 4);
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // The catty with no separator chosen is refused: its quantities could not be written.
  void emptySeparator() {
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    // Starting with the kilogram leaves the separator combo without a choice, and switching to the
    // catty afterwards does not fill it in.
    startedWith(2, "/");
    TestSeam seam;
    frmST_SettingSystem w;
    chooseUnit(w, 5);
    QCOMPARE(w.cmbSeparateString->currentIndex(), -1);
    Toolbar::button(w.tlbOrder, "OK")->trigger();
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("尚未設定「單位分隔符號」\r\n\r\n請重新設定"));
    QCOMPARE(seam.messages[0].title, QStringLiteral("表單檢核"));
    QCOMPARE(defaults(), QStringLiteral("1 default, unit 5"));  // the fresh database's, untouched
  }

  // A failure part-way leaves every setting as it was and says "儲存失敗", never
  // "設定已完成": a unit removed meanwhile, a settings row that is gone, a failing statement.
  void saveFails_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("fault");
    // The number of error reports expected. The failing statement produces one; the missing unit
    // and the missing settings row end in the message alone.
    QTest::addColumn<int>("reports");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": unit removed")) << e << "unit" << 0;
      QTest::newRow(qPrintable(e + ": no settings row")) << e << "row" << 0;
      QTest::newRow(qPrintable(e + ": statement fails")) << e << "statement" << 1;
    }
  }
  void saveFails() {
    // The local name engine, used by the refuse call below, comes from this macro, so no QFETCH
    // for that column is needed.
    USE_FRESH_DB();
    QFETCH(QString, fault);
    QFETCH(int, reports);
    startedWith(5, "/");
    TestSeam seam;
    frmST_SettingSystem w;
    // Differs from the stored default 5, so a half-finished save would show as a moved or doubled
    // flag.
    chooseUnit(w, 2);
    w.cmbIdLengthCustomer->setEditText("9");
    // Deleted after the window has filled its list, so the combo still offers a unit that the
    // table no longer has.
    if (fault == "unit") QVERIFY(TestDb::exec("DELETE FROM BC_MeasurementUnit WHERE MeasurementUnitID = 2"));
    if (fault == "row") QVERIFY(TestDb::exec("DELETE FROM SS_SystemSetting"));
    if (fault == "statement") {
      // The lengths are written last: the unit flags before them must be undone.
      QVERIFY(Failures::refuse(engine, "SS_SystemSetting", "UPDATE"));
    }
    Toolbar::button(w.tlbOrder, "OK")->trigger();
    QCOMPARE(seam.reports.size(), reports);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存失敗"));
    QCOMPARE(seam.messages.last().icon, Modal::Icon::NoIcon);
    QCOMPARE(defaults(), QStringLiteral("1 default, unit 5"));
    // Without its row settingsRow() has nothing to compare. Otherwise the customer length must
    // still be 4, not the 9 typed above.
    if (fault != "row") QCOMPARE(settingsRow(), QStringLiteral("4 4 4 2 0"));
    // The failed save must also end its transaction, not just skip the remaining writes.
    QCOMPARE(modConn::TransLevel(), 0);
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  void noUnitChosen() {
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    // No unit has the ID 0, so the combo starts without a choice.
    startedWith(0, "");
    TestSeam seam;
    frmST_SettingSystem w;
    QCOMPARE(w.cmbSystemDefaultUnit->currentIndex(), -1);
    Toolbar::button(w.tlbOrder, "OK")->trigger();
    // Two messages in order: the reason first, then the general failure. The reason carries the
    // title of the save, not that of the form check, so it is raised after CheckSettings() has
    // passed.
    QCOMPARE(seam.messages.size(), 2);
    QCOMPARE(seam.messages[0].text, QStringLiteral("「系統預設單位：」不正確"));
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存系統設定"));
    QCOMPARE(seam.messages[1].text, QStringLiteral("儲存失敗"));
  }

  void escCloses() {
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    startedWith(5, "/");
    frmST_SettingSystem w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The key goes to a combo, not to the dialog, so Esc has to work while a field has the focus.
    QTest::keyClick(w.cmbIdLengthProduct, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
  }
};

// Supplies main() with a QApplication. The .moc include has to follow because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_MAIN(tst_frmST_SettingSystem)
#include "tst_frmST_SettingSystem.moc"
