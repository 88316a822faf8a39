// The main window: caption, menus, single instances, arrangement and closing.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QCloseEvent>
#include <QtTest>

#include "core/shell/RunState.h"
#include "core/shell/frmAP_Main.h"
#include "support/TestSeam.h"

namespace {
// A child that may refuse to close (a document being edited asks first).
class Child : public QWidget {
public:
  // The flag belongs to the test and is read at each close, so it must outlive the child, and
  // changing it later changes the answer. With a null pointer the child always agrees to close.
  explicit Child(const QString& title, bool* refuse = nullptr) : refuse_(refuse) {
    setWindowTitle(title);
    ++loads;
  }
  // Counts constructions over the whole run, so a test that uses it sets it to 0 first.
  static int loads;
protected:
  void closeEvent(QCloseEvent* e) override {
    // Ignoring the close event is how a Qt widget refuses: it stays open, and close() returns
    // false.
    if (refuse_ && *refuse_) e->ignore();
    else e->accept();
  }
private:
  bool* refuse_;
};
int Child::loads = 0;
}  // namespace

class tst_frmAP_Main : public QObject {
  Q_OBJECT
private slots:
  // Runs before each test function and data row. The values are set after the reset, which would
  // otherwise clear the address, and before a window is built, since caption() expects them in the
  // title.
  void init() {
    RunState::reset();
    modSystem::ServerIP = "192.168.1.5";
    modSystem::DatabaseName = "ZORIV";
    modSystem::LoginIdUser = "ADMIN";
  }

  void caption() {
    frmAP_Main w;
    QCOMPARE(frmAP_Main::VersionText(), QStringLiteral("0.1.7"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvella ： 版本編號：0.1.7　　資料庫位址：192.168.1.5"
                                             "　　資料庫名稱：ZORIV　　使用者：ADMIN"));
  }

  void menus_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("codes") << "mnuBC" << "基本代碼(&C)" << QStringList{"單據品項備註", "計量單位", "產品類別"};
    QTest::newRow("master files") << "mnuBF" << "基本建檔(&F)"
                                  << QStringList{"本公司抬頭資料建檔", "供應廠商資料建檔", "客戶資料建檔", "產品主檔", "", "產品價格一覽表"};
    QTest::newRow("documents") << "mnuOR" << "單據作業(&O)"
                               << QStringList{"客戶報價單", "客戶訂購單", "廠商入庫單", "客戶送貨單", "庫存調整單"};
    QTest::newRow("reports") << "mnuRP" << "查詢報表(&P)"
                             << QStringList{"公司庫存表", "供應商產品訂購分析表", "客戶訂購產品單據明細表"};
    QTest::newRow("settlement") << "mnuPB" << "結帳查詢(&B)" << QStringList{"供應商應付帳款查詢", "客戶應收結帳查詢"};
    QTest::newRow("tools") << "mnuSU" << "系統工具(&U)" << QStringList{"單位數量轉換計算"};
    QTest::newRow("settings") << "mnuSS" << "系統設定(&S)"
                              << QStringList{"全域系統設定", "用戶端電腦設定", "", "系統使用者建檔", "使用者權限設定"};
    // The trailing empty string is a separator. The open windows are listed below it, and here
    // there are none.
    QTest::newRow("windows") << "mnuWD" << "視窗顯示(&W)" << QStringList{"重疊顯示", "水平排列", "垂直排列", ""};
    QTest::newRow("help") << "mnuHP" << "說明(&H)" << QStringList{};
  }
  void menus() {
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    frmAP_Main w;
    QMenu* m = w.menu(menu);
    QVERIFY(m);
    QCOMPARE(m->title(), title);
    QStringList texts;
    // Separators become empty strings, matching the "" entries in the expected lists, so their
    // position is compared too.
    for (QAction* a : m->actions()) texts << (a->isSeparator() ? QString() : a->text());
    QCOMPARE(texts, items);
  }

  void modalSettingsWindows() {
    TestSeam seam;
    frmAP_Main w;
    w.choose("mnuSS_SettingClient");
    w.choose("mnuSS_SystemSetting");
    // Both settings windows open as dialogs, in the order chosen; the check on subWindowList()
    // below confirms that neither became a child of the MDI area.
    QCOMPARE(seam.dialogs, (QStringList{"frmST_SettingClient", "frmST_SettingSystem"}));
    w.choose("mnuHP");  // help opens nothing
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
  }

  void singleInstance() {
    frmAP_Main w;
    w.show();
    Child::loads = 0;
    auto* a = new Child("甲");
    // The window is filed under the name of its menu item, which lets choose() find it again
    // further down.
    w.ShowForm("mnuOR_CustomerOrder", a);
    w.ShowForm("mnuOR_OutOrder", new Child("乙"));
    QCOMPARE(w.mdiArea()->activeSubWindow()->widget()->windowTitle(), QStringLiteral("乙"));
    w.choose("mnuOR_CustomerOrder");  // open already: to the front, not loaded again
    QCOMPARE(Child::loads, 2);
    // Child::loads counts only Child objects; an order window newly opened by choose() would show
    // up here as a third subwindow.
    QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
    QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), a);
    w.mdiArea()->activeSubWindow()->close();
    // The closed window may leave the list only once events are processed, so the check is
    // repeated until it passes or times out.
    QTRY_VERIFY(!w.openWindow("mnuOR_CustomerOrder"));
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
  }

  void arrangement() {
    frmAP_Main w;
    w.resize(800, 600);
    w.show();
    w.ShowForm("a", new Child("甲"));
    w.ShowForm("b", new Child("乙"));
    QVERIFY(w.menuItem("mnuWD_Cascade")->isChecked());
    w.choose("mnuWD_Horizontal");
    QVERIFY(w.menuItem("mnuWD_Horizontal")->isChecked());
    QVERIFY(!w.menuItem("mnuWD_Cascade")->isChecked());
    // Creation order keeps subs[0] as 甲 and subs[1] as 乙, whichever is active or in front.
    auto subs = w.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(subs[0]->geometry().left(), subs[1]->geometry().left());
    // Horizontal puts the windows one above the other. QRect::bottom() is top + height - 1, so a
    // window 200 high at 0 ends at 199 and one touching it starts at 200: the strict comparison
    // holds without a gap.
    QVERIFY(subs[0]->geometry().bottom() < subs[1]->geometry().top());
    w.choose("mnuWD_Vertical");
    QCOMPARE(subs[0]->geometry().top(), subs[1]->geometry().top());
    QVERIFY(subs[0]->geometry().right() < subs[1]->geometry().left());
    // The window list names the children and checks the active one.
    w.menu("mnuWD")->popup(QPoint(0, 0));
    QStringList listed;
    // The menu also holds the arrangement commands, so window entries are picked out by their
    // object name. The "&" makes the digit the entry's access key.
    for (QAction* a : w.menu("mnuWD")->actions())
      if (a->objectName().startsWith("mnuWD_Window")) listed << a->text() + (a->isChecked() ? "*" : "");
    QCOMPARE(listed, (QStringList{"&1 甲", "&2 乙*"}));
    w.menu("mnuWD")->close();
  }

  void closingClosesChildren() {
    // Declared before the frame because the child keeps a pointer to it.
    bool refuse = true;
    // Created with new because the frame deletes itself after a successful close; on the stack it
    // would be destroyed twice.
    auto* w = new frmAP_Main;
    QPointer<frmAP_Main> guard(w);
    w->show();
    w->ShowForm("a", new Child("甲", &refuse));
    w->ShowForm("b", new Child("乙"));
    w->close();  // a child that stays keeps the frame
    QVERIFY(w->isVisible());
    refuse = false;
    w->close();
    // QPointer turns null when the object is destroyed, so this proves deletion and not just
    // hiding. Deletion may wait for the event loop, hence the repeated check.
    QTRY_VERIFY(guard.isNull());
  }
};

QTEST_MAIN(tst_frmAP_Main)
#include "tst_frmAP_Main.moc"
