/*
 * Shows one user's menu permissions as a tree of check marks and lets them be edited. Browse mode
 * has the user list enabled and loads the stored grants of each user picked; modify mode, marked
 * by modify_, locks the list and opens the tree until the edit is saved or cancelled. propagating_
 * is raised while code sets marks or colours on the loaded tree, so that the itemChanged handler
 * leaves those changes alone. Tree items and stored rows are matched by the key kept under
 * kKeyRole, whose digits also tell SetBranchChecked how far a branch reaches.
 */
#include "windows/system/frmAP_PermissionFormTree.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTreeWidget>

#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "uikit/platform/LockedLook.h"
#include "base/platform/ModalSeam.h"
#include "uikit/platform/Twips.h"
#include "domain/security/Permissions.h"
#include "base/run/RunState.h"

namespace {

// Each tree item carries its permission key here, in column 0 beside the visible text.
constexpr int kKeyRole = Qt::UserRole;

QFont arial(qreal points) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(points);
  return f;
}

QString keyOf(const QTreeWidgetItem* node) { return node->data(0, kKeyRole).toString(); }

}  // namespace

frmAP_PermissionFormTree::frmAP_PermissionFormTree(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAP_PermissionFormTree"));
  setWindowTitle(QStringLiteral("使用者權限設定"));
  setFixedSize(Twips::px(7788), Twips::px(7932));

  Label3 = new QLabel(QStringLiteral("使用者帳號"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(Twips::rect(120, 120, 1092, 252));
  lblOPID = new QLabel(this);
  lblOPID->setObjectName(QStringLiteral("lblOPID"));
  lblOPID->setGeometry(Twips::rect(1320, 120, 2172, 372));
  lblOPID->setFrameStyle(QFrame::Box | QFrame::Plain);
  lblOPID->setFont(arial(12));

  trvMenu = new QTreeWidget(this);
  trvMenu->setObjectName(QStringLiteral("trvMenu"));
  trvMenu->setGeometry(Twips::rect(120, 600, 5532, 6372));
  trvMenu->setHeaderHidden(true);
  trvMenu->setColumnCount(1);
  // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would miss
  // the right click.
  trvMenu->viewport()->installEventFilter(this);

  lblOperators = new QLabel(QStringLiteral("使用者姓名"), this);
  lblOperators->setObjectName(QStringLiteral("lblOperators"));
  lblOperators->setGeometry(Twips::rect(5760, 240, 1932, 372));
  lblOperators->setAlignment(Qt::AlignCenter);
  lblOperators->setFont(arial(12));

  users_ = new QStandardItemModel(this);
  DBList1 = new QListView(this);
  DBList1->setObjectName(QStringLiteral("DBList1"));
  DBList1->setGeometry(Twips::rect(5760, 600, 1932, 3216));
  DBList1->setModel(users_);
  DBList1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBList1->setSelectionMode(QAbstractItemView::SingleSelection);

  // The index is both the command number that cmdNode_Click switches on and the slot in cmdNode.
  // The table runs down the window from top to bottom, so its order differs from the numbers.
  // SetModifyMode uses the slots without a null test, so each one needs its button.
  struct NodeButton { int index; const char16_t* text; const char16_t* tip; int top; };
  const NodeButton nodeButtons[] = {
      {2, u"選取子項目", u"選取該項目（包含其全部子項目）", 4560}, {3, u"取消子項目", u"取消選取該項目（包含其全部子項目）", 4920},
      {0, u"選取全部", nullptr, 5400}, {1, u"取消全部", nullptr, 5760},
      {4, u"展開全部", nullptr, 6240}, {5, u"收起全部", nullptr, 6600},
  };
  for (const NodeButton& b : nodeButtons) {
    auto* p = new QPushButton(QString::fromUtf16(b.text), this);
    p->setObjectName(QStringLiteral("cmdNode(%1)").arg(b.index));
    p->setGeometry(Twips::rect(5760, b.top, 1092, 372));
    p->setFont(arial(9));
    p->setAutoDefault(false);
    if (b.tip) p->setToolTip(QString::fromUtf16(b.tip));
    // Copied because the handler outlives the loop, while b is a reference into a local table.
    const int index = b.index;
    connect(p, &QPushButton::clicked, this, [this, index] { cmdNode_Click(index); });
    cmdNode[b.index] = p;
  }
  auto command = [this](const char* name, const QString& text, int left) {
    auto* p = new QPushButton(text, this);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(Twips::rect(left, 7200, 1212, 492));
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would take
    // Enter away from cmdModify.
    p->setAutoDefault(false);
    return p;
  };
  cmdSave = command("cmdSave", QStringLiteral("儲存(&S)"), 120);
  cmdModify = command("cmdModify", QStringLiteral("修改(&E)"), 1560);
  cmdCancel = command("cmdCancel", QStringLiteral("取消(&C)"), 3000);
  cmdExit = command("cmdExit", QStringLiteral("離開(&X)"), 4440);
  cmdModify->setDefault(true);  // Enter
  connect(cmdSave, &QPushButton::clicked, this, &frmAP_PermissionFormTree::cmdSave_Click);
  connect(cmdModify, &QPushButton::clicked, this, &frmAP_PermissionFormTree::cmdModify_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmAP_PermissionFormTree::cmdCancel_Click);
  connect(cmdExit, &QPushButton::clicked, this, &frmAP_PermissionFormTree::cmdExit_Click);

  mnuPopUP = new QMenu(this);
  mnuPopUP->setObjectName(QStringLiteral("mnuPopUP"));
  // The tree can have a current item that is not selected; the popup must not act on such an item.
  auto selected = [this] {
    QTreeWidgetItem* n = trvMenu->currentItem();
    return (n && n->isSelected()) ? n : nullptr;
  };
  connect(popupItem("mnuSelecSub", QStringLiteral("全選此項目(&1)")), &QAction::triggered, this, [this] { cmdNode_Click(2); });
  connect(popupItem("mnuCancel", QStringLiteral("取消此項目(&2)")), &QAction::triggered, this, [this] { cmdNode_Click(3); });
  mnuPopUP->addSeparator();
  // Expanding and collapsing one item bypasses cmdNode_Click, so these two handlers test modify_
  // themselves.
  connect(popupItem("mnuExpand", QStringLiteral("展開此項目(&3)")), &QAction::triggered, this, [this, selected] {
    if (QTreeWidgetItem* n = selected(); n && modify_) n->setExpanded(true);
  });
  connect(popupItem("mnuCollapse", QStringLiteral("收起此項目(&4)")), &QAction::triggered, this, [this, selected] {
    if (QTreeWidgetItem* n = selected(); n && modify_) n->setExpanded(false);
  });
  mnuPopUP->addSeparator();
  connect(popupItem("mnuSelectAll", QStringLiteral("選取全部(&5)")), &QAction::triggered, this, [this] { cmdNode_Click(0); });
  connect(popupItem("mnuClearAll", QStringLiteral("取消全部(&6)")), &QAction::triggered, this, [this] { cmdNode_Click(1); });
  mnuPopUP->addSeparator();
  connect(popupItem("mnuAllExpande", QStringLiteral("展開全部(&7)")), &QAction::triggered, this, [this] { cmdNode_Click(4); });
  connect(popupItem("mnuAllCollapse", QStringLiteral("收起全部(&8)")), &QAction::triggered, this, [this] { cmdNode_Click(5); });

  // itemChanged is raised for a new background as well as for a new check mark, whether code or
  // the user made the change. The two flags let through just the changes made by the user during
  // an edit.
  connect(trvMenu, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n, int) {
    if (!propagating_ && modify_) trvMenu_NodeCheck(n);
  });
  connect(DBList1, &QListView::clicked, this, [this] { DBList1_Click(); });
  // The selection model came with setModel above; setting another model later would bring a new
  // one without this connection. The focus test keeps a row set by code, while the focus is
  // elsewhere, from loading here, since chooseUser makes that call itself.
  connect(DBList1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (DBList1->hasFocus()) DBList1_Click();  // moving through the list with the keys
  });

  BuildMenuTree();
  LoadUserList();
  // Comes after the tree is built because it colours the items that exist at this moment.
  SetModifyMode(false);
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

QAction* frmAP_PermissionFormTree::popupItem(const char* name, const QString& text) {
  QAction* a = mnuPopUP->addAction(text);
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

void frmAP_PermissionFormTree::subMenuSet() { Permissions::subMenuSet(); }

// ---- building ----

void frmAP_PermissionFormTree::BuildMenuTree() {
  // The node list must name a group ahead of its members: each member hangs under the last group
  // seen. A member before the first group would get a null parent and never appear in the tree.
  QTreeWidgetItem* group = nullptr;
  for (const Permissions::Node& n : Permissions::Nodes()) {
    auto* item = n.isGroup() ? new QTreeWidgetItem(trvMenu) : new QTreeWidgetItem(group);
    if (n.isGroup()) group = item;
    item->setText(0, n.text);
    item->setData(0, kKeyRole, n.key);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Setting a state is what makes the check box appear; the checkable flag alone shows none.
    item->setCheckState(0, Qt::Unchecked);
    item->setExpanded(false);
  }
}

void frmAP_PermissionFormTree::LoadUserList() {
  users_->clear();
  modConn::Guard guard;
  // With no connection the list stays empty, so there is no user to choose and cmdModify_Click has
  // nothing to open.
  if (!modConn::OpenConnection()) return;
  StepRunner run(PaddedContext(QStringLiteral("Form_Load")));
  if (!run([&] {
        Recordset rs = modConn::OpenRecordset(
            QStringLiteral("SELECT IdUser AS BoundColumn, NameUser AS ListField FROM BF_User ORDER BY IdUser"));
        for (; !rs.atEnd(); rs.moveNext()) {
          // The list shows the name, while the ID travels under UserRole, where DBList1_Click and
          // chooseUser read it back.
          auto* item = new QStandardItem(modDB::FieldToString(rs.value(1)));
          item->setData(modDB::FieldToString(rs.value(0)), Qt::UserRole);
          users_->appendRow(item);
        }
        rs.close();
      }))
    return;
  modConn::CloseConnection();
}

QTreeWidgetItem* frmAP_PermissionFormTree::node(const QString& key) const {
  // Walks the whole tree and gives the first item with that key, or null when there is none.
  for (QTreeWidgetItemIterator it(trvMenu); *it; ++it)
    if (keyOf(*it) == key) return *it;
  return nullptr;
}

// ---- the chosen user ----

bool frmAP_PermissionFormTree::chooseUser(const QString& idUser) {
  for (int r = 0; r < users_->rowCount(); ++r) {
    // The ID must match exactly, letter case included. The result says only that the user is in
    // the list.
    if (users_->item(r)->data(Qt::UserRole).toString() == idUser) {
      DBList1->setCurrentIndex(users_->index(r, 0));
      // Setting the current row does not raise clicked, so the load is started by hand.
      DBList1_Click();
      return true;
    }
  }
  return false;
}

void frmAP_PermissionFormTree::DBList1_Click() {
  // During an edit the chosen user must not change, or the marks on screen would be saved under
  // another ID.
  if (modify_) return;
  const QModelIndex i = DBList1->currentIndex();
  if (!i.isValid()) return;
  // Set before LoadUserPermissions, which reads the grants by this ID.
  chosenId_ = i.data(Qt::UserRole).toString().trimmed();
  lblOPID->setText(chosenId_);
  setWindowTitle(QStringLiteral("使用者權限設定 -（") + i.data(Qt::DisplayRole).toString() + QStringLiteral("）"));
  LoadUserPermissions();
}

void frmAP_PermissionFormTree::LoadUserPermissions() {
  // Marks are shown exactly as stored: with the flag up, none spreads to parents or branch. All
  // are cleared first, so a node without a stored row reads as unchecked, and after a failed read
  // the whole tree does.
  propagating_ = true;
  for (QTreeWidgetItemIterator it(trvMenu); *it; ++it) (*it)->setCheckState(0, Qt::Unchecked);
  Permissions::Grants grants;
  modConn::Guard guard;
  if (modConn::OpenConnection()) {
    StepRunner run(PaddedContext(QStringLiteral("DBList1_Click")));
    if (run([&] { grants = Permissions::ReadGrants(chosenId_); })) modConn::CloseConnection();
  }
  // A row whose key names no node is not in the grants at all.
  for (auto g = grants.cbegin(); g != grants.cend(); ++g)
    if (QTreeWidgetItem* n = node(g.key())) n->setCheckState(0, g.value() ? Qt::Checked : Qt::Unchecked);
  propagating_ = false;
}

// ---- modes ----

void frmAP_PermissionFormTree::SetModifyMode(bool on) {
  // Expects the caller to have set modify_ already. The list and the tree are enabled in turn,
  // never both, which ties the marks on screen to one user.
  cmdSave->setEnabled(on);
  cmdCancel->setEnabled(on);
  // Locked in browse mode, the grants still read in normal text on the grey.
  LockedLook::KeepReadable(trvMenu);
  trvMenu->setEnabled(on);
  for (QPushButton* b : cmdNode) b->setEnabled(on);
  DBList1->setEnabled(!on);
  cmdModify->setEnabled(!on);
  const QColor back = on ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xC0, 0xC0, 0xC0);
  // When an edit starts modify_ is already true, so without this flag the new background of each
  // checked item would count as a tick and check its whole branch.
  propagating_ = true;
  for (QTreeWidgetItemIterator it(trvMenu); *it; ++it) (*it)->setBackground(0, back);
  propagating_ = false;
  if (on) {
    trvMenu->setFocus();
    trvMenu->unsetCursor();
  } else {
    // Outside modify mode the tree takes no input at all.
    trvMenu->setCursor(Qt::ForbiddenCursor);
  }
}

void frmAP_PermissionFormTree::cmdModify_Click() {
  // Without a chosen user there is nothing to edit.
  if (modify_ || chosenId_.isEmpty()) return;
  modify_ = true;
  SetModifyMode(true);
}

void frmAP_PermissionFormTree::cmdCancel_Click() {
  if (!modify_) return;
  modify_ = false;
  SetModifyMode(false);
  // Needs the ID still in chosenId_, which an edit leaves unchanged.
  LoadUserPermissions();  // the stored marks again
}

void frmAP_PermissionFormTree::cmdExit_Click() { close(); }

void frmAP_PermissionFormTree::cmdSave_Click() {
  if (!modify_ || chosenId_.isEmpty()) return;
  // Each node gives a row, the unchecked ones with false.
  QList<QPair<QString, bool>> rows;
  for (QTreeWidgetItemIterator it(trvMenu); *it; ++it)
    rows << qMakePair(keyOf(*it), (*it)->checkState(0) == Qt::Checked);
  // Both unsuccessful outcomes return before modify_ is cleared, so the window stays in modify
  // mode with the marks as the user set them.
  switch (Permissions::ReplaceUserRows(chosenId_, rows, PaddedContext(QStringLiteral("cmdSave_Click")))) {
    case Permissions::Outcome::Done:
      break;
    case Permissions::Outcome::LastAdministrator:
      Modal::msgBox(QStringLiteral("存檔失敗\r\n\r\n至少須保留一位使用者可使用「使用者權限設定」"),
                    Modal::Icon::Warning, QStringLiteral("存檔"));
      return;
    case Permissions::Outcome::Failed:
      return;  // reported; the stored rows are those of before, the edit stays
  }
  // Must be cleared before DBList1_Click below, which returns at once during an edit and would not
  // reload the stored marks.
  modify_ = false;
  SetModifyMode(false);
  DBList1_Click();
  // Needed when users change their own permissions; LoginIdUser is the ID that frmAP_Login stored
  // at sign-in.
  if (chosenId_ == modSystem::LoginIdUser) subMenuSet();
  Modal::msgBox(QStringLiteral("存檔完畢"), Modal::Icon::Information, QStringLiteral("存檔"));
}

// ---- check marks ----

void frmAP_PermissionFormTree::trvMenu_NodeCheck(QTreeWidgetItem* n) {
  // Clearing a node changes nothing else; its row then hides what lies below it.
  if (n->checkState(0) != Qt::Checked) return;
  // A tick goes up to every ancestor first and then down the branch. SetBranchChecked is called
  // after the flag is lowered, since propagating_ is a plain bool and not a counter: that method
  // lowers it at its end, whatever it was before.
  propagating_ = true;
  for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setCheckState(0, Qt::Checked);
  propagating_ = false;
  SetBranchChecked(true, n);
}

void frmAP_PermissionFormTree::SetBranchChecked(bool checked, QTreeWidgetItem* n) {
  // Null stands for no selection, passed on by cmdNode_Click, and changes nothing.
  if (!n) return;
  propagating_ = true;
  n->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  n->setExpanded(true);
  const QString key = keyOf(n);
  // A key whose last two digits are 00 heads a branch; with other digits the node stands alone and
  // only its own mark changes.
  if (key.right(2).toInt() == 0) {
    // With six-digit keys, 020000 has 00 in the middle and gives the prefix 02, which takes in
    // every key from 020000 to 029999. 020300 gives 0203 and reaches 020301 but not 020401.
    const QString prefix = key.mid(2, 2) == QLatin1String("00") ? key.left(2) : key.left(4);
    // Members are found by key and not through child items, so it does not matter where in the
    // tree they hang. Ancestors are not touched here; ticking them is the part of
    // trvMenu_NodeCheck.
    for (QTreeWidgetItemIterator it(trvMenu); *it; ++it) {
      if (!keyOf(*it).startsWith(prefix)) continue;
      (*it)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
      (*it)->setExpanded(true);
    }
  }
  propagating_ = false;
}

void frmAP_PermissionFormTree::SetAllChecked(bool checked) {
  // Without the flag each tick would run trvMenu_NodeCheck, which can scan the whole tree again
  // for every item.
  propagating_ = true;
  for (QTreeWidgetItemIterator it(trvMenu); *it; ++it) {
    (*it)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    (*it)->setExpanded(true);
  }
  propagating_ = false;
}

void frmAP_PermissionFormTree::SetAllExpanded(bool expanded) {
  // Expansion is not item data and raises no itemChanged, so propagating_ is not needed.
  for (QTreeWidgetItemIterator it(trvMenu); *it; ++it) (*it)->setExpanded(expanded);
}

void frmAP_PermissionFormTree::cmdNode_Click(int index) {
  // SetModifyMode disables the buttons but not the popup's entries, which come here too, so the
  // mode is tested again.
  if (!modify_) return;
  QTreeWidgetItem* current = trvMenu->currentItem();
  // Stays null when the current item is not selected; commands 2 and 3 then do nothing.
  QTreeWidgetItem* selected = (current && current->isSelected()) ? current : nullptr;
  switch (index) {
    case 0: SetAllChecked(true); break;
    case 1: SetAllChecked(false); break;
    case 2: SetBranchChecked(true, selected); break;
    case 3: SetBranchChecked(false, selected); break;
    case 4: SetAllExpanded(true); break;
    case 5: SetAllExpanded(false); break;
    default: break;
  }
}

// ---- keys and mouse ----

void frmAP_PermissionFormTree::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // cmdCancel is enabled only during an edit. The first Esc thus drops the edit and a second one
    // closes the window, where QDialog by itself would close at the first.
    if (cmdCancel->isEnabled()) cmdCancel_Click();
    else cmdExit_Click();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool frmAP_PermissionFormTree::eventFilter(QObject* watched, QEvent* event) {
  if (watched == trvMenu->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(event);
    if (m->button() == Qt::RightButton) {
      // The popup waits for the release because the press before it has already made the item
      // under the pointer current, and the popup's entries act on that item.
      mnuPopUP->popup(m->globalPosition().toPoint());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
