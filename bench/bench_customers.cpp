// The customer window over 5,000 customers: how long it takes to open and show its first
// record (its combo boxes, its list, the first record and the caption, painted), against its
// bare list statement (every customer, ordered by code) run and read through QtSql, in the
// same run. The window reads its list a page at a time, so its time hardly grows with the
// customers while the statement's does. Each figure is the median
// of several runs after a warm-up. SQLite always; PostgreSQL as well when ORVELLA_TEST_PG
// holds a server's address. Exits with 1 when the window takes more than three times its
// statement, or when it did not show the first customer.
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <cstdio>

#include "base/errors/DbError.h"
#include "data/database/modConn.h"
#include "windows/masterdata/partners/frmBF_Customer.h"
#include "BenchHarness.h"

namespace {

constexpr int kCustomers = 5000;
constexpr int kRuns = 11;
constexpr double kAllowed = 3.0;

const QString kListSql = QStringLiteral(
    "SELECT CustomerID || '：' || CustomerName AS ListField, CustomerID FROM BF_Customer ORDER BY CustomerID");

QString customerID(int i) { return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')); }

bool fill(QString* error) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) {
    *error = QStringLiteral("no connection");
    return false;
  }
  try {
    modConn::BeginTrans();
    modConn::ExecuteSQL("INSERT INTO BF_SelfCompanyTitle (CompanyName, SystemDefault) VALUES ('佳禾蔬果行', 1)");
    const int batch = 500;
    QStringList marks;
    for (int r = 0; r < batch; ++r) marks << QStringLiteral("(?, ?, ?, ?, 5, 1, ?, ?)");
    const QString insert = QStringLiteral("INSERT INTO BF_Customer (CustomerID, CustomerName, CustomerNameShort, "
                                          "PaymentTypeID, MeasurementUnitID, SelfCompanyTitleID, Phone1, "
                                          "AddressCompany) VALUES ") +
                           marks.join(QStringLiteral(", "));
    // Inserted out of code order, as a firm's customers come.
    for (int start = 0; start < kCustomers; start += batch) {
      modConn::Params p;
      for (int i = start; i < start + batch; ++i) {
        const int n = (i * 7919) % kCustomers;
        p << customerID(n) << QStringLiteral("客戶%1號").arg(n) << QStringLiteral("客%1").arg(n % 1000)
          << (n % 4) + 1 << QStringLiteral("02-2%1").arg(n, 7, 10, QLatin1Char('0'))
          << QStringLiteral("台北市中山區民生東路%1號").arg(n);
      }
      modConn::ExecuteSQL(insert, p);
    }
    if (!modConn::CommitTrans()) {
      *error = QStringLiteral("commit failed");
      return false;
    }
  } catch (const DbError& e) {
    *error = e.description;
    return false;
  }
  modConn::CloseConnection();
  return true;
}

bool runEngine(const QString& engine) {
  Bench::Scratch db(engine);
  QString error;
  if (!db.ok() || !fill(&error)) {
    std::fprintf(stderr, "%s: no database: %s\n", Bench::engineName(engine), qPrintable(db.ok() ? error : db.error()));
    return false;
  }
  Bench::Seam seam;
  bool ok = true;
  const double window = Bench::medianMs(kRuns, [&] {
    frmBF_Customer w;
    w.show();
    QCoreApplication::processEvents();  // painted once, with its list and first record
    return w.txtCustomerID->text() == customerID(0) && w.lstMain->model()->rowCount() == kCustomers;
  }, &ok);
  const double raw = Bench::medianMs(kRuns, [&] { return Bench::readAll(kListSql) == kCustomers; }, &ok);
  if (!ok || seam.complaints() > 0) {
    std::fprintf(stderr, "%s: the window did not show the first of %d customers\n", Bench::engineName(engine),
                 kCustomers);
    return false;
  }
  return Bench::report(QString::fromUtf8(Bench::engineName(engine)), QStringLiteral("customer window: open, first record"),
                       window, raw, kAllowed, QStringLiteral("list statement"));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Bench::isolateSettings();
  std::printf("customer window over %d customers: open and show the first record, against its list statement run "
              "and read (median of %d runs; allowed %.0fx)\n",
              kCustomers, kRuns, kAllowed);
  bool met = true;
  for (const QString& engine : Bench::engines()) met = runEngine(engine) && met;
  return met ? 0 : 1;
}
