/*
 * Decides from the rows of SM_UserFormPermissionTree which menus a user may use, and changes those
 * rows. A fixed table maps menu names to node keys; RequiredNodes lists the keys a menu depends
 * on, and IsAllowed looks them up in the grants read from the database. MayOpen and subMenuSet
 * keep no copy of the rows between calls: the first answers for one menu, the second shows or
 * hides all nodes through the callback stored by SetMenus. ReplaceUserRows and DeleteUser share
 * one transaction helper, which refuses to commit when no administrator would remain.
 */
#include "domain/security/Permissions.h"

#include "base/errors/DbError.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "base/run/RunState.h"

namespace Permissions {

namespace {

const QString kPermissionWindow = QStringLiteral("mnuSS_PermissionFormTree");

// The group menu an item sits in: its name up to the first "_" (mnuOR_CustomerQuote -> mnuOR).
QString groupMenuOf(const QString& menuName) {
  // A name without a bar, such as mnuOR, is its own group.
  const int bar = menuName.indexOf(QLatin1Char('_'));
  return bar < 0 ? menuName : menuName.left(bar);
}

}  // namespace

const QList<Node>& Nodes() {
  // Built once and never changed, so the pointers that NodeOfMenu and NodeOfKey return into it
  // stay valid between calls.
  static const QList<Node> nodes = {
      {"K10000", "mnuBC", QStringLiteral("基本代碼")},
      {"K10100", "mnuBC_OrderItemNote", QStringLiteral("單據品項備註")},
      {"K10200", "mnuBC_MeasurementUnit", QStringLiteral("計量單位")},
      {"K10300", "mnuBC_ProductCategory", QStringLiteral("產品類別")},
      {"K20000", "mnuBF", QStringLiteral("基本建檔")},
      {"K20100", "mnuBF_SelfCompanyTitle", QStringLiteral("本公司抬頭資料建檔")},
      {"K20200", "mnuBF_Supplier", QStringLiteral("供應廠商資料建檔")},
      {"K20300", "mnuBF_Customer", QStringLiteral("客戶資料建檔")},
      {"K20400", "mnuBF_Product", QStringLiteral("產品主檔")},
      {"K20500", "mnuBF_ProductPriceList", QStringLiteral("產品價格一覽表")},
      {"K30000", "mnuOR", QStringLiteral("單據作業")},
      {"K30100", "mnuOR_CustomerOrder", QStringLiteral("客戶訂購單")},
      {"K30200", "mnuOR_InStock", QStringLiteral("廠商入庫單")},
      {"K30300", "mnuOR_OutOrder", QStringLiteral("客戶送貨單")},
      {"K30400", "mnuOR_StockTaking", QStringLiteral("庫存調整單")},
      {"K40000", "mnuRP", QStringLiteral("查詢報表")},
      {"K40100", "mnuRP_StockCompany", QStringLiteral("公司庫存表")},
      {"K40200", "mnuRP_SupplierInCustomerOrderi", QStringLiteral("供應商產品訂購分析表")},
      {"K50000", "mnuPB", QStringLiteral("結帳查詢")},
      {"K50100", "mnuPB_SupplierInStock", QStringLiteral("供應商應付帳款查詢")},
      {"K50200", "mnuPB_CustomerOutOrder", QStringLiteral("客戶應收結帳查詢")},
      {"K60000", "mnuSS", QStringLiteral("系統設定")},
      {"K60100", "mnuSS_SystemSetting", QStringLiteral("全域系統設定")},
      {"K60200", "mnuSS_SettingClient", QStringLiteral("用戶端電腦設定")},
      {"K60300", "mnuSS_User", QStringLiteral("系統使用者建檔")},
      {"K60400", "mnuSS_PermissionFormTree", QStringLiteral("使用者權限設定")},
  };
  return nodes;
}

const Node* NodeOfMenu(const QString& menuName) {
  for (const Node& n : Nodes())
    if (n.menu == menuName) return &n;
  return nullptr;
}

const Node* NodeOfKey(const QString& nodeKey) {
  for (const Node& n : Nodes())
    if (n.key == nodeKey) return &n;
  return nullptr;
}

// "mnuOR_InStock" gives K30000 and K30200. "mnuOR_CustomerQuote" has no node of its own and gives
// K30000 alone. "mnuOR" is its own group, so the second lookup is skipped and its key is not
// listed twice. A name whose group has no node, and which has none itself, gives an empty list.
QStringList RequiredNodes(const QString& menuName) {
  QStringList keys;
  const QString group = groupMenuOf(menuName);
  if (const Node* g = NodeOfMenu(group); g && g->isGroup()) keys << g->key;
  if (group != menuName)
    if (const Node* n = NodeOfMenu(menuName)) keys << n->key;
  return keys;
}

// A menu without required nodes passes, since the loop finds nothing to refuse.
bool IsAllowed(const Grants& grants, const QString& menuName) {
  for (const QString& key : RequiredNodes(menuName))
    if (!grants.value(key, false)) return false;
  return true;
}

Grants AllGranted() {
  Grants g;
  for (const Node& n : Nodes()) g.insert(n.key, true);
  return g;
}

// A user without rows gets an empty map, not an error; lookups that default to false then read
// each node as refused.
Grants ReadGrants(const QString& idUser) {
  Grants g;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) throw DbError(DbError::E_FAIL, QStringLiteral("no connection"), QStringLiteral("Orvella"));
  Recordset rs = modConn::OpenRecordset(
      QStringLiteral("SELECT NodeKey, Checked FROM SM_UserFormPermissionTree WHERE IdUser = ?"), {idUser});
  for (; !rs.atEnd(); rs.moveNext()) {
    const QString key = modDB::FieldToString(rs.value(0)).trimmed();
    // A row whose key names no node grants nothing.
    if (NodeOfKey(key)) g.insert(key, modDB::FieldToBoolean(rs.value(1)));
  }
  rs.close();
  modConn::CloseConnection();
  return g;
}

namespace {

// The signed-in user's rows; false when they could not be read (reported already, or the
// connection layer has said that the server cannot be reached).
bool readSignedInGrants(const QString& procedure, Grants* grants) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return false;
  StepRunner run(PaddedContext(procedure));
  // A skipped step counts as a failure too, so the caller never takes grants that were not read
  // for an answer.
  if (!run([&] { *grants = ReadGrants(modSystem::LoginIdUser); }) || run.skipped()) return false;
  modConn::CloseConnection();
  return true;
}

}  // namespace

// The order of the tests matters: a menu without nodes opens with no sign-in and no database, so
// it still works when the server is down. After that, a missing sign-in or a failed read refuses.
bool MayOpen(const QString& menuName) {
  if (RequiredNodes(menuName).isEmpty()) return true;
  if (modSystem::LoginIdUser.isEmpty()) return false;
  Grants g;
  if (!readSignedInGrants(QStringLiteral("ShowForm"), &g)) return false;
  return IsAllowed(g, menuName);
}

namespace {
struct Menus {
  const void* owner = nullptr;
  ShowNode show;
};
Menus& menus() {
  static Menus m;
  return m;
}
}  // namespace

void SetMenus(const void* owner, ShowNode show) { menus() = Menus{owner, std::move(show)}; }

void ClearMenus(const void* owner) {
  // A window that closes after another has registered must not remove the newer menus.
  if (menus().owner == owner) menus() = Menus{};
}

void ApplyGrants(const ShowNode& show, const Grants& grants) {
  if (!show) return;
  // Every node gets a call, granted or not, so a right given since the last call makes its menu
  // visible again.
  for (const Node& n : Nodes()) show(n, grants.value(n.key, false));
}

void subMenuSet() {
  const ShowNode show = menus().show;  // a copy: the rows are read before it is used
  if (!show) return;
  Grants g;
  if (!readSignedInGrants(QStringLiteral("subMenuSet"), &g)) g.clear();
  ApplyGrants(show, g);
}

int CountAdministrators(const QString& except) {
  // Both the settings group and the permission window's own node must be granted.
  const QStringList keys = RequiredNodes(kPermissionWindow);
  // Counting from BF_User leaves out rights rows whose user no longer exists, and EXISTS counts a
  // user once even if a node's row were stored twice.
  QString sql = QStringLiteral("SELECT COUNT(*) FROM BF_User U WHERE "
                               "EXISTS (SELECT 1 FROM SM_UserFormPermissionTree P "
                               "WHERE P.IdUser = U.IdUser AND P.NodeKey = ? AND P.Checked <> 0) AND "
                               "EXISTS (SELECT 1 FROM SM_UserFormPermissionTree P "
                               "WHERE P.IdUser = U.IdUser AND P.NodeKey = ? AND P.Checked <> 0)");
  // The keys fill the two placeholders in order: K60000 for the settings group, then K60400 for
  // the window. The statement relies on RequiredNodes giving exactly these two.
  modConn::Params params{keys.value(0), keys.value(1)};
  // The default argument is a null string, and that alone leaves the condition off.
  if (!except.isNull()) {
    sql += QStringLiteral(" AND U.IdUser <> ?");
    params << except;
  }
  return modDB::GetScalarLong(sql, params);
}

// With one administrator A, asking about A counts 0 and answers true; asking about a user without
// these rights still counts A and answers false.
bool DeletingLeavesNoAdministrator(const QString& idUser) { return CountAdministrators(idUser) < 1; }

namespace {

// Runs the writes of one transaction, then the administrator count, and commits only when
// every step ran and someone keeps the permission window. A failure rolls back before its
// report; retry runs the whole transaction again.
Outcome inTransaction(const QString& contextText, const std::function<bool(StepRunner&)>& writes) {
  bool lastAdministrator = false;
  const bool committed = RunTransaction([contextText] { return contextText; }, [&](StepRunner& run) {
    // A retry runs this again, and the verdict of the earlier attempt must not survive into it.
    lastAdministrator = false;
    if (!writes(run) || run.skipped()) return false;
    int admins = 0;
    // Counted inside the transaction, so the rows just written or deleted are reflected in the
    // result.
    if (!run([&] { admins = CountAdministrators(); }) || run.skipped()) return false;
    lastAdministrator = admins < 1;
    return !lastAdministrator;
  });
  if (committed) return Outcome::Done;
  // The flag is true only when the count itself stopped the commit; a failed write, count or
  // commit leaves it false and reads as Failed.
  return lastAdministrator ? Outcome::LastAdministrator : Outcome::Failed;
}

}  // namespace

Outcome ReplaceUserRows(const QString& idUser, const QList<QPair<QString, bool>>& rows,
                        const QString& contextText) {
  return inTransaction(contextText, [&](StepRunner& run) {
    if (!run([&] {
          modConn::ExecuteSQL(QStringLiteral("DELETE FROM SM_UserFormPermissionTree WHERE IdUser = ?"), {idUser});
        }))
      return false;
    // A refused node is stored as 0 rather than left out. An empty list leaves the user with no
    // rows, which means no rights.
    for (const auto& row : rows) {
      if (!run([&] {
            modConn::InsertRow(QStringLiteral("SM_UserFormPermissionTree"),
                               {{QStringLiteral("IdUser"), idUser},
                                {QStringLiteral("NodeKey"), row.first},
                                {QStringLiteral("Checked"), row.second ? 1 : 0}});
          }))
        return false;
    }
    return true;
  });
}

Outcome DeleteUser(const QString& idUser, const QString& contextText) {
  long removed = 0;
  const Outcome o = inTransaction(contextText, [&](StepRunner& run) {
    // A user created later with the same ID must not inherit these rights.
    if (!run([&] {
          modConn::ExecuteSQL(QStringLiteral("DELETE FROM SM_UserFormPermissionTree WHERE IdUser = ?"), {idUser});
        }))
      return false;
    return run([&] { removed = modConn::ExecuteSQL(QStringLiteral("DELETE FROM BF_User WHERE IdUser = ?"), {idUser}); });
  });
  // The deletes can succeed without matching anything: an ID that BF_User does not hold removes 0
  // rows and is answered as Failed.
  if (o == Outcome::Done && removed <= 0) return Outcome::Failed;
  return o;
}

}  // namespace Permissions
