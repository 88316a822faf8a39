// The export step of a grid window against a headless LibreOffice Calc: the workbook it
// leaves is read back through UNO.
#include "uikit/platform/GridExport.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "base/errors/ErrorReport.h"
#include "base/run/RunState.h"
#include "sheet/spreadsheet/OfficeObjects.h"
#include "sheet/spreadsheet/OfficeTesting.h"
#include "sheet/spreadsheet/SheetSource.h"
#include "support/TestSeam.h"

using namespace modVBA_Excel;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

class FixtureGrid : public SheetSource {
public:
  explicit FixtureGrid(QList<QStringList> rows) : rows_(std::move(rows)) {}
  int rowCount() const override { return rows_.size(); }
  // The first row sets the width for the whole grid, so a longer row below it would have its extra
  // cells left out of the count.
  int columnCount() const override { return rows_.isEmpty() ? 0 : rows_.first().size(); }
  int fixedRows() const override { return 1; }
  // QList::value answers a default for an index out of range, so a short row or a place outside
  // the grid reads as an empty text.
  QString text(int row, int col) const override { return rows_.value(row).value(col); }
  // No cell is a number here, so the tests expect codes such as 0001 back with their leading
  // zeros.
  bool isNumber(int, int) const override { return false; }

private:
  QList<QStringList> rows_;
};

// Eleven columns as a price list shows them: the unit ID (3) and the change mark (10) hidden.
FixtureGrid priceGrid() {
  // The second data row has a gap in the middle (column 5, between 120 and 90) as well as empty
  // cells at its end. The gap must keep its place in the sheet, while the empty end drops out when
  // rowTexts reads the row back.
  return FixtureGrid({{"產品代碼", "產品名稱", "單位名稱", "MeasurementUnitID", "原始售價", "儲存後售價", "原始成本",
                       "儲存後成本", "供應商名稱", "產品類別", "ItemActive"},
                      {"0001", "高麗菜", "台斤", "5", "25", "30", "20", "", "青果行", "（1）葉菜", "1"},
                      {"0002", "番茄", "箱", "10", "120", "", "90", "", "", "", ""}});
}

// The sheets container is a name container by type, so it is queried for index access first.
// UNO_QUERY_THROW turns a missing interface into an exception here instead of a null reference
// used later.
Reference<css::sheet::XSpreadsheet> firstSheet(const Application& app) {
  Reference<css::sheet::XSpreadsheetDocument> doc(app.d->document, UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
  return Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(0), UNO_QUERY_THROW);
}

QStringList sheetNames(const Application& app) {
  Reference<css::sheet::XSpreadsheetDocument> doc(app.d->document, UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
  QStringList names;
  for (sal_Int32 i = 0; i < sheets->getCount(); ++i)
    names << toQ(Reference<css::container::XNamed>(sheets->getByIndex(i), UNO_QUERY_THROW)->getName());
  return names;
}

// The texts of one sheet row, columns A on, up to the last filled one.
QStringList rowTexts(const Reference<css::sheet::XSpreadsheet>& sheet, int row) {
  // Fourteen columns are read, three more than the eleven of the widest fixture, so a stray cell
  // just right of the table shows up as a difference. Only empty texts at the end are removed; one
  // between filled cells stays, and a blank row gives an empty list.
  QStringList texts;
  for (int c = 0; c < 14; ++c)
    texts << toQ(Reference<css::text::XText>(sheet->getCellByPosition(c, row - 1), UNO_QUERY_THROW)->getString());
  while (!texts.isEmpty() && texts.last().isEmpty()) texts.removeLast();
  return texts;
}

// Takes row and column counted from 1, as the sheet shows them: row 7, column 1 is A7. UNO wants
// the column first and counts from 0, so that becomes position (0, 6).
QString cellText(Worksheet& sheet, int row, int col) {
  return toQ(Reference<css::text::XText>(sheet.d->sheet->getCellByPosition(col - 1, row - 1), UNO_QUERY_THROW)->getString());
}

}  // namespace

// The cases share one headless office, one print folder and one parent window. Each makes its own
// TestSeam before it runs an export, then checks the messages, error reports and busy state
// gathered there together with the workbook left open.
class tst_GridExport : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();
  void cleanup();

  void blankWorkbook_data();
  void blankWorkbook();
  void emptyGrid();
  void columnLookAroundTheCopy();
  void failedStep_data();
  void failedStep();
  void templateKeepsItsSheets();

private:
  // Exports go through here rather than straight to GridExport::Run, so that the workbook each one
  // leaves open is noted for cleanup().
  GridExport::Result run(const SheetSource& grid, const GridExport::Options& o);

  QTemporaryDir work_;
  QString printDir_;
  // Whether the folder was missing before the tests; only then does cleanupTestCase() remove it.
  bool madePrintDir_ = false;
  QStringList madeFiles_;
  // Documents left open by the current case; cleanup() closes them and empties the list.
  QList<Reference<css::util::XCloseable>> open_;
  QWidget window_;
};

void tst_GridExport::initTestCase() {
  QVERIFY(work_.isValid());
  // The office gets a profile inside the temporary folder, so it neither reads nor changes the
  // user's own.
  Testing::UseHeadlessOffice(work_.filePath(QStringLiteral("profile")));
  printDir_ = QCoreApplication::applicationDirPath() + QStringLiteral("/print");
  // This has to be asked before mkpath, after which the folder exists in either case.
  madePrintDir_ = !QDir(printDir_).exists();
  QVERIFY(QDir().mkpath(printDir_));
  RunState::reset();
}

void tst_GridExport::cleanupTestCase() {
  // Documents are closed while the office still runs; EndOffice comes after.
  cleanup();
  Testing::EndOffice();
  for (const QString& f : std::as_const(madeFiles_)) QFile::remove(f);
  // rmdir removes only an empty folder, so the files made here go first, and a folder still
  // holding others stays.
  if (madePrintDir_) QDir().rmdir(printDir_);
}

// Qt Test calls this after each test function and each data row, also after a failed check, so no
// workbook stays open into the next case.
void tst_GridExport::cleanup() {
  for (auto& doc : open_) {
    try {
      // An export that was left early has already closed its document, and closing it again may
      // throw. The exception is swallowed so the remaining documents still get their turn.
      doc->close(true);
    } catch (const css::uno::Exception&) {
    }
  }
  open_.clear();
}

GridExport::Result tst_GridExport::run(const SheetSource& grid, const GridExport::Options& o) {
  GridExport::Result r = GridExport::Run(&window_, grid, o);
  // An empty grid gives back a null app, so that is tested before its document is touched.
  if (!r.app.isNull() && r.app.d->document.is()) open_ << Reference<css::util::XCloseable>(r.app.d->document, UNO_QUERY_THROW);
  return r;
}

void tst_GridExport::blankWorkbook_data() {
  QTest::addColumn<qint32>("mask");
  QTest::addColumn<QStringList>("titleLines");
  QTest::addColumn<QList<QStringList>>("rows");  // sheet rows 1 to 3, then 7 to 9

  const QString title = QStringLiteral("匯出測試");
  // Bit n of the mask stands for grid column n, counted from 0. 0x3F7 is 011 1111 0111 in binary:
  // bits 3 and 10 are clear, which leaves nine of the eleven columns, closed up without a gap.
  QTest::newRow("the price list's mask leaves out the unit ID and the change mark")
      << qint32(0x3F7) << QStringList{}
      << QList<QStringList>{{title}, {}, {},
                            {"產品代碼", "產品名稱", "單位名稱", "原始售價", "儲存後售價", "原始成本", "儲存後成本", "供應商名稱", "產品類別"},
                            {"0001", "高麗菜", "台斤", "25", "30", "20", "", "青果行", "（1）葉菜"},
                            {"0002", "番茄", "箱", "120", "", "90"}};
  // A mask of 0 means no choice was made, not that no column is wanted.
  QTest::newRow("no mask copies every column")
      << qint32(0) << QStringList{}
      << QList<QStringList>{{title}, {}, {},
                            {"產品代碼", "產品名稱", "單位名稱", "MeasurementUnitID", "原始售價", "儲存後售價", "原始成本", "儲存後成本", "供應商名稱", "產品類別", "ItemActive"},
                            {"0001", "高麗菜", "台斤", "5", "25", "30", "20", "", "青果行", "（1）葉菜", "1"},
                            {"0002", "番茄", "箱", "10", "120", "", "90"}};
  // The third line starts with an equals sign and must come back unchanged, so it has to go in as
  // text and not as a formula. Mask 0x3 keeps columns 0 and 1.
  QTest::newRow("a window's own title lines from A1 down")
      << qint32(0x3) << QStringList{"青果公司", title, "=供應商名稱：青果行"}
      << QList<QStringList>{{"青果公司"}, {title}, {"=供應商名稱：青果行"},
                            {"產品代碼", "產品名稱"}, {"0001", "高麗菜"}, {"0002", "番茄"}};
}

void tst_GridExport::blankWorkbook() {
  QFETCH(qint32, mask);
  QFETCH(QStringList, titleLines);
  QFETCH(QList<QStringList>, rows);
  TestSeam seam;
  const QString title = QStringLiteral("匯出測試");
  // A template of this title in the print folder would be used in place of a blank workbook, so
  // one left behind is removed first.
  QFile::remove(printDir_ + QStringLiteral("/") + title + QStringLiteral(".xlt"));
  const FixtureGrid grid = priceGrid();
  GridExport::Options o;
  o.title = title;
  o.columnMask = mask;
  o.titleLines = titleLines;
  const GridExport::Result r = run(grid, o);

  QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join(QLatin1Char('\n'))));
  QVERIFY(r.isNewWorkbook);
  QCOMPARE(seam.messages.size(), 1);
  QCOMPARE(seam.messages[0].text, QStringLiteral("Excel轉檔列印結束"));
  QVERIFY(!seam.busy());
  // Two changes, with busy off at the end: switched on once and off once.
  QCOMPARE(seam.busyChanges, 2);
  QVERIFY(window_.isEnabled());
  QCOMPARE(sheetNames(r.app), QStringList{title});
  const auto sheet = firstSheet(r.app);
  QList<QStringList> got;
  // The same six rows in the same order as the expected list: the title lines in 1 to 3, the
  // heading in 7, the two data rows in 8 and 9.
  for (int row : {1, 2, 3, 7, 8, 9}) got << rowTexts(sheet, row);
  QCOMPARE(got, rows);
  QCOMPARE(rowTexts(sheet, 10), QStringList{});
}

// Nothing to export: the layer says so, nothing starts, and the window is free again.
void tst_GridExport::emptyGrid() {
  TestSeam seam;
  // One row, and that is the fixed heading, so no data rows remain.
  const FixtureGrid grid(QList<QStringList>{{"產品代碼", "產品名稱"}});
  GridExport::Options o;
  o.title = QStringLiteral("匯出測試");
  const GridExport::Result r = run(grid, o);
  QVERIFY(r.app.isNull());
  QCOMPARE(seam.messages.size(), 1);
  QCOMPARE(seam.messages[0].text, QStringLiteral("無資料，無法列印！"));
  QVERIFY(!seam.busy());
  QVERIFY(window_.isEnabled());
}

// A window's column look runs on the empty sheet, and again (with its widths) once the
// table and the title stand.
void tst_GridExport::columnLookAroundTheCopy() {
  TestSeam seam;
  const FixtureGrid grid = priceGrid();
  QStringList seen;
  GridExport::Options o;
  o.title = QStringLiteral("匯出測試");
  o.columnMask = 0x3;
  o.formatColumns = [&](Worksheet& s) { seen << QStringLiteral("format A1=%1 A7=%2").arg(cellText(s, 1, 1), cellText(s, 7, 1)); };
  o.sizeColumns = [&](Worksheet& s) { seen << QStringLiteral("size A1=%1 A7=%2").arg(cellText(s, 1, 1), cellText(s, 7, 1)); };
  run(grid, o);
  QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join(QLatin1Char('\n'))));
  // The first call finds both cells empty, before anything is copied. Widths are then set with
  // title and table in place, and the format step follows them.
  QCOMPARE(seen, (QStringList{"format A1= A7=", "size A1=匯出測試 A7=產品代碼", "format A1=匯出測試 A7=產品代碼"}));
}

void tst_GridExport::failedStep_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("calls");   // of the failing step
  QTest::addColumn<bool>("announced");

  QTest::newRow("leave ends the export without showing it") << modSystem::ErrReturnExit << 1 << false;
  QTest::newRow("ignore goes on with the next step") << modSystem::ErrReturnIgnore << 1 << true;
  QTest::newRow("retry runs the step again") << modSystem::ErrReturnRetry << 2 << true;
}

void tst_GridExport::failedStep() {
  QFETCH(int, answer);
  QFETCH(int, calls);
  QFETCH(bool, announced);
  TestSeam seam;
  seam.reportAnswers << answer;
  const FixtureGrid grid = priceGrid();
  int sized = 0;
  GridExport::Options o;
  o.title = QStringLiteral("匯出測試");
  o.sizeColumns = [&](Worksheet&) {
    // Only the first call throws, so a retry succeeds. The count goes up before the throw and
    // therefore includes the failed call: 2 for retry, 1 for ignore and leave.
    if (++sized == 1) throw DbError(ErrRefused, QStringLiteral("欄寬不正確"), QStringLiteral("LibreOffice Calc"));
  };
  const GridExport::Result r = run(grid, o);
  // Exactly one report also shows that the steps after the failure, or the retry itself, raised no
  // further error.
  QCOMPARE(seam.reports.size(), 1);
  QVERIFY2(seam.reports[0].contains(QStringLiteral("例外程序：\tsubConverExcel")), qPrintable(seam.reports[0]));
  QVERIFY(seam.reports[0].contains(QStringLiteral("欄寬不正確")));
  QCOMPARE(sized, calls);
  QCOMPARE(seam.hasMessage(QStringLiteral("Excel轉檔列印結束")), announced);
  QCOMPARE(r.app.d->visible, announced);
  if (!announced) {
    // A workbook never shown is not left hidden in the office.
    bool closed = false;
    try {
      // The reference in the result outlives the document. A call on a closed document throws
      // DisposedException, a RuntimeException, and that is how the closing is seen.
      r.app.d->document->getCurrentController();
    } catch (const css::uno::RuntimeException&) {
      closed = true;
    }
    QVERIFY(closed);
  }
  QVERIFY(!seam.busy());
  QVERIFY(window_.isEnabled());
}

// A template keeps its sheets, their names and its page; the table and title still go in.
void tst_GridExport::templateKeepsItsSheets() {
  const QString title = QStringLiteral("匯出範本測試");
  // The template is found by the export's title in the print folder. This title differs from that
  // of the other cases, so the file cannot turn their blank workbooks into templates.
  const QString path = printDir_ + QStringLiteral("/") + title + QStringLiteral(".xlt");
  {
    css::beans::PropertyValue hidden;
    hidden.Name = "Hidden";
    hidden.Value <<= true;
    auto desktop = css::frame::Desktop::create(Testing::CurrentOffice());
    Reference<css::sheet::XSpreadsheetDocument> doc(
        desktop->loadComponentFromURL("private:factory/scalc", "_blank", 0, {&hidden, 1}), UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
    Reference<css::container::XNamed>(sheets->getByIndex(0), UNO_QUERY_THROW)->setName(toOU(QStringLiteral("範本")));
    doc->getSheets()->insertNewByName(toOU(QStringLiteral("備註")), 1);
    css::beans::PropertyValue filter;
    filter.Name = "FilterName";
    // The file extension does not choose the format in storeToURL; the filter name does, here the
    // Excel 97 template.
    filter.Value <<= rtl::OUString("MS Excel 97 Vorlage/Template");
    Reference<css::frame::XStorable>(doc, UNO_QUERY_THROW)
        ->storeToURL(toOU(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)), {&filter, 1});
    Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
    madeFiles_ << path;
  }
  TestSeam seam;
  const FixtureGrid grid = priceGrid();
  GridExport::Options o;
  o.title = title;
  o.columnMask = 0x3;
  const GridExport::Result r = run(grid, o);
  QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join(QLatin1Char('\n'))));
  QVERIFY(!r.isNewWorkbook);
  // A blank workbook ends with one sheet named after the title; here both names must survive, so
  // neither renaming nor removing of sheets may happen.
  QCOMPARE(sheetNames(r.app), (QStringList{"範本", "備註"}));
  const auto sheet = firstSheet(r.app);
  QCOMPARE(rowTexts(sheet, 1), QStringList{title});
  // Row 8 is the first data row, under the heading in row 7, the same place as in a blank
  // workbook.
  QCOMPARE(rowTexts(sheet, 8), (QStringList{"0001", "高麗菜"}));
  QVERIFY(seam.hasMessage(QStringLiteral("Excel轉檔列印結束")));
}

// The macro creates the application object before the test object, which the QWidget member needs.
QTEST_MAIN(tst_GridExport)
#include "tst_GridExport.moc"
