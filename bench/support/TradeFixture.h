#pragma once
// A wholesaler's trade for benchmarks, on either engine: 300 customers, 100 suppliers, 5,000
// products, about 200 customer orders a day of 10 to 30 lines, each delivered the next day,
// goods receipts that bring the delivered goods in again, and a stock adjustment a week, for
// a number of years up to yesterday's orders (the last day's orders are still open). It is
// written with plain SQL into the program's own schema.
//
// The databases are kept in a cache between runs, keyed by engine, years, scale, the
// generator's version and the schema the program carries: a SQLite file in the cache folder, a
// database of that name on the PostgreSQL server.
//
//   TradeFixture::Options o;
//   o.years = 3;
//   TradeFixture::Summary s;
//   if (!TradeFixture::open("sqlite", QString(), o, &s, &error)) ...
//   // the shared connection (modConn) now reads the three years
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TradeFixture {

struct Options {
  int years = 1;
  // The share of the daily volume (1: about 200 orders a day); master data stays whole.
  double scale = 1.0;
  // The SQLite files' folder; empty: $ORVELLA_BENCH_CACHE, else "bench-cache" here.
  QString cacheDir;
};

struct Summary {
  QString name;  // the cache key: the file's base name or the PostgreSQL database
  QString address, catalog;
  bool fromCache = false;
  double seconds = 0;  // spent generating (0 when taken from the cache)
  qint64 orders = 0, orderLines = 0, deliveries = 0, deliveryLines = 0, receipts = 0, receiptLines = 0,
         adjustments = 0, adjustmentLines = 0;
  QDate first, last;  // the first and the last day of trade
};

// Reads the command line's "--scale F", "--years N" and "--cache DIR" (args without the
// program's name) into options; false on anything else.
bool parseOptions(const QStringList& args, Options* options);

// The cache key of an engine ("sqlite" or "postgresql") and the options.
QString cacheName(const QString& engine, const Options& options);

// Makes the database unless the cache holds it, fills in *summary, and points the program's
// shared connection at it (modConn::Setup, modSystem's catalog and address). PostgreSQL goes
// to pgAddress (host:port). Answers false with the reason in *error.
bool open(const QString& engine, const QString& pgAddress, const Options& options, Summary* summary,
          QString* error);

// The same database as a throw-away copy for benchmarks that write (a SQLite file copied into
// a temporary folder, a PostgreSQL database made from it as a template); the shared connection
// is pointed at the copy. dropCopy removes it.
bool openCopy(const QString& engine, const QString& pgAddress, const Options& options, Summary* summary,
              QString* error);
void dropCopy();

// Fills an empty database made from the program's schema, through the open connection db.
bool fill(QSqlDatabase& db, const Options& options, Summary* summary, QString* error);

// The partners' and products' codes, as the generator makes them.
QString customerID(int i);  // 1..300
QString supplierID(int i);  // 1..100
QString productID(int i);   // 1..5000
constexpr int kCustomers = 300, kSuppliers = 100, kProducts = 5000;

}  // namespace TradeFixture
