#pragma once
// The permission window: the main window's menus as a tree with a check box per node, a
// list of users, and the buttons that check, clear, expand and save a user's nodes.
#include <QDialog>

class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTreeWidget;
class QTreeWidgetItem;

class frmAP_PermissionFormTree : public QDialog {
  Q_OBJECT
public:
  explicit frmAP_PermissionFormTree(QWidget* parent = nullptr);

  // Applies the signed-in user's rows to the main window's menus.
  static void subMenuSet();

  QLabel* Label3;
  QLabel* lblOPID;
  QTreeWidget* trvMenu;
  QLabel* lblOperators;
  QListView* DBList1;
  QPushButton* cmdNode[6];
  QPushButton* cmdSave;
  QPushButton* cmdModify;
  QPushButton* cmdCancel;
  QPushButton* cmdExit;
  QMenu* mnuPopUP;

  QString chosenUser() const { return chosenId_; }
  bool isModifying() const { return modify_; }
  // The node of a key in the tree.
  QTreeWidgetItem* node(const QString& key) const;

  void DBList1_Click();
  void cmdModify_Click();
  void cmdSave_Click();
  void cmdCancel_Click();
  void cmdExit_Click();
  void cmdNode_Click(int index);
  // Selects the user with that ID in the list, as a click on it does.
  bool chooseUser(const QString& idUser);

protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMenuTree();
  void LoadUserList();
  void LoadUserPermissions();
  void SetModifyMode(bool on);
  void SetAllChecked(bool checked);
  void SetAllExpanded(bool expanded);
  void SetBranchChecked(bool checked, QTreeWidgetItem* node);
  void trvMenu_NodeCheck(QTreeWidgetItem* node);
  QAction* popupItem(const char* name, const QString& text);

  QStandardItemModel* users_;
  QString chosenId_;
  bool modify_ = false;
  bool propagating_ = false;  // the program, not the user, is changing check marks
};
