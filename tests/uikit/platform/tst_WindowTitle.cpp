// Titles and captions shown whole at the platform's fonts: a message box is as wide as its
// title needs in the frame the window manager draws, and every dialog shows its tabs,
// captions and title whole.
#include <QMessageBox>
#include <QtTest>
#include <memory>

#include "base/run/RunState.h"
#include "domain/documents/shared/drpOR.h"
#include "print/report/frmReportPreview.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "support/WholeTexts.h"
#include "uikit/errors/frmAP_ModErr.h"
#include "uikit/pickers/frmAP_ModCalendar.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/pickers/frmAP_ModSelectRecord.h"
#include "uikit/platform/WidgetSeam.h"
#include "uikit/platform/WindowTitle.h"
#include "windows/system/frmAP_Login.h"
#include "windows/system/frmAP_PermissionFormTree.h"
#include "windows/system/frmBF_User.h"
#include "windows/system/frmST_SettingClient.h"
#include "windows/system/frmST_SettingSystem.h"
#include "windows/system/frmSU_UnitQtyCalculate.h"

namespace {

QWidget* dialog(const QString& name) {
  if (name == "frmST_SettingSystem") return new frmST_SettingSystem;
  if (name == "frmST_SettingClient") return new frmST_SettingClient;
  if (name == "frmBF_User") return new frmBF_User;
  if (name == "frmAP_PermissionFormTree") return new frmAP_PermissionFormTree;
  if (name == "frmAP_Login") return new frmAP_Login;
  if (name == "frmSU_UnitQtyCalculate") return new frmSU_UnitQtyCalculate;
  if (name == "frmAP_ModCalendar") return new frmAP_ModCalendar;
  if (name == "frmAP_ModSelectItem") return new frmAP_ModSelectItem;
  if (name == "frmAP_ModSelectRecord") return new frmAP_ModSelectRecord;
  if (name == "frmAP_ModErr") {
    auto* d = new frmAP_ModErr;
    d->setReportText(QStringLiteral("例外程序：\tFormSave\r\n單據代碼：\tG250100101"));
    return d;
  }
  if (name == "frmReportPreview") return new frmReportPreview(drpOR::OutOrder(), Report::Rows());
  return nullptr;
}

}  // namespace

class tst_WindowTitle : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { TestDb::isolateSettings(); }
  void init() { RunState::reset(); }

  // A box as narrow as its text cut its title: the box is as wide as its title needs, and
  // keeps its text and buttons.
  void messageBoxFitsItsTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("settings saved") << "儲存系統設定" << "設定已完成\r\n\r\n請重新啟動系統";
    QTest::newRow("save failed") << "儲存系統設定" << "儲存失敗";
    QTest::newRow("short title") << "列印" << "無資料，無法列印！";
    QTest::newRow("check") << "表單檢核" << "「客戶代碼」長度設定不正確";
    QTest::newRow("start-up") << "系統初始化" << "尚未設定系統預設單位";
    QTest::newRow("a long text") << "儲存" << QString("「產品名稱」").repeated(12);
  }
  void messageBoxFitsItsTitle() {
    QFETCH(QString, title);
    QFETCH(QString, text);
    std::unique_ptr<QMessageBox> box =
        WidgetSeam::messageBox({text, title, Modal::Icon::Information, Modal::Ok, Modal::NoButton}, nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QVERIFY2(box->width() >= WindowTitle::minimumWidth(title),
             qPrintable(QString("%1 < %2").arg(box->width()).arg(WindowTitle::minimumWidth(title))));
    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(box->text(), QString(text).replace("\r\n", "\n"));
    const QStringList cut = WholeTexts::cut(box.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
  }

  // Every dialog shows its title, tabs and captions whole at the platform's font.
  void dialogsShowTextsWhole_data() {
    QTest::addColumn<QString>("name");
    for (const char* n : {"frmST_SettingSystem", "frmST_SettingClient", "frmBF_User", "frmAP_PermissionFormTree",
                          "frmAP_Login", "frmSU_UnitQtyCalculate", "frmAP_ModCalendar", "frmAP_ModSelectItem",
                          "frmAP_ModSelectRecord", "frmAP_ModErr", "frmReportPreview"})
      QTest::newRow(n) << QString::fromLatin1(n);
  }
  void dialogsShowTextsWhole() {
    QFETCH(QString, name);
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    modSystem_ZORIV::DefaultUnitID = 5;
    modSystem_ZORIV::DefaultUnitIsCatty = true;  // every row of the settings shows
    modSystem_ZORIV::UnitSeparateString = "/";
    TestSeam seam;
    std::unique_ptr<QWidget> w(dialog(name));
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QStringList cut = WholeTexts::cut(w.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
  }
};

QTEST_MAIN(tst_WindowTitle)
#include "tst_WindowTitle.moc"
