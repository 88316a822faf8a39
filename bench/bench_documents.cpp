// The two heavy document paths, each against the bare statements that do the same work in
// the same run:
//   customer order: loading a 200-line order into its window (FormLoadRecord) against the
//     header and lines selects; modifying and saving it (subFormModify + FormSave) against
//     "delete lines, update header, 200 inserts" in one transaction;
//   delivery: taking a 200-line customer order into a new delivery (LoadCustomerOrderItems)
//     against the order-lines select; saving it (FormSave) against the header insert, 200
//     line inserts and the order's mark in one transaction.
// Each figure is the median of several runs. Twice per engine: in a database that holds only
// this order, and in a copy of a year of a wholesaler's trade (the trade generator's database,
// kept in its cache; --scale takes a share of its daily volume, --years its length). SQLite
// always; PostgreSQL as well when ORVELLA_TEST_PG holds a server's address. Exits with 1 when
// a window path takes more than three times its statements, or when a path did not do its work.
//
//   bench_documents [--scale F] [--years N] [--cache DIR]
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "data/database/DbSchema.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "base/platform/ModalSeam.h"
#include "base/run/RunState.h"
#include "domain/documents/customer/CustomerOrder.h"
#include "domain/documents/customer/OutOrder.h"
#include "windows/documents/customer/frmOR_CustomerOrder.h"
#include "windows/documents/customer/frmOR_OutOrder.h"
#include "BenchHarness.h"
#include "TradeFixture.h"

namespace {

constexpr int kLines = 200;
constexpr int kRuns = 5;
constexpr double kAllowed = 3.0;
// The order's number; in the trade, a count no generated order of the month reaches.
QString kOrder = QStringLiteral("G24C00103001");
const QString kCustomer = QStringLiteral("C001");
// In the trade the master data is there already and the order takes its products.
bool gTrade = false;
using Bench::msOf;
using Bench::signIn;
const QString kRawDelivery = QStringLiteral("QRAW0000001");

QString productID(int i) {
  return gTrade ? TradeFixture::productID(i) : QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
}
// Catties with whole and half catties (eight taels), as orders of the trade are.
double lineQty(int i) { return 1 + (i % 7) * 0.5; }
double linePrice(int i) { return 20 + i % 50; }

bool run(const QString& sql, const QVariantList& params = {}, long* changed = nullptr) {
  QSqlQuery q(modConn::Database());
  // Transaction control cannot be prepared on PostgreSQL: statements without values run plain.
  if (params.isEmpty()) {
    if (q.exec(sql)) return true;
    std::fprintf(stderr, "statement failed: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql));
    return false;
  }
  if (!q.prepare(sql)) {
    std::fprintf(stderr, "prepare failed: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql));
    return false;
  }
  for (int i = 0; i < params.size(); ++i) q.bindValue(i, Dialect::bindable(modConn::Database(), params.at(i)));
  if (!q.exec()) {
    std::fprintf(stderr, "statement failed: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql));
    return false;
  }
  if (changed) *changed = q.numRowsAffected();
  return true;
}

// Fixture statements on the shared session, outside the timed parts.
bool fixture(const QStringList& statements) {
  if (!modConn::OpenConnection()) return false;
  bool ok = run(Dialect::beginSql(modConn::Database()));
  for (const QString& s : statements)
    if (ok) ok = run(s);
  ok = ok && run(QStringLiteral("COMMIT"));
  if (!ok) run(QStringLiteral("ROLLBACK"));
  modConn::CloseConnection();
  return ok;
}

long scalar(const QString& sql, const QVariantList& params = {}) {
  return modDB::GetScalarLong(sql, params);
}

bool makeData() {
  QStringList sql;
  if (!gTrade)
    sql << "INSERT INTO BF_User (IdUser, NameUser) VALUES ('CLERK', '王小明'), ('BOSS', '李大華')"
        << "INSERT INTO BF_SelfCompanyTitle (CompanyName) VALUES ('佳禾蔬果行')"
        << "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID, SelfCompanyTitleID) VALUES "
           "('C001', '北區超市', 5, 1)"
        << "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '甲農場')";
  sql << QStringLiteral("INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, IdUserAddNew, "
                     "IsCompleteOutOrder, OutOrderID) VALUES ('%1', '2024-03-05', '%2', 1, 'BOSS', 0, '')")
          .arg(kOrder, kCustomer);
  for (int i = 1; i <= kLines; ++i) {
    if (!gTrade)
      sql << QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price) "
                          "VALUES ('%1', '品名%2', 'S001', 5, %3)")
               .arg(productID(i))
               .arg(i)
               .arg(linePrice(i));
    sql << QStringLiteral("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
                          "ColumnIndex, RowIndex) VALUES ('%1', %2, '%3', 5, %4, 0, %2)")
               .arg(kOrder)
               .arg(i)
               .arg(productID(i))
               .arg(lineQty(i));
  }
  return fixture(sql);
}

using Bench::median;

bool report(const char* engine, const char* what, double window, double raw) {
  return Bench::report(QString::fromUtf8(engine) + (gTrade ? QStringLiteral(" trade") : QString()),
                       QString::fromUtf8(what), window, raw, kAllowed);
}

// Reads every value of every row, as a window filling its grid does.
bool readAll(QSqlQuery& q, int* rows) {
  if (!q.exec()) {
    std::fprintf(stderr, "select failed: %s\n", qPrintable(q.lastError().text()));
    return false;
  }
  int n = 0;
  const int cols = q.record().count();
  qsizetype guard = 0;
  while (q.next()) {
    ++n;
    for (int c = 0; c < cols; ++c) guard += q.value(c).toString().size();
  }
  q.finish();
  if (rows) *rows = n;
  return guard >= 0;
}

// ---- Customer order ----

bool rawLoadOrder() {
  if (!modConn::OpenConnection()) return false;
  QSqlQuery head(modConn::Database());
  head.setForwardOnly(true);
  QSqlQuery lines(modConn::Database());
  lines.setForwardOnly(true);
  bool ok = head.prepare(QStringLiteral("SELECT * FROM OR_HeadCustomerOrder WHERE OrderID = ?")) &&
            lines.prepare(CustomerOrder::LinesSql());
  int headRows = 0, lineRows = 0;
  if (ok) {
    head.bindValue(0, kOrder);
    lines.bindValue(0, kOrder);
    ok = readAll(head, &headRows) && readAll(lines, &lineRows);
  }
  modConn::CloseConnection();
  return ok && headRows == 1 && lineRows == kLines;
}

bool rawSaveOrder() {
  if (!modConn::OpenConnection()) return false;
  QSqlDatabase db = modConn::Database();
  bool ok = run(Dialect::beginSql(db)) &&
            run(QStringLiteral("DELETE FROM OR_DetailCustomerOrder WHERE OrderID = ?"), {kOrder}) &&
            run(QStringLiteral("UPDATE OR_HeadCustomerOrder SET IdUserModifyLast = ?, TimeModifyLast = ?, "
                               "OrderDate = ?, Note = ? WHERE OrderID = ?"),
                {modSystem::LoginIdUser, QDateTime::currentDateTime(), QDate(2024, 3, 5), QString(), kOrder});
  if (ok) {
    QSqlQuery ins(db);
    ok = ins.prepare(QStringLiteral("INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, "
                                    "MeasurementUnitID, Qty, ColumnIndex, RowIndex) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; ok && i <= kLines; ++i) {
      ins.bindValue(0, kOrder);
      ins.bindValue(1, i);
      ins.bindValue(2, productID(i));
      ins.bindValue(3, 5);
      ins.bindValue(4, lineQty(i));
      ins.bindValue(5, 0);
      ins.bindValue(6, i);
      ok = ins.exec();
      if (!ok) std::fprintf(stderr, "insert failed: %s\n", qPrintable(ins.lastError().text()));
    }
  }
  ok = ok && run(QStringLiteral("COMMIT"));
  if (!ok) run(QStringLiteral("ROLLBACK"));
  modConn::CloseConnection();
  return ok;
}

int storedOrderLines() {
  return int(scalar(QStringLiteral("SELECT COUNT(*) FROM OR_DetailCustomerOrder WHERE OrderID = ?"), {kOrder}));
}

bool benchCustomerOrder(const char* engine, Bench::Seam& seam) {
  bool ok = true;
  frmOR_CustomerOrder w;
  w.show();
  QCoreApplication::processEvents();
  // In the trade the window opens on the first order of all.
  if (gTrade) w.FormLoadRecord(kOrder);
  if (w.CurrentOrderID() != kOrder) {
    std::fprintf(stderr, "%s: the order window did not open on the order\n", engine);
    return false;
  }
  const int reportsBefore = seam.reports + seam.messages;
  std::vector<double> loadWin, loadRaw, saveWin, saveRaw;
  // The first round warms the caches and the prepared statements of both sides; not counted.
  for (int round = 0; round <= kRuns; ++round) {
    const double lr = msOf(rawLoadOrder, &ok);
    const double lw = msOf([&] { return w.FormLoadRecord(kOrder); }, &ok);
    const double sr = msOf(rawSaveOrder, &ok);
    const double sw = msOf([&] {
      w.subFormModify();
      return w.IsEditing() && w.FormSave();
    }, &ok);
    // Back to browse mode so that the next round modifies again; not timed.
    w.subFormCancel();
    if (storedOrderLines() != kLines || w.flxMain == nullptr) ok = false;
    if (!ok) break;
    if (round == 0) continue;
    loadRaw.push_back(lr);
    loadWin.push_back(lw);
    saveRaw.push_back(sr);
    saveWin.push_back(sw);
  }
  if (!ok || seam.reports + seam.messages != reportsBefore) {
    std::fprintf(stderr, "%s: the customer order paths did not complete\n", engine);
    return false;
  }
  bool met = report(engine, "customer order: load 200 lines", median(loadWin), median(loadRaw));
  met = report(engine, "customer order: modify + save", median(saveWin), median(saveRaw)) && met;
  return met;
}

// ---- Delivery ----

struct RawLine {
  QString product;
  double price, qty;
};

std::vector<RawLine> deliveryLines() {
  std::vector<RawLine> v;
  for (int i = 1; i <= kLines; ++i) v.push_back({productID(i), linePrice(i), lineQty(i)});
  return v;
}

bool rawLoadDelivery() {
  if (!modConn::OpenConnection()) return false;
  QSqlQuery lines(modConn::Database());
  lines.setForwardOnly(true);
  int rows = 0;
  bool ok = lines.prepare(OutOrder::OrderLinesSql());
  if (ok) {
    lines.bindValue(0, kOrder);
    ok = readAll(lines, &rows);
  }
  modConn::CloseConnection();
  return ok && rows == kLines;
}

bool rawSaveDelivery(const std::vector<RawLine>& lines) {
  if (!modConn::OpenConnection()) return false;
  QSqlDatabase db = modConn::Database();
  bool ok = run(Dialect::beginSql(db)) &&
            run(QStringLiteral("INSERT INTO OR_HeadOutOrder (OrderID, Active, CustomerID, IdUserAddNew, "
                               "CustomerOrderID, OrderDate, Note) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {kRawDelivery, 1, kCustomer, modSystem::LoginIdUser, kOrder, QDate(2024, 3, 6), QString()});
  if (ok) {
    QSqlQuery ins(db);
    ok = ins.prepare(QStringLiteral("INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, "
                                    "Price, Qty, CurrentOrdQty) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; ok && i < int(lines.size()); ++i) {
      ins.bindValue(0, kRawDelivery);
      ins.bindValue(1, i + 1);
      ins.bindValue(2, lines[i].product);
      ins.bindValue(3, 5);
      ins.bindValue(4, lines[i].price);
      ins.bindValue(5, lines[i].qty);
      ins.bindValue(6, lines[i].qty);
      ok = ins.exec();
      if (!ok) std::fprintf(stderr, "insert failed: %s\n", qPrintable(ins.lastError().text()));
    }
  }
  long marked = 0;
  ok = ok && run(OutOrder::MarkOrderSql(), OutOrder::MarkOrderParams(kRawDelivery, kOrder, kCustomer), &marked) &&
       marked == 1;
  ok = ok && run(QStringLiteral("COMMIT"));
  if (!ok) run(QStringLiteral("ROLLBACK"));
  modConn::CloseConnection();
  return ok;
}

// The order open again and no delivery: every round takes the same order.
bool reopenOrder() {
  const QString ours = QStringLiteral("SELECT OrderID FROM OR_HeadOutOrder WHERE CustomerOrderID = '%1' OR OrderID = '%2'")
                           .arg(kOrder, kRawDelivery);
  return fixture({QStringLiteral("DELETE FROM OR_DetailOutOrder WHERE OrderID IN (%1)").arg(ours),
                  QStringLiteral("DELETE FROM OR_HeadOutOrder WHERE OrderID IN (%1)").arg(ours),
                  QStringLiteral("UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = 0, OutOrderID = '' "
                                 "WHERE OrderID = '%1'")
                      .arg(kOrder)});
}

// What a save must leave: one delivery of every line, and the order marked with it.
bool deliveryStored(const QString& number) {
  return scalar(QStringLiteral("SELECT COUNT(*) FROM OR_DetailOutOrder WHERE OrderID = ?"), {number}) == kLines &&
         scalar(QStringLiteral("SELECT COUNT(*) FROM OR_HeadCustomerOrder WHERE OrderID = ? AND OutOrderID = ? "
                               "AND IsCompleteOutOrder = 1"),
                {kOrder, number}) == 1;
}

bool benchDelivery(const char* engine, Bench::Seam& seam) {
  bool ok = reopenOrder();
  frmOR_OutOrder w;
  w.show();
  QCoreApplication::processEvents();
  const std::vector<RawLine> lines = deliveryLines();
  const int reportsBefore = seam.reports + seam.messages;
  std::vector<double> loadWin, loadRaw, saveWin, saveRaw;
  for (int round = 0; ok && round <= kRuns; ++round) {
    // A new delivery: the customer picker is cancelled by the seam, the customer and the
    // order are then put in their boxes as the pickers would leave them; not timed.
    w.subFormAddNew();
    w.txtCustomerID->setText(kCustomer);
    w.txtCustomerOrderID->setText(kOrder);
    if (!w.IsAddNew()) ok = false;

    const double lr = msOf(rawLoadDelivery, &ok);
    const double lw = msOf([&] {
      w.LoadCustomerOrderItems(kOrder);
      return w.LineCount() >= 0;
    }, &ok);
    const double sr = msOf([&] { return rawSaveDelivery(lines); }, &ok);
    ok = ok && deliveryStored(kRawDelivery) && reopenOrder();
    const double sw = msOf([&] { return w.FormSave(); }, &ok);
    ok = ok && deliveryStored(w.CurrentOrderID()) && reopenOrder();
    if (!ok || round == 0) continue;
    loadRaw.push_back(lr);
    loadWin.push_back(lw);
    saveRaw.push_back(sr);
    saveWin.push_back(sw);
  }
  if (!ok || seam.reports + seam.messages != reportsBefore) {
    std::fprintf(stderr, "%s: the delivery paths did not complete\n", engine);
    return false;
  }
  bool met = report(engine, "delivery: take 200-line order", median(loadWin), median(loadRaw));
  met = report(engine, "delivery: save", median(saveWin), median(saveRaw)) && met;
  return met;
}

bool benchEngine(const char* engine) {
  Bench::Seam seam;
  bool ok = makeData();
  if (!ok) std::fprintf(stderr, "%s: could not store the master data and the order\n", engine);
  ok = ok && benchCustomerOrder(engine, seam);
  ok = benchDelivery(engine, seam) && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Bench::isolateSettings();
  TradeFixture::Options trade;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    const QString& k = args.at(i);
    const QString& v = args.at(i + 1);
    if (k == QLatin1String("--scale")) trade.scale = qBound(0.001, v.toDouble(), 1.0);
    else if (k == QLatin1String("--years")) trade.years = qMax(1, v.toInt());
    else if (k == QLatin1String("--cache")) trade.cacheDir = v;
    else {
      std::fprintf(stderr, "usage: bench_documents [--scale F] [--years N] [--cache DIR]\n");
      return 2;
    }
  }
  std::printf("document windows over a %d-line order against their statements (median of %d runs; allowed %.0fx)\n",
              kLines, kRuns, kAllowed);
  bool ok = true;
  for (const QString& engine : Bench::engines()) {
    const char* name = Bench::engineName(engine);
    {
      gTrade = false;
      kOrder = QStringLiteral("G24C00103001");
      Bench::Scratch db(engine);
      if (!db.ok()) {
        std::fprintf(stderr, "%s: cannot create the database: %s\n", name, qPrintable(db.error()));
        return 1;
      }
      ok = benchEngine(name) && ok;
    }
    gTrade = true;
    kOrder = QStringLiteral("G24C00103999");
    TradeFixture::Summary s;
    QString error;
    if (!TradeFixture::openCopy(engine, Bench::postgresAddress(), trade, &s, &error)) {
      std::fprintf(stderr, "%s: cannot make the trade database: %s\n", name, qPrintable(error));
      ok = false;
      continue;
    }
    Bench::signIn();
    std::printf("%-11s trade %s: %lld orders, %lld deliveries\n", name, qPrintable(s.name), s.orders, s.deliveries);
    ok = benchEngine(name) && ok;
    TradeFixture::dropCopy();
  }
  if (Bench::postgresAddress().isEmpty()) std::printf("PostgreSQL  not measured (ORVELLA_TEST_PG is not set)\n");
  return ok ? 0 : 1;
}
