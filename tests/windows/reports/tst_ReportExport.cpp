// Each report handed to a headless LibreOffice Calc and read back: the title lines, the
// headings in row 7, the totals in row 8 and the records under them, the column mask, the
// formatted columns with their alignment, and the column widths.
#include "sheet/spreadsheet/OfficeObjects.h"

#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "sheet/spreadsheet/OfficeTesting.h"
#include "support/ReportFixtures.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "uikit/platform/ReportForm.h"
#include "windows/reports/frmPB_CustomerOutOrder.h"
#include "windows/reports/frmPB_SupplierInStock.h"
#include "windows/reports/frmRP_CustomerOrderInSupplier.h"
#include "windows/reports/frmRP_StockCompany.h"
#include "windows/reports/frmRP_SupplierInCustomerOrder.h"

using namespace modVBA_Excel;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// A report opened on its fixture with its criteria set.
struct Case {
  // Filling and opening are held as functions, so nothing runs when the case is built. exported()
  // calls fixture first and opens the form only once that returned true, with the unit setting
  // made in between.
  std::function<bool()> fixture;
  std::function<ReportForm*()> open;
};

// The names are the row tags of exported_data. A name that matches no branch falls through to the
// demand report, so a new report needs its own branch here or it is silently tested as that one.
Case caseOf(const QString& name) {
  // Both payables rows share fixture, supplier and period, and the ending of the name picks the
  // radio button. The name is captured by copy because the lambda runs after this function has
  // returned.
  if (name == "payables summary" || name == "payables detail")
    return {ReportFixtures::receipts, [name] {
              auto* w = new frmPB_SupplierInStock;
              w->txtSupplierID->setText("S001");
              // The period is set after the supplier, since choosing a supplier fills in that
              // supplier's current period and would overwrite dates given earlier. It takes in the
              // receipts of 725 and 10, hence the total of 735.
              w->txtDate1->setText("2024/03/05");
              w->txtDate2->setText("2024/03/11");
              (name.endsWith("detail") ? w->ssoQueryDetail : w->ssoQueryTotal)->setChecked(true);
              return static_cast<ReportForm*>(w);
            }};
  if (name == "receivables")
    return {ReportFixtures::deliveries, [] {
              auto* w = new frmPB_CustomerOutOrder;
              w->txtCustomerID->setText("C001");
              w->txtDate1->setText("2024/05/01");
              w->txtDate2->setText("2024/05/31");
              w->ssoQueryDetail->setChecked(true);
              return static_cast<ReportForm*>(w);
            }};
  if (name == "stock") return {ReportFixtures::stock, [] { return static_cast<ReportForm*>(new frmRP_StockCompany); }};
  if (name == "order items")
    return {ReportFixtures::orders, [] {
              auto* w = new frmRP_CustomerOrderInSupplier;
              w->txtSupplierID->setText("S001");
              return static_cast<ReportForm*>(w);
            }};
  return {ReportFixtures::demand, [] {
            auto* w = new frmRP_SupplierInCustomerOrder;
            w->txtSupplierID->setText("S001");
            return static_cast<ReportForm*>(w);
          }};
}

// The sheet is reached through the document's controller, so it is the one active in the view.
// UNO_QUERY_THROW turns a missing interface into an exception instead of a null reference.
Reference<css::sheet::XSpreadsheet> sheetOf(const Application& app) {
  Reference<css::sheet::XSpreadsheetView> view(app.d->document->getCurrentController(), UNO_QUERY_THROW);
  return view->getActiveSheet();
}

// Rows and columns count from 1 here, while getCellByPosition counts from 0 and takes the column
// first: row 9, column 3 becomes position (2, 8), the cell C9.
Reference<css::beans::XPropertySet> cellProps(const Reference<css::sheet::XSpreadsheet>& s, int row, int col) {
  return Reference<css::beans::XPropertySet>(s->getCellByPosition(col - 1, row - 1), UNO_QUERY_THROW);
}

// The row's texts from column A to the last one given, joined by "|".
QString rowText(const Reference<css::sheet::XSpreadsheet>& s, int row, int cols) {
  QStringList cells;
  // getString gives the text as the cell displays it, with its number format applied, so a total
  // of 735 under the format 00000000 reads "00000735". Empty cells give empty strings and keep
  // their place: "||735" is two empty cells and a total.
  for (int c = 1; c <= cols; ++c)
    cells << toQ(Reference<css::text::XText>(s->getCellByPosition(c - 1, row - 1), UNO_QUERY_THROW)->getString());
  return cells.join(u'|');
}

// "format/alignment" of a column's cell in the given row ("R" right, "-" otherwise).
QString formatOf(const Application& app, const Reference<css::sheet::XSpreadsheet>& s, int row, int col) {
  // The cell holds only a key into the document's own table of formats, so the code has to be
  // looked up through the supplier of the same document.
  sal_Int32 key = 0;
  cellProps(s, row, col)->getPropertyValue("NumberFormat") >>= key;
  Reference<css::util::XNumberFormatsSupplier> supplier(app.d->document, UNO_QUERY_THROW);
  rtl::OUString code;
  supplier->getNumberFormats()->getByKey(key)->getPropertyValue("FormatString") >>= code;
  css::table::CellHoriJustify justify = css::table::CellHoriJustify_STANDARD;
  cellProps(s, row, col)->getPropertyValue("HoriJustify") >>= justify;
  return toQ(code) + "/" + (justify == css::table::CellHoriJustify_RIGHT ? "R" : "-");
}

// The kinds of a row's cells from column A: "n" a number, "t" a text, "-" empty.
QString kindsOf(const Reference<css::sheet::XSpreadsheet>& s, int row, int cols) {
  QString kinds;
  for (int c = 1; c <= cols; ++c) {
    const auto type = s->getCellByPosition(c - 1, row - 1)->getType();
    // A formula cell is neither VALUE nor TEXT and would also come out as "-", so "-" proves an
    // empty cell only together with the text that rowText reads.
    kinds += type == css::table::CellContentType_VALUE ? u'n' : type == css::table::CellContentType_TEXT ? u't' : u'-';
  }
  return kinds;
}

// Width belongs to the column, not to a cell, so a one-cell range in row 1 is taken and its only
// column asked. The result is in hundredths of a millimetre, not in characters.
int widthOf(const Reference<css::sheet::XSpreadsheet>& s, int col) {
  Reference<css::table::XColumnRowRange> r(s->getCellRangeByPosition(col - 1, 0, col - 1, 0), UNO_QUERY_THROW);
  sal_Int32 w = 0;
  Reference<css::beans::XPropertySet>(r->getColumns()->getByIndex(0), UNO_QUERY_THROW)->getPropertyValue("Width") >>= w;
  return w;
}

}  // namespace

class tst_ReportExport : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    // The office profile lies in this temporary directory, so a directory that could not be made
    // stops the run before any export.
    QVERIFY(work_.isValid());
    Testing::UseHeadlessOffice(work_.filePath(QStringLiteral("profile")));
  }
  void cleanupTestCase() { Testing::EndOffice(); }
  void cleanup() {
    // This runs after each data row, failed ones too, so the window may be missing when the
    // fixture failed, and the workbook when the export did. The document is closed before the
    // window is dropped, because it is reached through the window.
    if (window_ && !window_->exportedWorkbook().isNull()) {
      Reference<css::util::XCloseable> close(window_->exportedWorkbook().d->document, UNO_QUERY);
      if (close.is()) close->close(true);
    }
    window_.reset();
    modConn::Reset();
  }

  // Per report: the title lines, then sheet rows 7 to 9, the formats ("code/alignment") of
  // given columns in row 9, widths in characters of given columns, and the kinds of the cells
  // of rows 8 and 9: amounts and quantities are numbers the sheet can total, unless their
  // column has the text format; codes, dates, names and catty/tael texts stay text.
  void exported_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("catty");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("formats");  // "column=format/alignment"
    QTest::addColumn<QStringList>("widths");   // "column=characters"
    QTest::addColumn<QStringList>("kinds");    // "row=kinds of its cells" (see kindsOf)
    for (const QString& e : TestDb::engines()) {
      // The tag serves twice, as part of the row's name and as the value of the "report" column
      // that caseOf matches. engineRow has already filled the "engine" column, so the values that
      // follow start at "catty".
      auto row = [&](const char* tag) -> QTestData& { return TestDb::engineRow(e, tag) << tag; };
      row("payables summary") << true
                              << QStringList{"佳禾蔬果行", "供應商結帳查詢", "供應商名稱：甲農場", "付款方式：週結",
                                             "單據日期：2024/03/05 ～ 2024/03/11"}
                              << 3 << QStringList{"單據代碼|單據日期|小計", "||735", "I02|2024/3/5|725"}
                              << QStringList{"3=General/-"} << QStringList{"1=18", "2=14", "3=50"} << QStringList{"8=--n", "9=ttn"};
      // With catty off the quantity is a number: the line that reads 12/8 in catty text, 12
      // catties and 8 taels of 16, is 12.5 catties and shows as 00000013. At a cost of 10 it gives
      // the 125 beside it.
      row("payables detail") << false << QStringList{"佳禾蔬果行", "供應商結帳查詢"} << 7
                             << QStringList{"單據代碼|單據日期|產品名稱|單位名稱|成本|入庫量|小計", "||||||00000735",
                                            "I02|2024/3/5|高麗菜|台斤|10|00000013|00000125"}
                             << QStringList{"6=00000000/R", "7=00000000/R", "5=General/-"}
                             << QStringList{"1=18", "2=14"} << QStringList{"8=------n", "9=ttttnnn"};
      // The text format keeps quantity and amount as text even where they look like numbers, so
      // 1611 and 90 have the kind "t". The empty second title asserts that cell A2 is empty.
      row("receivables") << true << QStringList{"客戶應收結帳查詢", ""} << 7
                         << QStringList{"單據代碼|單據日期|產品名稱|單位名稱|售價|出貨量|小計", "||||||1611",
                                        "O02|2024/5/1|高麗菜|台斤|40|2/4|90"}
                         << QStringList{"6=@/R", "7=@/R"} << QStringList{} << QStringList{"8=------t", "9=ttttntt"};
      // Only headings and totals are compared as text. The first record, in row 9, is checked
      // through its formats and kinds alone.
      row("stock") << false << QStringList{"公司庫存表", ""} << 9
                   << QStringList{"產品名稱|單位名稱|成本|售價|庫存量|庫存成本|庫存售價|供應商|產品類別",
                                  "|||||00001201|00001841||"}
                   << QStringList{"5=00000000/R", "8=00000000/R", "4=General/-"} << QStringList{} << QStringList{"8=-----nn--", "9=ttnnnnntt"};
      // This report has no totals row, so the records start in row 8 and row 9 is the second one.
      // The kinds show the difference between them: "3/8" in row 8 is text, while row 9 has plain
      // numbers in columns 8 and 12.
      row("order items") << true << QStringList{"客戶訂購產品單據明細表", "", "廠商名稱：甲農場"} << 12
                         << QStringList{"單據代碼|單據日期|客戶代碼|客戶名稱|產品代碼|產品名稱|訂購單位|訂購量|廠商代碼|"
                                        "廠商名稱|供應單位|供應量",
                                        "R01|2024/03/05|C001|好鄰居超市|P001|高麗菜|台斤|3/8|S001|甲農場|台斤|3/8"}
                         << QStringList{"8=General/-"} << QStringList{} << QStringList{"8=tttttttttttt", "9=tttttttntttn"};
      row("demand") << false << QStringList{"供應廠商產品訂購分析表", "", "供應商名稱：甲農場"} << 5
                    << QStringList{"產品代碼|單位名稱|庫存量|總訂購量|個別客戶訂購量"}
                    << QStringList{"3=@/R", "4=@/R", "5=@/-"} << QStringList{} << QStringList{"8=ttttt", "9=ttttt"};
    }
  }
  void exported() {
    USE_FRESH_DB();
    QFETCH(QString, report);
    QFETCH(bool, catty);
    QFETCH(QStringList, titles);
    QFETCH(int, cols);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, formats);
    QFETCH(QStringList, widths);
    QFETCH(QStringList, kinds);
    const Case c = caseOf(report);
    QVERIFY(c.fixture());
    // The setting is global and cleanup() does not put it back, so every row sets its own value,
    // and does so before the form is built.
    modSystem_ZORIV::DefaultUnitIsCatty = catty;
    TestSeam seam;
    window_.reset(c.open());
    window_->subRefresh();
    // Without records the export would only give its message that there is nothing to print, and
    // the later checks would fail for a misleading reason.
    QVERIFY(window_->recordCount() > 0);
    window_->button("Export")->trigger();
    // Errors are checked before the closing message, so that a failure prints the error itself and
    // not just a differing text.
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join("\n")));
    QCOMPARE(seam.lastMessageText(), QStringLiteral("Excel轉檔列印結束"));
    QVERIFY(!seam.busy());
    QVERIFY(window_->isEnabled());

    const Application& app = window_->exportedWorkbook();
    QVERIFY(!app.isNull());
    const auto sheet = sheetOf(app);
    // Only the titles listed are compared, from row 1 down; a shorter list leaves the rest
    // unchecked.
    for (int i = 0; i < titles.size(); ++i) QCOMPARE(rowText(sheet, i + 1, 1), titles.at(i));
    for (int i = 0; i < rows.size(); ++i) QCOMPARE(rowText(sheet, 7 + i, cols), rows.at(i));
    // One column more than expected is read and everything after the first cols cells must be
    // empty. With 3 columns, a heading left in D7 would show up here.
    QCOMPARE(rowText(sheet, 7, cols + 1).section(u'|', cols), QString());  // the mask ends the columns
    // The column number is put back in front of the value read, so a failure names the column:
    // "6=@/R" asks for column 6 and compares the whole text.
    for (const QString& f : formats)
      QCOMPARE(f.section(u'=', 0, 0) + "=" + formatOf(app, sheet, 9, f.section(u'=', 0, 0).toInt()), f);
    for (const QString& w : widths)
      QCOMPARE(widthOf(sheet, w.section(u'=', 0, 0).toInt()), ColumnWidthOfCharacters(w.section(u'=', 1).toDouble()));
    for (const QString& k : kinds)
      QCOMPARE(k.section(u'=', 0, 0) + "=" + kindsOf(sheet, k.section(u'=', 0, 0).toInt(), cols), k);
  }

private:
  QTemporaryDir work_;
  // Owns the form that Case::open returns as a bare pointer. It is a member and not a local so
  // that cleanup() can still reach the workbook after a check has left exported() early.
  std::unique_ptr<ReportForm> window_;
};

// As QTEST_MAIN, but an office error that escapes a case still ends the office.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTEST_SET_MAIN_SOURCE_PATH
  tst_ReportExport tc;
  try {
    return QTest::qExec(&tc, argc, argv);
  } catch (...) {
    // An exception that leaves qExec skips cleanupTestCase(), which would otherwise end the
    // office.
    Testing::EndOffice();
    return 1;
  }
}

#include "tst_ReportExport.moc"
