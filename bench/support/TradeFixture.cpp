/*
 * Generates databases of wholesale trade for the benchmarks, keeps them in a cache, and points the
 * program's shared connection at them. open looks for a database under a name made from its
 * options and schema; when there is none it creates one under a provisional name, has fill write
 * the trade, and renames it once complete, so that the final name only appears on a finished
 * database. openCopy starts from open and makes a throw-away copy, remembered in one process-wide
 * record until dropCopy removes it. The generating, counting and administration go over a
 * short-lived connection of their own, and the shared one is set up last.
 */
#include "TradeFixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "base/run/RunState.h"
#include "data/database/DbSchema.h"
#include "data/database/Dialect.h"
#include "data/database/modConn.h"

namespace TradeFixture {

namespace {

// Raised whenever what the generator writes changes: cached databases of another version
// are made again.
constexpr int kVersion = 1;
// At scale 1; fill multiplies it by the scale.
constexpr int kOrdersPerDay = 200;
constexpr int kUsualProducts = 150;  // the products a customer buys from
// The widest tables here have 8 columns, which makes 800 placeholders in a statement. SQLite
// limits that number, so mind it when raising this or adding columns.
constexpr int kBatch = 100;          // rows per INSERT statement

// Answers an empty string, but the callers here want only its effect on *error, which may be null.
QString fail(QString* error, const QString& what, const QSqlError& e) {
  if (error) *error = what + QStringLiteral(": ") + e.text();
  return QString();
}

// Rows of one table written a batch at a time through prepared multi-row inserts.
class Bulk {
public:
  // Two statements are prepared: full_ takes kBatch rows at once, one_ takes a single row for what
  // is left at a flush. The database must outlive the object, which keeps a reference to it.
  Bulk(QSqlDatabase& db, const QString& table, const QStringList& columns)
      : db_(db), width_(int(columns.size())), full_(db), one_(db) {
    const QString row = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                        QStringLiteral(")");
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(',')));
    ok_ = full_.prepare(head + QStringList(kBatch, row).join(QLatin1Char(','))) && one_.prepare(head + row);
    if (!ok_) error_ = table + QStringLiteral(": ") + full_.lastError().text() + one_.lastError().text();
  }
  // values must hold exactly one value for each column, in the order of the constructor's list. A
  // row of another length would shift the rows after it, and the buffer could pass the batch size
  // without ever equalling it.
  bool add(const QVariantList& values) {
    buffer_ += values;
    ++rows;
    if (buffer_.size() == kBatch * width_) return run(full_, 0, kBatch);
    return ok_;
  }
  // Must be called before the COMMIT: fewer than kBatch rows may still wait in the buffer, and
  // nothing writes them on destruction.
  bool flush() {
    for (int r = 0; ok_ && r * width_ < buffer_.size(); ++r) run(one_, r, 1);
    buffer_.clear();
    return ok_;
  }
  bool ok() const { return ok_; }
  QString error() const { return error_; }
  qint64 rows = 0;

private:
  bool run(QSqlQuery& q, int firstRow, int count) {
    // The first failure sticks: nothing more is written and flush answers false. So fill can
    // ignore what add answers and look only at the flush.
    if (!ok_) return false;
    // Positional binding: value i of the statement is value i after the start of firstRow in the
    // buffer, which is kept flat, row after row.
    for (int i = 0; i < count * width_; ++i) q.bindValue(i, buffer_.at(firstRow * width_ + i));
    if (!q.exec()) {
      ok_ = false;
      error_ = q.lastError().text();
    }
    // Only a full batch empties the buffer here; flush is still walking through it by row and
    // clears it itself.
    if (count == kBatch) buffer_.clear();
    return ok_;
  }
  QSqlDatabase& db_;
  int width_;
  QSqlQuery full_, one_;
  QVariantList buffer_;
  bool ok_ = false;
  QString error_;
};

// Runs one statement; on failure *error gets the first 80 characters of it with the driver's text.
bool exec(QSqlDatabase& db, const QString& sql, QString* error) {
  QSqlQuery q(db);
  if (q.exec(sql)) return true;
  fail(error, sql.left(80), q.lastError());
  return false;
}

// What the trade needs of a product, held in memory so that no line has to query for it.
struct Product {
  QString id;
  int supplier;  // 0-based
  int unit;
  int price, cost;
};

// Dates are written as text such as 2026-11-30.
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

// A document's number: letter, two-digit year, partner, two-digit month, running count.
QString number(QHash<QString, int>& counts, QChar letter, const QString& partner, const QDate& d) {
  // The first order of C001 in November 2026 gets the prefix G26C00111 and the number
  // G26C00111001. As the prefix holds the month, the count starts again at 001 with each month;
  // past 999 the number grows by a digit.
  const QString prefix = letter + QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0')) + partner +
                         QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
  const int n = ++counts[prefix];
  return prefix + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Answers -1 when the count fails, which readSummary treats like an empty table.
qint64 countOf(QSqlDatabase& db, const QString& table) {
  QSqlQuery q(db);
  return q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && q.next() ? q.value(0).toLongLong() : -1;
}

// A fixed day rather than today, so that a cached database and a new one cover the same dates. One
// year runs from 2025-12-01, three years from 2023-12-01: the lengths end alike and differ only in
// how far back they reach.
QDate lastDay() { return QDate(2026, 11, 30); }
QDate firstDay(int years) { return lastDay().addYears(-years).addDays(1); }

}  // namespace

bool parseOptions(const QStringList& args, Options* options) {
  // Expects the pairs alone, without the program's name in front, hence the even count.
  if (args.size() % 2 != 0) return false;
  for (int i = 0; i + 1 < args.size(); i += 2) {
    const QString& k = args.at(i);
    const QString& v = args.at(i + 1);
    if (k == QLatin1String("--scale")) options->scale = qBound(0.001, v.toDouble(), 1.0);
    else if (k == QLatin1String("--years")) options->years = qMax(1, v.toInt());
    else if (k == QLatin1String("--cache")) options->cacheDir = v;
    else return false;
  }
  return true;
}

QString customerID(int i) { return QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')); }
QString supplierID(int i) { return QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')); }
QString productID(int i) {
  // i counts from 1: 1 gives A000, 1000 gives A999 and 1001 gives B000.
  return QChar(u'A' + (i - 1) / 1000) + QStringLiteral("%1").arg((i - 1) % 1000, 3, 10, QLatin1Char('0'));
}

// Three years on SQLite at scale 0.25 give trade_sqlite_y3_s250_v1_ and eight hex digits. Scales
// that round to the same thousandth share a database. The name goes unquoted into ALTER DATABASE
// and CREATE DATABASE, where PostgreSQL folds capitals, so it must stay in lower case letters,
// digits and underscores.
QString cacheName(const QString& engine, const Options& o) {
  // The schema the program carries is part of the key: a database made for another schema
  // is no measure of this one.
  const QString schema = DbSchema::schemaText(engine);
  const QByteArray digest = QCryptographicHash::hash(schema.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
  return QStringLiteral("trade_%1_y%2_s%3_v%4_%5")
      .arg(engine == QLatin1String("sqlite") ? QStringLiteral("sqlite") : QStringLiteral("pg"))
      .arg(o.years)
      .arg(qRound(o.scale * 1000))
      .arg(kVersion)
      .arg(QString::fromLatin1(digest));
}

// Expects an empty database with the schema in place. On failure it returns at once, leaving what
// was committed before; the caller must discard that database, as open does by never renaming it.
bool fill(QSqlDatabase& db, const Options& o, Summary* s, QString* error) {
  const bool sqlite = Dialect::engineOf(db) == Dialect::Engine::SQLite;
  // The fixed seed makes each run draw the same trade with the same standard library. Every choice
  // below draws from this one sequence, so one draw added, removed or moved changes all that
  // follow, and calls for a new kVersion.
  std::mt19937 rng(18);
  // Both ends are included: uniform(0, 99) has a hundred outcomes, and "< 2" means two in a
  // hundred.
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  // ---- Master data, in one transaction ----
  if (!exec(db, Dialect::beginSql(db), error)) return false;
  QStringList master{
      "INSERT INTO BF_User (IdUser, NameUser) VALUES ('CLERK', '王小明'), ('BOSS', '李大華')",
      "INSERT INTO BF_SelfCompanyTitle (CompanyName, SystemDefault) VALUES ('佳禾蔬果行', 1)",
      "INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName, SystemWeightUnit, SystemDefaultUnit, "
      "SortOrder) VALUES (10, '箱', 0, 0, 10)"};
  // The products below refer to categories 1 to 12 by number, which relies on the empty database
  // numbering these rows from 1.
  for (int c = 1; c <= 12; ++c)
    master << QStringLiteral("INSERT INTO BC_ProductCategory (ProductCategoryName, SortOrder) VALUES ('類別%1', %1)").arg(c);
  for (const QString& sql : master)
    if (!exec(db, sql, error)) return false;
  {
    Bulk customers(db, "BF_Customer", {"CustomerID", "CustomerName", "MeasurementUnitID", "PaymentTypeID", "SelfCompanyTitleID"});
    for (int i = 1; i <= kCustomers; ++i)
      customers.add({customerID(i), QStringLiteral("客戶%1").arg(i), i % 10 == 0 ? 2 : 5, 1 + i % 4, 1});
    Bulk suppliers(db, "BF_Supplier", {"SupplierID", "SupplierName", "MeasurementUnitID", "PaymentTypeID"});
    for (int i = 1; i <= kSuppliers; ++i) suppliers.add({supplierID(i), QStringLiteral("供應商%1").arg(i), 5, 4});
    Bulk products(db, "BF_Product", {"ProductID", "ProductName", "SupplierID", "ProductCategoryID", "MeasurementUnitID",
                                     "Price", "Cost", "SortOrder"});
    for (int i = 1; i <= kProducts; ++i) {
      // Of every ten products one is in unit 10 (the one added above), one in unit 2 and eight in
      // unit 5. Product 1 has unit 2, price 21 and cost 14, as 147 / 10 is cut to a whole number.
      const int unit = i % 10 == 0 ? 10 : i % 10 == 1 ? 2 : 5;
      const int price = 20 + i % 180;
      products.add({productID(i), QStringLiteral("品名%1").arg(i), supplierID((i - 1) % kSuppliers + 1), 1 + i % 12,
                    unit, price, price * 7 / 10, i % 100});
    }
    // Also reports a failed prepare or an earlier failed batch, since flush answers the state that
    // sticks.
    for (Bulk* b : {&customers, &suppliers, &products})
      if (!b->flush()) {
        if (error) *error = b->error();
        return false;
      }
  }
  if (!exec(db, QStringLiteral("COMMIT"), error)) return false;

  // The same products again, counted from 0, so i + 1 stands where the loop above has i. The
  // formulas for unit, price, cost and supplier must stay equal in both places, or the lines would
  // disagree with the product table.
  std::vector<Product> product(kProducts);
  for (int i = 0; i < kProducts; ++i) {
    const int unit = (i + 1) % 10 == 0 ? 10 : (i + 1) % 10 == 1 ? 2 : 5;
    const int price = 20 + (i + 1) % 180;
    product[i] = {productID(i + 1), i % kSuppliers, unit, price, price * 7 / 10};
  }
  // The products each customer buys from; a few customers buy much more than others.
  std::vector<std::vector<int>> usual(kCustomers);
  for (auto& list : usual) {
    // Draws until the list has 150 different products, so kProducts must not be below
    // kUsualProducts or this never ends.
    while (int(list.size()) < kUsualProducts) {
      const int p = uniform(0, kProducts - 1);
      if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
    }
  }
  std::vector<double> weights(kCustomers);
  // Each of the first 30 customers is four times as likely to get an order as each of the others.
  for (int i = 0; i < kCustomers; ++i) weights[i] = i < 30 ? 4.0 : 1.0;
  std::discrete_distribution<int> customerOf(weights.begin(), weights.end());

  // ---- The trade, day by day, a month a transaction ----
  Bulk orderHead(db, "OR_HeadCustomerOrder", {"OrderID", "OrderDate", "CustomerID", "Active", "IdUserAddNew",
                                              "IsCompleteOutOrder", "OutOrderID", "Note"});
  Bulk orderLine(db, "OR_DetailCustomerOrder", {"OrderID", "ItemNo", "ProductID", "MeasurementUnitID", "Qty",
                                                "ColumnIndex", "RowIndex"});
  Bulk outHead(db, "OR_HeadOutOrder", {"OrderID", "OrderDate", "CustomerID", "CustomerOrderID", "Active", "IdUserAddNew"});
  Bulk outLine(db, "OR_DetailOutOrder", {"OrderID", "ItemNo", "ProductID", "MeasurementUnitID", "Price", "Qty",
                                         "CurrentOrdQty"});
  Bulk inHead(db, "OR_HeadInStock", {"OrderID", "OrderDate", "SupplierID", "Active", "IdUserAddNew"});
  Bulk inLine(db, "OR_DetailInStock", {"OrderID", "ItemNo", "ProductID", "MeasurementUnitID", "Cost", "Qty",
                                       "CurrentStockQty", "CurrentOrdQty"});
  Bulk stHead(db, "OR_HeadStockTaking", {"OrderID", "StockRoomID", "OrderDate", "Active", "IdUserAddNew"});
  Bulk stLine(db, "OR_DetailStockTaking", {"OrderID", "ItemNo", "ProductID", "MeasurementUnitID", "STQty",
                                           "ItemActive"});
  // commit goes through this list; a table left out of it would lose its last rows.
  const QList<Bulk*> all{&orderHead, &orderLine, &outHead, &outLine, &inHead, &inLine, &stHead, &stLine};
  for (Bulk* b : all)
    if (!b->ok()) {
      if (error) *error = b->error();
      return false;
    }

  // Kept over the whole trade: the numbers stay unique because the year and month are part of each
  // prefix.
  QHash<QString, int> counts;
  std::vector<double> pending(kProducts, 0.0);  // delivered since the supplier's last receipt
  const QDate first = firstDay(o.years), last = lastDay();
  // At least one order a day: scale 0.25 gives 50, while 0.001 would round to 0.
  const int perDay = qMax(1, qRound(kOrdersPerDay * o.scale));
  bool open = false;
  auto commit = [&]() {
    // The rests of all tables are written inside the month's transaction; left for later they
    // would fall into the next one, or outside any.
    for (Bulk* b : all)
      if (!b->flush()) {
        if (error) *error = b->error();
        return false;
      }
    return exec(db, QStringLiteral("COMMIT"), error);
  };
  for (QDate d = first; d <= last; d = d.addDays(1)) {
    // True on the first day and on the day after each commit.
    if (!open) {
      if (!exec(db, Dialect::beginSql(db), error)) return false;
      open = true;
    }
    // Deliveries are dated the day after the order, so the orders of the last day stay undelivered
    // and no document lies beyond the end of the trade.
    const bool lastDayOfTrade = d == last;
    std::vector<int> picked;
    for (int k = 0; k < perDay; ++k) {
      const int c = customerOf(rng);
      const QString customer = customerID(c + 1);
      const QString order = number(counts, u'G', customer, d);
      const int lines = uniform(10, 30);
      const bool nullified = uniform(0, 99) < 2;
      // Two orders in a hundred are written inactive, and these never get a delivery.
      const bool delivered = !nullified && !lastDayOfTrade;
      // Numbered by its own date: an order of 31 December 2025 for C001 starts with G25C00112, its
      // delivery with Q26C00101.
      const QString delivery = delivered ? number(counts, u'Q', customer, d.addDays(1)) : QString();
      orderHead.add({order, iso(d), customer, nullified ? 0 : 1, "CLERK", delivered ? 1 : 0,
                     delivered ? QVariant(delivery) : QVariant(QString()), QString()});
      picked.clear();
      // Each product appears once in an order. This ends because at most 30 are wanted out of 150.
      while (int(picked.size()) < lines) {
        const int p = usual[c][uniform(0, kUsualProducts - 1)];
        if (std::find(picked.begin(), picked.end(), p) == picked.end()) picked.push_back(p);
      }
      // One delivery in a hundred is written inactive.
      if (delivered) outHead.add({delivery, iso(d.addDays(1)), customer, order, uniform(0, 99) < 1 ? 0 : 1, "CLERK"});
      for (int i = 0; i < lines; ++i) {
        const Product& p = product[picked[i]];
        // Unit 10 goes in whole numbers from 1 to 10, the other units in halves from 1 to 50.
        const double qty = p.unit == 10 ? uniform(1, 10) : uniform(2, 100) * 0.5;
        orderLine.add({order, i + 1, p.id, p.unit, qty, 0, i + 1});
        if (delivered) {
          // Now and then less is delivered than was ordered.
          const double out = uniform(0, 19) == 0 ? std::floor(qty / 2) : qty;
          // Price and delivered quantity stand beside the ordered one, which goes into
          // CurrentOrdQty. In one line of twenty they differ: 7.5 ordered gives 3 delivered, and 1
          // ordered gives 0.
          outLine.add({delivery, i + 1, p.id, p.unit, p.price, out, qty});
          // Counts what was delivered, not what was ordered, as the receipts below replace only
          // that.
          pending[picked[i]] += out;
        }
      }
    }
    // Every supplier delivers every third day what went out of its products since.
    for (int sup = 0; sup < kSuppliers; ++sup) {
      // The Julian day grows by one each day, so each supplier's turn comes every third day and
      // about a third of them deliver on any one day.
      if ((sup + d.toJulianDay()) % 3 != 0) continue;
      const QString supplier = supplierID(sup + 1);
      QString receipt;
      int item = 0;
      // Product p belongs to supplier p % kSuppliers, so this step visits just the supplier's own
      // products.
      for (int p = sup; p < kProducts; p += kSuppliers) {
        if (pending[p] <= 0) continue;
        // The head is made at the first product that needs replacing, so a supplier with nothing
        // to bring gets no receipt and uses up no number.
        if (receipt.isEmpty()) {
          receipt = number(counts, u'K', supplier, d);
          inHead.add({receipt, iso(d), supplier, 1, "BOSS"});
        }
        // Five percent more than went out, rounded up to a whole number: 41.5 gives 43.575 and so
        // 44. The orders of day d are already in pending, so a receipt of day d covers deliveries
        // dated the day after.
        const double qty = std::ceil(pending[p] * 1.05);
        inLine.add({receipt, ++item, product[p].id, product[p].unit, product[p].cost, qty, 0, 0});
        pending[p] = 0;
      }
    }
    // A stock adjustment every Sunday: a hundred products counted, some lines left inactive.
    if (d.dayOfWeek() == 7) {
      const QString adjustment = number(counts, u'X', QStringLiteral("01"), d);
      stHead.add({adjustment, "01", iso(d), 1, "BOSS"});
      for (int i = 1; i <= 100; ++i) {
        // Drawn without a check for repeats: the same product may stand on two lines of one
        // adjustment.
        const Product& p = product[uniform(0, kProducts - 1)];
        int qty = uniform(-3, 3);
        // No line has a quantity of 0; the values are -3 to 3 without it, and 1 comes twice as
        // often as the others.
        if (qty == 0) qty = 1;
        stLine.add({adjustment, i, p.id, p.unit, qty, uniform(0, 9) == 0 ? 0 : 1});
      }
    }
    // Closes the month on its last day, and the trade on its last day even if that were in the
    // middle of a month.
    if (d.addDays(1).day() == 1 || lastDayOfTrade) {
      if (!commit()) return false;
      open = false;
    }
  }
  // As a database in use for years stands: its planner figures taken (on SQLite what the
  // program's own PRAGMA optimize gathers at its close) and, on PostgreSQL, its pages marked
  // all-visible by the vacuum, so that a month of the history is read from the index alone
  // whether it is the last written or not.
  if (!exec(db, sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"), error)) return false;
  if (s) {
    s->first = first;
    s->last = last;
  }
  return true;
}

namespace {

bool readSummary(QSqlDatabase& db, const Options& o, Summary* s) {
  // Counted from the tables for cached and new databases alike, so the heading shows what is
  // really there.
  s->orders = countOf(db, "OR_HeadCustomerOrder");
  s->orderLines = countOf(db, "OR_DetailCustomerOrder");
  s->deliveries = countOf(db, "OR_HeadOutOrder");
  s->deliveryLines = countOf(db, "OR_DetailOutOrder");
  s->receipts = countOf(db, "OR_HeadInStock");
  s->receiptLines = countOf(db, "OR_DetailInStock");
  s->adjustments = countOf(db, "OR_HeadStockTaking");
  s->adjustmentLines = countOf(db, "OR_DetailStockTaking");
  // Worked out from the options, not read from the orders.
  s->first = firstDay(o.years);
  s->last = lastDay();
  // False for an empty database as well as for a failed count (-1); no error text is set, so open
  // supplies one.
  return s->orders > 0;
}

// Runs a function on a connection of its own to a catalog, then lets it go.
template <typename F>
bool withConnection(const QString& address, const QString& catalog, QString* error, F f) {
  // One fixed name serves every call, so f must not call withConnection itself.
  const QString name = QStringLiteral("orvella_trade_fixture");
  bool ok = false;
  {
    // The inner block ends the life of db before removeDatabase, which requires that no handle to
    // the connection is left. Queries made by f must likewise end within f.
    QSqlDatabase db = Dialect::configure(name, address, catalog);
    if (!db.open()) {
      if (error) *error = db.lastError().text();
    } else {
      ok = f(db);
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

}  // namespace

bool open(const QString& engine, const QString& pgAddress, const Options& o, Summary* summary, QString* error) {
  Summary local;
  Summary& s = summary ? *summary : local;
  s = Summary{};
  s.name = cacheName(engine, o);
  const bool sqlite = engine == QLatin1String("sqlite");
  // The option comes first, then the environment, then bench-cache under the current directory.
  QString dir = o.cacheDir.isEmpty() ? qEnvironmentVariable("ORVELLA_BENCH_CACHE") : o.cacheDir;
  if (dir.isEmpty()) dir = QDir::current().filePath(QStringLiteral("bench-cache"));

  QString address, catalog, partAddress, partCatalog;
  bool cached = false;
  if (sqlite) {
    QDir().mkpath(dir);
    address = QDir(dir).filePath(s.name + QStringLiteral(".db"));
    catalog = QStringLiteral("ZORIV");
    partAddress = address + QStringLiteral(".part");
    partCatalog = catalog;
    // The file's presence is enough, because a database gets this name only after it was filled.
    cached = QFile::exists(address);
    if (!cached) {
      // What an interrupted run left behind is cleared, so that generating starts from nothing.
      QFile::remove(partAddress);
      QFile::remove(partAddress + QStringLiteral("-journal"));
    }
  } else {
    if (pgAddress.isEmpty()) {
      if (error) *error = QStringLiteral("no PostgreSQL server given");
      return false;
    }
    address = pgAddress;
    catalog = s.name;
    partAddress = address;
    partCatalog = s.name + QStringLiteral("_part");
    // Goes through the postgres database, since the wanted catalog may not exist yet.
    if (!withConnection(address, QStringLiteral("postgres"), error, [&](QSqlDatabase& db) {
          QSqlQuery q(db);
          q.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"));
          q.addBindValue(catalog);
          if (!q.exec() || !q.next()) return false;
          cached = q.value(0).toInt() > 0;
          return true;
        }))
      return false;
    if (!cached) {
      QString ignored;
      DbSchema::DropDatabase(address, partCatalog, &ignored);
    }
  }

  if (!cached) {
    QElapsedTimer t;
    t.start();
    if (!DbSchema::CreateDatabase(partAddress, partCatalog, error)) return false;
    const bool filled = withConnection(partAddress, partCatalog, error, [&](QSqlDatabase& db) {
      if (sqlite) {
        // Nothing to recover from while generating: a failed run starts again from nothing.
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        // A negative cache_size is in KiB, so this is 256 MiB.
        q.exec(QStringLiteral("PRAGMA cache_size = -262144"));
      }
      return fill(db, o, &s, error);
    });
    if (!filled) return false;
    if (sqlite) {
      // The connection to the part file was closed by withConnection above, so the file is
      // complete and free to be renamed.
      if (!QFile::rename(partAddress, address)) {
        if (error) *error = QStringLiteral("cannot rename ") + partAddress;
        return false;
      }
    } else if (!withConnection(address, QStringLiteral("postgres"), error, [&](QSqlDatabase& db) {
                 QSqlQuery q(db);
                 // PostgreSQL renames a database only while nobody is connected to it, hence the
                 // connection to postgres and not to the part itself.
                 if (q.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(partCatalog, catalog))) return true;
                 if (error) *error = q.lastError().text();
                 return false;
               })) {
      return false;
    }
    // Covers creating the schema, filling and renaming; it stays at its default for a cached
    // database.
    s.seconds = t.nsecsElapsed() / 1e9;
  }
  s.fromCache = cached;
  s.address = address;
  s.catalog = catalog;
  if (!withConnection(address, catalog, error, [&](QSqlDatabase& db) { return readSummary(db, o, &s); })) {
    // An empty text means the connection opened but no orders were found. A connection error keeps
    // its own text, which relies on the caller passing an empty string in.
    if (error && error->isEmpty()) *error = QStringLiteral("the database holds no trade: ") + s.name;
    return false;
  }
  // The shared connection is moved only after everything else has succeeded; the globals are set
  // between Reset and Setup.
  modConn::Reset();
  modSystem::DatabaseName = catalog;
  modSystem::ServerIP = address;
  modConn::Setup(address);
  return true;
}

namespace {
// The one copy that may exist at a time; an empty engine means there is none.
struct Copy {
  QString engine, address, catalog;
};
Copy& copy() {
  static Copy c;
  return c;
}
}  // namespace

bool openCopy(const QString& engine, const QString& pgAddress, const Options& o, Summary* summary, QString* error) {
  // The last copy goes first, since the record below can hold only one and would lose track of it.
  dropCopy();
  Summary local;
  Summary& s = summary ? *summary : local;
  if (!open(engine, pgAddress, o, &s, error)) return false;
  // open has just connected to the original. PostgreSQL does not copy a template that has other
  // sessions, and the SQLite file should be copied with no connection on it.
  modConn::Reset();
  // The directory lives until the program ends and is then removed with whatever is still in it;
  // the serial gives every copy a file name of its own.
  static QTemporaryDir dir;
  static int serial = 0;
  ++serial;
  Copy& c = copy();
  if (engine == QLatin1String("sqlite")) {
    const QString file = dir.filePath(QStringLiteral("%1_copy%2.db").arg(s.name).arg(serial));
    if (!QFile::copy(s.address, file)) {
      if (error) *error = QStringLiteral("cannot copy ") + s.address;
      return false;
    }
    // QFile::copy carries the permissions over, so the copy of a read-only cache file could not be
    // written to without this.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    c = {engine, file, s.catalog};
  } else {
    // The process number keeps two programs running at once from sharing a copy. Within one
    // program the name comes back for the same database, hence the DROP before the CREATE.
    const QString catalog = QStringLiteral("%1_copy_%2").arg(s.name).arg(QCoreApplication::applicationPid());
    if (!withConnection(s.address, QStringLiteral("postgres"), error, [&](QSqlDatabase& db) {
          QSqlQuery q(db);
          q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + catalog);
          if (q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(catalog, s.name))) return true;
          if (error) *error = q.lastError().text();
          return false;
        }))
      return false;
    c = {engine, s.address, catalog};
  }
  // From here the summary leads to the copy, so that connecting by its address and catalog never
  // reaches the cached original; s.name still names the original.
  s.address = c.address;
  s.catalog = c.catalog;
  modSystem::DatabaseName = c.catalog;
  modSystem::ServerIP = c.address;
  modConn::Setup(c.address);
  return true;
}

// Does nothing without a copy, so it may be called at any time. Afterwards the shared connection
// is closed, and a database must be opened before it is used again.
void dropCopy() {
  Copy& c = copy();
  if (c.engine.isEmpty()) return;
  // Before the removal, because a database still in use by a session cannot be dropped by a plain
  // DROP on PostgreSQL, and an open file cannot be removed on some platforms.
  modConn::Reset();
  QString ignored;
  if (c.engine == QLatin1String("sqlite")) QFile::remove(c.address);
  else DbSchema::DropDatabase(c.address, c.catalog, &ignored);
  // Emptied even when the removal failed, so a second call does not try again.
  c = Copy{};
}

}  // namespace TradeFixture
