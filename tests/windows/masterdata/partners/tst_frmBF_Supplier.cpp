// The suppliers window: captions, the field check in its order, the delete pipeline with the
// database's refusal, the short name taken from the name, the presets and the combo lists.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "support/PartnerDriver.h"
#include "support/SignIn.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/masterdata/partners/frmBF_Supplier.h"

namespace {

// Three titles (the second withdrawn, the third the default), the box unit, the ninth weight
// unit withdrawn, and two suppliers.
bool suppliers() {
  SignIn::clerk();
  return TestDb::execAll({
      "INSERT INTO BF_SelfCompanyTitle (SelfCompanyID, CompanyName, SystemDefault, InActive) VALUES "
      "(1, '佳禾蔬果行', 0, 0), (2, '舊抬頭', 0, 1), (3, '佳禾二店', 1, 0)",
      "INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName) VALUES (10, '箱')",
      "UPDATE BC_MeasurementUnit SET InActive = 1 WHERE MeasurementUnitID = 9",
      "INSERT INTO BF_Supplier (SupplierID, SupplierName, SupplierNameShort, CompanyVAT, Phone1, PaymentTypeID, "
      "MeasurementUnitID, SelfCompanyTitleID) VALUES ('S001', '甲農場', '甲', '12345678', '02-1111', 4, 2, 1), "
      "('S002', '乙農場', '乙', '87654321', NULL, 1, 5, 3)",
  });
}

QString stored(const QString& column, const QString& id) {
  return modDB::GetScalarString(QStringLiteral("SELECT %1 FROM BF_Supplier WHERE SupplierID = ?").arg(column), {id});
}

}  // namespace

using namespace PartnerDriver;

class tst_frmBF_Supplier : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  void captions_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("modifyAndDelete");
    QTest::addColumn<QString>("focus");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": empty")) << e << "empty" << "供應廠商資料建檔： - （瀏覽模式／共 0 筆紀錄）" << false << "";
      QTest::newRow(qPrintable(e + ": browse")) << e << "browse" << "供應廠商資料建檔：S001 - 甲農場（瀏覽模式／共 2 筆紀錄）"
                                                << true << "lstMain";
      QTest::newRow(qPrintable(e + ": add")) << e << "add" << "供應廠商資料建檔： - （新增模式）" << false << "txtSupplierName";
      QTest::newRow(qPrintable(e + ": modify")) << e << "modify" << "供應廠商資料建檔：S001 - 甲農場（修改模式）" << false
                                                << "txtSupplierName";
    }
  }
  void captions() {
    USE_FRESH_DB();
    QFETCH(QString, state);
    QFETCH(QString, caption);
    QFETCH(bool, modifyAndDelete);
    QFETCH(QString, focus);
    SignIn::clerk();
    if (state != "empty") QVERIFY(suppliers());
    TestSeam seam;
    frmBF_Supplier w;
    enter(w, state);
    QVERIFY(verifyState(w, caption, modifyAndDelete, focus));
    if (state == "browse") {
      QCOMPARE(w.lstMain->model()->index(0, 0).data().toString(), QStringLiteral("S001：甲農場"));
      QCOMPARE(w.txtSupplierNameShort->text() + w.txtCompanyVAT->text() + w.cmbPaymentType->currentText() +
                   w.cmbMeasurementUnit->currentText() + w.cmbSelfCompanyTitle->currentText(),
               QStringLiteral("甲12345678月結公斤佳禾蔬果行"));
    }
    if (state == "add") {
      // A new supplier: the default unit, the title marked as the default, no payment terms.
      QVERIFY(w.txtSupplierID->isEnabled() && w.txtSupplierID->text().isEmpty() && w.txtCompanyVAT->text().isEmpty());
      QCOMPARE(w.cmbMeasurementUnit->currentText(), QStringLiteral("台斤"));
      QCOMPARE(w.cmbSelfCompanyTitle->currentText(), QStringLiteral("佳禾二店"));
      QCOMPARE(w.cmbPaymentType->currentIndex(), -1);
    }
    if (state == "modify") QVERIFY(!w.txtSupplierID->isEnabled());
    QVERIFY(seam.messages.isEmpty());
  }

  // The checks in their order: the first that fails is told, its field focused (a combo box
  // opened), nothing written and everything typed kept.
  void fieldCheck_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("combos");  // payment terms, unit, title keys ("" none)
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QStringList all{"4", "5", "1"};
    const QString length = "」長度設定不正確\r\n\r\n系統限制廠商代碼長度固定為 4 碼";
    for (const QString& e : TestDb::engines()) {
      auto row = [&](const char* tag) -> QTestData& { return QTest::newRow(qPrintable(e + ": " + tag)) << e; };
      row("short code") << true << "AB1" << "丙農場" << all << "「廠商代碼： AB1 " + length << "txtSupplierID";
      row("no code") << true << "" << "丙農場" << all << "「廠商代碼：  " + length << "txtSupplierID";
      row("code taken") << true << "s002" << "丙農場" << all << "「廠商代碼： S002 」已有重複\r\n\r\n廠商名稱：乙農場"
                         << "txtSupplierID";
      row("no name") << true << "S003" << "   " << all << "「廠商名稱」尚未輸入\r\n\r\n請重新輸入" << "txtSupplierName";
      row("name taken") << true << "S003" << " 乙農場 " << all
                         << " 「供應廠商名稱： 乙農場 」已有重複\r\n\r\n請重新輸入" << "txtSupplierName";
      row("another's name") << false << "" << "乙農場" << all << " 「供應廠商名稱： 乙農場 」已有重複\r\n\r\n請重新輸入"
                             << "txtSupplierName";
      row("no payment terms") << true << "S003" << "丙農場" << QStringList{"", "5", "1"}
                               << "尚未設定「付款方式」\r\n\r\n請重新設定" << "cmbPaymentType";
      row("no unit") << true << "S003" << "丙農場" << QStringList{"4", "", "1"}
                      << "尚未設定「預設計量單位」\r\n\r\n請重新設定" << "cmbMeasurementUnit";
      row("no title") << true << "S003" << "丙農場" << QStringList{"4", "5", ""}
                       << "尚未設定「本公司抬頭」\r\n\r\n請重新設定" << "cmbSelfCompanyTitle";
      row("new, name trimmed") << true << "s003" << " 丙農場 " << all << "儲存成功" << "";
      row("its own name") << false << "" << "甲農場" << all << "儲存成功" << "";
      // Compared as stored on both engines: letter case makes another name.
      row("letter case") << true << "S003" << "Farm" << all << "儲存成功" << "";
    }
  }
  void fieldCheck() {
    USE_FRESH_DB();
    QFETCH(bool, adding);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QStringList, combos);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QVERIFY(suppliers());
    QVERIFY(TestDb::exec("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S009', 'FARM')"));
    TestSeam seam;
    frmBF_Supplier w;
    save(w, adding, code, name, combos);
    QCOMPARE(texts(seam), QStringList{message});
    if (message == "儲存成功") {
      const QString id = adding ? QStringLiteral("S003") : QStringLiteral("S001");
      QCOMPARE(stored("SupplierName", id), name.trimmed());
      QCOMPARE(stored("CompanyVAT", id), QStringLiteral("24681357"));
      QCOMPARE(w.UserMode(), MasterDataForm::Mode::Browse);
      QCOMPARE(w.windowTitle(), QStringLiteral("供應廠商資料建檔：%1 - %2（瀏覽模式／共 %3 筆紀錄）")
                                    .arg(id, name.trimmed())
                                    .arg(adding ? 4 : 3));
      return;
    }
    QVERIFY(verifyRefused(w, seam, focus, name));
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Supplier WHERE CompanyVAT = '24681357'"), 0L);
  }

  // Deleting: a supplier gone meanwhile, the confirmation refused or accepted, and the
  // database refusing a supplier that products or goods receipts name.
  void deletePipeline_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("use");  // a statement run before the deletion
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("reports");
    QTest::addColumn<long>("left");
    QTest::addColumn<QString>("shown");  // the record shown afterwards
    const QString ask = "是否欲刪除以下紀錄\r\n\r\n流水編號：S002\r\n廠商名稱：乙農場\r\n統一編號：87654321";
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": gone meanwhile")) << e << "DELETE FROM BF_Supplier WHERE SupplierID = 'S002'"
                                                        << int(Modal::Ok)
                                                        << QStringList{"刪除失敗\r\n\r\n無此筆紀錄[ S002 ]"} << 0 << 1L
                                                        << "S002 - 乙農場（瀏覽模式／共 2";
      QTest::newRow(qPrintable(e + ": refused")) << e << "" << int(Modal::Cancel)
                                                 << QStringList{ask, "刪除失敗\r\n\r\n使用者已取消操作"} << 0 << 2L
                                                 << "S002 - 乙農場（瀏覽模式／共 2";
      QTest::newRow(qPrintable(e + ": deleted")) << e << "" << int(Modal::Ok) << QStringList{ask, "已刪除 [S002 - 乙農場] "}
                                                 << 0 << 1L << "S001 - 甲農場（瀏覽模式／共 1";
      QTest::newRow(qPrintable(e + ": a product names it"))
          << e << "INSERT INTO BF_Product (ProductID, ProductName, SupplierID) VALUES ('P001', '高麗菜', 'S002')"
          << int(Modal::Ok) << QStringList{ask} << 1 << 2L << "S001 - 甲農場（瀏覽模式／共 2";
      QTest::newRow(qPrintable(e + ": a goods receipt names it"))
          << e << "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('K1', '2026-03-05', 'S002', 0)"
          << int(Modal::Ok) << QStringList{ask} << 1 << 2L << "S001 - 甲農場（瀏覽模式／共 2";
    }
  }
  void deletePipeline() {
    USE_FRESH_DB();
    QFETCH(QString, use);
    QFETCH(int, answer);
    QFETCH(QStringList, texts);
    QFETCH(int, reports);
    QFETCH(long, left);
    QFETCH(QString, shown);
    QVERIFY(suppliers());
    TestSeam seam;
    frmBF_Supplier w;
    QVERIFY(deleteListed(w, seam, "S002：乙農場", use, answer));
    QVERIFY(verifyDeletion(seam, texts, reports, "此供應廠商仍有產品或進貨單使用，不允許刪除"));
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Supplier"), left);
    // After a deletion that ran, the supplier with the smallest code, counted afresh.
    QCOMPARE(w.windowTitle(), "供應廠商資料建檔：" + shown + " 筆紀錄）");
  }

  // The short name follows the name when the name box is left in add mode only; Enter moves
  // from the name on to the short name, the tax number and the responsible person, and does
  // nothing in the code box.
  void shortNameAndEnter_data() { TestDb::addEngineRows(); }
  void shortNameAndEnter() {
    USE_FRESH_DB();
    QVERIFY(suppliers());
    TestSeam seam;
    frmBF_Supplier w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.subFormAddNew();
    w.txtSupplierNameShort->setText("舊簡稱");
    w.txtSupplierName->setFocus();
    w.txtSupplierName->setText("大安果菜行");
    QTest::keyClick(w.txtSupplierName, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtSupplierNameShort);
    QCOMPARE(w.txtSupplierNameShort->text(), QStringLiteral("大安果菜"));
    QTest::keyClick(w.txtSupplierNameShort, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCompanyVAT);
    QTest::keyClick(w.txtCompanyVAT, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtNameCEO"));
    w.txtSupplierID->setFocus();
    QTest::keyClicks(w.txtSupplierID, "s3");
    QTest::keyClick(w.txtSupplierID, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtSupplierID);
    QCOMPARE(w.txtSupplierID->text(), QStringLiteral("S3"));
    w.subFormCancel();
    // In modify mode leaving the name changes nothing else.
    w.subFormModify();
    w.txtSupplierName->setText("甲農場合作社");
    w.txtCompanyVAT->setFocus();
    QCOMPARE(w.txtSupplierNameShort->text(), QStringLiteral("甲"));
    QVERIFY(seam.messages.isEmpty());
  }

  // The unit list offers the active system weight units only, the title list the active
  // titles only; texts other than the code and the name are stored as typed; the audit
  // columns follow the insert and the changes.
  void listsAndColumns_data() { TestDb::addEngineRows(); }
  void listsAndColumns() {
    USE_FRESH_DB();
    QVERIFY(suppliers());
    TestSeam seam;
    frmBF_Supplier w;
    w.show();
    QCOMPARE(items(w.cmbMeasurementUnit),
             (QStringList{"公噸", "公斤", "公克", "市斤", "台斤", "台兩", "磅", "盎司"}));
    QCOMPARE(items(w.cmbSelfCompanyTitle), (QStringList{"佳禾蔬果行", "佳禾二店"}));
    QCOMPARE(items(w.cmbPaymentType), (QStringList{"週結", "旬結", "半月結", "月結"}));
    w.subFormAddNew();
    w.txtSupplierID->setText("S003");
    w.txtSupplierName->setText("丙農場");
    w.findChild<QLineEdit*>("txtPhone1")->setText(" 02-2222 ");
    w.findChild<QLineEdit*>("txtAddressContact")->setText(" 台北市 ");
    w.txtNote->setText(" 週一休 ");
    choose(w.cmbPaymentType, "2");
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(stored("Phone1 || '|' || AddressContact || '|' || Note", "S003"), QStringLiteral(" 02-2222 | 台北市 | 週一休 "));
    QCOMPARE(stored("PaymentTypeID || '/' || MeasurementUnitID || '/' || SelfCompanyTitleID", "S003"), QStringLiteral("2/5/3"));
    QCOMPARE(stored("IdUserAddNew", "S003"), QStringLiteral("CLERK"));
    QVERIFY(stored("IdUserModifyLast", "S003").isEmpty());
    w.subFormModify();
    w.txtSupplierName->setText("丙農場二");
    w.subFormSave();
    QCOMPARE(stored("SupplierName || '/' || IdUserModifyFirst || '/' || IdUserModifyLast", "S003"),
             QStringLiteral("丙農場二/CLERK/CLERK"));
    QVERIFY(!stored("TimeModifyFirst", "S003").isEmpty());
  }
};

QTEST_MAIN(tst_frmBF_Supplier)
#include "tst_frmBF_Supplier.moc"
