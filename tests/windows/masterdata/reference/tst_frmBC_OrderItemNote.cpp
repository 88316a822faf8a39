// The item notes window: its field check on texts stored as typed, the sort order and flags
// a new note takes over from the note shown before, and its boxes' Enter and arrow keys.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/masterdata/reference/frmBC_OrderItemNote.h"

namespace {

bool twoNotes() {
  return TestDb::execAll({"INSERT INTO BC_OrderItemNote (OrderItemNote, SortOrder, InActiveOutOrder) VALUES ('去皮', 5, 1)",
                          "INSERT INTO BC_OrderItemNote (OrderItemNote, SortOrder, InActiveInStock, InActiveOutOrder) "
                          "VALUES ('切塊', NULL, NULL, NULL)"});
}

QString stored(const QString& note) {
  return modDB::GetScalarString("SELECT CAST(SortOrder AS VARCHAR) || '|' || CAST(InActiveInStock AS VARCHAR) || '|' || "
                                "CAST(InActiveOutOrder AS VARCHAR) FROM BC_OrderItemNote WHERE OrderItemNote = ?",
                                {note});
}

}  // namespace

class tst_frmBC_OrderItemNote : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  void fieldCheck_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");  // "" when it is saved
    const QString twice = " 所建檔的「品項備註」已有重複\r\n\r\n請重新輸入";
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": blanks")) << e << true << "   " << " 「品項備註說明」尚未輸入\r\n\r\n請重新輸入";
      QTest::newRow(qPrintable(e + ": another's text")) << e << true << "切塊" << twice;
      QTest::newRow(qPrintable(e + ": another's text when modified")) << e << false << "切塊" << twice;
      QTest::newRow(qPrintable(e + ": its own text")) << e << false << "去皮" << "";
      // Stored as typed: a trailing blank makes another text on both engines.
      QTest::newRow(qPrintable(e + ": a trailing blank")) << e << true << "切塊 " << "";
      QTest::newRow(qPrintable(e + ": quotation marks")) << e << true << "不要'太熟\"" << "";
    }
  }
  void fieldCheck() {
    USE_FRESH_DB();
    QFETCH(bool, adding);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QVERIFY(twoNotes());
    TestSeam seam;
    frmBC_OrderItemNote w;
    w.show();
    adding ? w.subFormAddNew() : w.subFormModify();
    w.txtOrderItemNote->setText(text);
    w.subFormSave();
    QCOMPARE(seam.messages.size(), 1);
    if (message.isEmpty()) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
      QCOMPARE(stored(text), QStringLiteral("5|0|1"));  // the flags are written 1 or 0
      return;
    }
    QCOMPARE(seam.messages[0].text, message);
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存檢查"));
    QCOMPARE(QApplication::focusWidget(), w.txtOrderItemNote);
    QVERIFY(w.IsEditing());
    QCOMPARE(w.txtOrderItemNote->text(), text);
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BC_OrderItemNote"), 2L);
  }

  // A new note starts with the sort order and the flags shown before; Null flags show
  // unticked; an empty sort order is stored as 0.
  void carriedOver_data() { TestDb::addEngineRows(); }
  void carriedOver() {
    USE_FRESH_DB();
    QVERIFY(twoNotes());
    TestSeam seam;
    frmBC_OrderItemNote w;
    w.show();
    w.subFormAddNew();
    QVERIFY(w.sspOrderItemNoteID->text().isEmpty() && w.txtOrderItemNote->text().isEmpty());
    QCOMPARE(w.txtSortOrder->text(), QStringLiteral("5"));
    QVERIFY(!w.sscInActiveInStock->isChecked() && w.sscInActiveOutOrder->isChecked());
    QVERIFY(w.txtOrderItemNote->hasFocus());
    w.txtOrderItemNote->setText("洗淨");
    w.subFormSave();
    QCOMPARE(stored("洗淨"), QStringLiteral("5|0|1"));
    QCOMPARE(w.sspOrderItemNoteID->text(), QStringLiteral("3"));
    // The note with Null sort order and flags.
    w.setListBoundText("2");
    QVERIFY(w.FormLoadRecord("2"));
    QVERIFY(w.txtSortOrder->text().isEmpty());
    QVERIFY(!w.sscInActiveInStock->isChecked() && !w.sscInActiveOutOrder->isChecked());
    w.subFormAddNew();
    w.txtOrderItemNote->setText("冷藏");
    w.subFormSave();
    QCOMPARE(stored("冷藏"), QStringLiteral("0|0|0"));
  }

  // On a table empty since the window opened, a new note starts empty and unticked.
  void emptyTable_data() { TestDb::addEngineRows(); }
  void emptyTable() {
    USE_FRESH_DB();
    TestSeam seam;
    frmBC_OrderItemNote w;
    w.show();
    w.subFormAddNew();
    QVERIFY(w.txtSortOrder->text().isEmpty());
    QVERIFY(!w.sscInActiveInStock->isChecked() && !w.sscInActiveOutOrder->isChecked());
  }

  // Enter in the note moves to the sort order, its text selected; Left at the start of the
  // sort order goes back to the note, the caret at its end; typed letters keep their case.
  void boxKeys_data() { TestDb::addEngineRows(); }
  void boxKeys() {
    USE_FRESH_DB();
    QVERIFY(twoNotes());
    TestSeam seam;
    frmBC_OrderItemNote w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.subFormModify();
    QVERIFY(w.txtOrderItemNote->hasFocus());
    QTest::keyClicks(w.txtOrderItemNote, "ok");
    QCOMPARE(w.txtOrderItemNote->text(), QStringLiteral("ok"));
    QTest::keyClick(w.txtOrderItemNote, Qt::Key_Return);
    QVERIFY(w.txtSortOrder->hasFocus());
    QCOMPARE(w.txtSortOrder->selectedText(), QStringLiteral("5"));
    w.txtSortOrder->setCursorPosition(0);
    QTest::keyClick(w.txtSortOrder, Qt::Key_Left);
    QVERIFY(w.txtOrderItemNote->hasFocus());
    QCOMPARE(w.txtOrderItemNote->cursorPosition(), 2);
  }
};

QTEST_MAIN(tst_frmBC_OrderItemNote)
#include "tst_frmBC_OrderItemNote.moc"
