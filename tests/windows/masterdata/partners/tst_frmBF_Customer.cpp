// The customers window: captions, the field check in its order, the delete pipeline with the
// database's refusal, the code stored trimmed and upper-cased however it reached its box, the
// hidden display order, the withdrawal flag and Cancel after Add.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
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
#include "windows/masterdata/partners/frmBF_Customer.h"

namespace {

// Two titles (the second the default), the ninth weight unit withdrawn, and two customers.
bool customers() {
  SignIn::clerk();
  return TestDb::execAll({
      "INSERT INTO BF_SelfCompanyTitle (SelfCompanyID, CompanyName, SystemDefault) VALUES (1, '佳禾蔬果行', 0), "
      "(2, '佳禾二店', 1)",
      "UPDATE BC_MeasurementUnit SET InActive = 1 WHERE MeasurementUnitID = 9",
      "INSERT INTO BF_Customer (CustomerID, CustomerName, CustomerNameShort, CompanyVAT, InvoiceTitle, PaymentTypeID, "
      "MeasurementUnitID, SelfCompanyTitleID, SortOrder, InActive, Note) VALUES "
      "('C002', '大食堂', '大食', '87654321', '大食堂股份有限公司', 1, 5, 2, 7, 0, '後門卸貨'), "
      "('C001', '好鄰居', '好鄰', '12345678', NULL, 4, 2, 1, NULL, 1, NULL)",
  });
}

QString stored(const QString& column, const QString& id) {
  return modDB::GetScalarString(QStringLiteral("SELECT %1 FROM BF_Customer WHERE CustomerID = ?").arg(column), {id});
}

// A new customer's fields other than the code, as the user fills them.
void fillNew(frmBF_Customer& w, const QString& name) {
  w.txtCustomerName->setText(name);
  w.txtInvoiceTitle->setText("新發票抬頭");
  PartnerDriver::choose(w.cmbPaymentType, "3");
}

}  // namespace

using namespace PartnerDriver;

class tst_frmBF_Customer : public QObject {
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
      QTest::newRow(qPrintable(e + ": empty")) << e << "empty" << "客戶資料建檔： - （瀏覽模式／共 0 筆記錄）" << false << "";
      QTest::newRow(qPrintable(e + ": browse")) << e << "browse" << "客戶資料建檔：C001 - 好鄰居（瀏覽模式／共 2 筆記錄）" << true
                                                << "lstMain";
      QTest::newRow(qPrintable(e + ": add")) << e << "add" << "客戶資料建檔： - （新增模式）" << false << "txtCustomerID";
      QTest::newRow(qPrintable(e + ": modify")) << e << "modify" << "客戶資料建檔：C001 - 好鄰居（修改模式）" << false
                                                << "txtCustomerName";
    }
  }
  void captions() {
    USE_FRESH_DB();
    QFETCH(QString, state);
    QFETCH(QString, caption);
    QFETCH(bool, modifyAndDelete);
    QFETCH(QString, focus);
    SignIn::clerk();
    if (state != "empty") QVERIFY(customers());
    TestSeam seam;
    frmBF_Customer w;
    enter(w, state);
    QVERIFY(verifyState(w, caption, modifyAndDelete, focus));
    QVERIFY(!w.txtSortOrder->isVisible());
    QCOMPARE(w.sscInActive->text(), QStringLiteral("停用此客戶"));
    if (state == "browse") {
      // The list by code, the smallest code shown; a Null display order shows as 0.
      QCOMPARE(w.lstMain->model()->index(0, 0).data().toString(), QStringLiteral("C001：好鄰居"));
      QCOMPARE(w.lstMain->currentIndex().row(), 0);
      QCOMPARE(w.txtSortOrder->text(), QStringLiteral("0"));
      QVERIFY(w.sscInActive->isChecked());
      QCOMPARE(w.cmbMeasurementUnit->currentText(), QStringLiteral("公斤"));
    }
    if (state == "add") {
      // A new customer: display order 100, the default unit first in its list and chosen, the
      // default title; no payment terms; nothing of the record shown before.
      QCOMPARE(w.txtSortOrder->text(), QStringLiteral("100"));
      QCOMPARE(w.cmbMeasurementUnit->itemText(0), QStringLiteral("台斤"));
      QCOMPARE(w.cmbMeasurementUnit->currentText(), QStringLiteral("台斤"));
      QCOMPARE(w.cmbSelfCompanyTitle->currentText(), QStringLiteral("佳禾二店"));
      QCOMPARE(w.cmbPaymentType->currentIndex(), -1);
      QVERIFY(!w.sscInActive->isChecked());
      QVERIFY(w.txtInvoiceTitle->text().isEmpty() && w.txtNote->text().isEmpty() && w.txtCompanyVAT->text().isEmpty());
    }
    if (state == "modify") QVERIFY(!w.txtCustomerID->isEnabled());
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
    for (const QString& e : TestDb::engines()) {
      auto row = [&](const char* tag) -> QTestData& { return QTest::newRow(qPrintable(e + ": " + tag)) << e; };
      row("no code") << true << "" << "新客戶" << all << "「客戶代碼」尚未輸入\r\n\r\n請重新輸入" << "txtCustomerID";
      row("short code") << true << "C03" << "新客戶" << all << "「客戶代碼」輸入長度不正確\r\n\r\n輸入長度應固定 4 碼"
                        << "txtCustomerID";
      row("no name") << true << "C003" << "   " << all << "「客戶名稱」尚未輸入\r\n\r\n請重新輸入" << "txtCustomerName";
      row("name taken") << true << "C003" << "大食堂" << all << " 所建檔的「客戶名稱」已有重複\r\n\r\n請重新輸入"
                        << "txtCustomerName";
      row("another's name") << false << "" << "大食堂" << all << " 所建檔的「客戶名稱」已有重複\r\n\r\n請重新輸入"
                            << "txtCustomerName";
      row("no payment terms") << true << "C003" << "新客戶" << QStringList{"", "5", "1"} << "「付款方式」輸入不正確"
                              << "cmbPaymentType";
      row("no unit") << true << "C003" << "新客戶" << QStringList{"4", "", "1"} << "「計量單位」輸入不正確"
                     << "cmbMeasurementUnit";
      row("no title") << true << "C003" << "新客戶" << QStringList{"4", "5", ""} << "「本公司抬頭」輸入不正確"
                      << "cmbSelfCompanyTitle";
      // The name as typed: blanks around it make another name, and it is stored with them.
      row("blanks around a name") << true << "C003" << " 大食堂 " << all << "儲存成功" << "";
      row("its own name") << false << "" << "好鄰居" << all << "儲存成功" << "";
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
    QVERIFY(customers());
    TestSeam seam;
    frmBF_Customer w;
    save(w, adding, code, name, combos);
    QCOMPARE(texts(seam), QStringList{message});
    if (message == "儲存成功") {
      const QString id = adding ? QStringLiteral("C003") : QStringLiteral("C001");
      QCOMPARE(stored("CustomerName", id), name);
      QCOMPARE(stored("CompanyVAT", id), QStringLiteral("24681357"));
      QCOMPARE(w.UserMode(), MasterDataForm::Mode::Browse);
      QCOMPARE(w.windowTitle(), QStringLiteral("客戶資料建檔：%1 - %2（瀏覽模式／共 %3 筆記錄）").arg(id, name).arg(adding ? 3 : 2));
      return;
    }
    QVERIFY(verifyRefused(w, seam, focus, name));
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Customer WHERE CompanyVAT = '24681357'"), 0L);
  }

  // A new customer whose code exists already: the database refuses the insert, the error
  // report is the only message, and the window stays in add mode with everything typed.
  void codeTaken_data() { TestDb::addEngineRows(); }
  void codeTaken() {
    USE_FRESH_DB();
    QVERIFY(customers());
    TestSeam seam;
    frmBF_Customer w;
    w.show();
    w.subFormAddNew();
    w.txtCustomerID->setText("C002");
    fillNew(w, "新客戶");
    w.subFormSave();
    QVERIFY(seam.messages.isEmpty());
    QCOMPARE(seam.reports.size(), 1);
    QCOMPARE(w.UserMode(), MasterDataForm::Mode::Add);
    QCOMPARE(w.txtCustomerID->text() + w.txtCustomerName->text() + w.txtInvoiceTitle->text(),
             QStringLiteral("C002新客戶新發票抬頭"));
    QCOMPARE(stored("CustomerName", "C002"), QStringLiteral("大食堂"));
  }

  // Deleting: a customer gone meanwhile, the confirmation refused or accepted, and the
  // database refusing a customer that documents name.
  void deletePipeline_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("use");  // a statement run before the deletion
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("reports");
    QTest::addColumn<long>("left");
    QTest::addColumn<QString>("shown");  // the record shown afterwards
    const QString ask = "是否欲刪除以下紀錄\r\n\r\n流水編號：C002\r\n客戶名稱：大食堂\r\n統一編號：87654321";
    const QString kept = "C001 - 好鄰居（瀏覽模式／共 2";
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": gone meanwhile")) << e << "DELETE FROM BF_Customer WHERE CustomerID = 'C002'"
                                                        << int(Modal::Ok) << QStringList{"刪除失敗\r\n\r\n無此筆紀錄[ C002 ]"}
                                                        << 0 << 1L << "C002 - 大食堂（瀏覽模式／共 2";
      QTest::newRow(qPrintable(e + ": refused")) << e << "" << int(Modal::Cancel)
                                                 << QStringList{ask, "刪除失敗\r\n\r\n使用者已取消操作"} << 0 << 2L
                                                 << "C002 - 大食堂（瀏覽模式／共 2";
      QTest::newRow(qPrintable(e + ": deleted")) << e << "" << int(Modal::Ok) << QStringList{ask, "已刪除 [C002 - 大食堂] "}
                                                 << 0 << 1L << "C001 - 好鄰居（瀏覽模式／共 1";
      QTest::newRow(qPrintable(e + ": a quotation names it"))
          << e << "INSERT INTO OR_HeadCustomerQuote (OrderID, OrderDate, CustomerID) VALUES ('A1', '2026-03-05', 'C002')"
          << int(Modal::Ok) << QStringList{ask} << 1 << 2L << kept;
      QTest::newRow(qPrintable(e + ": a nullified order names it"))
          << e
          << "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('G1', '2026-03-05', 'C002', 0)"
          << int(Modal::Ok) << QStringList{ask} << 1 << 2L << kept;
      QTest::newRow(qPrintable(e + ": a delivery names it"))
          << e << "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID) VALUES ('Q1', '2026-03-05', 'C002')"
          << int(Modal::Ok) << QStringList{ask} << 1 << 2L << kept;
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
    QVERIFY(customers());
    TestSeam seam;
    frmBF_Customer w;
    QVERIFY(deleteListed(w, seam, "C002：大食堂", use, answer));
    QVERIFY(verifyDeletion(seam, texts, reports, "此客戶仍有單據使用，不允許刪除"));
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Customer"), left);
    QCOMPARE(w.windowTitle(), "客戶資料建檔：" + shown + " 筆記錄）");
  }

  // The code is stored trimmed and upper-cased however it reached the box: typed, pasted,
  // or saved with Ctrl+S while the focus is still in it, as lookups compare codes.
  void codeStoredUpperCase_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("way");
    for (const QString& e : TestDb::engines())
      for (const char* way : {"typed", "pasted", "set"}) QTest::newRow(qPrintable(e + ": " + way)) << e << way;
  }
  void codeStoredUpperCase() {
    USE_FRESH_DB();
    QFETCH(QString, way);
    QVERIFY(customers());
    TestSeam seam;
    frmBF_Customer w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.subFormAddNew();
    fillNew(w, "新客戶");
    w.txtCustomerID->setFocus();
    if (way == "typed") QTest::keyClicks(w.txtCustomerID, "c0 03");
    if (way == "pasted") {
      QApplication::clipboard()->setText("c003");
      QTest::keyClick(w.txtCustomerID, Qt::Key_V, Qt::ControlModifier);
    }
    if (way == "set") w.txtCustomerID->setText("c003");  // whatever got round the filter
    QCOMPARE(QApplication::focusWidget(), w.txtCustomerID);
    QTest::keyClick(w.txtCustomerID, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(modDB::GetScalarString("SELECT CustomerID FROM BF_Customer WHERE CustomerName = '新客戶'"), QStringLiteral("C003"));
    QCOMPARE(w.windowTitle(), QStringLiteral("客戶資料建檔：C003 - 新客戶（瀏覽模式／共 3 筆記錄）"));
  }

  // The display order: 100 for a new customer, written back unchanged by a modification; the
  // withdrawal flag saved and shown again; Cancel after Add shows the customer selected in
  // the list.
  void orderFlagAndCancel_data() { TestDb::addEngineRows(); }
  void orderFlagAndCancel() {
    USE_FRESH_DB();
    QVERIFY(customers());
    TestSeam seam;
    frmBF_Customer w;
    w.show();
    w.subFormAddNew();
    w.txtCustomerID->setText("C003");
    fillNew(w, "新客戶");
    w.sscInActive->setChecked(true);
    w.subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(stored("SortOrder || '/' || InActive || '/' || InvoiceTitle", "C003"), QStringLiteral("100/1/新發票抬頭"));
    QVERIFY(w.sscInActive->isChecked());
    QVERIFY(pick(w, "C002：大食堂"));
    QCOMPARE(w.txtSortOrder->text(), QStringLiteral("7"));
    w.subFormModify();
    w.sscInActive->setChecked(true);
    w.subFormSave();
    QCOMPARE(stored("SortOrder || '/' || InActive || '/' || Note", "C002"), QStringLiteral("7/1/後門卸貨"));
    w.subFormAddNew();
    QVERIFY(w.txtNote->text().isEmpty() && w.txtInvoiceTitle->text().isEmpty());
    w.txtCustomerID->setText("C009");
    w.subFormCancel();
    QCOMPARE(w.windowTitle(), QStringLiteral("客戶資料建檔：C002 - 大食堂（瀏覽模式／共 3 筆記錄）"));
    QCOMPARE(w.txtCustomerID->text() + w.txtNote->text(), QStringLiteral("C002後門卸貨"));
    QCOMPARE(w.lstMain->currentIndex().data().toString(), QStringLiteral("C002：大食堂"));
  }

  // The list read a page at a time meets what other workstations did: nothing to modify on
  // an empty table (also after Add and Cancel), a modify save of a customer deleted
  // meanwhile reported, and a click on a customer deleted meanwhile reading the list again.
  void elsewhere_data() { TestDb::addEngineRows(); }
  void elsewhere() {
    USE_FRESH_DB();
    SignIn::clerk();
    TestSeam seam;
    {
      frmBF_Customer empty;
      enter(empty, "add");
      empty.subFormCancel();
      QTest::keyClick(&empty, Qt::Key_F2);
      QTest::keyClick(empty.lstMain, Qt::Key_Return);
      QVERIFY(verifyState(empty, "客戶資料建檔： - （瀏覽模式／共 0 筆記錄）", false, ""));
    }
    QVERIFY(customers());
    frmBF_Customer w;
    enter(w, "modify");
    QVERIFY(TestDb::exec("DELETE FROM BF_Customer WHERE CustomerID = 'C001'"));
    w.txtNote->setText("改");
    w.subFormSave();
    QVERIFY(!seam.hasMessage("儲存成功"));
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(w.IsEditing());
    w.subFormCancel();
    QVERIFY(TestDb::exec("DELETE FROM BF_Customer WHERE CustomerID = 'C002'"));
    seam.clear();
    QVERIFY(pick(w, "C002：大食堂"));
    QCOMPARE(texts(seam), QStringList{"「C002：大食堂」已被刪除\r\n\r\n清單已重新讀取，請重新選擇"});
    QCOMPARE(w.lstMain->model()->rowCount(), 0);
    QVERIFY(w.txtCustomerID->text().isEmpty() && w.txtCustomerName->text().isEmpty());
    QVERIFY(verifyState(w, "客戶資料建檔： - （瀏覽模式／共 0 筆記錄）", false, ""));
  }
};

QTEST_MAIN(tst_frmBF_Customer)
#include "tst_frmBF_Customer.moc"
