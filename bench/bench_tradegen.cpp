// Makes (or finds in the cache) the database of a wholesaler's trade that the stock and report
// benchmarks read, and prints what it holds.
//
//   bench_tradegen [--engine sqlite|postgresql] [--years N] [--scale F] [--cache DIR] [--name only]
//
// "--name only" prints the cache key and makes nothing: a database made for an earlier schema
// and brought up to this one with orvella-newdb --upgrade can take that name and be measured.
//
// PostgreSQL goes to the server ORVELLA_TEST_PG names (host:port).
#include <QCoreApplication>
#include <cstdio>

#include "TradeFixture.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString engine = QStringLiteral("sqlite");
  TradeFixture::Options o;
  bool nameOnly = false;
  const QStringList args = app.arguments();
  auto usage = [] {
    std::fprintf(stderr, "usage: bench_tradegen [--engine sqlite|postgresql] [--years N] [--scale F] [--cache DIR] "
                 "[--name only]\n");
    return 2;
  };
  // Keys and values in pairs: a key left without its value ("--help") is no command to
  // generate a year of trade by.
  if (args.size() % 2 == 0) return usage();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    const QString& k = args.at(i);
    const QString& v = args.at(i + 1);
    if (k == QLatin1String("--engine")) engine = v;
    else if (k == QLatin1String("--years")) o.years = qMax(1, v.toInt());
    else if (k == QLatin1String("--scale")) o.scale = qBound(0.001, v.toDouble(), 1.0);
    else if (k == QLatin1String("--cache")) o.cacheDir = v;
    else if (k == QLatin1String("--name") && v == QLatin1String("only")) nameOnly = true;
    else return usage();
  }
  if (engine != QLatin1String("sqlite") && engine != QLatin1String("postgresql")) {
    std::fprintf(stderr, "unknown engine: %s\n", qPrintable(engine));
    return 2;
  }
  if (nameOnly) {
    std::printf("%s\n", qPrintable(TradeFixture::cacheName(engine, o)));
    return 0;
  }
  TradeFixture::Summary s;
  QString error;
  if (!TradeFixture::open(engine, qEnvironmentVariable("ORVELLA_TEST_PG"), o, &s, &error)) {
    std::fprintf(stderr, "cannot make the trade database: %s\n", qPrintable(error));
    return 1;
  }
  std::printf("%s: %s (%s)\n", qPrintable(s.name), qPrintable(s.address),
              s.fromCache ? "from the cache" : qPrintable(QStringLiteral("generated in %1 s").arg(s.seconds, 0, 'f', 1)));
  std::printf("  %s to %s\n", qPrintable(s.first.toString(Qt::ISODate)), qPrintable(s.last.toString(Qt::ISODate)));
  std::printf("  customer orders %lld (%lld lines), deliveries %lld (%lld lines),\n", s.orders, s.orderLines,
              s.deliveries, s.deliveryLines);
  std::printf("  goods receipts %lld (%lld lines), stock adjustments %lld (%lld lines)\n", s.receipts, s.receiptLines,
              s.adjustments, s.adjustmentLines);
  return 0;
}
