// Printing the four documents: each print runs its command, fills the heading and opens the
// preview; the preview's pages are written to PDF and read back as text with pdftotext.
#include <QtTest>

#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include "base/errors/DbError.h"
#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "domain/documents/shared/deMain.h"
#include "support/PdfText.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/documents/shared/DocumentPrint.h"

using DocumentPrint::ShownDocument;
using PrintFn = void (*)(const ShownDocument&);

namespace {

// The firm's own title heads the documents of the customer C001 and of the supplier S001;
// the customer C002 and the supplier S002 have none. Lines are stored out of their line order on purpose.
const QStringList kMasterData = {
    "INSERT INTO BF_SelfCompanyTitle (CompanyName) VALUES ('佳禾蔬果行')",
    "INSERT INTO BF_Customer (CustomerID, CustomerName, SelfCompanyTitleID) VALUES "
    "('C001', '大同餐廳', 1), ('C002', '小吃店', NULL)",
    "INSERT INTO BF_Supplier (SupplierID, SupplierName, SelfCompanyTitleID) VALUES ('S001', '北農', 1), ('S002', '南農', NULL)",
    "INSERT INTO BC_OrderItemNote (OrderItemNote) VALUES ('先送')",
    "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID) VALUES "
    "('P001', '高麗菜', 5), ('P002', '青蔥', 5), ('P003', '蘋果', 2)",
};

const QStringList kDocuments = {
    "INSERT INTO OR_HeadCustomerQuote (OrderID, OrderDate, CustomerID) VALUES ('A26C00101001', '2026-01-15', 'C001')",
    "INSERT INTO OR_DetailCustomerQuote (OrderID, ItemNo, ProductID, MeasurementUnitID, Price) VALUES "
    "('A26C00101001', 3, 'P003', 2, 1200), ('A26C00101001', 1, 'P001', 5, 35), "
    "('A26C00101001', 2, 'P002', 5, 80)",
    "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) VALUES ('G26C00101001', '2026-01-16', 'C001')",
    "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES "
    "('G26C00101001', 3, 'P003', 2, 2.25), ('G26C00101001', 1, 'P001', 5, 3.5), "
    "('G26C00101001', 2, 'P002', 5, 12)",
    "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID) VALUES ('Q26C00101001', '2026-01-17', 'C001')",
    "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty, OrderItemNoteID) "
    "VALUES ('Q26C00101001', 3, 'P003', 2, 1200, 30, NULL), ('Q26C00101001', 1, 'P001', 5, 35, 4, NULL), "
    "('Q26C00101001', 2, 'P002', 5, 80, 2.5, 1)",
    "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID) VALUES ('K26S00101001', '2026-01-18', 'S001')",
    "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty, OrderItemNoteID) "
    "VALUES ('K26S00101001', 3, 'P003', 2, 950, 25, NULL), ('K26S00101001', 1, 'P001', 5, 20, 100.25, 1), "
    "('K26S00101001', 2, 'P002', 5, 40, 10, NULL)",
};

struct Document {
  PrintFn print;
  QString headTable;    // the header and line tables
  QString detailTable;
  QString partnerColumn;
  QString letter;       // of the document number
  QString partner;
  QString partnerName;
  QString title;        // the document's title in the heading
  QString caption;      // the preview window's title
  bool headingOnEveryPage;
  bool pageNumbers;     // whether the page footer numbers the pages
  int linesFillingPage; // the most lines that print on one page together with the report footer
};

// Lines that fill the first page, from the band heights on A4 (16838 twips high):
// quotation (margins 1440/1300) 1440 + 1710 + 450 + 26 × 402 + 648 ≤ 16838 − 1300 − 594;
// customer order (600/600) 600 + 1926 + 438 + 32 × 396 + 0 ≤ 16838 − 600 − 516;
// delivery order (1440/1300) 1440 + 6 + 2214 + 29 × 342 + 1230 ≤ 16838 − 1300 − 594;
// goods receipt (600/600) 600 + 1926 + 432 + 29 × 396 + 1134 ≤ 16838 − 600 − 516.
const QMap<QString, Document>& documents() {
  static const QMap<QString, Document> d = {
      {"quotation", {DocumentPrint::PrintCustomerQuote, "OR_HeadCustomerQuote", "OR_DetailCustomerQuote",
                     "CustomerID", "A", "C001", "大同餐廳", "報價單", "Orvella - 報價單預覽", false, false, 26}},
      {"order", {DocumentPrint::PrintCustomerOrder, "OR_HeadCustomerOrder", "OR_DetailCustomerOrder",
                 "CustomerID", "G", "C001", "大同餐廳", "客戶訂購單", "Orvella - 訂購單預覽", false, true, 32}},
      {"delivery", {DocumentPrint::PrintOutOrder, "OR_HeadOutOrder", "OR_DetailOutOrder", "CustomerID", "Q",
                    "C001", "大同餐廳", "送貨單", "Orvella - 出貨單預覽", true, false, 29}},
      {"receipt", {DocumentPrint::PrintInStock, "OR_HeadInStock", "OR_DetailInStock", "SupplierID", "K", "S001",
                   "北農", "入庫單", "Orvella - 入庫單預覽", false, true, 29}},
  };
  return d;
}

// The statement that stores one line of a document of the kind.
QString lineInsert(const QString& kind, const QString& orderID, int itemNo, const QString& productID) {
  const Document& d = documents()[kind];
  QString columns = "OrderID, ItemNo, ProductID, MeasurementUnitID", values = "'%1', %2, '%3', 2";
  if (kind == "quotation") { columns += ", Price"; values += ", 10"; }
  if (kind == "order") { columns += ", Qty"; values += ", 1"; }
  if (kind == "delivery") { columns += ", Price, Qty"; values += ", 10, 1"; }
  if (kind == "receipt") { columns += ", Cost, Qty"; values += ", 10, 1"; }
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(d.detailTable, columns, values.arg(orderID).arg(itemNo).arg(productID));
}

QString headInsert(const QString& kind, const QString& orderID) {
  const Document& d = documents()[kind];
  return QStringLiteral("INSERT INTO %1 (OrderID, OrderDate, %2) VALUES ('%3', '2026-02-01', '%4')")
      .arg(d.headTable, d.partnerColumn, orderID, d.partner);
}

QString reference(const QString& file) {
  QFile f(QFINDTESTDATA(file));
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(missing reference %1)").arg(file);
  return QString::fromUtf8(f.readAll()).trimmed();
}

// What one print shows: the preview window's title and state, and its pages as text.
struct Printout {
  bool previewed = false;
  QString title;
  bool maximised = false;
  int previewPages = 0;  // as the preview window itself draws them
  QStringList pages;
  QString text() const { return pages.join(QStringLiteral("\n----\n")); }
};

Printout printOut(PrintFn print, const ShownDocument& shown) {
  Printout out;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("printout.pdf"));
  TestSeam seam;
  seam.dialogHandlers.enqueue([&](QObject* dialog) {
    auto* w = qobject_cast<QWidget*>(dialog);
    out.previewed = DocumentPrint::WritePreviewPdf(dialog, path);
    out.title = w ? w->windowTitle() : QString();
    out.maximised = w && w->windowState().testFlag(Qt::WindowMaximized);
    if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) {
      view->updatePreview();
      out.previewPages = view->pageCount();
    }
    return 0;
  });
  print(shown);
  if (out.previewed) out.pages = PdfText::pages(path);
  return out;
}

ShownDocument shownOf(const QString& kind, const QString& orderID, const QString& date = "2026/02/01") {
  const Document& d = documents()[kind];
  return ShownDocument{orderID, d.partner, date, d.partnerName};
}

void addRows(const QStringList& kinds) {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("kind");
  for (const QString& e : TestDb::engines())
    for (const QString& k : kinds) QTest::newRow(qPrintable(e + "/" + k)) << e << k;
}

const QStringList kKinds = {"quotation", "order", "delivery", "receipt"};

}  // namespace

class tst_DocumentPrint : public QObject {
  Q_OBJECT

  // The print connection takes the application's connection string, as start-up hands it over.
  void startUp() {
    modConn::ConnectString = QStringLiteral("Provider=Orvella;Integrated Security=SSPI;Initial Catalog=") +
                             modSystem::DatabaseName + QStringLiteral(";Data Source=") + modSystem::ServerIP;
  }

private slots:
  void cleanup() { modConn::Reset(); }

  // The print data environment's own four commands run on a fresh database of each engine:
  // a number with no document reads no row.
  void commandsRunOnTheSchema_data() { TestDb::addEngineRows(); }
  void commandsRunOnTheSchema() {
    USE_FRESH_DB();
    startUp();
    const QList<std::pair<void (*)(const QString&), Report::Rows& (*)()>> commands = {
        {deMain::cmdVOR_CustomerQuote, deMain::rscmdVOR_CustomerQuote},
        {deMain::cmdVOR_CustomerOrder, deMain::rscmdVOR_CustomerOrder},
        {deMain::cmdVOR_OutOrder, deMain::rscmdVOR_OutOrder},
        {deMain::cmdVOR_InStock, deMain::rscmdVOR_InStock}};
    for (const auto& [command, rows] : commands) {
      try {
        command(QStringLiteral("K26S00103001"));
      } catch (const DbError& e) {
        QFAIL(qPrintable(e.description));
      }
      QCOMPARE(rows().count(), 0);
      rows().close();
    }
  }

  // Each layout from a small document: heading, column headings, the lines in their line
  // order (stored out of it), quantities as catty/tael text, amounts and totals.
  void layouts_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("orderID");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("file");
    const QList<std::array<const char*, 4>> docs = {
        {"quotation", "A26C00101001", "2026/01/15", "customer_quote.txt"},
        {"order", "G26C00101001", "2026/01/16", "customer_order.txt"},
        {"delivery", "Q26C00101001", "2026/01/17", "out_order.txt"},
        {"receipt", "K26S00101001", "2026/01/18", "in_stock.txt"},
    };
    for (const QString& e : TestDb::engines())
      for (const auto& d : docs)
        QTest::newRow(qPrintable(e + "/" + d[0])) << e << QString(d[0]) << QString(d[1]) << QString(d[2])
                                                  << QString(d[3]);
  }
  void layouts() {
    USE_FRESH_DB();
    QFETCH(QString, kind);
    QFETCH(QString, orderID);
    QFETCH(QString, date);
    QFETCH(QString, file);
    QVERIFY(TestDb::execAll(kMasterData + kDocuments));
    startUp();
    const Document& d = documents()[kind];
    const Printout out = printOut(d.print, shownOf(kind, orderID, date));
    QVERIFY(out.previewed);
    QCOMPARE(out.title, d.caption);
    QCOMPARE(out.maximised, kind == "quotation");
    QCOMPARE(out.text(), reference(file));
  }

  // Page breaks: the lines that just fill the first page, one more, and twice as many.
  // Column headings head every page, the document's heading once (on every page for the
  // delivery order), the page count is right on every page, and no line is lost or moved.
  void pageBreaks_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("extra");
    QTest::addColumn<int>("pages");
    for (const QString& e : TestDb::engines())
      for (const QString& k : kKinds) {
        QTest::newRow(qPrintable(e + "/" + k + "/fills a page")) << e << k << 0 << 1;
        QTest::newRow(qPrintable(e + "/" + k + "/one more")) << e << k << 1 << 2;
        QTest::newRow(qPrintable(e + "/" + k + "/twice as many")) << e << k << -1 << 2;
      }
  }
  void pageBreaks() {
    USE_FRESH_DB();
    QFETCH(QString, kind);
    QFETCH(int, extra);
    QFETCH(int, pages);
    const Document& d = documents()[kind];
    const int lines = extra < 0 ? 2 * d.linesFillingPage : d.linesFillingPage + extra;
    const QString orderID = d.letter + "26" + d.partner + "02001";
    QStringList fixture = kMasterData;
    fixture << headInsert(kind, orderID);
    QStringList products;
    for (int i = lines; i >= 1; --i) {
      const QString code = QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0'));
      products << QStringLiteral("('%1', '品項%2', 2)").arg(code).arg(i, 3, 10, QLatin1Char('0'));
      fixture << lineInsert(kind, orderID, i, code);
    }
    fixture.insert(kMasterData.size(), "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID) VALUES " +
                                           products.join(", "));
    QVERIFY(TestDb::execAll(fixture));
    startUp();

    const Printout out = printOut(d.print, shownOf(kind, orderID));
    QVERIFY(out.previewed);
    QCOMPARE(out.pages.size(), pages);
    QCOMPARE(out.previewPages, pages);
    QStringList printed;
    for (int p = 0; p < out.pages.size(); ++p) {
      const QString& page = out.pages.at(p);
      QVERIFY2(page.contains("單位") && page.contains("產品名稱"), qPrintable(page));
      QCOMPARE(page.contains(d.title), p == 0 || d.headingOnEveryPage);
      if (d.pageNumbers) QVERIFY2(page.contains(QStringLiteral("第%1頁／共%2頁").arg(p + 1).arg(pages)), qPrintable(page));
      static const QRegularExpression name(QStringLiteral("品項(\\d{3})"));
      for (auto it = name.globalMatch(page); it.hasNext();) printed << it.next().captured(1);
    }
    QStringList expected;
    for (int i = 1; i <= lines; ++i) expected << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(printed, expected);
    // The report footer follows the last line, on the last page.
    if (kind == "delivery" || kind == "receipt") QVERIFY(out.pages.last().contains("總計金額："));
  }

  // Lines print in their line order even from a server whose view hands them over in another.
  void lineOrder_data() { TestDb::addEngineRows(); }
  void lineOrder() {
    USE_FRESH_DB();
    QVERIFY(TestDb::execAll(kMasterData + kDocuments + QStringList{
        "DROP VIEW VOR_CustomerOrder",
        "CREATE VIEW VOR_CustomerOrder AS SELECT D.OrderID AS OrderID, D.ItemNo AS ItemNo, "
        "D.ProductID AS ProductID, P.ProductName AS ProductName, D.MeasurementUnitID AS MeasurementUnitID, "
        "MU.MeasurementUnitName AS MeasurementUnitName, D.Qty AS Qty FROM OR_DetailCustomerOrder AS D "
        "LEFT JOIN BF_Product AS P ON P.ProductID = D.ProductID "
        "LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID "
        "ORDER BY D.ProductID DESC"}));
    startUp();
    const QString text = printOut(DocumentPrint::PrintCustomerOrder, shownOf("order", "G26C00101001")).text();
    static const QRegularExpression code(QStringLiteral("P00\\d"));
    QStringList printed;
    for (auto it = code.globalMatch(text); it.hasNext();) printed << it.next().captured(0);
    QCOMPARE(printed, (QStringList{"P001", "P002", "P003"}));
  }

  // A 1000th document of a partner's month has a 13-character number, whose first 12
  // characters are the number of its 100th: each prints itself.
  void wholeNumber_data() { addRows(kKinds); }
  void wholeNumber() {
    USE_FRESH_DB();
    QFETCH(QString, kind);
    const Document& d = documents()[kind];
    const QString hundredth = d.letter + "26" + d.partner + "01100";
    const QString thousandth = hundredth + "0";
    QCOMPARE(thousandth.size(), 13);
    QVERIFY(TestDb::execAll(kMasterData + QStringList{
        headInsert(kind, hundredth), lineInsert(kind, hundredth, 1, "P001"),
        headInsert(kind, thousandth), lineInsert(kind, thousandth, 1, "P003")}));
    startUp();
    const QString text = printOut(d.print, shownOf(kind, thousandth)).text();
    QVERIFY2(text.contains("蘋果") && !text.contains("高麗菜"), qPrintable(text));
    if (kind == "order" || kind == "receipt") QVERIFY2(text.contains(thousandth), qPrintable(text));
  }

  // Amounts and totals with thousands separators whatever the locale, and the goods receipt's total as
  // the sum of the amounts its lines print: with amounts kept to the cent, two lines of
  // 10.50 print 11 each, and the total prints 22, not 21.
  void totals_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("roundLengthAmount");
    QTest::addColumn<QString>("lines");  // cost or price × quantity, ";"-separated
    QTest::addColumn<QStringList>("expected");
    for (const QString& e : TestDb::engines()) {
      QTest::newRow(qPrintable(e + "/delivery grouped")) << e << "delivery" << 0 << "1200 × 1000;35 × 4"
          << QStringList{"1,200,000", "140", "NT$1,200,140"};
      QTest::newRow(qPrintable(e + "/delivery cents")) << e << "delivery" << 2 << "21 × 0.5;0.1 × 2"
          << QStringList{"10.5", "0.2", "NT$11"};
      QTest::newRow(qPrintable(e + "/receipt grouped lines")) << e << "receipt" << 0 << "950 × 1300;20 × 7"
          << QStringList{"1,235,000", "140", "總計金額： 1,235,140"};
      QTest::newRow(qPrintable(e + "/receipt printed lines add up")) << e << "receipt" << 2 << "21 × 0.5;21 × 0.5"
          << QStringList{"11", "總計金額： 22"};
    }
  }
  void totals() {
    USE_FRESH_DB();
    QFETCH(QString, kind);
    QFETCH(int, roundLengthAmount);
    QFETCH(QString, lines);
    QFETCH(QStringList, expected);
    const Document& d = documents()[kind];
    const QString orderID = d.letter + "26" + d.partner + "03001";
    QStringList fixture = kMasterData;
    fixture << QStringLiteral("UPDATE SS_SystemSetting SET RoundLengthAmount = %1 WHERE ID = 1").arg(roundLengthAmount)
            << headInsert(kind, orderID);
    const QStringList items = lines.split(';');
    for (int i = 0; i < items.size(); ++i) {
      const QStringList f = items.at(i).split(QStringLiteral(" × "));
      fixture << QStringLiteral("INSERT INTO %1 (OrderID, ItemNo, ProductID, MeasurementUnitID, %2, Qty) "
                                "VALUES ('%3', %4, 'P003', 2, %5, %6)")
                     .arg(d.detailTable, kind == "receipt" ? "Cost" : "Price", orderID)
                     .arg(i + 1)
                     .arg(f.at(0), f.at(1));
    }
    QVERIFY(TestDb::execAll(fixture));
    startUp();
    // A locale that groups with "." and writes "," before decimals changes nothing.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = printOut(d.print, shownOf(kind, orderID)).text();
    QLocale::setDefault(previous);
    for (const QString& e : expected) QVERIFY2(text.contains(e), qPrintable(e + "\n" + text));
  }

  // A document without lines prints its heading, the column headings and a zero total on one
  // page; a partner without an own company title prints no title; printing again reads the
  // document afresh, and each print closes its result set.
  void emptyAndAgain_data() { addRows({"delivery", "receipt"}); }
  void emptyAndAgain() {
    USE_FRESH_DB();
    QFETCH(QString, kind);
    const Document& d = documents()[kind];
    const ShownDocument shown = kind == "receipt" ? ShownDocument{"K26S00204001", "S002", "2026/04/01", "南農"}
                                                  : ShownDocument{"Q26C00204001", "C002", "2026/04/01", "小吃店"};
    QVERIFY(TestDb::execAll(kMasterData + QStringList{
        QStringLiteral("INSERT INTO %1 (OrderID, OrderDate, %2) VALUES ('%3', '2026-04-01', '%4')")
            .arg(d.headTable, d.partnerColumn, shown.orderID, shown.partnerID)}));
    startUp();
    Printout out = printOut(d.print, shown);
    QCOMPARE(out.pages.size(), 1);
    QVERIFY(!out.text().contains("佳禾蔬果行"));
    QVERIFY2(out.text().contains(d.title) && out.text().contains(shown.partnerName) && out.text().contains("單位"),
             qPrintable(out.text()));
    QVERIFY2(out.text().contains(kind == "delivery" ? "NT$0" : "總計金額： 0"), qPrintable(out.text()));
    QVERIFY(!(kind == "delivery" ? deMain::rscmdVOR_OutOrder() : deMain::rscmdVOR_InStock()).isOpen());

    QVERIFY(TestDb::exec(lineInsert(kind, shown.orderID, 1, "P002")));
    out = printOut(d.print, shown);
    QVERIFY2(out.text().contains("青蔥"), qPrintable(out.text()));
  }

  // Before start-up has handed over a connection string, a print reads the database the run
  // points at (the connection module's). A print whose database cannot be reached passes the
  // failure to the window's handler and opens no preview.
  void connection_data() { TestDb::addEngineRows(); }
  void connection() {
    USE_FRESH_DB();
    QVERIFY(TestDb::execAll(kMasterData + kDocuments));
    QVERIFY(modConn::ConnectString.isEmpty());
    QVERIFY(printOut(DocumentPrint::PrintCustomerOrder, shownOf("order", "G26C00101001")).text().contains("高麗菜"));

    modConn::Setup(engine == "sqlite" ? "/nonexistent/zoriv.db" : "127.0.0.1:1");
    TestSeam seam;
    QVERIFY_THROWS_EXCEPTION(DbError, DocumentPrint::PrintCustomerOrder(shownOf("order", "G26C00101001")));
    QVERIFY(seam.dialogs.isEmpty());
  }
};

QTEST_MAIN(tst_DocumentPrint)
#include "tst_DocumentPrint.moc"
