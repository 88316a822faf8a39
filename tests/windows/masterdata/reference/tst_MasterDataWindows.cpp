// The master-data windows side by side, as the user meets them: their captions and toolbars,
// their keys, the deletion pipeline, and what they do with records that are not (or no
// longer) there. Each table names the window of each row; a window's own rules are tested
// beside it.
#include <QAction>
#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QListView>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "support/Failures.h"
#include "support/Held.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/masterdata/reference/frmBC_MeasurementUnit.h"
#include "windows/masterdata/reference/frmBC_OrderItemNote.h"
#include "windows/masterdata/reference/frmBC_ProductCategory.h"
#include "windows/masterdata/reference/frmBF_SelfCompanyTitle.h"

namespace {

// A window as these tests meet it: its name box, the box or panel showing its key, and two
// records (the first one shown when it opens, with its key and name).
struct Window {
  QString table, keyColumn, nameBox, keyBox;
  QString firstKey, firstName, secondName;
  QStringList records;
};

// The window a row names; false for a name that is none of these windows (a mistyped row).
[[nodiscard]] bool window(const QString& name, Window* win) {
  static const QHash<QString, Window> windows{
      {"frmBF_SelfCompanyTitle",
       {"BF_SelfCompanyTitle", "SelfCompanyID", "txtCompanyName", "sspSelfCompanyID", "1", "佳禾蔬果行", "青山農產",
        {"INSERT INTO BF_SelfCompanyTitle (CompanyName, CompanyVAT, SystemDefault) VALUES ('佳禾蔬果行', '12345678', 1)",
         "INSERT INTO BF_SelfCompanyTitle (CompanyName) VALUES ('青山農產')"}}},
      {"frmBC_ProductCategory",
       {"BC_ProductCategory", "ProductCategoryID", "txtProductCategoryName", "sspProductCategoryID", "1", "葉菜類", "根莖類",
        {"INSERT INTO BC_ProductCategory (ProductCategoryName, SortOrder) VALUES ('葉菜類', 20)",
         "INSERT INTO BC_ProductCategory (ProductCategoryName, SortOrder) VALUES ('根莖類', 10)"}}},
      {"frmBC_OrderItemNote",
       {"BC_OrderItemNote", "OrderItemNoteID", "txtOrderItemNote", "sspOrderItemNoteID", "1", "去皮", "切塊",
        {"INSERT INTO BC_OrderItemNote (OrderItemNote, SortOrder, InActiveOutOrder) VALUES ('去皮', 5, 1)",
         "INSERT INTO BC_OrderItemNote (OrderItemNote, SortOrder) VALUES ('切塊', 3)"}}},
      // The firm's own units come after the nine system weight units.
      {"frmBC_MeasurementUnit",
       {"BC_MeasurementUnit", "MeasurementUnitID", "txtMeasurementUnitName", "sspMeasurementUnitID", "10", "箱", "籃",
        {"INSERT INTO BC_MeasurementUnit (MeasurementUnitName, SortOrder) VALUES ('箱', 20)",
         "INSERT INTO BC_MeasurementUnit (MeasurementUnitName, SortOrder) VALUES ('籃', 10)"}}},
  };
  const auto found = windows.constFind(name);
  HELD_VERIFY2(found != windows.cend(), qPrintable("no master-data window " + name));
  *win = *found;
  return true;
}

// Opens the window of a name window() knows.
std::unique_ptr<MasterDataForm> open(const QString& name) {
  std::unique_ptr<MasterDataForm> w;
  if (name == "frmBF_SelfCompanyTitle") w = std::make_unique<frmBF_SelfCompanyTitle>();
  else if (name == "frmBC_ProductCategory") w = std::make_unique<frmBC_ProductCategory>();
  else if (name == "frmBC_OrderItemNote") w = std::make_unique<frmBC_OrderItemNote>();
  else w = std::make_unique<frmBC_MeasurementUnit>();
  w->show();
  return w;
}

// A window whose field check passes just before another workstation stores the same name.
template <class W>
class Racing : public W {
public:
  QString meanwhile;
  bool FormSaveCheck() override {
    const bool passed = W::FormSaveCheck();
    if (passed && !meanwhile.isEmpty() && !TestDb::exec(meanwhile)) return false;
    return passed;
  }
};

std::unique_ptr<MasterDataForm> openRacing(const QString& name, const QString& meanwhile) {
  auto race = [&](auto* w) {
    w->meanwhile = meanwhile;
    w->show();
    return std::unique_ptr<MasterDataForm>(w);
  };
  if (name == "frmBF_SelfCompanyTitle") return race(new Racing<frmBF_SelfCompanyTitle>);
  if (name == "frmBC_ProductCategory") return race(new Racing<frmBC_ProductCategory>);
  return race(new Racing<frmBC_OrderItemNote>);
}

const QStringList kWindows{"frmBF_SelfCompanyTitle", "frmBC_ProductCategory", "frmBC_OrderItemNote"};

QLineEdit* box(MasterDataForm& w, const QString& name) { return w.findChild<QLineEdit*>(name); }
bool enabled(MasterDataForm& w, const char* key) { return w.button(QString::fromLatin1(key))->isEnabled(); }

QString mode(MasterDataForm& w) {
  if (!w.isVisible()) return "closed";
  switch (w.UserMode()) {
    case MasterDataForm::Mode::Add: return "add";
    case MasterDataForm::Mode::Modify: return "modify";
    default: return "browse";
  }
}

QModelIndex row(MasterDataForm& w, const QString& text) {
  for (int r = 0; r < w.lstMain->model()->rowCount(); ++r) {
    const QModelIndex i = w.lstMain->model()->index(r, 0);
    if (i.data().toString() == text) return i;
  }
  return {};
}

[[nodiscard]] bool click(MasterDataForm& w, const QString& text, bool twice = false) {
  const QModelIndex i = row(w, text);
  HELD_VERIFY2(i.isValid(), qPrintable("no list entry " + text));
  const QPoint at = w.lstMain->visualRect(i).center();
  if (twice) QTest::mouseDClick(w.lstMain->viewport(), Qt::LeftButton, {}, at);
  else QTest::mouseClick(w.lstMain->viewport(), Qt::LeftButton, {}, at);
  return true;
}

// The name box is named after its column.
QString nameColumn(const Window& win) { return win.nameBox.mid(3); }

long rows(const Window& win) { return modDB::GetScalarLong("SELECT COUNT(*) FROM " + win.table); }

}  // namespace

class tst_MasterDataWindows : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    Failures::lift();
    modConn::Reset();
  }

  // Each window's caption in its four states, with its toolbar's captions and the buttons
  // that a shown record enables.
  void captions_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("state");  // empty, browse, add, modify
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolbar");
    const QString common = "　新增　|修改|刪除|取消|儲存|離開";
    const struct {
      const char* window;
      const char* state;
      const char* caption;
    } cases[] = {
        {"frmBF_SelfCompanyTitle", "empty", "本公司抬頭資料建檔： - （瀏覽模式／共 0 筆記錄）"},
        {"frmBF_SelfCompanyTitle", "browse", "本公司抬頭資料建檔：1 - 佳禾蔬果行（瀏覽模式／共 2 筆記錄）"},
        {"frmBF_SelfCompanyTitle", "add", "本公司抬頭資料建檔： - （新增模式）"},
        {"frmBF_SelfCompanyTitle", "modify", "本公司抬頭資料建檔：1 - 佳禾蔬果行（修改模式）"},
        {"frmBC_MeasurementUnit", "empty", "計量單位： - （瀏覽模式／共 9 筆紀錄）"},
        {"frmBC_MeasurementUnit", "browse", "計量單位：10 - 箱（瀏覽模式／共 11 筆紀錄）"},
        {"frmBC_MeasurementUnit", "add", "計量單位： - （新增模式）"},
        {"frmBC_MeasurementUnit", "modify", "計量單位：10 - 箱（修改模式）"},
        {"frmBC_ProductCategory", "empty", "產品類別代碼： - （瀏覽模式／共 0 筆記錄）"},
        {"frmBC_ProductCategory", "browse", "產品類別代碼：1 - 葉菜類（瀏覽模式／共 2 筆記錄）"},
        {"frmBC_ProductCategory", "add", "產品類別代碼： - （新增模式）"},
        {"frmBC_ProductCategory", "modify", "產品類別代碼：1 - 葉菜類（修改模式）"},
        {"frmBC_OrderItemNote", "empty", "單據品項備註： - （瀏覽模式）"},
        {"frmBC_OrderItemNote", "browse", "單據品項備註：1 - 去皮（瀏覽模式）"},
        {"frmBC_OrderItemNote", "add", "單據品項備註： - （新增模式）"},
        {"frmBC_OrderItemNote", "modify", "單據品項備註：1 - 去皮（修改模式）"},
    };
    for (const QString& e : TestDb::engines())
      for (const auto& c : cases)
        QTest::newRow(qPrintable(e + ": " + c.window + " " + c.state))
            << e << c.window << c.state << c.caption
            << (QString(c.window) == "frmBF_SelfCompanyTitle" ? "新增(N)|修改(F2)|刪除(Del)|取消(Esc)|儲存(S)|離開(Esc)" : common);
  }
  void captions() {
    USE_FRESH_DB();
    QFETCH(QString, window);
    QFETCH(QString, state);
    QFETCH(QString, caption);
    QFETCH(QString, toolbar);
    Window win;
    QVERIFY(::window(window, &win));
    if (state != "empty") QVERIFY(TestDb::execAll(win.records));
    TestSeam seam;
    auto w = open(window);
    if (state == "add") w->subFormAddNew();
    if (state == "modify") w->subFormModify();
    QCOMPARE(w->windowTitle(), caption);
    QStringList shown;
    for (QAction* a : w->tlbMain->actions())
      if (!a->isSeparator() && a->isVisible()) shown << a->text();
    QCOMPARE(shown.join('|'), toolbar);
    QCOMPARE(enabled(*w, "Modify"), state == "browse");
    QCOMPARE(enabled(*w, "Delete"), state == "browse");
    QCOMPARE(box(*w, win.keyBox)->text(), state == "browse" || state == "modify" ? win.firstKey : QString());
    QCOMPARE(box(*w, win.nameBox)->text(), state == "browse" || state == "modify" ? win.firstName : QString());
    if (state == "add" || state == "modify") QVERIFY(box(*w, win.nameBox)->hasFocus());
    QVERIFY(seam.messages.isEmpty() && seam.reports.isEmpty());
  }

  // The keyboard of the windows: what each key does in browse mode and while editing.
  void keys_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("saved");
    const struct {
      const char* tag;
      bool editing;
      int key, mods;
      const char* after;
      bool saved;
    } cases[] = {
        {"Insert adds", false, Qt::Key_Insert, 0, "add", false},
        {"Ctrl+N adds", false, Qt::Key_N, Qt::ControlModifier, "add", false},
        {"F2 modifies", false, Qt::Key_F2, 0, "modify", false},
        {"Enter modifies", false, Qt::Key_Return, 0, "modify", false},
        {"Ctrl+Q does nothing in browse mode", false, Qt::Key_Q, Qt::ControlModifier, "browse", false},
        {"Esc closes", false, Qt::Key_Escape, 0, "closed", false},
        {"F2 does nothing while editing", true, Qt::Key_F2, 0, "modify", false},
        {"Ctrl+S saves", true, Qt::Key_S, Qt::ControlModifier, "browse", true},
        {"Esc cancels", true, Qt::Key_Escape, 0, "browse", false},
        {"Ctrl+Q closes without saving", true, Qt::Key_Q, Qt::ControlModifier, "closed", false},
    };
    for (const QString& e : TestDb::engines())
      for (const QString& win : kWindows)
        for (const auto& c : cases)
          QTest::newRow(qPrintable(e + ": " + win + " " + c.tag)) << e << win << c.editing << c.key << c.mods << c.after << c.saved;
  }
  void keys() {
    USE_FRESH_DB();
    QFETCH(QString, window);
    QFETCH(bool, editing);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QFETCH(bool, saved);
    Window win;
    QVERIFY(::window(window, &win));
    QVERIFY(TestDb::execAll(win.records));
    TestSeam seam;
    auto w = open(window);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    if (editing) w->subFormModify();
    QLineEdit* name = box(*w, win.nameBox);
    name->setText("改名");
    QTest::keyClick(editing ? static_cast<QWidget*>(name) : w->lstMain, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(mode(*w), after);
    QCOMPARE(modDB::GetScalarLong(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '改名'").arg(win.table, nameColumn(win))),
             saved ? 1L : 0L);
  }

  // The deletion: the record gone meanwhile, the records that name it, the confirmation,
  // and the database refusing the statement, whose error report is the only message.
  void deletePipeline_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("how");  // gone, customer, supplier, cancel, ok, refused
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("last");
    QTest::addColumn<long>("left");
    const QString gone = "刪除失敗\r\n\r\n無此筆紀錄[ 1 ]";
    for (const QString& e : TestDb::engines()) {
      auto add = [&](const QString& win, const QString& how, const QStringList& titles, const QString& last, long left) {
        QTest::newRow(qPrintable(e + ": " + win + " " + how)) << e << win << how << titles << last << left;
      };
      const QString t = "frmBF_SelfCompanyTitle";
      add(t, "gone", {"刪除程序"}, gone, 1);
      // A withdrawn customer counts, and is told before the supplier and the confirmation.
      add(t, "customer", {"刪除程序"}, "刪除失敗\r\n\r\n此筆抬頭資料已建立於「客戶基本資料」，不允許刪除", 2);
      add(t, "supplier", {"刪除程序"}, "刪除失敗\r\n\r\n此筆抬頭資料已建立於「供應廠商基本資料」，不允許刪除", 2);
      add(t, "cancel", {"刪除程序", "刪除程序"}, "刪除失敗\r\n\r\n使用者已取消操作", 2);
      add(t, "ok", {"刪除程序", "刪除程序"}, "已刪除 [1] ", 1);
      add(t, "refused", {"刪除程序"}, "", 2);
      for (const QString& win : {QString("frmBC_ProductCategory"), QString("frmBC_OrderItemNote")}) {
        add(win, "gone", {"刪除程序"}, gone, 1);
        add(win, "ok", {"刪除程序"}, "已刪除 [1] ", 1);  // at once, without a question
        add(win, "refused", {}, "", 2);
      }
    }
  }
  void deletePipeline() {
    USE_FRESH_DB();
    QFETCH(QString, window);
    QFETCH(QString, how);
    QFETCH(QStringList, titles);
    QFETCH(QString, last);
    QFETCH(long, left);
    Window win;
    QVERIFY(::window(window, &win));
    QVERIFY(TestDb::execAll(win.records));
    if (how == "customer")
      QVERIFY(TestDb::execAll({"INSERT INTO BF_Customer (CustomerID, CustomerName, SelfCompanyTitleID, InActive) "
                               "VALUES ('C001', '甲', 1, 1)",
                               "INSERT INTO BF_Supplier (SupplierID, SupplierName, SelfCompanyTitleID) VALUES ('S001', '乙', 1)"}));
    if (how == "supplier")
      QVERIFY(TestDb::execAll({"INSERT INTO BF_Customer (CustomerID, CustomerName, SelfCompanyTitleID) VALUES ('C001', '甲', 2)",
                               "INSERT INTO BF_Supplier (SupplierID, SupplierName, SelfCompanyTitleID) VALUES ('S001', '乙', 1)"}));
    TestSeam seam;
    auto w = open(window);
    if (how == "gone") QVERIFY(TestDb::exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 1").arg(win.table, win.keyColumn)));
    if (how == "refused") QVERIFY(Failures::refuse(engine, win.table, "DELETE"));
    if (how == "cancel") seam.messageAnswers << Modal::Cancel;
    if (how == "ok") seam.messageAnswers << Modal::Ok;
    if (how == "refused" && !titles.isEmpty()) seam.messageAnswers << Modal::Ok;
    w->lstMain->setFocus();
    QTest::keyClick(w->lstMain, Qt::Key_Delete);
    QStringList shown;
    for (const Modal::Message& m : seam.messages) shown << m.title;
    QCOMPARE(shown, titles);
    if (!last.isEmpty()) QCOMPARE(seam.lastMessageText(), last);
    if (window == "frmBF_SelfCompanyTitle" && (how == "cancel" || how == "ok")) {
      const Modal::Message& ask = seam.messages.first();
      QCOMPARE(ask.text, QStringLiteral("是否欲刪除以下紀錄\r\n\r\n流水編號：1\r\n公司名稱：佳禾蔬果行\r\n統一編號：12345678"));
      QCOMPARE(ask.icon, Modal::Icon::Question);
      QCOMPARE(ask.buttons, int(Modal::OkCancel));
      QCOMPARE(ask.defaultButton, int(Modal::Cancel));
    }
    // The database's refusal reaches the user as the statement's error report, and nothing else.
    QCOMPARE(seam.reports.size(), how == "refused" ? 1 : 0);
    if (how == "refused") QVERIFY(seam.reports.first().contains("modDB.ExecuteNoQuery"));
    QCOMPARE(rows(win), left);
    // After a deletion (or its failed statement) the list is read again and the first record
    // shown; a refusal of the window's own leaves the record shown.
    QCOMPARE(box(*w, win.nameBox)->text(), how == "ok" ? win.secondName : win.firstName);
    QCOMPARE(w->lstMain->model()->rowCount(), how == "gone" ? 2 : int(left));
  }

  // With no record shown, Modify, F2 and Enter do nothing, and Add then Cancel leaves Modify
  // and Delete disabled; a new record is then shown with the number the database gave it.
  void nothingShown_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("window");
    for (const QString& e : TestDb::engines())
      for (const QString& win : kWindows) QTest::newRow(qPrintable(e + ": " + win)) << e << win;
  }
  void nothingShown() {
    USE_FRESH_DB();
    QFETCH(QString, window);
    Window win;
    QVERIFY(::window(window, &win));
    TestSeam seam;
    auto w = open(window);
    w->subFormAddNew();
    QVERIFY(box(*w, win.keyBox)->text().isEmpty());
    w->subFormCancel();
    QVERIFY(!enabled(*w, "Modify") && !enabled(*w, "Delete"));
    w->subFormModify();
    QTest::keyClick(w.get(), Qt::Key_F2);
    w->lstMain->setFocus();
    QTest::keyClick(w->lstMain, Qt::Key_Return);
    QCOMPARE(mode(*w), QStringLiteral("browse"));
    // A new record: shown with its number, selected in the list, counted in the caption.
    w->subFormAddNew();
    box(*w, win.nameBox)->setText(win.firstName);
    w->subFormSave();
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    const QString id = modDB::GetScalarString(QStringLiteral("SELECT MAX(%1) FROM %2").arg(win.keyColumn, win.table));
    QCOMPARE(box(*w, win.keyBox)->text(), id);
    QCOMPARE(w->lstMain->currentIndex().data().toString(), win.firstName);
    QVERIFY(w->windowTitle().startsWith(w->designCaption() + "：" + id + " - " + win.firstName + "（瀏覽模式"));
    QVERIFY(enabled(*w, "Modify") && enabled(*w, "Delete"));
    // Modify right after the save changes that row.
    w->subFormModify();
    box(*w, win.nameBox)->setText(win.secondName);
    w->subFormSave();
    QCOMPARE(modDB::GetScalarString(QStringLiteral("SELECT %1 FROM %2").arg(nameColumn(win), win.table)), win.secondName);
    QCOMPARE(rows(win), 1L);
  }

  // Two workstations saving the same new name: the database stores it once, and the second
  // save gets the error report instead of "儲存成功", its values kept.
  void sameNameMeanwhile_data() { nothingShown_data(); }
  void sameNameMeanwhile() {
    USE_FRESH_DB();
    QFETCH(QString, window);
    Window win;
    QVERIFY(::window(window, &win));
    TestSeam seam;
    auto w = openRacing(window, QStringLiteral("INSERT INTO %1 (%2) VALUES ('同名')").arg(win.table, nameColumn(win)));
    w->subFormAddNew();
    box(*w, win.nameBox)->setText("同名");
    w->subFormSave();
    QVERIFY(!seam.hasMessage("儲存成功"));
    QCOMPARE(seam.reports.size(), 1);
    QCOMPARE(mode(*w), QStringLiteral("add"));
    QCOMPARE(box(*w, win.nameBox)->text(), QStringLiteral("同名"));
    QCOMPARE(rows(win), 1L);
  }

  // Records another workstation deleted: a modify save is reported, never "儲存成功"; a
  // click or a double-click on its list entry reads the list again and says so; Delete,
  // while the list highlights another record than the panel shows, deletes nothing unseen.
  void deletedElsewhere_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("how");  // save, click, double-click, highlighted
    for (const QString& e : TestDb::engines())
      for (const QString& win : kWindows)
        for (const char* how : {"save", "click", "double-click", "highlighted"})
          QTest::newRow(qPrintable(e + ": " + win + " " + how)) << e << win << how;
  }
  void deletedElsewhere() {
    USE_FRESH_DB();
    QFETCH(QString, window);
    QFETCH(QString, how);
    Window win;
    QVERIFY(::window(window, &win));
    QVERIFY(TestDb::execAll(win.records));
    TestSeam seam;
    auto w = open(window);
    QLineEdit* name = box(*w, win.nameBox);
    if (how == "save") {
      w->subFormModify();
      QVERIFY(TestDb::exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 1").arg(win.table, win.keyColumn)));
      name->setText("改名");
      w->subFormSave();
      QVERIFY(!seam.hasMessage("儲存成功"));
      QCOMPARE(seam.reports.size(), 1);
      QCOMPARE(mode(*w), QStringLiteral("modify"));
      QCOMPARE(name->text(), QStringLiteral("改名"));
      QCOMPARE(rows(win), 1L);
      return;
    }
    if (how == "highlighted") {
      // The list moved to the second record without showing it.
      w->setListBoundText("2");
      w->lstMain->setFocus();
      QTest::keyClick(w->lstMain, Qt::Key_Delete);
      QCOMPARE(rows(win), 2L);
      QCOMPARE(name->text(), win.secondName);
      QVERIFY(seam.messages.isEmpty());
      return;
    }
    // A double-click comes on a row its first click has shown.
    if (how == "double-click") QVERIFY(click(*w, win.secondName));
    QVERIFY(TestDb::exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 2").arg(win.table, win.keyColumn)));
    QVERIFY(click(*w, win.secondName, how == "double-click"));
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, "「" + win.secondName + "」已被刪除\r\n\r\n清單已重新讀取，請重新選擇");
    QCOMPARE(mode(*w), QStringLiteral("browse"));
    QCOMPARE(w->lstMain->model()->rowCount(), 1);
    QCOMPARE(name->text(), win.firstName);
  }
};

QTEST_MAIN(tst_MasterDataWindows)
#include "tst_MasterDataWindows.moc"
