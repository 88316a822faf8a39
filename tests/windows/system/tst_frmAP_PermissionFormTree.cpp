// The permission window and the permission rules: the tree of 26 nodes, the propagation of
// check marks, the save that replaces a user's rows in one transaction, and the right to
// the permission window that one user always keeps.
#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/security/Permissions.h"
#include "shell/frmAP_Main.h"
#include "support/Failures.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/system/frmAP_PermissionFormTree.h"

namespace {

// The first arg() call fills the user and the key, the second the remaining marker with 1 or 0.
// The texts are not escaped, so a user or key passed here must not contain a quote.
QString grant(const QString& user, const QString& key, bool checked) {
  return QStringLiteral("INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey, Checked) VALUES ('%1', '%2', %3)")
      .arg(user, key)
      .arg(checked ? 1 : 0);
}

// ADMIN holds every node; BOB has the rows given; CAROL has none.
QStringList fixture(const QStringList& bobChecked = {}) {
  // With 26 nodes this gives one statement for the users and 52 for the permissions, 26 each for
  // ADMIN and BOB. BOB has a row for every node even when nothing is checked, which differs from
  // CAROL, who has no row.
  QStringList s{"INSERT INTO BF_User (IdUser, NameUser) VALUES ('ADMIN', '管理者'), ('BOB', '小包'), ('CAROL', '卡蘿')"};
  for (const Permissions::Node& n : Permissions::Nodes()) {
    s << grant("ADMIN", n.key, true);
    s << grant("BOB", n.key, bobChecked.contains(n.key));
  }
  return s;
}

QStringList allKeys() {
  QStringList keys;
  for (const Permissions::Node& n : Permissions::Nodes()) keys << n.key;
  return keys;
}

// Lists the keys in tree order, a group before its items. The key of a node is kept in the user
// role of column 0, so the result does not depend on the shown names.
QStringList checkedKeys(const frmAP_PermissionFormTree& w) {
  QStringList keys;
  for (QTreeWidgetItemIterator it(w.trvMenu); *it; ++it)
    if ((*it)->checkState(0) == Qt::Checked) keys << (*it)->data(0, Qt::UserRole).toString();
  return keys;
}

// Looks at the top level alone, since the groups are the nodes that have children.
QStringList expandedGroups(const frmAP_PermissionFormTree& w) {
  QStringList keys;
  for (int i = 0; i < w.trvMenu->topLevelItemCount(); ++i)
    if (w.trvMenu->topLevelItem(i)->isExpanded()) keys << w.trvMenu->topLevelItem(i)->data(0, Qt::UserRole).toString();
  return keys;
}

QStringList storedRows(const QString& user) {
  QStringList rows;
  modConn::Guard guard;
  // A failed connection returns a text that no expected list contains. An empty list would pass
  // for a user without rows.
  if (!modConn::OpenConnection()) return {"no connection"};
  // The order by key matches the sorted keys of rowsFor(), so that the two lists can be compared
  // directly.
  Recordset rs = modConn::OpenRecordset(
      "SELECT NodeKey, Checked FROM SM_UserFormPermissionTree WHERE IdUser = ? ORDER BY NodeKey", {user});
  for (; !rs.atEnd(); rs.moveNext())
    rows << modDB::FieldToString(rs.value(0)) + (modDB::FieldToBoolean(rs.value(1)) ? "+" : "-");
  modConn::CloseConnection();
  return rows;
}

// The counterpart of storedRows(): one entry per node, with a plus for a checked key and a minus
// for the rest. rowsFor({"K30000"}) holds 26 entries, of which "K30000+" is the single one with a
// plus.
QStringList rowsFor(const QStringList& checked) {
  QStringList rows;
  QStringList keys = allKeys();
  keys.sort();
  for (const QString& k : keys) rows << k + (checked.contains(k) ? "+" : "-");
  return rows;
}

// Selects the node of the key; false (and nothing selected) when the tree has none, which
// the caller's QVERIFY turns into the case's failure.
[[nodiscard]] bool select(frmAP_PermissionFormTree& w, const QString& key) {
  QTreeWidgetItem* n = w.node(key);
  if (!n) return false;
  // Qt keeps the current item and the selected items apart. Both are set, so the window finds the
  // node whichever of them it reads.
  w.trvMenu->setCurrentItem(n);
  n->setSelected(true);
  return true;
}

// Looks up by object name, because the shown text carries shortcut marks. Returns null when no
// entry has the name.
QAction* popupItem(frmAP_PermissionFormTree& w, const QString& name) {
  for (QAction* a : w.mnuPopUP->actions())
    if (a->objectName() == name) return a;
  return nullptr;
}

}  // namespace

// Tests the rules of Permissions by themselves first, then the window over stored rows. Most
// window tests follow one path: fixture() fills the tables, chooseUser() loads the marks, the
// modify button unlocks the tree, and after the edit checkedKeys() shows the window's state and
// storedRows() the table's.
class tst_frmAP_PermissionFormTree : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    modConn::Reset();
    // A failed check returns from the test at once and skips any close() further down, as in
    // ownRowsApplyAtOnce(). Closing what is left here keeps such a window from the next test.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
  }

  // ---- the rules ----

  void requiredNodes_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("nodes");
    QTest::newRow("an item: its group and itself") << "mnuOR_CustomerOrder" << QStringList{"K30000", "K30100"};
    QTest::newRow("a group menu") << "mnuBF" << QStringList{"K20000"};
    QTest::newRow("the permission window") << "mnuSS_PermissionFormTree" << QStringList{"K60000", "K60400"};
    QTest::newRow("the quotation follows its group") << "mnuOR_CustomerQuote" << QStringList{"K30000"};
    QTest::newRow("the order items report follows its group") << "mnuRP_CustomerOrderInSupplier" << QStringList{"K40000"};
    QTest::newRow("the calculator: no node") << "mnuSU_UnitQtyCalculate" << QStringList{};
    QTest::newRow("window arrangement: no node") << "mnuWD_Cascade" << QStringList{};
    QTest::newRow("help: no node") << "mnuHP" << QStringList{};
  }
  void requiredNodes() {
    QFETCH(QString, menu);
    QFETCH(QStringList, nodes);
    // The order counts as well: the group comes first and the item second, and the check on a
    // cleared group below picks its two nodes by that position.
    QCOMPARE(Permissions::RequiredNodes(menu), nodes);
    // Nothing granted allows only the menus without nodes; everything granted allows all.
    QCOMPARE(Permissions::IsAllowed({}, menu), nodes.isEmpty());
    QVERIFY(Permissions::IsAllowed(Permissions::AllGranted(), menu));
    if (nodes.size() == 2) {
      // The item is granted and its group is not. For the permission window this is K60400 checked
      // under a cleared K60000.
      Permissions::Grants itemOnly{{nodes[1], true}, {nodes[0], false}};
      QVERIFY(!Permissions::IsAllowed(itemOnly, menu));  // a cleared group hides its items
    }
  }

  // ---- the window ----

  void tree_data() { TestDb::addEngineRows(); }
  void tree() {
    USE_FRESH_DB();
    QVERIFY(TestDb::execAll(fixture()));
    frmAP_PermissionFormTree w;
    QCOMPARE(w.windowTitle(), QStringLiteral("使用者權限設定"));
    // One line per node with its key and name, indented by two spaces when it has a parent. A
    // single comparison thus covers the order, the nesting and the names.
    QStringList shape;
    for (QTreeWidgetItemIterator it(w.trvMenu); *it; ++it)
      shape << QStringLiteral("%1%2 %3").arg((*it)->parent() ? "  " : "", (*it)->data(0, Qt::UserRole).toString(), (*it)->text(0));
    QCOMPARE(shape, (QStringList{
        "K10000 基本代碼", "  K10100 單據品項備註", "  K10200 計量單位", "  K10300 產品類別",
        "K20000 基本建檔", "  K20100 本公司抬頭資料建檔", "  K20200 供應廠商資料建檔", "  K20300 客戶資料建檔",
        "  K20400 產品主檔", "  K20500 產品價格一覽表",
        "K30000 單據作業", "  K30100 客戶訂購單", "  K30200 廠商入庫單", "  K30300 客戶送貨單", "  K30400 庫存調整單",
        "K40000 查詢報表", "  K40100 公司庫存表", "  K40200 供應商產品訂購分析表",
        "K50000 結帳查詢", "  K50100 供應商應付帳款查詢", "  K50200 客戶應收結帳查詢",
        "K60000 系統設定", "  K60100 全域系統設定", "  K60200 用戶端電腦設定", "  K60300 系統使用者建檔",
        "  K60400 使用者權限設定"}));
    // ADMIN has every node checked in the table, but no user is chosen yet, so none of those marks
    // may show.
    QVERIFY(checkedKeys(w).isEmpty());
    QVERIFY(expandedGroups(w).isEmpty());
    // The users by ID, showing their names.
    QStringList users;
    for (int r = 0; r < w.DBList1->model()->rowCount(); ++r) users << w.DBList1->model()->index(r, 0).data().toString();
    QCOMPARE(users, (QStringList{"管理者", "小包", "卡蘿"}));
    // Browse: the tree takes no input.
    QVERIFY(!w.trvMenu->isEnabled() && !w.cmdSave->isEnabled() && !w.cmdCancel->isEnabled());
    QVERIFY(w.cmdModify->isEnabled() && w.cmdModify->isDefault() && w.DBList1->isEnabled());
    for (QPushButton* b : w.cmdNode) QVERIFY(!b->isEnabled());
    // The grey ground marks the locked tree. checkByMouseAndKey() expects white once modify mode
    // is on.
    QCOMPARE(w.trvMenu->topLevelItem(0)->background(0).color(), QColor(0xC0, 0xC0, 0xC0));
    // Locked, but its names read in the normal text colour, not the faint grey of disabled text.
    QCOMPARE(w.trvMenu->palette().color(QPalette::Disabled, QPalette::Text),
             w.palette().color(QPalette::Active, QPalette::Text));
    QStringList popup;
    for (QAction* a : w.mnuPopUP->actions()) popup << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(popup, (QStringList{"全選此項目(&1)", "取消此項目(&2)", "-", "展開此項目(&3)", "收起此項目(&4)", "-",
                                 "選取全部(&5)", "取消全部(&6)", "-", "展開全部(&7)", "收起全部(&8)"}));
  }

  void chooseUser_data() { TestDb::addEngineRows(); }
  void chooseUser() {
    USE_FRESH_DB();
    // BOB gets one more row, for a key that is not in the tree. Loading must neither fail on it
    // nor show it.
    QVERIFY(TestDb::execAll(fixture({"K30000", "K30100"}) << grant("BOB", "K99900", true)));
    frmAP_PermissionFormTree w;
    w.show();
    // The users are listed by ID, so row 1 is BOB, after ADMIN in row 0.
    const QModelIndex bob = w.DBList1->model()->index(1, 0);
    // An item view takes its mouse events on the viewport, and visualRect() gives positions in the
    // viewport's coordinates.
    QTest::mouseClick(w.DBList1->viewport(), Qt::LeftButton, {}, w.DBList1->visualRect(bob).center());
    QCOMPARE(w.chosenUser(), QStringLiteral("BOB"));
    QCOMPARE(w.lblOPID->text(), QStringLiteral("BOB"));
    QCOMPARE(w.windowTitle(), QStringLiteral("使用者權限設定 -（小包）"));
    QCOMPARE(checkedKeys(w), (QStringList{"K30000", "K30100"}));  // the row of no node is passed over
    // A user without rows shows nothing checked.
    QVERIFY(w.chooseUser("CAROL"));
    QVERIFY(checkedKeys(w).isEmpty());
  }

  // One table for the propagation: the user's stored marks, what is done in modify mode,
  // and the marks and the expanded groups afterwards.
  void propagation_data() {
    // A step is a verb with its arguments, split at spaces. "check" and "clear" take a node key;
    // "button" takes an index into cmdNode and "menu" an entry's object name, each with an
    // optional key of the node to select first. So "button 2 K60000" selects K60000 and then
    // clicks cmdNode[2].
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("expanded");
    const QStringList group3{"K30000", "K30100", "K30200", "K30300", "K30400"};
    const QStringList group6{"K60000", "K60100", "K60200", "K60300", "K60400"};
    const QStringList groups{"K10000", "K20000", "K30000", "K40000", "K50000", "K60000"};
    struct Case { const char* tag; QStringList stored, steps, checked, expanded; };
    // Checking a box and using a button differ on purpose in the expected marks. "check K30200"
    // also checks its group K30000, while "button 2 K30200" leaves K30200 as the only mark.
    // Likewise "clear K30000" keeps the marks of its items, while "button 3 K60000" clears all
    // five nodes of that group.
    const QList<Case> cases = {
        {"checking an item checks its group", {}, {"check K30200"}, {"K30000", "K30200"}, {}},
        {"checking a group checks and expands its items", {}, {"check K30000"}, group3, {"K30000"}},
        {"clearing a group leaves its items", {"K30000", "K30100", "K30200"}, {"clear K30000"}, {"K30100", "K30200"}, {}},
        {"clearing an item changes nothing else", {"K30000", "K30100"}, {"clear K30100"}, {"K30000"}, {}},
        {"選取子項目 on an item: the item only", {}, {"button 2 K30200"}, {"K30200"}, {}},
        {"選取子項目 on a group: the whole group", {}, {"button 2 K60000"}, group6, {"K60000"}},
        {"取消子項目 on a group: the whole group", group6 + QStringList{"K30100"}, {"button 3 K60000"}, {"K30100"}, {"K60000"}},
        {"全選此項目 as 選取子項目", {}, {"menu mnuSelecSub K30000"}, group3, {"K30000"}},
        {"取消此項目 on an item", {"K20000", "K20100", "K20200"}, {"menu mnuCancel K20100"}, {"K20000", "K20200"}, {}},
        {"選取全部 checks and expands every node", {}, {"button 0"}, allKeys(), groups},
        {"取消全部 clears and expands every node", allKeys(), {"menu mnuClearAll"}, {}, groups},
        {"with no node selected 選取子項目 does nothing", {}, {"button 2"}, {}, {}},
        {"展開全部, then 收起全部", {"K10000"}, {"button 4", "menu mnuAllCollapse"}, {"K10000"}, {}},
        {"展開全部 (menu)", {}, {"menu mnuAllExpande"}, {}, groups},
        {"展開此項目 and 收起此項目", {}, {"menu mnuExpand K40000", "menu mnuExpand K50000", "menu mnuCollapse K40000"}, {}, {"K50000"}},
    };
    for (const QString& e : TestDb::engines())
      for (const Case& c : cases)
        QTest::newRow(qPrintable(e + ": " + c.tag)) << e << c.stored << c.steps << c.checked << c.expanded;
  }
  void propagation() {
    USE_FRESH_DB();
    QFETCH(QStringList, stored);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, expanded);
    QVERIFY(TestDb::execAll(fixture(stored)));
    frmAP_PermissionFormTree w;
    QVERIFY(w.chooseUser("BOB"));
    // The tree is locked until modify mode is on, and modify mode needs a chosen user, so the
    // calls must come in this order.
    w.cmdModify_Click();
    QVERIFY(w.trvMenu->isEnabled());
    for (const QString& step : steps) {
      const QStringList p = step.split(' ');
      if (p[0] == "check" || p[0] == "clear") {
        w.node(p[1])->setCheckState(0, p[0] == "check" ? Qt::Checked : Qt::Unchecked);  // as a click on the box
      } else {
        // Without a third word nothing is selected, which is what the case of "button 2" alone
        // depends on.
        if (p.size() > 2) QVERIFY2(select(w, p[2]), qPrintable(p[2]));
        if (p[0] == "button") w.cmdNode[p[1].toInt()]->click();
        else popupItem(w, p[1])->trigger();
      }
    }
    // The marks are compared sorted, so the table may list them in any order. The expanded groups
    // are not sorted and must be given in tree order.
    QStringList expect = checked;
    QStringList got = checkedKeys(w);
    expect.sort();
    got.sort();
    QCOMPARE(got, expect);
    QCOMPARE(expandedGroups(w), expanded);
    // Nothing is written before 儲存.
    QCOMPARE(storedRows("BOB"), rowsFor(stored));
  }

  // The mouse on a check box and the Space key on the selected node act as the user's click.
  void checkByMouseAndKey() {
    // This test has no data rows, so it names its engine itself.
    QVERIFY(!TestDb::useFresh("sqlite").isEmpty());
    QVERIFY(TestDb::execAll(fixture()));
    frmAP_PermissionFormTree w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.chooseUser("BOB"));
    // Outside modify mode a click changes nothing.
    QTreeWidgetItem* k20 = w.node("K20000");
    QRect r = w.trvMenu->visualItemRect(k20);
    QTest::mouseClick(w.trvMenu->viewport(), Qt::LeftButton, {}, r.center());
    QVERIFY(checkedKeys(w).isEmpty());
    QTest::keyClick(&w, Qt::Key_Return);  // Enter: the default button, 修改
    QVERIFY(w.isModifying());
    QCOMPARE(w.trvMenu->topLevelItem(0)->background(0).color(), QColor(Qt::white));
    QVERIFY(select(w, "K10000"));
    // Space on a group must act like a click on its box, so the three items of K10000 are checked
    // with it.
    QTest::keyClick(w.trvMenu, Qt::Key_Space);
    QCOMPARE(checkedKeys(w), (QStringList{"K10000", "K10100", "K10200", "K10300"}));
    // The check box sits before the text: a click there checks an item and its group.
    QTreeWidgetItem* k20200 = w.node("K20200");
    // K20000 is still collapsed, so K20200 has no place on the screen yet. scrollToItem() expands
    // the parents and brings the row into view; the rectangle must be read after it.
    w.trvMenu->scrollToItem(k20200);
    r = w.trvMenu->visualItemRect(k20200);
    QStyleOptionViewItem opt;
    opt.initFrom(w.trvMenu);
    opt.rect = r;
    // The style works out a rectangle for the check box when this flag is set, and it does so
    // within opt.rect, which is why the row's rectangle is assigned first.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = w.trvMenu->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w.trvMenu);
    QTest::mouseClick(w.trvMenu->viewport(), Qt::LeftButton, {}, box.center());
    // The marks of K10000 and its items are still there from the Space key, so the test asks for
    // the two new keys and does not compare the whole list.
    QVERIFY(checkedKeys(w).contains("K20200"));
    QVERIFY(checkedKeys(w).contains("K20000"));
    // Esc cancels the edit: the stored marks again; a second Esc closes the window.
    QTest::keyClick(w.trvMenu, Qt::Key_Escape);
    QVERIFY(!w.isModifying());
    QVERIFY(checkedKeys(w).isEmpty());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
  }

  void save_data() { TestDb::addEngineRows(); }
  void save() {
    USE_FRESH_DB();
    QVERIFY(TestDb::execAll(fixture()));
    modSystem::LoginIdUser = "ADMIN";
    TestSeam seam;
    frmAP_PermissionFormTree w;
    // CAROL starts without rows, so the first save has nothing to replace. ADMIN keeps the right
    // to the permission window, so the rule about the last administrator does not stop either
    // save.
    QVERIFY(w.chooseUser("CAROL"));
    w.cmdModify->click();
    w.node("K30100")->setCheckState(0, Qt::Checked);
    w.cmdSave->click();
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("存檔完畢"));
    QCOMPARE(seam.messages[0].title, QStringLiteral("存檔"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Information);
    // Every node has a row, the unchecked ones too.
    QCOMPARE(storedRows("CAROL"), rowsFor({"K30000", "K30100"}));
    QVERIFY(!w.isModifying() && !w.trvMenu->isEnabled());
    QCOMPARE(checkedKeys(w), (QStringList{"K30000", "K30100"}));
    // Saving again replaces the rows.
    w.cmdModify->click();
    // This button clears every node. The save must then write 26 unchecked rows, which is not the
    // same as deleting them.
    w.cmdNode[1]->click();
    w.cmdSave->click();
    QCOMPARE(storedRows("CAROL"), rowsFor({}));
    // The rows of another user must survive, so the replacing has to be limited to the chosen
    // user.
    QCOMPARE(storedRows("ADMIN"), rowsFor(allKeys()));
  }

  void cancel_data() { TestDb::addEngineRows(); }
  void cancel() {
    USE_FRESH_DB();
    QVERIFY(TestDb::execAll(fixture({"K50000", "K50100"})));
    frmAP_PermissionFormTree w;
    QVERIFY(w.chooseUser("BOB"));
    w.cmdModify->click();
    // Checks all nodes, so that the marks before and after the cancel clearly differ from the two
    // stored ones.
    w.cmdNode[0]->click();
    w.cmdCancel->click();
    QVERIFY(!w.isModifying());
    QCOMPARE(checkedKeys(w), (QStringList{"K50000", "K50100"}));
    QCOMPARE(storedRows("BOB"), rowsFor({"K50000", "K50100"}));
  }

  // Before a user is chosen, 修改 and 儲存 do nothing: no rows for an empty user.
  void nothingChosen_data() { TestDb::addEngineRows(); }
  void nothingChosen() {
    USE_FRESH_DB();
    QVERIFY(TestDb::execAll(fixture()));
    TestSeam seam;
    frmAP_PermissionFormTree w;
    w.cmdModify_Click();
    QVERIFY(!w.isModifying());
    QVERIFY(!w.trvMenu->isEnabled());
    // The save button is disabled in browse mode and click() on a disabled button does nothing.
    // Calling the handler directly is what tests its own guard.
    w.cmdSave_Click();
    QVERIFY(seam.messages.isEmpty());
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM SM_UserFormPermissionTree WHERE IdUser = ''"), 0);
    // 26 rows each for ADMIN and BOB, the same as the fixture wrote.
    QCOMPARE(modDB::GetScalarLong("SELECT COUNT(*) FROM SM_UserFormPermissionTree"), 52);
  }

  // A failing row leaves the user's old rows, whether the report's answer is to leave or
  // to pass over the failing step; the edit stays for another try.
  void saveFailure_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("answer");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": leave")) << e << modSystem::ErrReturnExit;
      QTest::newRow(qPrintable(e + ": ignore")) << e << modSystem::ErrReturnIgnore;
    }
  }
  void saveFailure() {
    USE_FRESH_DB();
    QFETCH(int, answer);
    QVERIFY(TestDb::execAll(fixture({"K20000", "K20100"})));
    // Inserting the row of K40100 is made to fail. The key lies in the middle of the list, 17th of
    // 26, so a save in tree order has already removed the old rows and written 16 new ones by
    // then. The variable engine comes from USE_FRESH_DB.
    QVERIFY(Failures::refuse(engine, "SM_UserFormPermissionTree", "INSERT", "NEW.NodeKey = 'K40100'"));
    TestSeam seam;
    // Must be queued before the save, as the seam gives this answer when the error report appears.
    seam.reportAnswers << answer;
    frmAP_PermissionFormTree w;
    QVERIFY(w.chooseUser("BOB"));
    w.cmdModify->click();
    // With all nodes checked the new rows differ from the old ones, so finding K20000 and K20100
    // alone in the table shows that the whole save was undone.
    w.cmdNode[0]->click();
    w.cmdSave->click();
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports[0].contains(QStringLiteral("refused")));
    QVERIFY(seam.reports[0].endsWith(QStringLiteral("例外程序　　　　：cmdSave_Click\r\n\r\n")));
    QVERIFY(seam.messages.isEmpty());  // never "存檔完畢"
    QCOMPARE(storedRows("BOB"), rowsFor({"K20000", "K20100"}));
    QVERIFY(w.isModifying());
    // Neither answer may leave a transaction or a connection open, or the next try would start
    // inside the failed one.
    QCOMPARE(modConn::TransLevel(), 0);
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // No save takes away the last right to the permission window.
  void lastAdministrator_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<bool>("secondAdministrator");
    QTest::addColumn<bool>("saved");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + ": the permission node of the only one")) << e << "K60400" << false << false;
      // Clearing K60000 leaves K60400 checked, yet the right is lost all the same, because an item
      // needs its group as well. The save must therefore look at both nodes.
      QTest::newRow(qPrintable(e + ": the settings group of the only one")) << e << "K60000" << false << false;
      QTest::newRow(qPrintable(e + ": another node of the only one")) << e << "K60300" << false << true;
      QTest::newRow(qPrintable(e + ": one of two")) << e << "K60400" << true << true;
    }
  }
  void lastAdministrator() {
    USE_FRESH_DB();
    QFETCH(QString, cleared);
    QFETCH(bool, secondAdministrator);
    QFETCH(bool, saved);
    // The second administrator is BOB, who needs both K60000 and K60400 to count as one.
    QVERIFY(TestDb::execAll(fixture(secondAdministrator ? QStringList{"K60000", "K60400"} : QStringList{})));
    modSystem::LoginIdUser = "ADMIN";
    TestSeam seam;
    frmAP_PermissionFormTree w;
    QVERIFY(w.chooseUser("ADMIN"));
    w.cmdModify->click();
    w.node(cleared)->setCheckState(0, Qt::Unchecked);
    w.cmdSave->click();
    QStringList expect = allKeys();
    if (saved) {
      // Clearing a node by its box changes no other mark, so a successful save differs from the
      // full list by this one key. After a refusal the full list is expected unchanged.
      expect.removeAll(cleared);
      QCOMPARE(seam.lastMessageText(), QStringLiteral("存檔完畢"));
    } else {
      QCOMPARE(seam.messages.size(), 1);
      QCOMPARE(seam.messages[0].text, QStringLiteral("存檔失敗\r\n\r\n至少須保留一位使用者可使用「使用者權限設定」"));
      QCOMPARE(seam.messages[0].title, QStringLiteral("存檔"));
      QCOMPARE(seam.messages[0].icon, Modal::Icon::Warning);
      QVERIFY(w.isModifying());
    }
    QCOMPARE(storedRows("ADMIN"), rowsFor(expect));
    QCOMPARE(modConn::TransLevel(), 0);
  }

  // Saving the signed-in user's own rows changes the main window's menus at once; saving
  // another user's does not.
  void ownRowsApplyAtOnce_data() { TestDb::addEngineRows(); }
  void ownRowsApplyAtOnce() {
    USE_FRESH_DB();
    QVERIFY(TestDb::execAll(fixture({"K10000", "K10100"})));
    // Set before the main window is built, so that its menus are those of ADMIN from the start.
    modSystem::LoginIdUser = "ADMIN";
    TestSeam seam;
    auto* main = new frmAP_Main;
    main->show();
    QVERIFY(main->menu("mnuBC")->menuAction()->isVisible());
    frmAP_PermissionFormTree w;
    QVERIFY(w.chooseUser("BOB"));
    w.cmdModify->click();
    // BOB loses every node, including the K10000 group he held. The menus belong to ADMIN, who is
    // signed in, and must stay as they are.
    w.cmdNode[1]->click();
    w.cmdSave->click();
    QVERIFY(main->menu("mnuBC")->menuAction()->isVisible());
    QVERIFY(w.chooseUser("ADMIN"));
    w.cmdModify->click();
    // K10000 is a group, so its whole menu must vanish although its items stay checked. K20300 is
    // an item, so it takes away one entry, and the supplier entry next to it remains because
    // K20000 and K20200 are still checked.
    w.node("K10000")->setCheckState(0, Qt::Unchecked);
    w.node("K20300")->setCheckState(0, Qt::Unchecked);
    w.cmdSave->click();
    QVERIFY(!main->menu("mnuBC")->menuAction()->isVisible());
    QVERIFY(!main->menuItem("mnuBF_Customer")->isVisible());
    QVERIFY(main->menuItem("mnuBF_Supplier")->isVisible());
    main->close();
  }
};

QTEST_MAIN(tst_frmAP_PermissionFormTree)
#include "tst_frmAP_PermissionFormTree.moc"
