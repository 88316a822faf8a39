// The delivery order window, opened and used as the office uses it, on both engines: a
// delivery is taken from a customer order, edited, saved, printed and nullified; the order's
// mark follows, and no two deliveries ever take one order.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <QtTest>
#include <atomic>

#include "base/errors/DbError.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "uikit/input/modUI.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/pickers/frmAP_ModSelectRecord.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "base/run/RunState.h"
#include "domain/documents/customer/OutOrder.h"
#include "windows/documents/customer/frmOR_OutOrder.h"
#include "windows/documents/shared/DocumentPrint.h"
#include "support/CommitRelay.h"
#include "support/CellKeys.h"
#include "support/SignIn.h"
#include "support/DocumentDriver.h"
#include "support/Failures.h"
#include "support/LockWatch.h"
#include "support/MasterData.h"
#include "support/PdfText.h"
#include "support/TestDb.h"
#include "support/PickerAnswers.h"
#include "support/TestSeam.h"

using Mode = DocumentForm::Mode;

namespace {

// Customers buying by the catty (C001, C003) and by the kilogram (C002); products sold by
// the catty at 40 and 80 a catty, and one by the box at 1,200; two item notes, one not for
// deliveries.
bool makeMasterData() {
  return MasterData::write({{"C001", "北區超市", 5, 1}, {"C002", "南區餐廳", 2, 1}, {"C003", "東區小吃", 5, 1}},
                           {{"P001", "高麗菜", 5, 40}, {"P002", "蘋果", 10, 1200}, {"P003", "青蔥", 5, 80}},
                           {"INSERT INTO BC_OrderItemNote (OrderItemNote, SortOrder, InActiveOutOrder) VALUES "
                            "('先送', 1, 0), ('停用', 2, 1)"});
}

// A customer order stored as an earlier session saved it; lines "product:unit:qty".
bool storeOrder(const QString& id, const QString& customer, int active, const QStringList& lines) {
  QStringList sql{QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, IdUserAddNew, "
                                 "IsCompleteOutOrder) VALUES ('%1', '2024-03-05', '%2', %3, 'BOSS', 0)")
                      .arg(id, customer)
                      .arg(active)};
  int item = 0;
  for (const QString& line : lines) {
    const QStringList f = line.split(':');
    ++item;
    sql << QStringLiteral("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
                          "ColumnIndex, RowIndex) VALUES ('%1', %2, '%3', %4, %5, 0, %2)")
               .arg(id)
               .arg(item)
               .arg(f.at(0), f.at(1), f.at(2));
  }
  return TestDb::execAll(sql);
}

const QString kOrder = QStringLiteral("G24C00103001");
// Three lines: 3 catties 8 taels at 40, two boxes at 1,200, one catty at 80.
bool storeTheOrder() { return storeOrder(kOrder, "C001", 1, {"P001:5:3.5", "P002:10:2", "P003:5:1"}); }
// Signed in, with the master data and the order stored.
bool theOrderOnFile() {
  SignIn::clerk();
  return makeMasterData() && storeTheOrder();
}

QString text(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarString(sql, p); }
int count(const QString& sql, const modConn::Params& p = {}) { return modDB::GetScalarLong(sql, p); }

// The order's mark: "IsCompleteOutOrder/OutOrderID".
QString markOf(const QString& order) {
  return text("SELECT CAST(COALESCE(IsCompleteOutOrder, 0) AS VARCHAR) || '/' || COALESCE(OutOrderID, '') "
              "FROM OR_HeadCustomerOrder WHERE OrderID = ?",
              {order});
}

// The stored lines of a delivery: "item:product:unit:price:qty:ordered:note".
QStringList storedLines(const QString& id) {
  QStringList out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return out;
  Recordset rs = modConn::OpenRecordset(
      "SELECT ItemNo, ProductID, MeasurementUnitID, Price, Qty, CurrentOrdQty, OrderItemNoteID FROM OR_DetailOutOrder "
      "WHERE OrderID = ? ORDER BY ItemNo",
      {id});
  for (; !rs.atEnd(); rs.moveNext())
    out << QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
               .arg(modDB::FieldToLong(rs.value(0)))
               .arg(modDB::FieldToString(rs.value(1)))
               .arg(modDB::FieldToLong(rs.value(2)))
               .arg(modDB::FieldToDouble(rs.value(3)))
               .arg(modDB::FieldToDouble(rs.value(4)))
               .arg(rs.isNull(5) ? QStringLiteral("-") : QString::number(modDB::FieldToDouble(rs.value(5))))
               .arg(rs.isNull(6) ? QStringLiteral("-") : QString::number(modDB::FieldToLong(rs.value(6))));
  rs.close();
  modConn::CloseConnection();
  return out;
}

QString nextNumber(const QString& customer, int n) {
  const QDate today = modDB::GetServerTime().date();
  return "Q" + today.toString("yy") + customer + today.toString("MM") + QStringLiteral("%1").arg(n, 3, 10, QChar('0'));
}

// ---- Answers to the pickers ----

// ---- Driving the window ----

struct Window : DocumentDriver<frmOR_OutOrder> {
  // A grid row as "code|name|unit|unitID|price|ordered|stock|qty|amount|note|noteID".
  QString row(int r) const { return cells(r).mid(0, 11).join('|'); }
  QString total() const { return cell(1, 8); }
  // A new delivery for a customer; the order comes in when the customer has one open order.
  void addNew(TestSeam& seam, const QString& customer) {
    seam.dialogHandlers.enqueue(takeRecord(customer));
    click("AddNew");
  }
};


// The CJK text of a printed page may come back as compatibility characters: read as the
// characters they stand for.
QStringList pdfText(const QString& path) {
  QStringList lines;
  for (const QString& line : PdfText::lines(path)) lines << line.normalized(QString::NormalizationForm_KC);
  return lines;
}

const QString kRefusedMark = QStringLiteral("客戶訂購單無法出貨\r\n\r\n此「訂單編號： G24C00103001 」已作廢、不屬於此客戶，"
                                            "或者已由其它送貨單出貨\r\n本送貨單未儲存");

}  // namespace

class tst_frmOR_OutOrder : public QObject {
  Q_OBJECT
private slots:
  // ---- The rules without a window ----

  void lineAmount_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("amount");
    QTest::newRow("catty text") << "40" << "5" << "3/8" << 0 << "140";
    QTest::newRow("grouped price") << "1,200" << "10" << "3" << 0 << "3,600";
    QTest::newRow("to whole dollars") << "45" << "5" << "0/1" << 0 << "3";  // 2.8125
    QTest::newRow("to the amount's decimals") << "45" << "5" << "0/1" << 2 << "2.81";
    QTest::newRow("half a dollar up") << "133" << "2" << "1.5" << 0 << "200";  // 199.5
    QTest::newRow("zero shows") << "40" << "5" << "0" << 0 << "0";
    QTest::newRow("no price") << "" << "5" << "1" << 0 << "";
    QTest::newRow("unreadable quantity") << "40" << "5" << "3/x" << 0 << "";
    QTest::newRow("unit missing") << "40" << "-1" << "1" << 0 << "";
  }
  void lineAmount() {
    QFETCH(QString, price);
    QFETCH(QString, unit);
    QFETCH(QString, qty);
    QFETCH(int, decimals);
    QFETCH(QString, amount);
    SignIn::clerk();
    modSystem_ZORIV::RoundLengthAmount = qint16(decimals);
    const auto a = OutOrder::LineAmount(price, unit, qty);
    QCOMPARE(a ? OutOrder::AmountText(*a) : QString(), amount);
  }

  // The totals row adds the amounts as the lines show them.
  void totalsAddTheShownAmounts() {
    SignIn::clerk();
    QList<std::optional<CattyTael::Fixed>> amounts;
    for (const char* q : {"0/1", "0/1", "0/1"}) amounts << OutOrder::LineAmount("45", "5", q);  // 2.8125 each, 3 shown
    amounts << std::nullopt;
    QCOMPARE(OutOrder::TotalText(amounts), QStringLiteral("9"));
    QCOMPARE(OutOrder::TotalText({std::nullopt}), QString());
  }

  void priceFromTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("grouped") << "1,200" << "1200";
    QTest::newRow("plain") << "35" << "35";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("stops at a stranger") << "12x5" << "12";
    QTest::newRow("negative") << "-8" << "-8";
  }
  void priceFromTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QCOMPARE(OutOrder::PriceFromTyped(typed), written);
  }

  // ---- The road of one delivery ----

  void roadOfOneDelivery_data() { TestDb::addEngineRows(); }
  void roadOfOneDelivery() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    TestSeam seam;
    Window w;
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶送貨單：〔共 0 筆品項〕（瀏覽模式／共 0 張單據）"));

    // The customer from the picker; its one open order comes in without the order picker.
    w.addNew(seam, "C001");
    QCOMPARE(seam.dialogs, QStringList{"frmAP_ModSelectRecord"});
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(w->windowTitle(), QStringLiteral("客戶送貨單：（新增模式）"));
    const QString number = nextNumber("C001", 1);
    QCOMPARE(w->sspOrderID->text(), number);
    QCOMPARE(w->sspCustomerName->text(), QStringLiteral("北區超市"));
    QCOMPARE(w->txtCustomerOrderID->text(), kOrder);
    QCOMPARE(w->sspOperatorName->text(), QStringLiteral("王小明"));
    QCOMPARE(w->txtOrderDate->text(), modUI::FormatDate(modDB::GetServerTime().date().addDays(1)));
    QCOMPARE(w.row(2), QStringLiteral("P001|高麗菜|台斤|5|40|3/8|0|3/8|140||"));
    QCOMPARE(w.row(3), QStringLiteral("P002|蘋果|箱|10|1,200|2|0|2|2,400||"));
    QCOMPARE(w.row(4), QStringLiteral("P003|青蔥|台斤|5|80|1|0|1|80||"));
    QCOMPARE(w.grid()->Rows(), 6);
    QCOMPARE(w.total(), QStringLiteral("2,620"));

    // Three catties delivered of the ordered three and a half; a note on the second line.
    w.edit(2, 7, "3");
    QCOMPARE(w.cell(2, 8), QStringLiteral("120"));
    QCOMPARE(w.grid()->Col(), 9);
    seam.dialogHandlers.enqueue(takeItem("1"));
    w.focusGrid(3, 9);
    w.key(Qt::Key_Return);
    QCOMPARE(w.grid()->Row(), 4);
    QCOMPARE(w.grid()->Col(), 0);
    QCOMPARE(w.cell(3, 9), QStringLiteral("先送"));
    QCOMPARE(w.cell(3, 10), QStringLiteral("1"));

    w.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(w->UserMode(), Mode::Browse);
    QCOMPARE(storedLines(number), (QStringList{"1:P001:5:40:3:3.5:-", "2:P002:10:1200:2:2:1", "3:P003:5:80:1:1:-"}));
    QCOMPARE(text("SELECT CustomerID || '/' || CustomerOrderID || '/' || CAST(Active AS VARCHAR) || '/' || IdUserAddNew "
                  "FROM OR_HeadOutOrder WHERE OrderID = ?",
                  {number}),
             "C001/" + kOrder + "/1/CLERK");
    QCOMPARE(markOf(kOrder), "1/" + number);
    QCOMPARE(w->windowTitle(), "客戶送貨單：" + number + "〔共 3 筆品項〕（瀏覽模式／共 1 張單據）");
    QCOMPARE(w->listTexts(), QStringList{number + "[" + w->txtOrderDate->text() + "]"});
    // Shown as stored: the ordered quantity beside the delivered one, the amounts again.
    QCOMPARE(w.row(2), QStringLiteral("P001|高麗菜|台斤|5|40|3/8|-3|3|120||"));
    QCOMPARE(w.row(3), QStringLiteral("P002|蘋果|箱|10|1,200|2|-2|2|2,400|先送|1"));
    QCOMPARE(w.total(), QStringLiteral("2,600"));

    // The order has left the open orders: a new delivery for the customer finds none.
    seam.clear();
    w.addNew(seam, "C001");
    QCOMPARE(seam.dialogs, QStringList{"frmAP_ModSelectRecord"});
    QCOMPARE(w->txtCustomerOrderID->text(), QString());
    QCOMPARE(w.cell(2, 0), QString());
    w.click("Cancel");

    // Nullified: the order is open again and a new delivery takes it.
    seam.clear();
    seam.messageAnswers.enqueue(Modal::Ok);
    w.click("Nullify");
    QCOMPARE(seam.lastMessageText(), "已作廢單據編號 [" + number + "] ");
    QCOMPARE(count("SELECT Active FROM OR_HeadOutOrder WHERE OrderID = ?", {number}), 0);
    QCOMPARE(markOf(kOrder), QStringLiteral("0/"));
    QCOMPARE(w->windowTitle(), "客戶送貨單：" + number + "〔已作廢〕〔共 3 筆品項〕（瀏覽模式／共 1 張單據）");
    QVERIFY(!w->button("Print")->isEnabled());
    w.addNew(seam, "C001");
    QCOMPARE(w->txtCustomerOrderID->text(), kOrder);
    QCOMPARE(w.cell(2, 0), QStringLiteral("P001"));
    QCOMPARE(seam.reports, QStringList{});
  }

  // ---- No two deliveries take one order ----

  void secondDeliveryCannotTakeTheOrder_data() { TestDb::addEngineRows(); }
  void secondDeliveryCannotTakeTheOrder() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    TestSeam seam;
    Window first, second;
    QVERIFY(first.activate());
    first.addNew(seam, "C001");
    QVERIFY(second.activate());
    second.addNew(seam, "C001");
    QCOMPARE(second->txtCustomerOrderID->text(), kOrder);
    first.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    const QString taken = first->CurrentOrderID();

    seam.clear();
    second.click("Save");
    QCOMPARE(seam.lastMessageText(), kRefusedMark);
    QCOMPARE(second->UserMode(), Mode::Add);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadOutOrder"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_DetailOutOrder"), 3);
    QCOMPARE(markOf(kOrder), "1/" + taken);
    QCOMPARE(seam.reports, QStringList{});
  }

  // Another workstation takes the order while this one holds it in its grid: committed
  // before the save starts, or while the save waits for it.
  void otherWorkstationTakesTheOrder_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("whileSaving");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": before the save")) << engine << false;
      QTest::newRow(qPrintable(engine + ": during the save")) << engine << true;
    }
  }
  void otherWorkstationTakesTheOrder() {
    QFETCH(bool, whileSaving);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    QCOMPARE(w->txtCustomerOrderID->text(), kOrder);

    const QString other = "Q24C0010399";
    std::atomic<bool> marked{false};
    QString failure;  // read once the thread has ended
    const QString address = modSystem::ServerIP, catalog = modSystem::DatabaseName;
    LockWatch watch;
    {
      modConn::Guard guard;
      QVERIFY(modConn::OpenConnection());
      watch.watch(modConn::Database());  // the session the window's save uses
    }
    QThread* workstation = QThread::create([&] {
      {
        QSqlDatabase db = Dialect::configure("other_workstation", address, catalog);
        try {
          if (!db.open()) throw DbError(0, db.lastError().text(), "open");
          Dialect::prepareSession(db);
          QSqlQuery q(db);
          if (!q.exec(Dialect::beginSql(db))) throw DbError(0, q.lastError().text(), "begin");
          q.prepare("INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, CustomerOrderID, Active) "
                    "VALUES (?, ?, 'C001', ?, 1)");
          q.addBindValue(other);
          q.addBindValue(Dialect::bindable(db, QDate(2024, 3, 6)));
          q.addBindValue(kOrder);
          if (!q.exec()) throw DbError(0, q.lastError().text(), "insert");
          q.prepare(OutOrder::MarkOrderSql());
          for (const QVariant& v : OutOrder::MarkOrderParams(other, kOrder, "C001")) q.addBindValue(v);
          if (!q.exec() || q.numRowsAffected() != 1) throw DbError(0, q.lastError().text(), "mark");
          marked = true;
          // Held until this workstation's save is seen waiting for it.
          if (whileSaving && !watch.seenWaiting()) throw DbError(0, "the save was never seen waiting", "watch");
          if (!q.exec("COMMIT")) throw DbError(0, q.lastError().text(), "commit");
        } catch (const DbError& e) {
          failure = e.description;
          marked = true;
        }
        db.close();
      }
      QSqlDatabase::removeDatabase("other_workstation");
    });
    workstation->start();
    if (whileSaving) {
      QTRY_VERIFY_WITH_TIMEOUT(marked, 20000);
    } else {
      QVERIFY(workstation->wait(30000));
    }
    w.click("Save");
    QVERIFY(workstation->wait(30000));
    delete workstation;
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(seam.lastMessageText(), kRefusedMark);
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadOutOrder"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_DetailOutOrder"), 0);
    QCOMPARE(markOf(kOrder), "1/" + other);
  }

  // ---- Failures leave nothing ----

  void failureInsideTheSave_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("answer");
    for (const QString& engine : TestDb::engines())
      for (int answer : {3, 5}) {
        const QString a = answer == 3 ? ": leave" : ": go on";
        QTest::newRow(qPrintable(engine + ": a line refused" + a)) << engine << "OR_DetailOutOrder" << "INSERT" << answer;
        QTest::newRow(qPrintable(engine + ": the mark refused" + a)) << engine << "OR_HeadCustomerOrder" << "UPDATE" << answer;
      }
  }
  void failureInsideTheSave() {
    QFETCH(QString, table);
    QFETCH(QString, event);
    QFETCH(int, answer);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    QVERIFY(Failures::refuse(engine, table, event));
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    seam.reportAnswers.enqueue(answer);
    w.click("Save");
    QCOMPARE(seam.reports.size(), 1);
    QVERIFY(seam.reports.first().contains("FormSave"));
    QVERIFY(!seam.hasMessage("儲存成功"));
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadOutOrder"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_DetailOutOrder"), 0);
    QCOMPARE(markOf(kOrder), QStringLiteral("0/"));

    // The cause gone, the same delivery saves.
    QVERIFY(Failures::lift());
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    QCOMPARE(markOf(kOrder), "1/" + w->CurrentOrderID());
  }

  void failureInsideTheNullify_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("table");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": the delivery refused")) << engine << "OR_HeadOutOrder";
      QTest::newRow(qPrintable(engine + ": the order refused")) << engine << "OR_HeadCustomerOrder";
    }
  }
  void failureInsideTheNullify() {
    QFETCH(QString, table);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    w.click("Save");
    const QString number = w->CurrentOrderID();
    QCOMPARE(markOf(kOrder), "1/" + number);
    QVERIFY(Failures::refuse(engine, table, "UPDATE"));
    seam.clear();
    seam.messageAnswers.enqueue(Modal::Ok);
    w.click("Nullify");
    QCOMPARE(seam.reports.size(), 1);
    QCOMPARE(count("SELECT Active FROM OR_HeadOutOrder WHERE OrderID = ?", {number}), 1);
    QCOMPARE(markOf(kOrder), "1/" + number);
    QVERIFY(!seam.hasMessage("已作廢單據編號 [" + number + "] "));
    QVERIFY(!w->IsNullified());
  }

  // ---- Amounts and the totals row ----
  // One number format for amounts: the lines, the totals row and the printout all group thousands.

  void amountsFollowEveryEdit_data() { TestDb::addEngineRows(); }
  void amountsFollowEveryEdit() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    QCOMPARE(w.total(), QStringLiteral("2,620"));

    w.edit(2, 7, "3");  // 3 catties at 40
    QCOMPARE(w.cell(2, 8), QStringLiteral("120"));
    QCOMPARE(w.total(), QStringLiteral("2,600"));

    w.edit(3, 4, QString());  // the grouped price read back whole, and shown as before
    QCOMPARE(w.cell(3, 4), QStringLiteral("1,200"));
    QCOMPARE(w.cell(3, 8), QStringLiteral("2,400"));
    QCOMPARE(w.total(), QStringLiteral("2,600"));

    w.focusGrid(4, 4);  // a digit typed over the price
    w.type("90");
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(4, 4), QStringLiteral("90"));
    QCOMPARE(w.cell(4, 8), QStringLiteral("90"));
    QCOMPARE(w.total(), QStringLiteral("2,610"));

    seam.messageAnswers.enqueue(Modal::Ok);
    w.focusGrid(3, 0);
    w.key(Qt::Key_Delete);
    QCOMPARE(w.cell(3, 0), QStringLiteral("P003"));
    QCOMPARE(w.total(), QStringLiteral("210"));

    w.focusGrid(2, 0);
    w.key(Qt::Key_Insert);
    QCOMPARE(w.cell(2, 0), QString());
    QCOMPARE(w.cell(3, 0), QStringLiteral("P001"));
    QCOMPARE(w.total(), QStringLiteral("210"));

    // A line by hand: no amount until its quantity is typed.
    w.focusGrid(2, 0);
    w.type("P002");
    w.key(Qt::Key_Return);
    QCOMPARE(w.row(2), QStringLiteral("P002|蘋果|箱|10|1,200||0||||"));
    QCOMPARE(w.total(), QStringLiteral("210"));
    w.edit(2, 7, "2");
    QCOMPARE(w.cell(2, 8), QStringLiteral("2,400"));
    QCOMPARE(w.total(), QStringLiteral("2,610"));
    QCOMPARE(seam.reports, QStringList{});
  }

  // Where each column's Enter goes along a line: price, quantity, note, the next line's code.
  void cellKeys_data() {
    CellKeys::addRows({
        {"a price goes to the quantity", 2, 4, "<Enter>50<Enter>", "", "", "2,7", "2,4=50"},
        {"a refused price stays open", 2, 4, "<Enter>0<Enter>", "", "txtBuffPrice:0", "2,4", "2,4=40"},
        {"a quantity goes to the note", 2, 7, "<Enter>2<Enter>", "", "", "2,9", "2,8=80"},
        {"the note opens its picker, then the next line's code", 2, 9, "<Enter>", "item:1", "", "3,0", "2,9=先送"},
        {"a closed note picker also goes on", 2, 9, "<Enter>", "cancel", "", "3,0", "2,9="},
        {"a digit opens the price", 3, 4, "9", "", "txtBuffPrice:9", "3,4", ""},
        {"a digit opens the quantity", 3, 7, "9", "", "txtBuffQty:9", "3,7", ""},
        {"no quantity on a row without a code", 5, 7, "9", "", "", "5,7", ""},
        {"a letter opens no quantity", 3, 7, "a", "", "", "3,7", ""},
        {"the name opens the product picker, then the price", 5, 1, "<Enter>", "record:P002", "", "5,4", "5,0=P002"},
    });
  }
  void cellKeys() {
    USE_FRESH_DB();
    QVERIFY(theOrderOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    QCOMPARE(w.cell(2, 0), QStringLiteral("P001"));
    CellKeys::run(w, seam);
  }

  // One price, one look: 售價 is grouped whatever filled it (the order, a line added by hand,
  // the price editor) and after the save as before it.
  void pricesKeepTheirLook_data() { TestDb::addEngineRows(); }
  void pricesKeepTheirLook() {
    USE_FRESH_DB();
    QVERIFY(theOrderOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    QCOMPARE(w.cell(3, 4), QStringLiteral("1,200"));  // from the order
    w.typeLine(5, "P002", QString());
    QCOMPARE(w.cell(5, 4), QStringLiteral("1,200"));  // a line by hand
    w.edit(5, 4, "1500");
    QCOMPARE(w.cell(5, 4), QStringLiteral("1,500"));  // typed plainly
    w.edit(5, 7, "1");
    QCOMPARE(w.cell(5, 8), QStringLiteral("1,500"));
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("儲存成功"));
    const QString number = nextNumber("C001", 1);
    QCOMPARE(storedLines(number).at(1), QStringLiteral("2:P002:10:1200:2:2:-"));
    QCOMPARE(storedLines(number).at(3), QStringLiteral("4:P002:10:1500:1:-:-"));
    QCOMPARE(w.cell(3, 4), QStringLiteral("1,200"));  // as stored
    QCOMPARE(w.cell(5, 4), QStringLiteral("1,500"));
    QCOMPARE(w.cell(2, 4), QStringLiteral("40"));
    QCOMPARE(seam.reports, QStringList{});
  }

  // An order chosen in the order picker, by Enter in the empty order box or by its "..."
  // button, brings its lines, and the focus goes on to them.
  void orderChoiceMovesOnToTheLines_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("byButton");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": Enter in the order box")) << engine << false;
      QTest::newRow(qPrintable(engine + ": the order button")) << engine << true;
    }
  }
  void orderChoiceMovesOnToTheLines() {
    QFETCH(bool, byButton);
    USE_FRESH_DB();
    QVERIFY(theOrderOnFile());
    QVERIFY(storeOrder("G24C00103002", "C001", 1, {"P002:10:5"}));
    TestSeam seam;
    Window w;
    seam.dialogHandlers.enqueue(takeRecord("C001"));
    seam.dialogHandlers.enqueue(cancelDialog());  // two open orders: the picker, closed
    w.click("AddNew");
    QCOMPARE(w->txtCustomerOrderID->text(), QString());
    seam.dialogHandlers.enqueue(takeItem(kOrder));
    if (byButton) {
      QTest::mouseClick(w->cmdSelectCustomerOrder, Qt::LeftButton);
    } else {
      modUI::SetFocusTextBox(w->txtCustomerOrderID, true);
      w.key(Qt::Key_Return);
    }
    QCOMPARE(seam.dialogs.size(), 3);
    QCOMPARE(w->txtCustomerOrderID->text(), kOrder);
    QCOMPARE(w.cell(2, 0), QStringLiteral("P001"));
    QCOMPARE(Window::focus(), static_cast<QWidget*>(w.grid()));
    QCOMPARE(w.grid()->Row(), 2);
    QCOMPARE(w.grid()->Col(), 0);
    QCoreApplication::processEvents();  // the order box's check on leaving
    QCOMPARE(seam.messages.size(), 0);
  }

  // A line added by hand is priced per its own unit, as a line taken from an order is.
  void handAddedLinePricedInItsUnit_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("price");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": kilograms of a catty product")) << engine << "C002" << "P003" << "公斤" << "133";
      QTest::newRow(qPrintable(engine + ": catties")) << engine << "C001" << "P003" << "台斤" << "80";
      QTest::newRow(qPrintable(engine + ": a box")) << engine << "C002" << "P002" << "箱" << "1,200";
    }
  }
  void handAddedLinePricedInItsUnit() {
    QFETCH(QString, customer);
    QFETCH(QString, product);
    QFETCH(QString, unit);
    QFETCH(QString, price);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    // The customer's order holds the same product in the customer's unit.
    QVERIFY(storeOrder("G24" + customer + "03001", customer, 1,
                       {product + ":" + (unit == "箱" ? "10" : customer == "C002" ? "2" : "5") + ":1"}));
    TestSeam seam;
    Window w;
    w.addNew(seam, customer);
    QCOMPARE(w.cell(2, 2), unit);
    QCOMPARE(w.cell(2, 4), price);
    w.focusGrid(3, 0);
    w.type(product);
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(3, 2), unit);
    QCOMPARE(w.cell(3, 4), price);
    QCOMPARE(w.grid()->Col(), 4);
  }

  // ---- Rows that cannot be stored ----

  void rowsThatCannotBeStored_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("cells");  // row:col:text
    QTest::addColumn<QString>("message");
    const QString head = QStringLiteral("單據明細不正確\r\n\r\n第 ");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": unit missing"))
          << engine << QStringList{"3:3:-1"} << head + "2 列　產品名稱：蘋果\r\n「單位」不正確，此列無法儲存";
      QTest::newRow(qPrintable(engine + ": catty text that does not read"))
          << engine << QStringList{"2:7:3/x"} << head + "1 列　產品名稱：高麗菜\r\n「出貨量： 3/x 」輸入不正確";
      QTest::newRow(qPrintable(engine + ": a number that does not read"))
          << engine << QStringList{"3:7:1,5"} << head + "2 列　產品名稱：蘋果\r\n「出貨量： 1,5 」輸入不正確";
      QTest::newRow(qPrintable(engine + ": price 0"))
          << engine << QStringList{"2:4:0"} << head + "1 列　產品名稱：高麗菜\r\n「單價： 0 」輸入不正確";
      QTest::newRow(qPrintable(engine + ": price below 0"))
          << engine << QStringList{"3:4:-1,200"} << head + "2 列　產品名稱：蘋果\r\n「單價： -1,200 」輸入不正確";
      QTest::newRow(qPrintable(engine + ": no line kept"))
          << engine << QStringList{"2:7:0", "3:7:0", "4:7:0"}
          << QStringLiteral("「單據明細」尚未輸入\r\n\r\n請輸入出貨量大於 0 的品項");
    }
  }
  void rowsThatCannotBeStored() {
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    for (const QString& c : cells) {
      const QStringList f = c.split(':');
      w.grid()->setTextMatrix(f.at(0).toInt(), f.at(1).toInt(), f.mid(2).join(':'));
    }
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), message);
    QCOMPARE(seam.messages.last().title, QStringLiteral("儲存檢查"));
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadOutOrder"), 0);
    QCOMPARE(markOf(kOrder), QStringLiteral("0/"));
  }

  // The note box keeps its rules for pasted text: 10,000 characters with ESC, DEL and NUL
  // among them reach the database as the box's 32 characters without a control character.
  // A date before 1900 is refused as a date that does not read, and nothing is stored.
  void headerBoxesKeepTheirRules_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("date");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": pasted note")) << engine << "";
      QTest::newRow(qPrintable(engine + ": year 999")) << engine << "0999/01/01";
      QTest::newRow(qPrintable(engine + ": year 1899")) << engine << "1899/12/31";
    }
  }
  void headerBoxesKeepTheirRules() {
    QFETCH(QString, date);
    USE_FRESH_DB();
    QVERIFY(theOrderOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    QString pasted;
    for (int i = 0; i < 2500; ++i) pasted += QStringLiteral("備") + QChar(0x1b) + QChar(0x7f) + QChar(0);
    QApplication::clipboard()->setText(pasted);
    w->txtNote->setFocus();
    w->txtNote->paste();
    QCOMPARE(w->txtNote->text(), QString(32, QChar(0x5099)));
    if (!date.isEmpty()) w->txtOrderDate->setText(date);
    w.click("Save");
    if (date.isEmpty()) {
      QCOMPARE(w->UserMode(), Mode::Browse);
      QCOMPARE(text("SELECT Note FROM OR_HeadOutOrder"), QString(32, QChar(0x5099)));
    } else {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("「單據日期」輸入不正確\r\n\r\n請重新輸入"));
      QCOMPARE(w->UserMode(), Mode::Add);
      QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadOutOrder"), 0);
    }
    QCOMPARE(seam.reports, QStringList{});
  }

  // The price editor takes the quotation's prices only: whole dollars, at least 1. A price
  // below is refused where it is typed, the cell keeps its price and the editor stays open.
  void priceEditorRefusesZeroAndBelow_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": 0")) << engine << "0" << "";
      QTest::newRow(qPrintable(engine + ": below 0")) << engine << "-5" << "";
      QTest::newRow(qPrintable(engine + ": empty")) << engine << "" << "";
      QTest::newRow(qPrintable(engine + ": 1 is taken")) << engine << "1" << "1";
    }
  }
  void priceEditorRefusesZeroAndBelow() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    USE_FRESH_DB();
    QVERIFY(theOrderOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    w.focusGrid(2, 4);
    w.key(Qt::Key_Return);
    QCOMPARE(w.focus(), static_cast<QWidget*>(w->txtBuffPrice));
    w->txtBuffPrice->clear();
    w.type(typed);
    w.key(Qt::Key_Return);
    if (shown.isEmpty()) {
      QCOMPARE(seam.lastMessageText(), QStringLiteral("「單價」輸入不正確\r\n\r\n請重新輸入"));
      QCOMPARE(seam.messages.last().title, QStringLiteral("單價檢查"));
      QCOMPARE(w.cell(2, 4), QStringLiteral("40"));
      QVERIFY(w->txtBuffPrice->isVisible());
    } else {
      QVERIFY(seam.messages.isEmpty());
      QCOMPARE(w.cell(2, 4), shown);
    }
  }

  // ---- The customer and the order box ----

  void newDeliveryOwesNothingToThePreviousOne_data() { TestDb::addEngineRows(); }
  void newDeliveryOwesNothingToThePreviousOne() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    w.click("Save");
    QCOMPARE(w->CurrentCustomerID(), QStringLiteral("C001"));
    QVERIFY(storeOrder("G24C00103002", "C001", 1, {"P001:5:1"}));

    seam.clear();
    seam.dialogHandlers.enqueue(cancelDialog());
    w.click("AddNew");
    QCOMPARE(w->UserMode(), Mode::Add);
    QCOMPARE(w->CurrentCustomerID(), QString());
    QCOMPARE(w->txtCustomerID->text(), QString());
    QCOMPARE(w->sspOrderID->text(), QString());
    // The order button offers nothing without a customer.
    w->cmdSelectCustomerOrder->click();
    QCOMPARE(seam.dialogs, QStringList{"frmAP_ModSelectRecord"});
    QCOMPARE(w->txtCustomerOrderID->text(), QString());
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("「客戶代碼」尚未輸入\r\n\r\n請重新輸入"));
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadOutOrder"), 1);
  }

  void anotherCustomerDropsTheOrder_data() { TestDb::addEngineRows(); }
  void anotherCustomerDropsTheOrder() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    QCOMPARE(w.cell(2, 0), QStringLiteral("P001"));
    modUI::SetFocusTextBox(w->txtCustomerID, true);
    w.type("C003");
    QCOMPARE(w->txtCustomerID->text(), QStringLiteral("C003"));
    QCOMPARE(w->txtCustomerOrderID->text(), QString());
    QCOMPARE(w.cell(2, 0), QString());
    QCOMPARE(w.grid()->Rows(), 41);
    QCOMPARE(w.total(), QString());
    // Saved as it stands, it is refused for want of lines and leaves the order open.
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("「單據明細」尚未輸入\r\n\r\n請輸入出貨量大於 0 的品項"));
    QCOMPARE(markOf(kOrder), QStringLiteral("0/"));
  }

  // An order number typed over the taken one, without Enter, must not be marked for the
  // lines of the other order.
  void typedOrderWithoutItsLinesIsRefused_data() { TestDb::addEngineRows(); }
  void typedOrderWithoutItsLinesIsRefused() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    QVERIFY(storeOrder("G24C00103002", "C001", 1, {"P002:10:5"}));
    TestSeam seam;
    Window w;
    seam.dialogHandlers.enqueue(takeRecord("C001"));
    seam.dialogHandlers.enqueue(cancelDialog());
    w.click("AddNew");
    modUI::SetFocusTextBox(w->txtCustomerOrderID, true);
    w.type(kOrder);
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(2, 0), QStringLiteral("P001"));
    w->txtCustomerOrderID->setText("G24C00103002");
    seam.clear();
    w.click("Save");
    QCOMPARE(seam.lastMessageText(), QStringLiteral("此「單據代碼： G24C00103002 」的品項尚未載入\r\n\r\n"
                                                    "請於「客戶訂購單」欄位按 Enter 載入品項"));
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadOutOrder"), 0);
    QCOMPARE(markOf("G24C00103002"), QStringLiteral("0/"));
    QCOMPARE(markOf(kOrder), QStringLiteral("0/"));
  }

  // Enter in the order box checks the number before its lines come in.
  void enterInTheOrderBox_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("firstProduct");
    const QString head = QStringLiteral("客戶訂購單之單據代碼不正確\r\n\r\n此「單據代碼： ");
    for (const QString& engine : TestDb::engines()) {
      QTest::newRow(qPrintable(engine + ": the customer's order")) << engine << "G24C00103002" << QString() << "P002";
      QTest::newRow(qPrintable(engine + ": another customer's order"))
          << engine << "G24C00203001"
          << head + "G24C00203001 」不屬於目前所選定的客戶\r\n目前的單據客戶代碼：C001\r\n客戶訂購單客戶代碼：C002" << "";
      QTest::newRow(qPrintable(engine + ": no such order"))
          << engine << "G24C00103009" << head + "G24C00103009 」不存在，或者已作廢\r\n請重新輸入" << "";
      QTest::newRow(qPrintable(engine + ": a nullified order"))
          << engine << "G24C00103003" << head + "G24C00103003 」不存在，或者已作廢\r\n請重新輸入" << "";
    }
  }
  void enterInTheOrderBox() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, firstProduct);
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    QVERIFY(storeOrder("G24C00103002", "C001", 1, {"P002:10:5"}));
    QVERIFY(storeOrder("G24C00103003", "C001", 0, {"P003:5:1"}));
    QVERIFY(storeOrder("G24C00203001", "C002", 1, {"P003:2:1"}));
    TestSeam seam;
    Window w;
    // Two open orders: the order picker is shown, and its Cancel leaves the grid empty.
    seam.dialogHandlers.enqueue(takeRecord("C001"));
    seam.dialogHandlers.enqueue(cancelDialog());
    w.click("AddNew");
    QCOMPARE(seam.dialogs, (QStringList{"frmAP_ModSelectRecord", "frmAP_ModSelectItem"}));
    QCOMPARE(w.cell(2, 0), QString());
    modUI::SetFocusTextBox(w->txtCustomerOrderID, true);
    w.type(typed);
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(2, 0), firstProduct);
    if (message.isEmpty()) {
      QCOMPARE(seam.messages.size(), 0);
    } else {
      QCOMPARE(seam.lastMessageText(), message);
      QCOMPARE(seam.messages.last().title, QStringLiteral("客戶訂購單據代碼欄位檢核"));
      QCOMPARE(Window::focus(), static_cast<QWidget*>(w->txtCustomerOrderID));
      // The save checks the same before it starts.
      seam.clear();
      w.click("Save");
      QCOMPARE(seam.lastMessageText(), message);
      QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadOutOrder"), 0);
    }
  }

  // ---- Printing ----

  void printing_data() { TestDb::addEngineRows(); }
  void printing() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeTheOrder());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    w.click("Save");
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    bool written = false;
    seam.dialogHandlers.enqueue([&](QObject* preview) {
      written = DocumentPrint::WritePreviewPdf(preview, path);
      return 0;
    });
    // No Ctrl+P here: only the toolbar prints.
    w->lstMain->setFocus();
    w.key(Qt::Key_P, Qt::ControlModifier);
    QVERIFY(!written);
    w.click("Print");
    QVERIFY(written);
    const QStringList lines = pdfText(path);
    const QStringList expected = {"佳禾蔬果行", "送貨單", "客戶名稱： 北區超市 單據日期： " + w->txtOrderDate->text(),
                                  "高麗菜 3/8 台斤 40 140", "蘋果 2 箱 1200 2,400", "青蔥 1 台斤 80 80",
                                  "總計金額： NT$2,620"};
    for (const QString& line : expected)
      QVERIFY2(lines.contains(line.normalized(QString::NormalizationForm_KC)), qPrintable(lines.join('\n')));
    QCOMPARE(seam.reports, QStringList{});
  }

  // The printed amounts are the window's: 15 a kilogram times 4.1 kilograms is 61.5 on paper,
  // 62 in the window, and must print as 62 on both engines.
  void printedAmountsAreTheWindows_data() { TestDb::addEngineRows(); }
  void printedAmountsAreTheWindows() {
    USE_FRESH_DB();
    SignIn::clerk();
    QVERIFY(makeMasterData());
    QVERIFY(storeOrder(kOrder, "C002", 1, {"P003:2:4.1"}));
    TestSeam seam;
    Window w;
    w.addNew(seam, "C002");
    w.edit(2, 4, "15");
    QCOMPARE(w.cell(2, 8), QStringLiteral("62"));
    QCOMPARE(w.total(), QStringLiteral("62"));
    w.click("Save");
    QCOMPARE(w->UserMode(), Mode::Browse);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    seam.dialogHandlers.enqueue([&](QObject* preview) {
      DocumentPrint::WritePreviewPdf(preview, path);
      return 0;
    });
    w.click("Print");
    const QStringList lines = pdfText(path);
    for (const QString& line : {QStringLiteral("青蔥 4.1 公斤 15 62"), QStringLiteral("總計金額： NT$62")})
      QVERIFY2(lines.contains(line.normalized(QString::NormalizationForm_KC)), qPrintable(lines.join('\n')));
    QCOMPARE(seam.reports, QStringList{});
  }

  // ---- A commit whose answer is lost ----

  // The server commits a new delivery but the session is lost before its answer arrives (or as
  // the COMMIT leaves): the delivery is stored once and takes the order once, and the user reads
  // 儲存成功, never that the order was taken by another delivery.
  void commitAnswerLost_data() { CommitRelay::addCutRows(); }
  void commitAnswerLost() {
    USE_RELAYED_POSTGRES(relay);
    QVERIFY(theOrderOnFile());
    TestSeam seam;
    Window w;
    w.addNew(seam, "C001");
    QCOMPARE(w->txtCustomerOrderID->text(), kOrder);
    seam.clear();
    relay.armSave(seam, cut, refuse, fault);
    w.click("Save");
    QCOMPARE(relay.cuts(), 1);
    const QString seen = CommitRelay::unlikeSaved(seam, fault);
    QVERIFY2(seen.isEmpty(), qPrintable(seen));
    const QString number = nextNumber("C001", 1);
    QCOMPARE(w->UserMode(), Mode::Browse);
    QCOMPARE(w->CurrentOrderID(), number);
    QCOMPARE(count("SELECT COUNT(*) FROM OR_HeadOutOrder"), 1);
    QCOMPARE(storedLines(number).size(), 3);
    QCOMPARE(markOf(kOrder), "1/" + number);
    QCOMPARE(modDB::GetScalarDouble("SELECT StockQty FROM VSM_ProductStock WHERE ProductID = 'P002'"), -2.0);
  }
};

QTEST_MAIN(tst_frmOR_OutOrder)
#include "tst_frmOR_OutOrder.moc"
