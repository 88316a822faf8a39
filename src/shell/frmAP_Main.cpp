#include "shell/frmAP_Main.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "base/platform/ModalSeam.h"
#include "base/run/RunState.h"
#include "domain/security/Permissions.h"
#include "shell/WindowCatalog.h"

namespace {

struct MenuItemSpec {
  const char* name;
  const char16_t* caption;  // nullptr: a separator
};
struct MenuSpec {
  const char* name;
  const char16_t* title;
  QList<MenuItemSpec> items;
};

const QList<MenuSpec>& menuTable() {
  static const QList<MenuSpec> t = {
      {"mnuBC", u"基本代碼(&C)",
       {{"mnuBC_OrderItemNote", u"單據品項備註"}, {"mnuBC_MeasurementUnit", u"計量單位"},
        {"mnuBC_ProductCategory", u"產品類別"}}},
      {"mnuBF", u"基本建檔(&F)",
       {{"mnuBF_SelfCompanyTitle", u"本公司抬頭資料建檔"}, {"mnuBF_Supplier", u"供應廠商資料建檔"},
        {"mnuBF_Customer", u"客戶資料建檔"}, {"mnuBF_Product", u"產品主檔"}, {"", nullptr},
        {"mnuBF_ProductPriceList", u"產品價格一覽表"}}},
      {"mnuOR", u"單據作業(&O)",
       {{"mnuOR_CustomerQuote", u"客戶報價單"}, {"mnuOR_CustomerOrder", u"客戶訂購單"},
        {"mnuOR_InStock", u"廠商入庫單"}, {"mnuOR_OutOrder", u"客戶送貨單"}, {"mnuOR_StockTaking", u"庫存調整單"}}},
      {"mnuRP", u"查詢報表(&P)",
       {{"mnuRP_StockCompany", u"公司庫存表"}, {"mnuRP_SupplierInCustomerOrderi", u"供應商產品訂購分析表"},
        {"mnuRP_CustomerOrderInSupplier", u"客戶訂購產品單據明細表"}}},
      {"mnuPB", u"結帳查詢(&B)",
       {{"mnuPB_SupplierInStock", u"供應商應付帳款查詢"}, {"mnuPB_CustomerOutOrder", u"客戶應收結帳查詢"}}},
      {"mnuSU", u"系統工具(&U)", {{"mnuSU_UnitQtyCalculate", u"單位數量轉換計算"}}},
      {"mnuSS", u"系統設定(&S)",
       {{"mnuSS_SystemSetting", u"全域系統設定"}, {"mnuSS_SettingClient", u"用戶端電腦設定"}, {"mnuSS_S1", nullptr},
        {"mnuSS_User", u"系統使用者建檔"}, {"mnuSS_PermissionFormTree", u"使用者權限設定"}}},
      {"mnuWD", u"視窗顯示(&W)",
       {{"mnuWD_Cascade", u"重疊顯示"}, {"mnuWD_Horizontal", u"水平排列"}, {"mnuWD_Vertical", u"垂直排列"}}},
      {"mnuHP", u"說明(&H)", {}},
  };
  return t;
}

// The menu item whose right choose() has just checked, so that ShowForm does not ask again.
QString checkedByChoose;

}  // namespace

frmAP_Main::frmAP_Main(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
  setObjectName("frmAP_Main");
  setAttribute(Qt::WA_DeleteOnClose);
  mdi_->setObjectName("mdiArea");
  mdi_->setBackground(QApplication::palette().brush(QPalette::Dark));
  setCentralWidget(mdi_);
  buildMenus();
  connect(mdi_, &QMdiArea::subWindowActivated, this, &frmAP_Main::refreshWindowList);
  // The permissions show and hide this window's menus by their nodes.
  Permissions::SetMenus(this, [this](const Permissions::Node& n, bool visible) {
    QAction* a = nullptr;
    if (n.isGroup()) {
      if (QMenu* m = menu(n.menu)) a = m->menuAction();
    } else {
      a = menuItem(n.menu);
    }
    if (a) a->setVisible(visible);
  });
  MDIForm_Load();
  if (QScreen* s = QGuiApplication::primaryScreen()) resize(s->availableGeometry().size() * 3 / 4);
}

frmAP_Main::~frmAP_Main() {
  Permissions::ClearMenus(this);
  // The children go down after this frame's own members: no window-list updates then.
  disconnect(mdi_, nullptr, this, nullptr);
}

QString frmAP_Main::VersionText() {
  return QStringLiteral("%1.%2.%3").arg(ORVELLA_VERSION_MAJOR).arg(ORVELLA_VERSION_MINOR).arg(ORVELLA_VERSION_PATCH);
}

QString frmAP_Main::CaptionText() {
  return QStringLiteral("Orvella ： 版本編號：") + VersionText() + QStringLiteral("　　資料庫位址：") +
         modSystem::ServerIP + QStringLiteral("　　資料庫名稱：") + modSystem::DatabaseName +
         QStringLiteral("　　使用者：") + modSystem::LoginIdUser;
}

void frmAP_Main::MDIForm_Load() {
  // Every user, every time: the menus show what the signed-in user may use.
  Permissions::subMenuSet();
  setWindowTitle(CaptionText());
}

void frmAP_Main::buildMenus() {
  for (const MenuSpec& m : menuTable()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf16(m.title));
    menu->setObjectName(QString::fromLatin1(m.name));
    menus_.insert(menu->objectName(), menu);
    for (const MenuItemSpec& i : m.items) {
      if (!i.caption) {
        QAction* sep = menu->addSeparator();
        if (*i.name) { sep->setObjectName(QString::fromLatin1(i.name)); items_.insert(sep->objectName(), sep); }
        continue;
      }
      QAction* a = menu->addAction(QString::fromUtf16(i.caption));
      a->setObjectName(QString::fromLatin1(i.name));
      items_.insert(a->objectName(), a);
      const QString name = a->objectName();
      connect(a, &QAction::triggered, this, [this, name] { choose(name); });
    }
  }
  auto* arrangement = new QActionGroup(this);
  for (const char* n : {"mnuWD_Cascade", "mnuWD_Horizontal", "mnuWD_Vertical"}) {
    QAction* a = items_.value(QString::fromLatin1(n));
    a->setCheckable(true);
    arrangement->addAction(a);
  }
  items_.value("mnuWD_Cascade")->setChecked(true);
  windowMenu_ = menus_.value("mnuWD");
  windowMenu_->addSeparator()->setObjectName("mnuWD_ListSeparator");
  connect(windowMenu_, &QMenu::aboutToShow, this, &frmAP_Main::refreshWindowList);
}

void frmAP_Main::choose(const QString& name) {
  if (name.startsWith(QLatin1String("mnuWD_"))) {
    arrange(name);
    return;
  }
  // A hidden menu item is no permission: the right is checked whatever the route.
  if (!Permissions::MayOpen(name)) return;
  if (QWidget* w = openWindow(name)) {
    // Open already: bring it to the front, do not load it again.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) mdi_->setActiveSubWindow(sub);
    else { w->show(); w->raise(); w->activateWindow(); }
    return;
  }
  const WindowCatalog::Entry e = WindowCatalog::find(name);
  if (!e.create) return;  // a window the program does not have yet opens nothing
  QWidget* w = e.create();
  switch (e.kind) {
    case WindowCatalog::Kind::Modal: {
      open_.insert(name, w);
      w->setParent(this, w->windowFlags() | Qt::Dialog);
      Modal::seam().exec(w);
      delete w;
      break;
    }
    case WindowCatalog::Kind::OwnWindow:
      w->setAttribute(Qt::WA_DeleteOnClose);
      open_.insert(name, w);
      w->show();
      w->activateWindow();  // it takes the keyboard as it opens
      break;
    case WindowCatalog::Kind::Child:
      checkedByChoose = name;
      ShowForm(name, w);
      checkedByChoose.clear();
      break;
  }
}

void frmAP_Main::ShowForm(const QString& name, QWidget* form) {
  if (name != checkedByChoose && !Permissions::MayOpen(name)) {
    delete form;
    return;
  }
  form->setAttribute(Qt::WA_DeleteOnClose);
  // The sub-window takes the window's design size (its size hint, or its fixed size) and
  // opens at the top left corner of the work area, where its content shows from the start.
  QMdiSubWindow* sub = mdi_->addSubWindow(form);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->move(0, 0);
  open_.insert(name, form);
  form->show();
  mdi_->setActiveSubWindow(sub);
}

QWidget* frmAP_Main::openWindow(const QString& name) const { return open_.value(name).data(); }

void frmAP_Main::arrange(const QString& item) {
  items_.value(item)->setChecked(true);
  if (item == QLatin1String("mnuWD_Cascade")) {
    cascade();
    return;
  }
  // Tile in rows (horizontal) or columns (vertical), in the order the children were opened.
  const QList<QMdiSubWindow*> subs = mdi_->subWindowList(QMdiArea::CreationOrder);
  const QRect area = mdi_->viewport()->rect();
  const bool horizontal = item == QLatin1String("mnuWD_Horizontal");
  int visible = 0;
  for (QMdiSubWindow* s : subs) if (!s->isMinimized() && s->isVisible()) ++visible;
  if (visible == 0) return;
  int i = 0;
  for (QMdiSubWindow* s : subs) {
    if (s->isMinimized() || !s->isVisible()) continue;
    if (s->isMaximized()) s->showNormal();
    if (horizontal) {
      const int h = area.height() / visible;
      s->setGeometry(0, i * h, area.width(), h);
    } else {
      const int w = area.width() / visible;
      s->setGeometry(i * w, 0, w, area.height());
    }
    ++i;
  }
}

void frmAP_Main::cascade() {
  // Each child keeps its size (the toolkit's own cascade sizes them anew) and stands one title
  // bar lower and further right than the one behind it, the front one in front as before.
  const QList<QMdiSubWindow*> subs = mdi_->subWindowList(QMdiArea::StackingOrder);
  QMdiSubWindow* active = mdi_->activeSubWindow();
  const QRect area = mdi_->viewport()->rect();
  QPoint at(0, 0);
  for (QMdiSubWindow* s : subs) {
    if (s->isMinimized() || !s->isVisible()) continue;
    if (s->isMaximized()) s->showNormal();
    QStyleOptionTitleBar bar;
    bar.initFrom(s);
    const int step = s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, s);
    // A window that would reach past the work area starts the steps again at the corner.
    if (at != QPoint(0, 0) && (at.x() + s->width() > area.width() || at.y() + s->height() > area.height()))
      at = QPoint(0, 0);
    s->move(at);
    s->raise();
    at += QPoint(step, step);
  }
  if (active) mdi_->setActiveSubWindow(active);
}

void frmAP_Main::refreshWindowList() {
  for (QAction* a : windowListActions_) {
    windowMenu_->removeAction(a);
    a->deleteLater();
  }
  windowListActions_.clear();
  int n = 0;
  for (QMdiSubWindow* s : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    QAction* a = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(s->windowTitle()));
    a->setObjectName(QStringLiteral("mnuWD_Window%1").arg(n));
    a->setCheckable(true);
    a->setChecked(s == mdi_->activeSubWindow());
    connect(a, &QAction::triggered, this, [this, s] { mdi_->setActiveSubWindow(s); });
    windowListActions_ << a;
  }
}

void frmAP_Main::closeEvent(QCloseEvent* e) {
  // The children close first, each by its own rules; one that stays keeps the frame open.
  mdi_->closeAllSubWindows();
  if (!mdi_->subWindowList().isEmpty()) {
    e->ignore();
    return;
  }
  e->accept();
}
