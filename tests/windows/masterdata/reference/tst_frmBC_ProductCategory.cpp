// The product categories window: its field check on names stored as typed, and its
// sort-order box.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "support/CommitRelay.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/masterdata/reference/frmBC_ProductCategory.h"

namespace {

bool twoCategories() {
  // 葉菜類 goes in first and is the category shown on opening, so the modify rows of fieldCheck()
  // work on it although 根莖類 has the lower sort order.
  return TestDb::execAll({"INSERT INTO BC_ProductCategory (ProductCategoryName, SortOrder) VALUES ('葉菜類', 20)",
                          "INSERT INTO BC_ProductCategory (ProductCategoryName, SortOrder) VALUES ('根莖類', 10)"});
}

}  // namespace

// fieldCheck() and sortOrderBox() run on each engine, commitAnswerLost() on PostgreSQL behind a
// relay that cuts the connection. Every test opens its own window on a new set of data.
class tst_frmBC_ProductCategory : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  void fieldCheck_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sortOrder");
    QTest::addColumn<QString>("message");  // "" when it is saved
    QTest::addColumn<bool>("selected");    // the name's text selected with the focus
    const QString twice = " 所建檔的「產品類別名稱」已有重複\r\n\r\n請重新輸入";
    for (const QString& e : TestDb::engines()) {
      // After a blank name there is nothing worth overwriting, so the box gets the focus without a
      // selection; a duplicate is selected, ready to be typed over.
      QTest::newRow(qPrintable(e + ": blanks")) << e << true << "  " << "5" << " 「產品類別名稱」尚未輸入\r\n\r\n請重新輸入" << false;
      QTest::newRow(qPrintable(e + ": another's name")) << e << true << "根莖類" << "5" << twice << true;
      QTest::newRow(qPrintable(e + ": another's name when modified")) << e << false << "根莖類" << "5" << twice << true;
      QTest::newRow(qPrintable(e + ": its own name")) << e << false << "葉菜類" << "7" << "" << false;
      // Stored as typed: a leading blank makes another name, and stays.
      QTest::newRow(qPrintable(e + ": a leading blank")) << e << true << " 根莖類" << "" << "" << false;
    }
  }
  void fieldCheck() {
    USE_FRESH_DB();
    QFETCH(bool, adding);
    QFETCH(QString, name);
    QFETCH(QString, sortOrder);
    QFETCH(QString, message);
    QFETCH(bool, selected);
    QVERIFY(twoCategories());
    TestSeam seam;
    frmBC_ProductCategory w;
    w.show();
    adding ? w.subFormAddNew() : w.subFormModify();
    // Checked before the row's own value replaces it: a new category starts at 100.
    if (adding) QCOMPARE(w.txtSortOrder->text(), QStringLiteral("100"));
    w.txtProductCategoryName->setText(name);
    w.txtSortOrder->setText(sortOrder);
    // The blanks around the note show that it is stored untrimmed, and the text marks what the
    // save has written.
    w.txtNote->setText(" 註 ");
    w.subFormSave();
    QCOMPARE(seam.messages.size(), 1);
    if (message.isEmpty()) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
      // Sort order and note are read as one string, for example "7| 註 " for the category's own
      // name and "0| 註 " for the empty sort order.
      QCOMPARE(modDB::GetScalarString("SELECT CAST(SortOrder AS VARCHAR) || '|' || Note FROM BC_ProductCategory "
                                      "WHERE ProductCategoryName = ?",
                                      {name}),
               (sortOrder.isEmpty() ? "0" : sortOrder) + "| 註 ");
      QCOMPARE(w.txtProductCategoryName->text(), name);
      return;
    }
    QCOMPARE(seam.messages[0].text, message);
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存檢查"));
    QCOMPARE(QApplication::focusWidget(), w.txtProductCategoryName);
    QCOMPARE(w.txtProductCategoryName->selectedText(), selected ? name : QString());
    QVERIFY(w.IsEditing());
    QCOMPARE(w.txtProductCategoryName->text(), name);
    // A refused save has written the note nowhere.
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BC_ProductCategory WHERE Note = ' 註 '"), 0L);
  }

  // The sort order takes digits only, at most four.
  void sortOrderBox_data() { TestDb::addEngineRows(); }
  void sortOrderBox() {
    USE_FRESH_DB();
    TestSeam seam;
    frmBC_ProductCategory w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.subFormAddNew();
    w.txtSortOrder->setFocus();
    // The preset 100 is selected so that the first digit replaces it; left in place, it would use
    // up three of the four digits.
    w.txtSortOrder->selectAll();
    // The letter, the minus, the point and the blank are dropped, 1, 2, 3 and 4 are taken, and 5,
    // 6 and 7 no longer fit.
    QTest::keyClicks(w.txtSortOrder, "a-1.2 34567");
    QCOMPARE(w.txtSortOrder->text(), QStringLiteral("1234"));
  }

  // The master-data save commits as the documents do: a new category whose COMMIT answer is
  // lost (or whose COMMIT is) is stored once, and the user reads 儲存成功.
  void commitAnswerLost_data() { CommitRelay::addCutRows(); }
  void commitAnswerLost() {
    // The macro also declares cut, refuse and fault, which it takes from the data row.
    USE_RELAYED_POSTGRES(relay);
    QVERIFY(twoCategories());
    TestSeam seam;
    frmBC_ProductCategory w;
    w.show();
    w.subFormAddNew();
    w.txtProductCategoryName->setText(QStringLiteral("瓜果類"));
    // Armed after the window is open and filled in, so that the fault strikes the save and not the
    // reads before it.
    relay.armSave(seam, cut, refuse, fault);
    w.subFormSave();
    // Exactly one cut proves that the fault really happened; without it the checks below would
    // pass on an ordinary save.
    QCOMPARE(relay.cuts(), 1);
    const QString seen = CommitRelay::unlikeSaved(seam, fault);
    QVERIFY2(seen.isEmpty(), qPrintable(seen));
    QVERIFY(!w.IsEditing());
    // A save repeated blindly after the lost answer would leave 瓜果類 twice, and 4 categories
    // instead of 2 + 1 = 3.
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BC_ProductCategory WHERE ProductCategoryName = '瓜果類'"), 1L);
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BC_ProductCategory"), 3L);
  }
};

QTEST_MAIN(tst_frmBC_ProductCategory)
#include "tst_frmBC_ProductCategory.moc"
