// The own company titles window: its field check, and the default mark, which one save
// moves from title to title in one transaction, one title at most carrying it even when two
// workstations mark one at the same moment.
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "base/run/RunState.h"
#include "base/errors/DbError.h"
#include "domain/masterdata/reference/SelfCompanyTitles.h"
#include "windows/masterdata/reference/frmBF_SelfCompanyTitle.h"
#include "support/Failures.h"
#include "support/OtherWorkstation.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

namespace {

// Title 1 carries the default mark.
bool twoTitles() {
  return TestDb::execAll({"INSERT INTO BF_SelfCompanyTitle (CompanyName, CompanyVAT, SystemDefault) VALUES ('佳禾蔬果行', '1234', 1)",
                          "INSERT INTO BF_SelfCompanyTitle (CompanyName) VALUES ('Acme')"});
}

QString column(const QString& column, int id) {
  return modDB::GetScalarString(QStringLiteral("SELECT %1 FROM BF_SelfCompanyTitle WHERE SelfCompanyID = ?").arg(column), {id});
}

// The default marks of titles 1, 2, 3 ("-" for a title that is not there).
QString marks() {
  QStringList m;
  for (int id = 1; id <= 3; ++id) {
    const QString v = column("SystemDefault", id);
    m << (v.isEmpty() ? "-" : v);
  }
  return m.join(',');
}

}  // namespace

class tst_frmBF_SelfCompanyTitle : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    Failures::lift();
    modConn::Reset();
  }

  void fieldCheck_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");  // "" when it is saved
    const QString missing = " 「公司名稱」尚未輸入\r\n\r\n請重新輸入公司名稱";
    const QString twice = " 所建檔的「公司名稱」已有重複\r\n\r\n請重新輸入公司名稱";
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": blanks")) << e << true << "   " << missing;
      QTest::newRow(qPrintable(e + ": another's name, blanks around")) << e << true << " Acme " << twice;
      QTest::newRow(qPrintable(e + ": another's name when modified")) << e << false << "Acme" << twice;
      QTest::newRow(qPrintable(e + ": its own name")) << e << false << "佳禾蔬果行 " << "";
      // Letter case counts, alike on both engines.
      QTest::newRow(qPrintable(e + ": another letter case")) << e << true << "ACME" << "";
      QTest::newRow(qPrintable(e + ": a new name")) << e << true << " 綠野行 " << "";
    }
  }
  void fieldCheck() {
    USE_FRESH_DB();
    QFETCH(bool, adding);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QVERIFY(twoTitles());
    modSystem::LoginIdUser = "ADMIN";
    TestSeam seam;
    frmBF_SelfCompanyTitle w;
    w.show();
    adding ? w.subFormAddNew() : w.subFormModify();
    w.txtCompanyName->setText(name);
    // The other texts are free and stored as typed.
    w.txtCompanyVAT->setText(" 8a ");
    w.txtPhoneTel->setText("02-1234");
    w.txtAddressCompany->setText("台北市 ");
    w.subFormSave();
    QCOMPARE(seam.messages.size(), 1);
    const int id = adding ? 3 : 1;
    if (message.isEmpty()) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
      QCOMPARE(column("CompanyName", id), name.trimmed());
      QCOMPARE(column("CompanyVAT", id) + "|" + column("PhoneTel", id) + "|" + column("AddressCompany", id),
               QStringLiteral(" 8a |02-1234|台北市 "));
      QCOMPARE(column("IdUserAddNew", id), adding ? QStringLiteral("ADMIN") : QString());
      QCOMPARE(column("IdUserModifyLast", id), adding ? QString() : QStringLiteral("ADMIN"));
      return;
    }
    QCOMPARE(seam.messages[0].text, message);
    QCOMPARE(seam.messages[0].title, QStringLiteral("儲存檢查"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Warning);
    QVERIFY(w.txtCompanyName->hasFocus());
    QVERIFY(w.IsEditing());
    QCOMPARE(w.txtCompanyName->text(), name);
    QCOMPARE(w.txtCompanyVAT->text(), QStringLiteral(" 8a "));
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_SelfCompanyTitle WHERE PhoneTel = '02-1234'"), 0L);
  }

  // While "儲存成功" is on the screen the window shows the title just saved, with the number
  // the database gave a new one, the list on it and the browse caption.
  void savedTitleShownWhenSaid_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("adding");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": a new title")) << e << true;
      QTest::newRow(qPrintable(e + ": a modified title")) << e << false;
    }
  }
  void savedTitleShownWhenSaid() {
    USE_FRESH_DB();
    QFETCH(bool, adding);
    QVERIFY(twoTitles());
    modSystem::LoginIdUser = "ADMIN";
    TestSeam seam;
    frmBF_SelfCompanyTitle w;
    w.show();
    QCOMPARE(w.sspSelfCompanyID->text(), QStringLiteral("1"));
    adding ? w.subFormAddNew() : w.subFormModify();
    w.txtCompanyName->setText(QStringLiteral("綠野行"));
    w.txtPhoneTel->setText("02-1234");
    QStringList shown;
    seam.whileMessageShown = [&](const Modal::Message& m) {
      if (m.text == QStringLiteral("儲存成功"))
        shown << w.sspSelfCompanyID->text() << w.txtCompanyName->text() << w.txtPhoneTel->text() << w.listBoundText()
              << w.windowTitle();
    };
    w.subFormSave();
    const QString id = adding ? QStringLiteral("3") : QStringLiteral("1");
    QCOMPARE(shown, (QStringList{id, "綠野行", "02-1234", id,
                                 "本公司抬頭資料建檔：" + id + " - 綠野行（瀏覽模式／共 " + (adding ? "3" : "2") + " 筆記錄）"}));
  }

  // After a save with the box ticked that title alone carries the mark; a save unticked
  // touches no other title; a save that fails leaves the previous default marked.
  void systemDefault_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("refused");  // the write that the database refuses
    QTest::addColumn<QString>("marks");    // of titles 1, 2, 3
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": another title ticked")) << e << false << true << "" << "0,1,-";
      QTest::newRow(qPrintable(e + ": a new title ticked")) << e << true << true << "" << "0,0,1";
      QTest::newRow(qPrintable(e + ": a new title unticked")) << e << true << false << "" << "1,0,0";
      QTest::newRow(qPrintable(e + ": a new title's row refused")) << e << true << true << "INSERT" << "1,0,-";
      QTest::newRow(qPrintable(e + ": a modified title's row refused")) << e << false << true << "UPDATE" << "1,0,-";
    }
  }
  void systemDefault() {
    USE_FRESH_DB();
    QFETCH(bool, adding);
    QFETCH(bool, ticked);
    QFETCH(QString, refused);
    QFETCH(QString, marks);
    QVERIFY(twoTitles());
    TestSeam seam;
    frmBF_SelfCompanyTitle w;
    w.show();
    if (adding) {
      w.subFormAddNew();
      w.txtCompanyName->setText("綠野行");
    } else {
      w.setListBoundText("2");
      w.FormLoadRecord("2");
      w.subFormModify();
    }
    w.sscSystemDefault->setChecked(ticked);
    // Only the row of the title saved is refused: the marks cleared before it are not.
    if (!refused.isEmpty()) QVERIFY(Failures::refuse(engine, "BF_SelfCompanyTitle", refused, "NEW.SystemDefault = 1"));
    w.subFormSave();
    QCOMPARE(::marks(), marks);
    QCOMPARE(seam.reports.size(), refused.isEmpty() ? 0 : 1);
    QCOMPARE(w.IsEditing(), !refused.isEmpty());
    QCOMPARE(seam.hasMessage("儲存成功"), refused.isEmpty());
    if (refused.isEmpty()) QCOMPARE(w.sscSystemDefault->isChecked(), ticked);
  }

  // The default title saved unticked: no title is the default, the others untouched (a
  // write to title 2 would be refused).
  void defaultUnticked_data() { TestDb::addEngineRows(); }
  void defaultUnticked() {
    USE_FRESH_DB();
    QVERIFY(twoTitles());
    QVERIFY(Failures::refuse(engine, "BF_SelfCompanyTitle", "UPDATE", "NEW.SelfCompanyID = 2"));
    TestSeam seam;
    frmBF_SelfCompanyTitle w;
    w.show();
    QVERIFY(w.sscSystemDefault->isChecked());
    w.subFormModify();
    w.sscSystemDefault->setChecked(false);
    w.subFormSave();
    QCOMPARE(seam.reports, QStringList{});
    QCOMPARE(marks(), QStringLiteral("0,0,-"));
  }

  // Two workstations save a title marked as the default at the same moment: this one waits
  // for the other, then takes the other's mark away. One title is the default.
  void twoDefaultsAtOnce_data() { TestDb::addEngineRows(); }
  void twoDefaultsAtOnce() {
    USE_FRESH_DB();
    QVERIFY(twoTitles());
    TestSeam seam;
    frmBF_SelfCompanyTitle w;
    w.show();
    w.subFormAddNew();
    w.txtCompanyName->setText("綠野行");
    w.sscSystemDefault->setChecked(true);
    OtherWorkstation other(
        [](QSqlDatabase& db) {
          SelfCompanyTitles::ClearDefault(db);
          QSqlQuery q(db);
          if (!q.exec("INSERT INTO BF_SelfCompanyTitle (CompanyName, SystemDefault) VALUES ('大地行', 1)"))
            throw DbError(0, q.lastError().text(), "insert");
        },
        true);
    QVERIFY(other.ready());
    w.subFormSave();
    QCOMPARE(other.finish(), QString());
    QCOMPARE(seam.reports, QStringList{});
    QVERIFY(seam.hasMessage("儲存成功"));
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_SelfCompanyTitle WHERE SystemDefault = 1"), 1L);
    QCOMPARE(modDB::GetScalarString("SELECT CompanyName FROM BF_SelfCompanyTitle WHERE SystemDefault = 1"),
             QStringLiteral("綠野行"));
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_SelfCompanyTitle"), 4L);
  }
};

QTEST_MAIN(tst_frmBF_SelfCompanyTitle)
#include "tst_frmBF_SelfCompanyTitle.moc"
