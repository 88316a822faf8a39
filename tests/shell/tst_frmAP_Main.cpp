// The main window: caption, menus, single instances, arrangement and closing.
#include <QHeaderView>
#include <QMdiArea>
#include <QScrollBar>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QCloseEvent>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/security/FirstAdministrator.h"
#include "domain/security/Permissions.h"
#include "shell/WindowCatalog.h"
#include "shell/frmAP_Main.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "support/WholeTexts.h"
#include "uikit/platform/FlexGrid.h"
#include "windows/system/frmSU_UnitQtyCalculate.h"

namespace {
// A child that may refuse to close (a document being edited asks first).
class Child : public QWidget {
public:
  explicit Child(const QString& title, bool* refuse = nullptr) : refuse_(refuse) {
    setWindowTitle(title);
    ++loads;
  }
  static int loads;
protected:
  void closeEvent(QCloseEvent* e) override {
    if (refuse_ && *refuse_) e->ignore();
    else e->accept();
  }
private:
  bool* refuse_;
};
int Child::loads = 0;

// A fresh database where the signed-in user U holds the given nodes (all when none are
// named); other nodes have unchecked rows.
bool signedIn(const QString& engine, const QStringList& nodes = {}) {
  if (TestDb::useFresh(engine).isEmpty()) return false;
  QStringList s{"INSERT INTO BF_User (IdUser, NameUser) VALUES ('U', 'U')"};
  for (const Permissions::Node& n : Permissions::Nodes())
    s << QStringLiteral("INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey, Checked) VALUES ('U', '%1', %2)")
             .arg(n.key)
             .arg(nodes.isEmpty() || nodes.contains(n.key) ? 1 : 0);
  modSystem::LoginIdUser = "U";
  return TestDb::execAll(s);
}

// The menu items that open a child window.
QStringList childItems(frmAP_Main& w) {
  QStringList items;
  for (QAction* a : w.menuBar()->actions())
    if (a->menu())
      for (QAction* i : a->menu()->actions()) {
        const WindowCatalog::Entry e = WindowCatalog::find(i->objectName());
        if (!i->objectName().isEmpty() && e.kind == WindowCatalog::Kind::Child && e.create) items << i->objectName();
      }
  return items;
}

// A child window's content is in view: its toolbar and its grid (else its list) lie inside
// the window, and the window inside the work area with its title bar.
QString contentHidden(frmAP_Main& w, QWidget* form) {
  auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  if (!sub) return QStringLiteral("not a child");
  if (!w.mdiArea()->viewport()->rect().contains(sub->geometry()))
    return QStringLiteral("window %1 outside the work area").arg(QDebug::toString(sub->geometry()));
  QWidget* content = form->findChild<QWidget*>(QStringLiteral("flxMain"));
  if (!content) content = form->findChild<QWidget*>(QStringLiteral("lstMain"));
  for (QWidget* c : {form->findChild<QWidget*>(QStringLiteral("tlbMain")), content})
    if (c && !form->rect().contains(c->geometry()))
      return QStringLiteral("%1 %2 outside %3").arg(c->objectName(), QDebug::toString(c->geometry()),
                                                    QDebug::toString(form->rect()));
  return QString();
}

bool visible(frmAP_Main& w, const QString& name) {
  if (QMenu* m = w.menu(name)) return m->menuAction()->isVisible();
  return w.menuItem(name)->isVisible();
}
}  // namespace

class tst_frmAP_Main : public QObject {
  Q_OBJECT
private slots:
  void init() {
    RunState::reset();
    modSystem::ServerIP = "192.168.1.5";
    modSystem::DatabaseName = "ZORIV";
    modSystem::LoginIdUser = "ADMIN";
  }

  // The caption names the version the build gives the project.
  void caption() {
    frmAP_Main w;
    const QString version = QStringLiteral("%1.%2.%3").arg(ORVELLA_VERSION_MAJOR).arg(ORVELLA_VERSION_MINOR).arg(ORVELLA_VERSION_PATCH);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch());
    QCOMPARE(frmAP_Main::VersionText(), version);
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvella ： 版本編號：") + version +
                                  QStringLiteral("　　資料庫位址：192.168.1.5　　資料庫名稱：ZORIV　　使用者：ADMIN"));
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
    for (QAction* a : m->actions()) texts << (a->isSeparator() ? QString() : a->text());
    QCOMPARE(texts, items);
  }

  void cleanup() { modConn::Reset(); }

  void modalSettingsWindows() {
    QVERIFY(signedIn("sqlite"));
    TestSeam seam;
    frmAP_Main w;
    w.choose("mnuSS_SettingClient");
    w.choose("mnuSS_SystemSetting");
    QCOMPARE(seam.dialogs, (QStringList{"frmST_SettingClient", "frmST_SettingSystem"}));
    w.choose("mnuHP");  // help opens nothing
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
  }

  // The menus show what the signed-in user may use; the tools, windows and help menus are
  // never limited, and a user without rows may use nothing else.
  void menusFollowPermissions_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("rows");  // "none": the user has no rows
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    const QStringList always{"mnuSU", "mnuWD", "mnuHP", "mnuSU_UnitQtyCalculate"};
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": no rows")) << e << "none" << QStringList{} << always
                                                 << QStringList{"mnuBC", "mnuBF", "mnuOR", "mnuRP", "mnuPB", "mnuSS"};
      QTest::newRow(qPrintable(e + ": every node")) << e << "rows" << QStringList{}
                                                    << always + QStringList{"mnuBC", "mnuOR", "mnuSS", "mnuSS_User"}
                                                    << QStringList{};
      QTest::newRow(qPrintable(e + ": documents group cleared, items checked"))
          << e << "rows" << QStringList{"K30100", "K30200", "K60000", "K60300"} << always + QStringList{"mnuSS", "mnuSS_User"}
          << QStringList{"mnuOR", "mnuSS_SystemSetting", "mnuSS_PermissionFormTree", "mnuBC"};
    }
  }
  void menusFollowPermissions() {
    QFETCH(QString, engine);
    QFETCH(QString, rows);
    QFETCH(QStringList, nodes);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QVERIFY(signedIn(engine, nodes));
    if (rows == "none") QVERIFY(TestDb::exec("DELETE FROM SM_UserFormPermissionTree"));
    modSystem::ServerIP = "A";
    frmAP_Main w;
    for (const QString& m : shown) QVERIFY2(visible(w, m), qPrintable(m));
    for (const QString& m : hidden) QVERIFY2(!visible(w, m), qPrintable(m));
  }

  // The main window hands its menus down to the permissions while it is open: a change of
  // rights reaches the window open now, and a window that closes takes back only its own.
  void menusHandedDown_data() { TestDb::addEngineRows(); }
  void menusHandedDown() {
    QFETCH(QString, engine);
    QVERIFY(signedIn(engine));
    auto first = std::make_unique<frmAP_Main>();
    frmAP_Main second;
    first.reset();
    QVERIFY(visible(second, "mnuOR"));
    QVERIFY(TestDb::exec("UPDATE SM_UserFormPermissionTree SET Checked = 0 WHERE NodeKey = 'K30000'"));
    Permissions::subMenuSet();
    QVERIFY(!visible(second, "mnuOR"));
    QVERIFY(visible(second, "mnuBC"));
  }

  // Rights are checked whatever the route: the menu, ShowForm, and after a revocation.
  void routesChecked_data() { TestDb::addEngineRows(); }
  void routesChecked() {
    QFETCH(QString, engine);
    QVERIFY(signedIn(engine, {"K60000", "K60200", "K60300", "K30100"}));
    TestSeam seam;
    frmAP_Main w;
    w.show();
    w.choose("mnuSS_SystemSetting");  // hidden and not allowed
    w.choose("mnuSS_PermissionFormTree");
    QVERIFY(seam.dialogs.isEmpty());
    w.choose("mnuSS_User");
    QCOMPARE(seam.dialogs, QStringList{"frmBF_User"});
    // The documents group is not granted: neither its item nor the quotation that sits in it.
    for (const char* name : {"mnuOR_CustomerOrder", "mnuOR_CustomerQuote"}) {
      QPointer<Child> c = new Child("甲");
      w.ShowForm(name, c);
      QVERIFY(c.isNull());
      QVERIFY(!w.openWindow(name));
    }
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
    // Taken away after the menus were set: the visible item still opens nothing.
    QVERIFY(visible(w, "mnuSS_SettingClient"));
    QVERIFY(TestDb::exec("UPDATE SM_UserFormPermissionTree SET Checked = 0 WHERE NodeKey = 'K60200'"));
    seam.dialogs.clear();
    w.choose("mnuSS_SettingClient");
    QVERIFY(seam.dialogs.isEmpty());
    // The tools are for everyone.
    w.choose("mnuSU_UnitQtyCalculate");
    QVERIFY(qobject_cast<frmSU_UnitQtyCalculate*>(w.openWindow("mnuSU_UnitQtyCalculate")));
    w.openWindow("mnuSU_UnitQtyCalculate")->close();
  }

  // The reference-data windows open as children of the main window, once each, for the users
  // granted their node.
  void referenceWindows_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QString>("window");  // "" when nothing opens
    const struct {
      const char* tag;
      const char* item;
      QStringList nodes;
      const char* window;
    } cases[] = {
        {"units granted", "mnuBC_MeasurementUnit", {"K10000", "K10200"}, "frmBC_MeasurementUnit"},
        {"units not granted", "mnuBC_MeasurementUnit", {"K10000", "K10100"}, ""},
        {"titles granted", "mnuBF_SelfCompanyTitle", {"K20000", "K20100"}, "frmBF_SelfCompanyTitle"},
        {"titles not granted", "mnuBF_SelfCompanyTitle", {"K20000", "K20200"}, ""},
        {"categories granted", "mnuBC_ProductCategory", {"K10000", "K10300"}, "frmBC_ProductCategory"},
        {"categories not granted", "mnuBC_ProductCategory", {"K10000", "K10200"}, ""},
        {"notes granted", "mnuBC_OrderItemNote", {"K10000", "K10100"}, "frmBC_OrderItemNote"},
        {"notes not granted", "mnuBC_OrderItemNote", {"K10000", "K10300"}, ""},
        {"suppliers granted", "mnuBF_Supplier", {"K20000", "K20200"}, "frmBF_Supplier"},
        {"suppliers not granted", "mnuBF_Supplier", {"K20000", "K20300"}, ""},
        {"customers granted", "mnuBF_Customer", {"K20000", "K20300"}, "frmBF_Customer"},
        {"customers not granted", "mnuBF_Customer", {"K20000", "K20200"}, ""},
    };
    for (const QString& e : TestDb::engines())
      for (const auto& c : cases) QTest::newRow(qPrintable(e + ": " + c.tag)) << e << c.item << c.nodes << c.window;
  }
  void referenceWindows() {
    QFETCH(QString, engine);
    QFETCH(QString, menuItem);
    QFETCH(QStringList, nodes);
    QFETCH(QString, window);
    QVERIFY(signedIn(engine, nodes));
    TestSeam seam;
    frmAP_Main w;
    w.show();
    w.choose(menuItem);
    w.choose(menuItem);
    QCOMPARE(int(w.mdiArea()->subWindowList().size()), window.isEmpty() ? 0 : 1);
    if (!window.isEmpty()) QCOMPARE(w.mdiArea()->subWindowList().first()->widget()->objectName(), window);
    QVERIFY(seam.dialogs.isEmpty() && seam.reports.isEmpty());
  }

  // The administrator created with a new database holds every node.
  void firstAdministrator_data() { TestDb::addEngineRows(); }
  void firstAdministrator() {
    USE_FRESH_DB();
    QString error;
    QVERIFY2(FirstAdministrator::Create("boss", "pw 1", &error), qPrintable(error));
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM SM_UserFormPermissionTree WHERE IdUser = 'BOSS' AND Checked = 1"), 26);
    QCOMPARE(Permissions::ReadGrants("BOSS"), Permissions::AllGranted());
    modSystem::LoginIdUser = "BOSS";
    TestSeam seam;
    frmAP_Main w;
    for (const Permissions::Node& n : Permissions::Nodes()) QVERIFY2(visible(w, n.menu), qPrintable(n.menu));
    w.choose("mnuSS_PermissionFormTree");
    QCOMPARE(seam.dialogs, QStringList{"frmAP_PermissionFormTree"});
  }

  // The calculator is a window of its own, not a child, and exists once.
  void calculatorOwnWindow() {
    QVERIFY(signedIn("sqlite", {}));
    frmAP_Main w;
    w.show();
    w.choose("mnuSU_UnitQtyCalculate");
    QPointer<QWidget> calc = w.openWindow("mnuSU_UnitQtyCalculate");
    QVERIFY(calc && calc->isWindow() && calc->isVisible());
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
    w.choose("mnuSU_UnitQtyCalculate");
    QCOMPARE(w.openWindow("mnuSU_UnitQtyCalculate"), calc.data());
    calc->close();
    QTRY_VERIFY(calc.isNull());
    w.choose("mnuSU_UnitQtyCalculate");
    QVERIFY(w.openWindow("mnuSU_UnitQtyCalculate"));
    w.openWindow("mnuSU_UnitQtyCalculate")->close();
  }

  // A window opened from the menu takes the keyboard at once: its list, else its first box,
  // so that its keys work before it is clicked.
  void focusOnOpen_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("focus");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": quotation")) << e << "mnuOR_CustomerQuote" << "lstMain";
      QTest::newRow(qPrintable(e + ": customer order")) << e << "mnuOR_CustomerOrder" << "lstMain";
      QTest::newRow(qPrintable(e + ": delivery")) << e << "mnuOR_OutOrder" << "lstMain";
      QTest::newRow(qPrintable(e + ": stock adjustment")) << e << "mnuOR_StockTaking" << "lstMain";
      QTest::newRow(qPrintable(e + ": calculator")) << e << "mnuSU_UnitQtyCalculate" << "cmbUnitFrom";
    }
  }
  void focusOnOpen() {
    QFETCH(QString, engine);
    QFETCH(QString, item);
    QFETCH(QString, focus);
    QVERIFY(signedIn(engine));
    TestSeam seam;
    frmAP_Main w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.choose(item);
    QPointer<QWidget> opened = w.openWindow(item);
    QVERIFY(opened);
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(opened->isAncestorOf(QApplication::focusWidget()));
    // At the size it opens in, its grid's columns fit inside the grid's frame, beside the
    // vertical scroll bar that a longer document brings.
    if (auto* grid = opened->findChild<FlexGrid*>("flxMain")) {
      const int room = grid->width() - 2 * grid->frameWidth() - grid->verticalScrollBar()->sizeHint().width();
      QVERIFY2(grid->horizontalHeader()->length() <= room,
               qPrintable(QString("%1 > %2").arg(grid->horizontalHeader()->length()).arg(room)));
    }
    // Its keys work at once: Esc closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(opened.isNull() || !opened->isVisible());
    QVERIFY(seam.messages.isEmpty());
  }


  // Every child window of the menus opens in the top left corner of the work area at its
  // design size, its content in view and its captions whole; cascade keeps each window's size and shows every title
  // bar; a report maximised keeps its content as at its design size. Also run on a real
  // desktop with a window manager (tests/CMakeLists.txt).
  void childWindowGeometry_data() { TestDb::addEngineRows(); }
  void childWindowGeometry() {
    QFETCH(QString, engine);
    QVERIFY(signedIn(engine));
    TestSeam seam;
    frmAP_Main w;
    w.resize(1240, 960);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QStringList items = childItems(w);
    QCOMPARE(items.size(), 18);
    QHash<QString, QSize> opened;
    for (const QString& item : items) {
      w.choose(item);
      QWidget* form = w.openWindow(item);
      QVERIFY2(form, qPrintable(item));
      QCoreApplication::processEvents();
      auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
      QVERIFY2(sub, qPrintable(item));
      QCOMPARE(sub->pos(), QPoint(0, 0));
      // At its design size: the size its hint or its fixed size gives (a document window sizes
      // its frame itself, to its opening size).
      const QSize design = form->sizeHint().isValid() ? form->sizeHint() : form->minimumSize();
      QVERIFY2(design.width() > 300 && design.height() > 200, qPrintable(item));
      if (!form->inherits("DocumentForm") && item != QLatin1String("mnuRP_CustomerOrderInSupplier"))
        QCOMPARE(form->size(), design);
      const QString hidden = contentHidden(w, form);
      QVERIFY2(hidden.isEmpty(), qPrintable(item + ": " + hidden));
      const QStringList cut = WholeTexts::cut(form);
      QVERIFY2(cut.isEmpty(), qPrintable(item + ": " + cut.join('\n')));
      opened.insert(item, sub->size());
    }
    w.choose("mnuWD_Cascade");
    QCoreApplication::processEvents();
    QWidget* front = w.mdiArea()->activeSubWindow()->widget();
    QCOMPARE(front, w.openWindow(items.last()));
    QSet<int> tops;
    for (const QString& item : items) {
      QWidget* form = w.openWindow(item);
      auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
      QCOMPARE(sub->size(), opened.value(item));
      const QString hidden = contentHidden(w, form);
      QVERIFY2(hidden.isEmpty(), qPrintable(item + " after cascade: " + hidden));
      tops << sub->y();
    }
    QVERIFY2(tops.size() > 1, "the windows stand one below the other");
    // Maximised, the stock report keeps its content where its design puts it.
    QWidget* report = w.openWindow("mnuRP_StockCompany");
    auto* grid = report->findChild<QWidget*>("flxMain");
    const QRect gridAt = grid->geometry();
    auto* sub = qobject_cast<QMdiSubWindow*>(report->parentWidget());
    sub->showMaximized();
    QCoreApplication::processEvents();
    QVERIFY(sub->isMaximized());
    QCOMPARE(grid->geometry(), gridAt);
    QVERIFY(report->width() >= report->sizeHint().width() && report->height() >= report->sizeHint().height());
    // Cascade again: the maximised report returns to its size.
    w.choose("mnuWD_Cascade");
    QCoreApplication::processEvents();
    QVERIFY(!sub->isMaximized());
    QCOMPARE(sub->size(), opened.value("mnuRP_StockCompany"));
    QVERIFY(seam.messages.isEmpty() && seam.reports.isEmpty());
  }

  void singleInstance() {
    QVERIFY(signedIn("sqlite"));
    frmAP_Main w;
    w.show();
    Child::loads = 0;
    auto* a = new Child("甲");
    w.ShowForm("mnuOR_CustomerOrder", a);
    w.ShowForm("mnuOR_OutOrder", new Child("乙"));
    QCOMPARE(w.mdiArea()->activeSubWindow()->widget()->windowTitle(), QStringLiteral("乙"));
    w.choose("mnuOR_CustomerOrder");  // open already: to the front, not loaded again
    QCOMPARE(Child::loads, 2);
    QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
    QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), a);
    w.mdiArea()->activeSubWindow()->close();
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
    auto subs = w.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(subs[0]->geometry().left(), subs[1]->geometry().left());
    QVERIFY(subs[0]->geometry().bottom() < subs[1]->geometry().top());
    w.choose("mnuWD_Vertical");
    QCOMPARE(subs[0]->geometry().top(), subs[1]->geometry().top());
    QVERIFY(subs[0]->geometry().right() < subs[1]->geometry().left());
    // The window list names the children and checks the active one.
    w.menu("mnuWD")->popup(QPoint(0, 0));
    QStringList listed;
    for (QAction* a : w.menu("mnuWD")->actions())
      if (a->objectName().startsWith("mnuWD_Window")) listed << a->text() + (a->isChecked() ? "*" : "");
    QCOMPARE(listed, (QStringList{"&1 甲", "&2 乙*"}));
    w.menu("mnuWD")->close();
  }

  void closingClosesChildren() {
    bool refuse = true;
    auto* w = new frmAP_Main;
    QPointer<frmAP_Main> guard(w);
    w->show();
    w->ShowForm("a", new Child("甲", &refuse));
    w->ShowForm("b", new Child("乙"));
    w->close();  // a child that stays keeps the frame
    QVERIFY(w->isVisible());
    refuse = false;
    w->close();
    QTRY_VERIFY(guard.isNull());
  }
};

QTEST_MAIN(tst_frmAP_Main)
#include "tst_frmAP_Main.moc"
