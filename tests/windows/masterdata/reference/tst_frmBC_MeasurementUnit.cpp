// The measurement units window: captions, the field check, the delete pipeline with the
// protected system weight units, and the edits of units deleted or never shown.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/masterdata/reference/frmBC_MeasurementUnit.h"

namespace {

// Two units of the firm's own besides the nine system weight units.
bool ownUnits() {
  // Numbered by the database: 10 and 11 on a new database.
  return TestDb::execAll({"INSERT INTO BC_MeasurementUnit (MeasurementUnitName, SortOrder, RoundLength, Note) "
                          "VALUES ('箱', 20, 1, '紙箱')",
                          "INSERT INTO BC_MeasurementUnit (MeasurementUnitName, SortOrder, RoundLength) "
                          "VALUES ('籃', 10, -1)"});
}

bool enabled(const frmBC_MeasurementUnit& w, const char* key) { return w.button(QString::fromLatin1(key))->isEnabled(); }

// Clicks the list entry of a unit, as the user does.
void pick(frmBC_MeasurementUnit& w, const QString& name) {
  // Looks the entry up by its exact shown text and clicks the middle of its rectangle.
  // visualRect() answers in viewport coordinates, so the click has to go to the viewport and not
  // to the list itself.
  for (int r = 0; r < w.lstMain->model()->rowCount(); ++r) {
    const QModelIndex i = w.lstMain->model()->index(r, 0);
    if (i.data().toString() == name) {
      QTest::mouseClick(w.lstMain->viewport(), Qt::LeftButton, {}, w.lstMain->visualRect(i).center());
      return;
    }
  }
  // QFAIL marks the test as failed but returns from this helper alone; the calling test runs on
  // with whatever unit was shown before.
  QFAIL(qPrintable("no list entry " + name));
}

// The condition is pasted into the SQL as it stands, so callers pass literals; "1 = 1" counts the
// whole table.
long count(const QString& where) {
  return modDB::GetScalarLong("SELECT COUNT(*) FROM BC_MeasurementUnit WHERE " + where);
}

// The column is pasted into the statement and may therefore be a whole SQL expression, as
// weightUnitModified() uses it; the name is bound as a parameter.
QString stored(const QString& column, const QString& name) {
  return modDB::GetScalarString(QStringLiteral("SELECT %1 FROM BC_MeasurementUnit WHERE MeasurementUnitName = ?").arg(column),
                                {name});
}

}  // namespace

// Qt Test runs each slot once per row of its _data partner, with init() before and cleanup() after
// every row. The rows repeat the cases per engine, and a test builds its own database, seam and
// window, so no row depends on what another has stored.
class tst_frmBC_MeasurementUnit : public QObject {
  Q_OBJECT

private slots:
  void init() { modSystem::LoginIdUser = "U"; }
  void cleanup() { modConn::Reset(); }

  // The engine column must keep its name although captions() never fetches it: USE_FRESH_DB()
  // reads it to choose the database.
  void captions_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("modifyAndDelete");
    for (const QString& e : TestDb::engines()) {
      // With the nine system units alone the window opens on no unit, so number and name stay
      // blank around the dash while the count still says 9.
      QTest::newRow(qPrintable(e + ": system units only")) << e << "empty" << "計量單位： - （瀏覽模式／共 9 筆紀錄）" << false;
      // 9 system units and 2 own ones make 11. The window opens on number 10, although 籃 has the
      // lower sort order.
      QTest::newRow(qPrintable(e + ": browse")) << e << "browse" << "計量單位：10 - 箱（瀏覽模式／共 11 筆紀錄）" << true;
      QTest::newRow(qPrintable(e + ": add")) << e << "add" << "計量單位： - （新增模式）" << false;
      QTest::newRow(qPrintable(e + ": modify")) << e << "modify" << "計量單位：10 - 箱（修改模式）" << false;
    }
  }
  void captions() {
    USE_FRESH_DB();
    QFETCH(QString, state);
    QFETCH(QString, caption);
    QFETCH(bool, modifyAndDelete);
    if (state != "empty") QVERIFY(ownUnits());
    TestSeam seam;
    frmBC_MeasurementUnit w;
    w.show();
    if (state == "add") w.subFormAddNew();
    if (state == "modify") w.subFormModify();
    QCOMPARE(w.windowTitle(), caption);
    // One expected value serves both buttons: of the four states, browsing with an own unit shown
    // is the one that enables them.
    QCOMPARE(enabled(w, "Modify"), modifyAndDelete);
    QCOMPARE(enabled(w, "Delete"), modifyAndDelete);
    if (state == "browse") {
      QCOMPARE(w.txtSortOrder->text(), QStringLiteral("20"));
      QCOMPARE(w.cmbRoundLength->currentText(), QStringLiteral("1"));
      QCOMPARE(w.txtNote->text(), QStringLiteral("紙箱"));
    }
    if (state == "add") {
      // A new unit: no number, sort order 100, the rounding digits of the unit shown before.
      QVERIFY(w.sspMeasurementUnitID->text().isEmpty() && w.txtNote->text().isEmpty());
      QCOMPARE(w.txtSortOrder->text(), QStringLiteral("100"));
      QCOMPARE(w.cmbRoundLength->currentText(), QStringLiteral("1"));
      QVERIFY(w.txtMeasurementUnitName->hasFocus());
    }
    // The two system flags stay locked in both editing modes, so a user can neither make a system
    // unit nor unmake one here.
    if (state == "add" || state == "modify") QVERIFY(!w.sscUnitWeight->isEnabled() && !w.sscSystemDefault->isEnabled());
    QVERIFY(seam.messages.isEmpty());
  }

  // The message column also decides the branch taken in fieldCheck(): "儲存成功" stands for a save,
  // any other text for a refusal.
  void fieldCheck_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    for (const QString& e : TestDb::engines()) {
      // Two blanks count as nothing entered, so the test for an empty name ignores blanks while
      // the one for duplicates does not.
      QTest::newRow(qPrintable(e + ": blanks")) << e << true << "  " << " 「單位名稱」尚未輸入\r\n\r\n請重新輸入";
      QTest::newRow(qPrintable(e + ": another unit's name")) << e << true << "籃" << " 所建檔的「計量單位」已有重複\r\n\r\n請重新輸入";
      QTest::newRow(qPrintable(e + ": a system unit's name")) << e << false << "台斤" << " 所建檔的「計量單位」已有重複\r\n\r\n請重新輸入";
      // Compared as typed on both engines: a trailing blank makes another name.
      QTest::newRow(qPrintable(e + ": trailing blank")) << e << true << "籃 " << "儲存成功";
      // Saving 箱 under its own name passes because the search for duplicates leaves out the unit
      // being modified.
      QTest::newRow(qPrintable(e + ": its own name")) << e << false << "箱" << "儲存成功";
    }
  }
  void fieldCheck() {
    USE_FRESH_DB();
    QFETCH(bool, adding);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QVERIFY(ownUnits());
    TestSeam seam;
    frmBC_MeasurementUnit w;
    w.show();
    // Modify works on 箱, the unit shown on opening; that is why its name is the "own name" of the
    // data rows.
    adding ? w.subFormAddNew() : w.subFormModify();
    w.txtMeasurementUnitName->setText(name);
    // No unit has this note beforehand, so it marks whatever the save writes, be it an insert or
    // an update.
    w.txtNote->setText("新");
    w.subFormSave();
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.lastMessageText(), message);
    if (message == "儲存成功") {
      QCOMPARE(stored("Note", name), QStringLiteral("新"));
      QCOMPARE(w.UserMode(), MasterDataForm::Mode::Browse);
      return;
    }
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存檢查"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Warning);
    QVERIFY(w.txtMeasurementUnitName->hasFocus());
    QVERIFY(w.IsEditing());
    QCOMPARE(w.txtMeasurementUnitName->text(), name);  // nothing typed is lost
    // The refused save left no trace in any row, neither a new unit nor a changed 箱.
    QCOMPARE(count("Note = '新'"), 0L);
  }

  // An answer of 0 means that no question is expected and none is queued. The titles list the
  // messages in the order shown, an empty last text is not compared, and left is the number of
  // rows in the table afterwards.
  void deletePipeline_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goneElsewhere");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("last");
    QTest::addColumn<long>("left");
    for (const QString& e : TestDb::engines()) {
      // The refusal comes before the question, so its title is the first and last one, and all 9 +
      // 2 = 11 units remain.
      QTest::newRow(qPrintable(e + ": weight unit")) << e << "台斤" << 0 << false << QStringList{"刪除錯誤"}
                                                     << "此為系統秤重單位，不允許刪除" << 11L;
      QTest::newRow(qPrintable(e + ": answered No")) << e << "箱" << int(Modal::No) << false << QStringList{"是否刪除"} << ""
                                                     << 11L;
      QTest::newRow(qPrintable(e + ": answered Yes")) << e << "箱" << int(Modal::Yes) << false
                                                      << QStringList{"是否刪除", "刪除程序"} << "已刪除 [10] " << 10L;
      // The other workstation's delete has already brought 11 down to 10; this window's own delete
      // then finds no row and must say so instead of reporting success.
      QTest::newRow(qPrintable(e + ": deleted elsewhere"))
          << e << "箱" << int(Modal::Yes) << true << QStringList{"是否刪除", "刪除程序"} << "刪除失敗\r\n\r\n無此筆紀錄[ 10 ]" << 10L;
    }
  }
  void deletePipeline() {
    USE_FRESH_DB();
    QFETCH(QString, unit);
    QFETCH(int, answer);
    QFETCH(bool, goneElsewhere);
    QFETCH(QStringList, titles);
    QFETCH(QString, last);
    QFETCH(long, left);
    QVERIFY(ownUnits());
    TestSeam seam;
    frmBC_MeasurementUnit w;
    w.show();
    pick(w, unit);
    // The button is disabled for a weight unit, but the Delete key below still starts the
    // pipeline, which has to refuse by itself.
    QCOMPARE(enabled(w, "Delete"), unit != "台斤");
    // Deleted after the pick, so that the window still shows unit 10 and asks its question about a
    // row that is gone.
    if (goneElsewhere) QVERIFY(TestDb::exec("DELETE FROM BC_MeasurementUnit WHERE MeasurementUnitID = 10"));
    if (answer) seam.messageAnswers << answer;
    w.lstMain->setFocus();
    QTest::keyClick(w.lstMain, Qt::Key_Delete);
    QStringList shown;
    for (const Modal::Message& m : seam.messages) shown << m.title;
    QCOMPARE(shown, titles);
    // The first title tells whether the question was reached. No is its default button, so a hasty
    // Enter deletes nothing.
    if (titles.first() == "是否刪除") {
      QCOMPARE(seam.messages[0].text, QString());
      QCOMPARE(seam.messages[0].buttons, int(Modal::YesNo));
      QCOMPARE(seam.messages[0].defaultButton, int(Modal::No));
    }
    if (!last.isEmpty()) QCOMPARE(seam.lastMessageText(), last);
    QCOMPARE(count("1 = 1"), left);
    // Whatever the answer, the nine system weight units must survive.
    QCOMPARE(count("SystemWeightUnit = 1"), 9L);
  }

  // The last unit of the firm's own deleted: the panel empties and nothing can be modified.
  void lastOwnUnitDeleted_data() { TestDb::addEngineRows(); }
  void lastOwnUnitDeleted() {
    USE_FRESH_DB();
    QVERIFY(TestDb::exec("INSERT INTO BC_MeasurementUnit (MeasurementUnitName) VALUES ('箱')"));
    TestSeam seam;
    frmBC_MeasurementUnit w;
    w.show();
    QCOMPARE(w.txtMeasurementUnitName->text(), QStringLiteral("箱"));
    // Queued before the delete, because the question is asked and answered inside subFormDelete().
    seam.messageAnswers << Modal::Yes;
    w.subFormDelete();
    // Nine units are still listed, yet the panel does not move on to one of them.
    QVERIFY(w.sspMeasurementUnitID->text().isEmpty() && w.txtMeasurementUnitName->text().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("計量單位： - （瀏覽模式／共 9 筆紀錄）"));
    QVERIFY(!enabled(w, "Modify") && !enabled(w, "Delete"));
  }

  // With no unit shown, Add then Cancel leaves Modify and Delete disabled, F2 does nothing,
  // and a unit saved without rounding digits chosen stores 0 and is shown with its number.
  void nothingShown_data() { TestDb::addEngineRows(); }
  void nothingShown() {
    USE_FRESH_DB();
    TestSeam seam;
    frmBC_MeasurementUnit w;
    w.show();
    w.subFormAddNew();
    w.subFormCancel();
    QVERIFY(!enabled(w, "Modify") && !enabled(w, "Delete"));
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Browse);
    w.subFormAddNew();
    // With no unit shown before there are no rounding digits to take over, so the box has no
    // choice at all; the save below turns that into 0.
    QCOMPARE(w.cmbRoundLength->currentIndex(), -1);
    w.txtMeasurementUnitName->setText("箱");
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    const QString id = stored("MeasurementUnitID", "箱");
    // The number is read back and not assumed; the system units take up the ones below 10.
    QVERIFY(id.toInt() >= 10);
    QCOMPARE(stored("RoundLength", "箱"), QStringLiteral("0"));
    QCOMPARE(stored("SortOrder", "箱"), QStringLiteral("100"));
    // Both flags are compared in one go: "0" and "0" joined give "00".
    QCOMPARE(stored("SystemWeightUnit", "箱") + stored("SystemDefaultUnit", "箱"), QStringLiteral("00"));
    QCOMPARE(w.sspMeasurementUnitID->text(), id);
    QCOMPARE(w.lstMain->currentIndex().data().toString(), QStringLiteral("箱"));
    QCOMPARE(w.windowTitle(), QStringLiteral("計量單位：%1 - 箱（瀏覽模式／共 10 筆紀錄）").arg(id));
    QVERIFY(enabled(w, "Modify") && enabled(w, "Delete"));
  }

  // The name takes what is typed as typed: letters keep their case.
  void nameAsTyped_data() { TestDb::addEngineRows(); }
  void nameAsTyped() {
    USE_FRESH_DB();
    TestSeam seam;
    frmBC_MeasurementUnit w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.subFormAddNew();
    // Typed key by key, since setText() would pass by the handling of keys; a box that changed the
    // case would show "KG".
    QTest::keyClicks(w.txtMeasurementUnitName, "kg");
    QCOMPARE(w.txtMeasurementUnitName->text(), QStringLiteral("kg"));
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(count("MeasurementUnitName = 'kg'"), 1L);
  }

  // A system weight unit: its name and withdrawal are locked, its flags never written, and
  // its sort order, rounding digits and note are saved.
  void weightUnitModified_data() { TestDb::addEngineRows(); }
  void weightUnitModified() {
    USE_FRESH_DB();
    TestSeam seam;
    frmBC_MeasurementUnit w;
    w.show();
    pick(w, "台斤");
    QVERIFY(w.sscUnitWeight->isChecked() && w.sscSystemDefault->isChecked());
    // A double click on the entry starts Modify, for a system unit too.
    QTest::mouseDClick(w.lstMain->viewport(), Qt::LeftButton, {}, w.lstMain->visualRect(w.lstMain->currentIndex()).center());
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Modify);
    // Locked and open boxes are checked before anything is set, as setText() also works on a
    // disabled box and would hide a wrong lock.
    QVERIFY(!w.txtMeasurementUnitName->isEnabled() && !w.sscInActive->isEnabled() && !w.sspUnitName->isEnabled());
    QVERIFY(!w.sscUnitWeight->isEnabled() && !w.sscSystemDefault->isEnabled());
    QVERIFY(w.txtSortOrder->isEnabled() && w.cmbRoundLength->isEnabled() && w.txtNote->isEnabled());
    w.txtSortOrder->setText("12");
    w.cmbRoundLength->setCurrentText("-2");
    w.txtNote->setText("斤");
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    // The three columns come back as one string, 12, -2 and 斤 joined by slashes.
    QCOMPARE(stored("SortOrder || '/' || RoundLength || '/' || Note", "台斤"), QStringLiteral("12/-2/斤"));
    // One row matches only if unit 5 still carries both flags and its separator after the save.
    QCOMPARE(count("MeasurementUnitID = 5 AND SystemWeightUnit = 1 AND SystemDefaultUnit = 1 AND UnitSeparateString = '/'"), 1L);
  }

  // Another workstation deleted the unit: its modify save is reported, and a click on its
  // list entry refreshes the list and says so.
  void deletedElsewhere_data() { TestDb::addEngineRows(); }
  void deletedElsewhere() {
    USE_FRESH_DB();
    QVERIFY(ownUnits());
    TestSeam seam;
    frmBC_MeasurementUnit w;
    w.show();
    w.subFormModify();
    // Deleted once Modify has begun, so the save meets a missing row.
    QVERIFY(TestDb::exec("DELETE FROM BC_MeasurementUnit WHERE MeasurementUnitID = 10"));
    w.txtNote->setText("改");
    w.subFormSave();
    QVERIFY(!seam.hasMessage("儲存成功"));
    // The failure arrives as a report and not as a message, and the window stays in Modify with
    // the typed note.
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(w.IsEditing());
    w.subFormCancel();
    // Deleted after the cancel, so the list still holds the stale entry 籃 that pick() needs to
    // click.
    QVERIFY(TestDb::exec("DELETE FROM BC_MeasurementUnit WHERE MeasurementUnitID = 11"));
    seam.clear();
    pick(w, "籃");
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("「籃」已被刪除\r\n\r\n清單已重新讀取，請重新選擇"));
    // The list was read again: both own units are gone, 11 - 2 = 9.
    QCOMPARE(w.lstMain->model()->rowCount(), 9);
    QVERIFY(w.txtMeasurementUnitName->text().isEmpty());
  }
};

// Supplies main() with the QApplication that widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_frmBC_MeasurementUnit)
#include "tst_frmBC_MeasurementUnit.moc"
