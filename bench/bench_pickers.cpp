// The list picker and the record picker over 50,000 products: how long they take to open and
// show their first rows, against running the same statement and reading its rows plus showing
// the same picker over no rows (the dialog's own cost, which dwarfs a small result's
// statement), in the same run; then the same with a typed code prefix (a bound LIKE value).
// Each figure is the median of several runs. Last, a code typed into a customer box of 50,000
// customers and Enter, which opens the customer picker on the customers whose code begins with
// it, against the picker's statement plus the empty picker. Runs on SQLite, and on PostgreSQL
// when ORVELLA_TEST_PG names a server. Exits with 1 when a picker takes more than three times
// its baseline.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/errors/DbError.h"
#include "data/database/DbSchema.h"
#include "data/database/modConn.h"
#include "uikit/input/modUI.h"
#include "domain/lookups/modDB_ZORIV.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/pickers/frmAP_ModSelectRecord.h"
#include "uikit/platform/FlexGrid.h"
#include "base/platform/ModalSeam.h"
#include "base/run/RunState.h"
#include "BenchHarness.h"

namespace {

constexpr int kProducts = 50000;
constexpr int kRuns = 7;
constexpr double kAllowed = 3.0;

// Shows each picker as the program would, paints it (its first rows), and closes it.
class ShowingSeam : public Modal::Seam {
public:
  int message(const Modal::Message&) override { return Modal::Ok; }
  int errorReport(const QString& text, int) override {
    std::fprintf(stderr, "error report:\n%s\n", qPrintable(text));
    return 3;
  }
  int exec(QObject* dialog) override {
    auto* d = qobject_cast<QWidget*>(dialog);
    if (!d) return 0;
    filledMs = clock.nsecsElapsed() / 1e6;
    d->show();
    QCoreApplication::processEvents();
    d->grab();  // paints the window with the rows it shows
    shownMs = clock.nsecsElapsed() / 1e6;
    shown = true;
    d->hide();
    return 0;
  }
  bool busy() const override { return false; }
  void setBusy(bool) override {}
  // Started by the caller when the user's action begins (or when the picker is told to show);
  // read when the picker has filled its rows and is about to show, and when it has shown.
  QElapsedTimer clock;
  double filledMs = 0, shownMs = 0;
  bool shown = false;
};

// The median of several runs after a warm-up; each run answers its own time in milliseconds.
double median(const std::function<double()>& run) { return Bench::medianOf(kRuns, run, nullptr); }

double elapsedMs(const std::function<void()>& run) {
  return Bench::msOf([&] {
    run();
    return true;
  }, nullptr);
}

// The statement run and its rows read, as the pickers read them.
int statementAndRows(const QString& sql, const modConn::Params& params) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return -1;
  QSqlQuery& q = modConn::Run(sql, params);
  const int cols = q.record().count();
  int n = 0;
  while (q.next()) {
    for (int c = 0; c < cols; ++c) (void)q.value(c);
    ++n;
  }
  q.finish();
  modConn::CloseConnection();
  return n;
}

bool fill(QString* error) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) { *error = "no connection"; return false; }
  try {
    modConn::BeginTrans();
    for (int i = 1; i <= 20; ++i)
      modConn::ExecuteSQL("INSERT INTO BC_ProductCategory (ProductCategoryID, ProductCategoryName) VALUES (?, ?)",
                          {i, QStringLiteral("類別%1").arg(i)});
    for (int i = 0; i < 200; ++i)
      modConn::ExecuteSQL("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES (?, ?)",
                          {QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("農場%1").arg(i)});
    const int batch = 500;
    QStringList marks;
    for (int r = 0; r < batch; ++r) marks << QStringLiteral("(?, ?, ?, ?, ?)");
    const QString insert = QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, SupplierID, ProductCategoryID, "
                                          "Price) VALUES ") + marks.join(", ");
    static const QStringList names{"高麗菜", "大白菜", "小白菜", "青江菜", "菠菜", "空心菜", "地瓜葉", "絲瓜"};
    for (int start = 0; start < kProducts; start += batch) {
      modConn::Params p;
      for (int i = start; i < start + batch; ++i)
        p << QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')) << names.at(i % names.size()) + QString::number(i)
          << QStringLiteral("S%1").arg(i % 200, 3, 10, QLatin1Char('0')) << (i % 20) + 1 << (i % 300) + 5;
      modConn::ExecuteSQL(insert, p);
    }
    const QString insertCustomers = QStringLiteral("INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ") +
                                    marks.mid(0, batch).join(", ").replace(QStringLiteral("(?, ?, ?, ?, ?)"),
                                                                           QStringLiteral("(?, ?)"));
    for (int start = 0; start < kProducts; start += batch) {
      modConn::Params p;
      for (int i = start; i < start + batch; ++i)
        p << QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')) << QStringLiteral("客戶%1").arg(i);
      modConn::ExecuteSQL(insertCustomers, p);
    }
    if (!modConn::CommitTrans()) { *error = "commit failed"; return false; }
  } catch (const DbError& e) {
    *error = e.description;
    return false;
  }
  modConn::CloseConnection();
  return true;
}

struct Case {
  const char* name;
  QString sql;
  modConn::Params params;
};

bool runEngine(const QString& engine, const QString& address) {
  std::printf("\n%s\n", qPrintable(engine));
  // The product picker's statement of the goods receipt, over every product.
  const QString base = QStringLiteral(
      "SELECT P.ProductID AS 產品編號, P.ProductName AS 產品名稱, S.SupplierName AS 供應廠商, "
      "PC.ProductCategoryName AS 產品類別 FROM BF_Product P LEFT JOIN BF_Supplier S ON P.SupplierID = S.SupplierID "
      "LEFT JOIN BC_ProductCategory PC ON P.ProductCategoryID = PC.ProductCategoryID "
      "WHERE COALESCE(P.InActive, 0) <> 1 ");
  const QString order = QStringLiteral("ORDER BY P.SupplierID, P.ProductCategoryID");
  const QString filtered = base + QStringLiteral("AND P.ProductID LIKE ? ESCAPE '!' ") + order;
  const std::vector<Case> cases{
      {"all products", base + order, {}},
      {"typed \"P1\"", filtered, {modDB_ZORIV::EscapeLike("P1") + "%"}},
      {"typed \"P012\"", filtered, {modDB_ZORIV::EscapeLike("P012") + "%"}},
  };
  ShowingSeam seam;
  Modal::setSeam(&seam);
  bool withinLimit = true;
  // A warm-up, then the medians of the time until the picker filled its rows (the statement
  // read into its list or grid) and until it has shown them.
  struct Times {
    double filled, shown;
  };
  const auto timesOf = [&](const std::function<void()>& once) {
    std::vector<double> filled, shown;
    for (int i = 0; i <= kRuns; ++i) {
      seam.shown = false;
      once();
      if (i == 0) continue;
      filled.push_back(seam.filledMs);
      shown.push_back(seam.shownMs);
    }
    std::sort(filled.begin(), filled.end());
    std::sort(shown.begin(), shown.end());
    return Times{filled[filled.size() / 2], shown[shown.size() / 2]};
  };
  // From making the picker on; *shownRows the rows it holds.
  const auto listPicker = [&](const QString& sql, const modConn::Params& params, int* shownRows) {
    return timesOf([&] {
      seam.clock.start();
      frmAP_ModSelectItem picker;
      picker.setSelectCommandText(sql, params);
      picker.setCaption(QStringLiteral("選擇產品"));
      picker.Show();
      *shownRows = seam.shown ? picker.lstvMain->model()->rowCount() : -1;
      picker.Dispose();
    });
  };
  const auto recordPicker = [&](const QString& sql, const modConn::Params& params, int* shownRows) {
    return timesOf([&] {
      seam.clock.start();
      frmAP_ModSelectRecord picker;
      picker.setSelectCommandText(sql, params);
      picker.Show();
      *shownRows = seam.shown ? picker.flxMain->Rows() - picker.flxMain->FixedRows() : -1;
      picker.Dispose();
    });
  };
  // The dialogs' own cost: each picker made and filled over a statement of the same columns
  // and no rows that costs the server nothing.
  const QString none = QStringLiteral(
      "SELECT P.ProductID AS 產品編號, P.ProductName AS 產品名稱, P.Note AS 供應廠商, P.Note AS 產品類別 "
      "FROM BF_Product P WHERE 1 = 0");
  int emptyRows = 0;
  const Times emptyList = listPicker(none, {}, &emptyRows);
  const Times emptyRecord = recordPicker(none, {}, &emptyRows);
  std::printf("  the pickers made and filled over no rows: list %.1f ms (shown %.1f ms), record %.1f ms (shown %.1f ms)\n",
              emptyList.filled, emptyList.shown, emptyRecord.filled, emptyRecord.shown);
  std::printf("  %-16s %-14s %8s %14s %12s %12s %7s %12s\n", "case", "picker", "rows", "statement ms", "baseline ms",
              "filled ms", "ratio", "shown ms");
  // The fill against its statement plus making an empty picker; the time until the rows are
  // painted is printed beside it.
  const auto line = [&](const char* name, const char* label, int rows, double stmt, double fixed, const Times& t) {
    const double baseline = stmt + fixed;
    const double ratio = t.filled / baseline;
    std::printf("  %-16s %-14s %8d %14.1f %12.1f %12.1f %6.2fx %12.1f%s\n", name, label, rows, stmt, baseline, t.filled,
                ratio, t.shown, ratio > kAllowed ? "  OVER" : "");
    if (ratio > kAllowed) withinLimit = false;
  };
  for (const Case& c : cases) {
    int rows = 0;
    const double stmt = median([&] { return elapsedMs([&] { rows = statementAndRows(c.sql, c.params); }); });
    int shownRows = -1;
    const Times list = listPicker(c.sql, c.params, &shownRows);
    if (shownRows != rows) { std::printf("  list picker showed %d of %d rows\n", shownRows, rows); withinLimit = false; }
    const Times record = recordPicker(c.sql, c.params, &shownRows);
    if (shownRows != rows) { std::printf("  record picker showed %d of %d rows\n", shownRows, rows); withinLimit = false; }
    line(c.name, "list", rows, stmt, emptyList.filled, list);
    line(c.name, "record", rows, stmt, emptyRecord.filled, record);
  }

  // A customer code typed into a box with the shared behaviour, then Enter.
  QWidget form;
  auto* box = new QLineEdit(&form);
  auto* next = new QLineEdit(&form);
  auto* layout = new QVBoxLayout(&form);
  layout->addWidget(box);
  layout->addWidget(next);
  modUI::Attach(box, modUI::FieldType::CustomerCode)->setNextBox(next);
  form.show();
  for (const char* typed : {"C1", "C012"}) {
    const modDB_ZORIV::LookupSQL stmt = modDB_ZORIV::GetLookupSQL(modUI::FieldType::CustomerCode, typed);
    int rows = 0;
    const double plain = median([&] { return elapsedMs([&] { rows = statementAndRows(stmt.sql, stmt.params); }); });
    bool shown = true;
    // From the Enter key until the picker has filled and shown its rows.
    const Times enter = timesOf([&] {
      box->setText(typed);
      box->setFocus();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      seam.clock.start();
      QApplication::sendEvent(box, &press);
      shown = shown && seam.shown;
    });
    if (!shown) { std::printf("  the customer picker did not open\n"); withinLimit = false; }
    line(qPrintable(QStringLiteral("typed \"%1\", Enter").arg(typed)), "customer box", rows, plain, emptyList.filled,
         enter);
  }
  Modal::setSeam(nullptr);
  Q_UNUSED(address);
  return withinLimit;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::printf("pickers over %d products: open and show the first rows, against the statement run and read "
              "(median of %d runs; allowed %.0fx)\n", kProducts, kRuns, kAllowed);
  bool ok = true;
  QString error;

  QTemporaryDir dir;
  const QString file = dir.filePath("bench.db");
  RunState::reset();
  if (!DbSchema::CreateDatabase(file, "ZORIV", &error)) {
    std::fprintf(stderr, "cannot create the SQLite database: %s\n", qPrintable(error));
    return 2;
  }
  modSystem::DatabaseName = "ZORIV";
  modConn::Setup(file);
  if (!fill(&error)) { std::fprintf(stderr, "cannot fill: %s\n", qPrintable(error)); return 2; }
  ok = runEngine("SQLite", file) && ok;
  modConn::Reset();

  const QString pg = qEnvironmentVariable("ORVELLA_TEST_PG");
  if (!pg.isEmpty()) {
    const QString catalog = QStringLiteral("zoriv_bench_%1").arg(QCoreApplication::applicationPid());
    if (!DbSchema::CreateDatabase(pg, catalog, &error)) {
      std::fprintf(stderr, "cannot create the PostgreSQL database: %s\n", qPrintable(error));
      return 2;
    }
    RunState::reset();
    modSystem::DatabaseName = catalog;
    modConn::Setup(pg);
    if (fill(&error)) ok = runEngine("PostgreSQL " + pg, pg) && ok;
    else { std::fprintf(stderr, "cannot fill: %s\n", qPrintable(error)); ok = false; }
    modConn::Reset();
    DbSchema::DropDatabase(pg, catalog, &error);
  }
  return ok ? 0 : 1;
}
