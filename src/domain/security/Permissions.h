#pragma once
// Menu permissions: which menu nodes a user may use, kept per user as one row per node of
// SM_UserFormPermissionTree. The rights are checked, not only shown: the main window asks
// MayOpen before it opens any window, whatever the route, and a user without rows may use
// nothing until an administrator grants it. At least one user always keeps the right to
// the permission window.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace Permissions {

// One node of the permission tree: "K", the group (1 to 6), the item as two digits ("00"
// for the group itself) and the sub-item "00". The numbering is fixed: stored rows refer to it.
struct Node {
  QString key;
  QString menu;  // the menu of the main window it stands for
  QString text;  // the text the tree shows
  bool isGroup() const { return key.mid(2, 2) == QLatin1String("00"); }
};

// The 26 nodes in tree order: each group followed by its items.
const QList<Node>& Nodes();
// The node of a menu or menu item; nullptr when the menu takes no part in permissions.
const Node* NodeOfMenu(const QString& menuName);
const Node* NodeOfKey(const QString& nodeKey);

// The nodes that must be granted before a menu item may be used: its group's node and its
// own. An item that has no node of its own but sits in a group's menu (the customer
// quotation, the order items report) follows its group, as the hidden group hides it too.
// Empty for the menus that permissions never limit (tools, windows, help).
QStringList RequiredNodes(const QString& menuName);

// A user's rows: node key -> checked.
using Grants = QHash<QString, bool>;

// Whether the grants allow a menu item: every required node must be granted; a node
// without a row is not.
bool IsAllowed(const Grants& grants, const QString& menuName);
// Every node granted (the administrator created with a new database).
Grants AllGranted();

// Reads a user's rows on the shared connection. Throws DbError.
Grants ReadGrants(const QString& idUser);

// Whether the signed-in user may open the window of a menu item now. Reads the user's rows
// afresh; a failure to read them (reported to the user) allows nothing.
bool MayOpen(const QString& menuName);

// Shows or hides the menu (or menu item) a node stands for.
using ShowNode = std::function<void(const Node& node, bool visible)>;
// The menus the signed-in user's rows apply to: the main window hands them down while it is
// open and takes them back (by the same owner) when it closes.
void SetMenus(const void* owner, ShowNode show);
void ClearMenus(const void* owner);

// Applies the signed-in user's rows to the menus handed down: a node not granted is hidden,
// and a hidden group hides all its items. A failure to read hides every node. Nothing
// happens while no menus are handed down.
void subMenuSet();
// The same with rows at hand, on the given menus.
void ApplyGrants(const ShowNode& show, const Grants& grants);

// Users (of BF_User) allowed the permission window, the user except apart; the statement
// runs on the shared connection, inside the caller's transaction when there is one. Throws
// DbError.
int CountAdministrators(const QString& except = QString());
// Whether deleting the user would leave no user allowed the permission window (DeleteUser
// refuses such a deletion); asked before the user is asked to confirm. Throws DbError.
bool DeletingLeavesNoAdministrator(const QString& idUser);

enum class Outcome { Done, Failed, LastAdministrator };

// Replaces a user's rows by one row per node, in one transaction: a failure, or a result
// that would leave no user with the right to the permission window, keeps the old rows.
// Errors are reported through the error report with the given context text.
Outcome ReplaceUserRows(const QString& idUser, const QList<QPair<QString, bool>>& rows,
                        const QString& contextText);

// Deletes a user together with the user's rows, in one transaction, unless that would
// leave no user with the right to the permission window.
Outcome DeleteUser(const QString& idUser, const QString& contextText);

}  // namespace Permissions
