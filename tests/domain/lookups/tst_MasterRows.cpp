// The master rows a document names, held while it is saved, against their deletion at another
// workstation at that very moment, on both engines with two real sessions: a delete that meets
// a save waits for it and is then refused (the product window with its own rule, the others
// by the database's guard); a save that meets a delete waits for it and is then refused with
// the window's message for a code that names nothing. The same for the master-data windows
// whose records name a supplier or unit (products, suppliers, customers). Nothing is stored
// naming a row that is gone.
#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <utility>

#include "base/errors/DbError.h"
#include "base/run/RunState.h"
#include "data/database/Dialect.h"
#include "data/database/StepRunner.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/lookups/MasterRows.h"
#include "support/DocumentDriver.h"
#include "support/MasterData.h"
#include "support/OtherWorkstation.h"
#include "support/PartnerDriver.h"
#include "support/PickerAnswers.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/documents/customer/frmOR_CustomerOrder.h"
#include "windows/documents/stock/frmOR_InStock.h"
#include "windows/masterdata/partners/frmBF_Customer.h"
#include "windows/masterdata/partners/frmBF_Product.h"
#include "windows/masterdata/partners/frmBF_Supplier.h"

namespace {

// Customers C001 and C002, products P001 (catties), P002 (boxes), P003 (catties) and P004
// (baskets, unit 11), the supplier S001 of them all and S002 of none, both by the catty. Nothing names C002,
// S002, P003 or the basket yet.
bool masterData() {
  return MasterData::clerkAtWork(
      {{"C001", "北區超市"}, {"C002", "南區超市"}},
      {{"P001", "高麗菜", 5, 40}, {"P002", "蘋果", 10, 500}, {"P003", "青蔥", 5, 80}, {"P004", "芋頭", 11, 90}},
      {"INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName) VALUES (11, '籃')",
       "INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID) VALUES ('S002', '乙農場', 5)",
       "UPDATE BF_Supplier SET MeasurementUnitID = 5",
       "UPDATE BF_Product SET Cost = 30"});
}

// What each case deletes, and the document that names it.
struct Case {
  MasterRows::Kind kind;
  QString code;
  QString remove;   // the other workstation's delete
  QString reason;   // the database's refusal
};

Case caseOf(const QString& row) {
  if (row == "product")
    return {MasterRows::Kind::Product, "P003", "DELETE FROM BF_Product WHERE ProductID = 'P003'", "此產品仍有單據使用，不允許刪除"};
  if (row == "customer")
    return {MasterRows::Kind::Customer, "C002", "DELETE FROM BF_Customer WHERE CustomerID = 'C002'", "此客戶仍有單據使用，不允許刪除"};
  if (row == "supplier")
    return {MasterRows::Kind::Supplier, "S002", "DELETE FROM BF_Supplier WHERE SupplierID = 'S002'",
            "此供應廠商仍有產品或進貨單使用，不允許刪除"};
  return {MasterRows::Kind::Unit, "11", "DELETE FROM BC_MeasurementUnit WHERE MeasurementUnitID = 11",
          "此計量單位仍有產品、廠商、客戶或單據使用，不允許刪除"};
}

void exec(QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.exec(sql)) throw DbError(0, q.lastError().text(), sql);
}

// The other workstation's save of a document naming the case's row, as the program saves:
// the rows it names held first, then the header and the line.
void saveNaming(QSqlDatabase& db, const QString& row) {
  const Case c = caseOf(row);
  if (!MasterRows::Hold(db, c.kind, {c.code}).isEmpty()) throw DbError(0, "gone: " + c.code, "hold");
  if (row == "product") {
    exec(db, "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('Q1', '2026-03-05', 'C001', 1)");
    exec(db, "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty) "
             "VALUES ('Q1', 1, 'P003', 5, 80, 2)");
  } else if (row == "customer") {
    exec(db, "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('G1', '2026-03-05', 'C002', 1)");
  } else if (row == "supplier") {
    exec(db, "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('K1', '2026-03-05', 'S002', 1)");
  } else {
    exec(db, "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('G1', '2026-03-05', 'C001', 1)");
    exec(db, "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
             "VALUES ('G1', 1, 'P004', 11, 1)");
  }
}

long count(const QString& sql) { return modDB::GetScalarLong(sql); }

bool rowThere(const Case& c) {
  return modDB::GetScalarLong(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.remove.section(' ', 2, 2)) +
                              c.remove.mid(c.remove.indexOf(" WHERE"))) == 1;
}

// A basket line is filled while the taro is counted in baskets; the taro then goes over to
// boxes, so that nothing but the document names the basket.
void basketNoLongerTheTaros() { QVERIFY(TestDb::exec("UPDATE BF_Product SET MeasurementUnitID = 10 WHERE ProductID = 'P004'")); }

// ---- master-data saves ----

// What a master-data save names and the other workstation deletes: the supplier S002, the
// basket (11, a unit of the firm's own) that a product takes, or the hundredweight (9, a
// weight unit that nothing names) that a partner takes.
QString removal(const QString& window, const QString& gone) {
  if (gone == "supplier") return "DELETE FROM BF_Supplier WHERE SupplierID = 'S002'";
  return QStringLiteral("DELETE FROM BC_MeasurementUnit WHERE MeasurementUnitID = %1").arg(window == "product" ? 11 : 9);
}

QString namedCode(const QString& window, const QString& gone) {
  return gone == "supplier" ? QStringLiteral("S002") : window == "product" ? QStringLiteral("11") : QStringLiteral("9");
}

// Runs while the window's save is in its transaction, after the record's row is written.
std::function<void()> whileSaving;

// A master-data window whose save lets whileSaving run before it commits.
template <class Window>
class SavingWindow : public Window {
protected:
  bool FormSaveSteps(StepRunner& run, const QString& key) override {
    if (auto meanwhile = std::exchange(whileSaving, nullptr)) meanwhile();
    return Window::FormSaveSteps(run, key);
  }
};

std::unique_ptr<MasterDataForm> openWindow(const QString& window) {
  MasterDataForm* w = nullptr;
  if (window == "product") w = new SavingWindow<frmBF_Product>;
  else if (window == "supplier") w = new SavingWindow<frmBF_Supplier>;
  else w = new SavingWindow<frmBF_Customer>;
  w->show();
  QApplication::setActiveWindow(w);
  return std::unique_ptr<MasterDataForm>(w);
}

// The code a new record is saved under, or the record modified (the first in the list).
QString recordKey(const QString& window, bool adding) {
  const QString first = window == "product" ? "P001" : window == "supplier" ? "S001" : "C001";
  return adding ? QString(first).replace(3, 1, '5') : first;
}

// Saves a new record, or the first one modified, naming the supplier or the unit that goes.
[[nodiscard]] bool saveRecordNaming(MasterDataForm& w, const QString& window, bool adding, const QString& gone) {
  const QString code = namedCode(window, gone);
  if (window == "product") {
    auto& p = static_cast<frmBF_Product&>(w);
    if (adding) {
      p.subFormAddNew();
      p.txtProductID->setText(recordKey(window, true));
      p.txtProductName->setText("韭菜");
    } else {
      HELD_VERIFY(PartnerDriver::pick(p, "P001：高麗菜"));
      p.subFormModify();
    }
    p.txtSupplierID->setText(gone == "supplier" ? code : "S001");
    PartnerDriver::choose(p.cmbMeasurementUnit, gone == "unit" ? code : "5");
    p.subFormSave();
  } else {
    PartnerDriver::save(static_cast<frmBF_Partner&>(w), adding, recordKey(window, true), window == "supplier" ? "丙農場" : "東區超市",
                        {"1", code, "1"});
  }
  return true;
}

// What the record stores in the column that names the row ("" when there is no record).
QString storedName(const QString& window, bool adding, const QString& gone) {
  const QString table = window == "product" ? "BF_Product" : window == "supplier" ? "BF_Supplier" : "BF_Customer";
  const QString key = window == "product" ? "ProductID" : window == "supplier" ? "SupplierID" : "CustomerID";
  const QString column = gone == "supplier" ? "SupplierID" : "MeasurementUnitID";
  return modDB::GetScalarString(
      QStringLiteral("SELECT CAST(%1 AS VARCHAR(12)) FROM %2 WHERE %3 = ?").arg(column, table, key), {recordKey(window, adding)});
}

bool namedRowThere(const QString& window, const QString& gone) {
  return gone == "supplier" ? modDB::GetScalarLong("SELECT COUNT(*) FROM BF_Supplier WHERE SupplierID = 'S002'") == 1
                            : modDB::GetScalarLong("SELECT COUNT(*) FROM BC_MeasurementUnit WHERE MeasurementUnitID = ?",
                                                   {namedCode(window, gone).toInt()}) == 1;
}

// The cases of a master-data save: each window, a new record and a modified one, naming the
// supplier or the unit that goes.
void addMasterSaveRows(bool withMessages) {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("window");
  QTest::addColumn<bool>("adding");
  QTest::addColumn<QString>("gone");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("focus");
  struct Row {
    const char* window;
    const char* gone;
    const char* message;
    const char* title;
    const char* focus;
  };
  const Row rows[] = {
      {"product", "supplier", "「廠商代碼：S002」不正確\r\n\r\n", "儲存檢核", "txtSupplierID"},
      {"product", "unit", "資料庫中找不到此「計量單位： 籃 」\r\n\r\n請重新選擇", "儲存檢核", "cmbMeasurementUnit"},
      {"supplier", "unit", "資料庫中找不到此「預設計量單位： 公擔 」\r\n\r\n請重新選擇", "儲存檢查", "cmbMeasurementUnit"},
      {"customer", "unit", "資料庫中找不到此「預設秤重單位： 公擔 」\r\n\r\n請重新選擇", "儲存檢查", "cmbMeasurementUnit"},
  };
  for (const QString& e : TestDb::engines())
    for (const Row& r : rows)
      for (bool adding : {true, false})
        QTest::newRow(qPrintable(QStringLiteral("%1: %2 %3 naming the %4").arg(e, r.window, adding ? "new" : "modified", r.gone)))
            << e << QString(r.window) << adding << QString(r.gone) << (withMessages ? QString::fromUtf8(r.message) : QString())
            << QString::fromUtf8(r.title) << QString(r.focus);
}

// Another workstation's delete, on a session of its own in a thread of its own, that this
// workstation's save is to see waiting for it.
class Deleter {
public:
  explicit Deleter(const QString& sql) {
    const QString address = modSystem::ServerIP, catalog = modSystem::DatabaseName;
    thread_.reset(QThread::create([this, sql, address, catalog] {
      {
        QSqlDatabase db = Dialect::configure(QStringLiteral("deleter"), address, catalog);
        try {
          if (!db.open()) throw DbError(0, db.lastError().text(), "open");
          Dialect::prepareSession(db);
          watch_.watch(db);
          exec(db, Dialect::beginSql(db));
          exec(db, sql);
          exec(db, "COMMIT");
        } catch (const DbError& e) {
          failure_ = e.description;
        }
        db.close();
      }
      QSqlDatabase::removeDatabase(QStringLiteral("deleter"));
    }));
    thread_->start();
  }
  ~Deleter() { thread_->wait(30000); }
  bool seenWaiting() { return watch_.seenWaiting(); }
  // Waits for the end; the failure's text, empty when the delete committed.
  QString finish() { return thread_->wait(30000) ? failure_ : QStringLiteral("the delete did not end"); }

private:
  LockWatch watch_;
  QString failure_;  // read once the thread has ended
  std::unique_ptr<QThread> thread_;
};

}  // namespace

class tst_MasterRows : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  // Holding answers the codes that name no row, once each, and holds the others.
  void missingCodes_data() { TestDb::addEngineRows(); }
  void missingCodes() {
    USE_FRESH_DB();
    QVERIFY(masterData());
    modConn::Guard guard;
    QVERIFY(modConn::OpenConnection());
    modConn::BeginTrans();
    QCOMPARE(MasterRows::Hold(MasterRows::Kind::Product, {"P002", "PX01", "", "P001", "PX01", "p001"}),
             (QStringList{"PX01", "p001"}));
    QCOMPARE(MasterRows::Hold(MasterRows::Kind::Unit, {"5", "11", "12", "x"}), (QStringList{"12", "x"}));
    QCOMPARE(MasterRows::Hold(MasterRows::Kind::Customer, {"C002"}), QStringList{});
    QCOMPARE(MasterRows::Hold(MasterRows::Kind::Supplier, {"S003", "S001"}), QStringList{"S003"});
    QCOMPARE(MasterRows::Hold(MasterRows::Kind::Product, {}), QStringList{});
    modConn::RollbackTrans();
  }

  // A delete that meets a save: it waits for the save, then the document is there and the
  // delete is refused; the product window tells its own rule.
  void deleteMeetsASave_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("row");
    for (const QString& e : TestDb::engines())
      for (const char* row : {"product", "customer", "supplier", "unit"})
        QTest::newRow(qPrintable(e + ": " + row)) << e << QString(row);
  }
  void deleteMeetsASave() {
    QFETCH(QString, row);
    USE_FRESH_DB();
    QVERIFY(masterData());
    if (row == "unit") basketNoLongerTheTaros();
    const Case c = caseOf(row);
    TestSeam seam;
    std::unique_ptr<frmBF_Product> products;
    if (row == "product") {
      products.reset(new frmBF_Product);
      products->show();
      QVERIFY(PartnerDriver::pick(*products, "P003：青蔥"));
      QCOMPARE(products->CurrentKey(), QStringLiteral("P003"));
    }
    OtherWorkstation other([row](QSqlDatabase& db) { saveNaming(db, row); }, true);
    QVERIFY(other.ready());
    if (row == "product") {
      products->button("Delete")->trigger();
    } else {
      // As the master windows delete.
      QCOMPARE(modDB::ExecuteNoQuery(c.remove), -1L);
    }
    QCOMPARE(other.finish(), QString());
    QVERIFY(rowThere(c));
    if (row == "product") {
      QCOMPARE(seam.reports, QStringList{});
      QCOMPARE(seam.messages.size(), 1);
      QCOMPARE(seam.messages[0].text, QStringLiteral("單據紀錄已有此貨品紀錄，不允許刪除\r\n\r\n單據名稱：送貨單\r\n"
                                                     "單據代碼：Q1\r\n產品名稱：青蔥"));
      QCOMPARE(seam.messages[0].title, QStringLiteral("刪除檢核"));
      QCOMPARE(products->CurrentKey(), QStringLiteral("P003"));
    } else {
      QCOMPARE(seam.reports.size(), 1);
      QVERIFY2(seam.reports[0].contains(c.reason), qPrintable(seam.reports[0]));
    }
  }

  // A save that meets a delete: it waits for the delete, then finds the row gone and is
  // refused with the window's message for a code that names nothing; nothing is stored and
  // the document stays on the screen in add mode.
  // A receipt keeps lines only of products that exist: a product gone before the save began
  // is passed over (tst_frmOR_InStock), one deleted while it runs refuses it.
  void saveMeetsADelete_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("onReceipt");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    for (const QString& e : TestDb::engines()) {
      const QString product = "資料庫中找不到此「產品代碼： P003 」";
      QTest::newRow(qPrintable(e + ": product")) << e << "product" << false << product << "產品代碼檢查模組";
      QTest::newRow(qPrintable(e + ": product on a receipt")) << e << "product" << true << product << "產品代碼檢查模組";
      QTest::newRow(qPrintable(e + ": customer"))
          << e << "customer" << false << "資料庫中找不到此「客戶代碼： C002 」\r\n\r\n請重新輸入" << "儲存檢查";
      QTest::newRow(qPrintable(e + ": supplier"))
          << e << "supplier" << true << "「廠商代碼：S002」不正確\r\n\r\n請重新輸入" << "儲存檢查";
      QTest::newRow(qPrintable(e + ": unit")) << e << "unit" << false << "資料庫中找不到此「計量單位代碼： 11 」" << "儲存檢查";
    }
  }
  void saveMeetsADelete() {
    QFETCH(QString, row);
    QFETCH(bool, onReceipt);
    QFETCH(QString, message);
    QFETCH(QString, title);
    USE_FRESH_DB();
    QVERIFY(masterData());
    const Case c = caseOf(row);
    TestSeam seam;
    std::unique_ptr<DocumentDriver<frmOR_CustomerOrder>> order;
    std::unique_ptr<DocumentDriver<frmOR_InStock>> receipt;
    DocumentForm* w = nullptr;
    if (onReceipt) {
      receipt.reset(new DocumentDriver<frmOR_InStock>);
      seam.dialogHandlers.enqueue(takeItem(row == "supplier" ? "S002" : "S001"));
      receipt->click("AddNew");
      receipt->typeLine(receipt->grid()->FixedRows(), row == "product" ? "P003" : "P001", "2");
      w = receipt->w.get();
    } else {
      order.reset(new DocumentDriver<frmOR_CustomerOrder>);
      seam.dialogHandlers.enqueue(takeCustomer(row == "customer" ? "C002" : "C001"));
      order->click("AddNew");
      order->typeLine(1, row == "product" ? "P003" : row == "unit" ? "P004" : "P001", "2");
      if (row == "unit") {
        QCOMPARE(order->cell(1, 2), QStringLiteral("籃"));
        basketNoLongerTheTaros();
      }
      w = order->w.get();
    }
    QCOMPARE(w->UserMode(), DocumentForm::Mode::Add);
    QCOMPARE(seam.messages.size(), 0);

    OtherWorkstation other([&c](QSqlDatabase& db) { exec(db, c.remove); }, true);
    QVERIFY(other.ready());
    w->subFormSave();
    QCOMPARE(other.finish(), QString());
    QVERIFY(!rowThere(c));
    QCOMPARE(seam.reports, QStringList{});
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, message);
    QCOMPARE(seam.messages[0].title, title);
    QCOMPARE(w->UserMode(), DocumentForm::Mode::Add);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadCustomerOrder") + count("SELECT COUNT(*) FROM OR_HeadInStock"), 0L);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_DetailCustomerOrder") + count("SELECT COUNT(*) FROM OR_DetailInStock"), 0L);
  }

  // A master-data save that meets a delete: it waits for the delete, then finds the supplier
  // or unit gone and is refused with the window's message for it, as its field check refuses
  // (the box focused, a combo box opened without the gone item); nothing is stored and the
  // window stays in its mode with what was typed.
  void masterSaveMeetsADelete_data() { addMasterSaveRows(true); }
  void masterSaveMeetsADelete() {
    QFETCH(QString, window);
    QFETCH(bool, adding);
    QFETCH(QString, gone);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    USE_FRESH_DB();
    QVERIFY(masterData());
    if (window == "product" && gone == "unit") basketNoLongerTheTaros();
    const QString before = storedName(window, adding, gone);
    TestSeam seam;
    std::unique_ptr<MasterDataForm> w = openWindow(window);
    OtherWorkstation other([&](QSqlDatabase& db) { exec(db, removal(window, gone)); }, true);
    QVERIFY(other.ready());
    QVERIFY(saveRecordNaming(*w, window, adding, gone));
    QCOMPARE(other.finish(), QString());
    QVERIFY(!namedRowThere(window, gone));
    QCOMPARE(seam.reports, QStringList{});
    QCOMPARE(PartnerDriver::texts(seam), QStringList{message});
    QCOMPARE(seam.messages[0].title, title);
    QCOMPARE(w->UserMode(), adding ? MasterDataForm::Mode::Add : MasterDataForm::Mode::Modify);
    QCOMPARE(storedName(window, adding, gone), before);
    if (auto* combo = w->findChild<QComboBox*>(focus)) {
      QVERIFY(combo->view()->isVisible());
      combo->hidePopup();
      QCOMPARE(combo->currentIndex(), -1);
      QCOMPARE(combo->findData(namedCode(window, gone)), -1);
    } else {
      QCOMPARE(QApplication::focusWidget()->objectName(), focus);
      QCOMPARE(w->findChild<QLineEdit*>(focus)->text(), namedCode(window, gone));
    }
  }

  // A delete that meets a master-data save: it waits for the save, which is stored naming the
  // supplier or unit, and the database then refuses the delete.
  void deleteMeetsAMasterSave_data() { addMasterSaveRows(false); }
  void deleteMeetsAMasterSave() {
    QFETCH(QString, window);
    QFETCH(bool, adding);
    QFETCH(QString, gone);
    USE_FRESH_DB();
    QVERIFY(masterData());
    if (window == "product" && gone == "unit") basketNoLongerTheTaros();
    TestSeam seam;
    std::unique_ptr<MasterDataForm> w = openWindow(window);
    std::unique_ptr<Deleter> deleter;
    bool seen = false;
    whileSaving = [&] {
      deleter.reset(new Deleter(removal(window, gone)));
      seen = deleter->seenWaiting();
    };
    QVERIFY(saveRecordNaming(*w, window, adding, gone));
    whileSaving = nullptr;
    QVERIFY(deleter);
    QVERIFY2(seen, "the delete was never seen waiting for the save");
    const QString refusal = deleter->finish();
    const QString reason = gone == "supplier" ? caseOf("supplier").reason : caseOf("unit").reason;
    QVERIFY2(refusal.contains(reason), qPrintable(refusal));
    QCOMPARE(seam.reports, QStringList{});
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(w->UserMode(), MasterDataForm::Mode::Browse);
    QVERIFY(namedRowThere(window, gone));
    QCOMPARE(storedName(window, adding, gone), namedCode(window, gone));
  }
};

QTEST_MAIN(tst_MasterRows)
#include "tst_MasterRows.moc"
