// Printing a delivery order to PDF as the print does it, without the preview: the command
// reads the lines through the print connection, and the layout is drawn into a PDF file.
// A 50-line and a 500-line delivery, best of several rounds each, on SQLite and, when
// ORVELLA_TEST_PG holds a server's address, on PostgreSQL. Prints the time per page;
// target: 500 lines cost at most 12 times 50 lines.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchHarness.h"
#include "data/database/DbSchema.h"
#include "data/database/modConn.h"
#include "base/run/RunState.h"
#include "print/report/ReportRenderer.h"
#include "domain/documents/shared/deMain.h"
#include "domain/documents/shared/drpOR.h"

namespace {

constexpr int kRounds = 5;

// Pads the line count to five digits, so each delivery size gets its own key: 50 gives
// Q26C00100050 and 500 gives Q26C00100500. fill stores the headers under these keys and timePrint
// asks for them again.
QString orderID(int lines) { return QStringLiteral("Q26C001%1").arg(lines, 5, 10, QLatin1Char('0')); }

// Stores one delivery per entry of sizes, in a single transaction. The sizes must be distinct,
// since the order key is built from the size, and the list must not be empty, because its maximum
// is dereferenced.
bool fill(const QList<int>& sizes) {
  if (!modConn::OpenConnection()) return false;
  modConn::BeginTrans();
  modConn::ExecuteSQL("INSERT INTO BF_SelfCompanyTitle (CompanyName) VALUES ('佳禾蔬果行')");
  modConn::ExecuteSQL("INSERT INTO BF_Customer (CustomerID, CustomerName, SelfCompanyTitleID) VALUES ('C001', '大同餐廳', 1)");
  // The deliveries share their products, so only as many are stored as the longest one has lines.
  // With sizes 50 and 500, X001 to X500 exist and the short delivery uses X001 to X050.
  const int most = *std::max_element(sizes.begin(), sizes.end());
  for (int i = 1; i <= most; ++i)
    modConn::ExecuteSQL("INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID) VALUES (?, ?, ?)",
                        {QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("品項%1").arg(i),
                         i % 3 == 0 ? 2 : 5});
  for (int lines : sizes) {
    modConn::ExecuteSQL("INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID) VALUES (?, '2026-01-17', 'C001')",
                        {orderID(lines)});
    for (int i = 1; i <= lines; ++i)
      modConn::ExecuteSQL("INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty) "
                          "VALUES (?, ?, ?, ?, ?, ?)",
                          {orderID(lines), i, QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')),
                           i % 3 == 0 ? 2 : 5, 10 + i % 90, 1.5 + i % 7});
  }
  // The result is held so that the connection is closed even when the commit fails.
  const bool ok = modConn::CommitTrans();
  modConn::CloseConnection();
  return ok;
}

struct Timing {
  // Zero pages marks a print that failed; measure tests for it before dividing by the page count.
  double ms = 1e300;
  int pages = 0;
};

// One print of the delivery to a PDF file: command, labels, drawing; the best of the rounds.
Timing timePrint(int lines, const QString& pdf) {
  Timing t;
  bool ok = true;
  t.ms = Bench::bestOf(kRounds, [&] {
    QElapsedTimer clock;
    clock.start();
    // The command runs before the layout is drawn, since WritePdf takes its rows from
    // rscmdVOR_OutOrder.
    deMain::cmdVOR_OutOrder(orderID(lines));
    Report::Layout layout = drpOR::OutOrder();
    layout.setLabel(QStringLiteral("lblCompanyName"), QStringLiteral("佳禾蔬果行"));
    layout.setLabel(QStringLiteral("lblCustomerName"), QStringLiteral("大同餐廳"));
    layout.setLabel(QStringLiteral("lblOrderDate"), QStringLiteral("2026/01/17"));
    const bool written = Report::WritePdf(layout, deMain::rscmdVOR_OutOrder(), pdf);
    // Counted while the recordset is still open, and inside the timed span, so the reported time
    // includes this extra pagination.
    t.pages = int(Report::Paginate(layout, deMain::rscmdVOR_OutOrder().count()).size());
    // Closed before the result is checked, so a failed write leaves no open recordset to the next
    // round.
    deMain::rscmdVOR_OutOrder().close();
    if (!written) {
      std::fprintf(stderr, "the PDF was not written\n");
      return -1.0;
    }
    return clock.nsecsElapsed() / 1e6;
  }, &ok);
  return ok ? t : Timing{};
}

bool measure(const char* engine, const QString& folder) {
  const QList<int> sizes{50, 500};
  if (!fill(sizes)) {
    std::fprintf(stderr, "%s: could not store the deliveries\n", engine);
    return false;
  }
  const QString pdf = folder + QStringLiteral("/delivery.pdf");
  timePrint(50, pdf);  // fonts and statements warm
  const Timing small = timePrint(50, pdf);
  const Timing large = timePrint(500, pdf);
  if (small.pages == 0 || large.pages == 0) return false;
  // Cost that grows strictly with the lines gives 10x, for example 40 ms against 400 ms, so the
  // target leaves a fifth on top. A miss is only printed; the function still returns true.
  const double ratio = large.ms / small.ms;
  std::printf("%-10s   50 lines: %8.1f ms, %2d pages, %6.2f ms/page\n", engine, small.ms, small.pages,
              small.ms / small.pages);
  std::printf("%-10s  500 lines: %8.1f ms, %2d pages, %6.2f ms/page   ratio %.2fx (target 12x: %s)\n", engine,
              large.ms, large.pages, large.ms / large.pages, ratio, ratio <= 12.0 ? "met" : "NOT met");
  return true;
}

void useDatabase(const QString& address, const QString& catalog) {
  RunState::reset();
  modSystem::DatabaseName = catalog;
  modSystem::ServerIP = address;
  modConn::Setup(address);
  // Set after Setup, so this text is the one that stands when the print starts.
  modConn::ConnectString = QStringLiteral("Provider=Orvella;Integrated Security=SSPI;Initial Catalog=") + catalog +
                           QStringLiteral(";Data Source=") + address;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Must precede the QApplication, which picks its platform plugin when constructed; a value
  // already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  QString error;

  {
    const QString path = dir.filePath("bench.db");
    if (!DbSchema::CreateDatabase(path, QStringLiteral("ZORIV"), &error)) {
      std::fprintf(stderr, "sqlite: %s\n", qPrintable(error));
      return 1;
    }
    useDatabase(path, QStringLiteral("ZORIV"));
    const bool ok = measure("SQLite", dir.path());
    modConn::Reset();
    if (!ok) return 1;
  }

  const QString pg = qEnvironmentVariable("ORVELLA_TEST_PG");
  if (!pg.isEmpty()) {
    // The process id keeps the catalogs of simultaneous runs on one server apart.
    const QString catalog = QStringLiteral("zoriv_bench_%1").arg(QCoreApplication::applicationPid());
    if (!DbSchema::CreateDatabase(pg, catalog, &error)) {
      std::fprintf(stderr, "postgresql: %s\n", qPrintable(error));
      return 1;
    }
    useDatabase(pg, catalog);
    // The result is checked only after the reset and the drop, so a failed measurement does not
    // leave its catalog on the server.
    const bool ok = measure("PostgreSQL", dir.path());
    modConn::Reset();
    DbSchema::DropDatabase(pg, catalog, &error);
    if (!ok) return 1;
  } else {
    std::printf("PostgreSQL  not measured (ORVELLA_TEST_PG is not set)\n");
  }
  return 0;
}
