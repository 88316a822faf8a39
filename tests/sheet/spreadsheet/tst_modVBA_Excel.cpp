// The spreadsheet export against a headless LibreOffice Calc: workbooks are built the way a
// window's export step builds them, stored, loaded again and read back through UNO.
#include "sheet/spreadsheet/OfficeObjects.h"

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XHeaderFooterContent.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextField.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QApplication>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

#include <poll.h>
#include <unistd.h>

#include "base/run/RunState.h"
#include "data/database/StepRunner.h"
#include "sheet/spreadsheet/OfficeTesting.h"
#include "sheet/spreadsheet/SheetSource.h"
#include "sheet/spreadsheet/modVBA_Excel.h"
#include "support/TestSeam.h"

using namespace modVBA_Excel;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// A grid given as rows of texts; the cells of numberColumns below the heading hold numbers.
class FixtureGrid : public SheetSource {
public:
  // fixed is the number of heading rows, totals row included; numberColumns holds column numbers
  // counted from 0.
  FixtureGrid(int fixed, QList<QStringList> rows, QList<int> numberColumns = {})
      : fixed_(fixed), rows_(std::move(rows)), numbers_(std::move(numberColumns)) {}
  int rowCount() const override { return rows_.size(); }
  // The first row sets the width for the whole grid, so a fixture's heading must be its widest
  // row.
  int columnCount() const override { return rows_.isEmpty() ? 0 : rows_.first().size(); }
  int fixedRows() const override { return fixed_; }
  // QList::value() gives an empty default outside the list, so a short row or a position past the
  // end reads as an empty cell.
  QString text(int row, int col) const override { return rows_.value(row).value(col); }
  // Row 0 alone is excluded, not all fixed rows: with two fixed rows the totals row still counts
  // as numbers, so "1,234" under a number column is offered as a number.
  bool isNumber(int row, int col) const override { return row > 0 && numbers_.contains(col); }

private:
  int fixed_;
  QList<QStringList> rows_;
  QList<int> numbers_;
};

// "a,b|c,d" as rows of cells.
QList<QStringList> rowsOf(const QString& s) {
  // Empty parts are kept: "a,b|," gives a second row of two empty cells, which the cases about
  // empty rows depend on. A text with a comma or a bar inside cannot be written this way.
  QList<QStringList> rows;
  for (const QString& r : s.split(QLatin1Char('|'))) rows << r.split(QLatin1Char(','));
  return rows;
}

// Remembers whether the workbook's window was visible when each message was shown.
class WatchingSeam : public TestSeam {
public:
  // Set by the case after its ExportStep exists; while it is unset, a message is noted as shown
  // with no visible workbook.
  std::function<bool()> workbookVisible;
  QList<bool> visibleAtMessage;
  int message(const Modal::Message& m) override {
    // The state is taken before the base class records and answers the message, so it is the state
    // the user would see when the message appears.
    visibleAtMessage << (workbookVisible && workbookVisible());
    return TestSeam::message(m);
  }
};

// The office of the tests has no display: the layer notes that it showed the workbook.
bool shown(const Application& app) { return !app.isNull() && app.d->visible; }

// The export step of a window, in the order every window calls the layer.
struct ExportStep {
  // Kept as a member so that a case can look at the workbook after run() has returned.
  Application app;
  bool isNew = false;
  bool run(const SheetSource& grid, const QString& title, qint32 mask = 0) {
    // A grid without data ends here, before an office is started. The false result therefore means
    // that nothing was attempted, while a failure further on still returns true.
    if (!IsExistGridData(&grid)) return false;
    StepRunner step(QStringLiteral("例外程序：\tsubConverExcel"));
    // Starts the office and sets isNew: true for a blank workbook, false when a template with this
    // title was opened.
    if (SetApplicationInitial(app, title, isNew)) {
      Worksheet sheet = app.ActiveSheet();
      qint16 col = 0;
      // col comes back as the number of columns copied, which the title rows and the page width
      // below need; the copy must come first. A false result skips all formatting.
      if (GridToSheet(sheet, &grid, col, 0, mask, {}, isNew)) {
        step([&] { FormatTitleRows(sheet, col, title, true); });
        step([&] {
          sheet.SetCellText(1, 1, title);
          sheet.SetCellText(2, 1, QStringLiteral("測試公司"));
          sheet.SetCellText(3, 1, QStringLiteral("=客戶：A001"));
        });
        // A template brings its own page, sheet name and further sheets, so these steps are for a
        // blank workbook alone.
        if (isNew) {
          step([&] {
            PageSetup page = sheet.GetPageSetup();
            // Sheet row 8 is the first row under the heading in row 7. The width from column 1 to
            // the last copied column decides orientation and zoom.
            SetPageSetup(page, static_cast<qint16>(sheet.RangeWidth(8, 1, col)));
          });
          // The sheet must carry the title before the next step, which keeps the sheet of that
          // name and fails when there is none.
          step([&] { sheet.SetName(title); });
          step([&] {
            Workbook book = app.ActiveWorkbook();
            DeleteOtherSheets(book, title);
          });
        }
      }
    }
    // Reached after a failed step too, so that a workbook already begun is shown and not left
    // hidden. With no office started it does nothing.
    ShowExcelAndNotify(app);
    return true;
  }
};

// Property names must be plain ASCII for createFromAscii; the remaining members of the structure
// keep their defaults.
css::beans::PropertyValue arg(const char* name, const Any& value) {
  css::beans::PropertyValue v;
  v.Name = rtl::OUString::createFromAscii(name);
  v.Value = value;
  return v;
}

// Fully percent-encoded, so paths with spaces or Chinese file names reach the office as valid
// URLs.
rtl::OUString url(const QString& path) { return toOU(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)); }

// UNO_QUERY_THROW raises an exception when the object has no properties, so a wrong object fails
// here and not later on an empty reference.
Reference<css::beans::XPropertySet> ps(const Reference<css::uno::XInterface>& x) {
  return Reference<css::beans::XPropertySet>(x, UNO_QUERY_THROW);
}
Reference<css::beans::XPropertySet> ps(const Any& x) { return Reference<css::beans::XPropertySet>(x, UNO_QUERY_THROW); }

// Reads one property as T, from a reference or from an Any. An unknown property name throws, but a
// value of another type leaves v at its zero value without notice, so T must match the property's
// UNO type exactly.
template <class T, class X>
T prop(const X& x, const char* name) {
  T v{};
  ps(x)->getPropertyValue(rtl::OUString::createFromAscii(name)) >>= v;
  return v;
}

// Row and column count from 1, so row 7, column 4 gives "D7". One letter is made, which limits it
// to columns 1 to 26.
QString cellName(int row, int col) { return QString(QChar('A' + col - 1)) + QString::number(row); }

// Both widths must be zero for "-", since a line may be described by either member.
QString lineText(const css::table::BorderLine2& l) {
  return l.OuterLineWidth == 0 && l.LineWidth == 0 ? QStringLiteral("-") : QString::number(l.LineWidth);
}

// A sheet holds just the name of its page style; the style itself is found in the document's
// PageStyles family. Changing what is returned changes the page of each sheet that uses that
// style.
Reference<css::beans::XPropertySet> pageStyleOf(const Reference<css::sheet::XSpreadsheetDocument>& doc,
                                                const Reference<css::sheet::XSpreadsheet>& sheet) {
  Reference<css::style::XStyleFamiliesSupplier> families(doc, UNO_QUERY_THROW);
  Reference<css::container::XNameAccess> pages(families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
  return ps(pages->getByName(prop<rtl::OUString>(sheet, "PageStyle")));
}

// Font names as the dump shows them: the office's own defaults, which depend on the fonts
// a machine has, as "default".
QString fontName(const rtl::OUString& name, const QStringList& defaults) {
  return defaults.contains(toQ(name)) ? QStringLiteral("default") : toQ(name);
}

// The footer's centre part: each portion with its font; fields by kind.
QString footerText(const Reference<css::beans::XPropertySet>& page, const QStringList& defaults) {
  // The style's right-page footer is the one compared, and makeTemplate() writes to the same one.
  Reference<css::sheet::XHeaderFooterContent> footer(page->getPropertyValue("RightPageFooterContent"), UNO_QUERY_THROW);
  Reference<css::container::XEnumerationAccess> paragraphs(footer->getCenterText(), UNO_QUERY_THROW);
  QStringList parts;
  // Two levels are walked: the text lists its paragraphs, and each paragraph lists its portions,
  // that is, runs of equal formatting or single fields.
  auto pe = paragraphs->createEnumeration();
  while (pe->hasMoreElements()) {
    Reference<css::container::XEnumerationAccess> portions(pe->nextElement(), UNO_QUERY_THROW);
    auto e = portions->createEnumeration();
    while (e->hasMoreElements()) {
      Reference<css::text::XTextRange> portion(e->nextElement(), UNO_QUERY_THROW);
      QString what = toQ(portion->getString());
      // A field's string is the value it shows at the moment. Its kind is written instead, so that
      // a page number field differs from a typed digit.
      if (toQ(prop<rtl::OUString>(portion, "TextPortionType")) == QLatin1String("TextField")) {
        Reference<css::lang::XServiceInfo> field(prop<Reference<css::text::XTextField>>(portion, "TextField"), UNO_QUERY_THROW);
        what = field->supportsService("com.sun.star.text.TextField.PageNumber")  ? QStringLiteral("<page>")
               : field->supportsService("com.sun.star.text.TextField.PageCount") ? QStringLiteral("<pages>")
                                                                                  : QStringLiteral("<field>");
      }
      // Western and Asian fonts are separate properties, and Chinese text uses the Asian one, so
      // both are written for each portion.
      parts << QStringLiteral("%1[%2/%3 %4]")
                   .arg(what, fontName(prop<rtl::OUString>(portion, "CharFontName"), defaults),
                        fontName(prop<rtl::OUString>(portion, "CharFontNameAsian"), defaults))
                   .arg(prop<float>(portion, "CharWeight") > css::awt::FontWeight::NORMAL ? "bold" : "regular");
    }
  }
  // Portions of different paragraphs are joined the same way, so a paragraph break does not show
  // in the text.
  return parts.join(QLatin1Char(' '));
}

// " | merged to D1" for the first cell of a merged area.
QString mergedTo(const Reference<css::sheet::XSpreadsheet>& sheet, int row, int col) {
  // Positions in UNO count from 0 and are given as column, row; the parameters here are row,
  // column and count from 1.
  auto one = sheet->getCellRangeByPosition(col - 1, row - 1, col - 1, row - 1);
  if (!Reference<css::util::XMergeable>(one, UNO_QUERY_THROW)->getIsMerged()) return QString();
  auto cursor = sheet->createCursorByRange(Reference<css::sheet::XSheetCellRange>(one, UNO_QUERY_THROW));
  // Widens the one-cell cursor to the whole merged area, whose end is then the lower right corner.
  cursor->collapseToMergedArea();
  const auto area = Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
  return QStringLiteral(" | merged to ") + cellName(area.EndRow + 1, area.EndColumn + 1);
}

// What a stored workbook holds, as text: its standard font, the sheets, the page of the
// first sheet, the columns and every cell of the given rows with its content, font,
// alignment, fill and borders (top/bottom/left/right). Columns show their widths (in 1/100 mm)
// or, where widths depend on the fonts installed, only whether they were fitted.
QString describe(const Reference<css::sheet::XSpreadsheetDocument>& doc, const QList<int>& rows, int cols,
                 bool widths, const QStringList& defaults) {
  QStringList out;
  Reference<css::style::XStyleFamiliesSupplier> families(doc, UNO_QUERY_THROW);
  Reference<css::container::XNameAccess> cellStyles(families->getStyleFamilies()->getByName("CellStyles"), UNO_QUERY_THROW);
  // "Default" is the programmatic name of the style that cells without formatting of their own
  // follow, so its font is the workbook's standard font.
  const Any standard = cellStyles->getByName("Default");
  out << QStringLiteral("standard font: %1/%2 %3")
             .arg(fontName(prop<rtl::OUString>(standard, "CharFontName"), defaults),
                  fontName(prop<rtl::OUString>(standard, "CharFontNameAsian"), defaults))
             .arg(prop<float>(standard, "CharHeight"));
  Reference<css::container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
  QStringList names;
  for (sal_Int32 i = 0; i < sheets->getCount(); ++i)
    names << toQ(Reference<css::container::XNamed>(sheets->getByIndex(i), UNO_QUERY_THROW)->getName());
  // Names are joined in tab order, so a wrong order shows up as well as a missing or extra sheet.
  out << QStringLiteral("sheets: ") + names.join(QStringLiteral(", "));

  // The table is expected on the first sheet; others appear by name alone.
  Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(0), UNO_QUERY_THROW);
  auto page = pageStyleOf(doc, sheet);
  // Margins are in 1/100 mm and the zoom in percent. The reference texts hold these lines word for
  // word, so a change of wording or order here needs the same change in them.
  out << QStringLiteral("page: %1 zoom %2 margins %3 %4 %5 %6 centred %7 header %8 footer %9")
             .arg(prop<bool>(page, "IsLandscape") ? "landscape" : "portrait")
             .arg(prop<sal_Int16>(page, "PageScale"))
             .arg(prop<sal_Int32>(page, "LeftMargin"))
             .arg(prop<sal_Int32>(page, "RightMargin"))
             .arg(prop<sal_Int32>(page, "TopMargin"))
             .arg(prop<sal_Int32>(page, "BottomMargin"))
             .arg(prop<bool>(page, "CenterHorizontally") ? "yes" : "no")
             .arg(prop<bool>(page, "HeaderIsOn") ? "on" : "off")
             .arg(prop<bool>(page, "FooterIsOn") ? "on" : "off");
  out << QStringLiteral("footer: ") + footerText(page, defaults);

  Reference<css::table::XColumnRowRange> colRows(sheet, UNO_QUERY_THROW);
  auto columns = colRows->getColumns();
  for (int c = 1; c <= cols; ++c) {
    const Any x = columns->getByIndex(c - 1);
    // "Fitted" comes from OptimalWidth, which does not depend on the fonts of the machine, while
    // the width in numbers does.
    out << QStringLiteral("column %1: %2")
               .arg(QChar('A' + c - 1))
               .arg(widths ? QStringLiteral("width %1").arg(prop<sal_Int32>(x, "Width"))
                           : prop<bool>(x, "OptimalWidth") ? QStringLiteral("fitted")
                                                           : QStringLiteral("not fitted"));
  }

  for (int r : rows) {
    for (int c = 1; c <= cols; ++c) {
      auto cell = sheet->getCellByPosition(c - 1, r - 1);
      QString content;
      // The stored type is what matters: "12/8" must be a text cell, and a date would appear here
      // as a number.
      switch (cell->getType()) {
        case css::table::CellContentType_EMPTY: content = QStringLiteral("empty"); break;
        // Fifteen significant digits show what a double reliably holds, without binary noise at
        // the end.
        case css::table::CellContentType_VALUE: content = QStringLiteral("number ") + QString::number(cell->getValue(), 'g', 15); break;
        case css::table::CellContentType_TEXT: content = QStringLiteral("text \"%1\"").arg(toQ(Reference<css::text::XText>(cell, UNO_QUERY_THROW)->getString())); break;
        // Formulas land here, so a grid text such as "=1+1" that was taken as a formula would
        // change the line.
        default: content = QStringLiteral("formula ") + toQ(cell->getFormula()); break;
      }
      const Any x(cell);
      const auto hori = prop<css::table::CellHoriJustify>(x, "HoriJustify");
      // Indexed by the value of CellHoriJustify, so the words must stay in the order of that enum:
      // STANDARD, LEFT, CENTER, RIGHT, BLOCK, REPEAT.
      const char* horiText[] = {"standard", "left", "center", "right", "block", "repeat"};
      // The fourteen places are filled by chained calls in number order. A value added in the
      // middle means renumbering the places after it.
      out << QStringLiteral("%1 %2 | %3/%4 %5%6 | %7 v%8 | fill %9 | border %10 %11 %12 %13%14")
                 .arg(cellName(r, c), content,
                      fontName(prop<rtl::OUString>(x, "CharFontName"), defaults),
                      fontName(prop<rtl::OUString>(x, "CharFontNameAsian"), defaults))
                 .arg(prop<float>(x, "CharHeight"))
                 .arg(prop<float>(x, "CharWeight") > css::awt::FontWeight::NORMAL ? " bold" : "")
                 .arg(horiText[hori])
                 .arg(prop<sal_Int32>(x, "VertJustify"))
                 .arg(prop<bool>(x, "IsCellBackgroundTransparent")
                          ? QStringLiteral("none")
                          : QString::number(prop<sal_Int32>(x, "CellBackColor"), 16).toUpper())
                 .arg(lineText(prop<css::table::BorderLine2>(x, "TopBorder2")),
                      lineText(prop<css::table::BorderLine2>(x, "BottomBorder2")),
                      lineText(prop<css::table::BorderLine2>(x, "LeftBorder2")),
                      lineText(prop<css::table::BorderLine2>(x, "RightBorder2")))
                 .arg(mergedTo(sheet, r, c));
    }
  }
  // The last line ends with a line break too, and so must the reference files, as the comparison
  // is exact.
  return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace

// Runs the export layer against a real office and judges the result mostly from files stored and
// loaded again. All cases share one temporary directory, the print folder beside the test program
// and the list of open workbooks. initTestCase() prepares these and learns the default fonts,
// cleanup() closes workbooks after each case, and cleanupTestCase() ends the office and removes
// the files. An export starts an office of its own, so helpers that open documents always work
// with the latest one.
class tst_modVBA_Excel : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();
  // Qt Test calls this after each data row too, not just once per test function.
  void cleanup();

  void isExistGridData_data();
  void isExistGridData();
  void missingObjects();

  void blankWorkbook();
  void templateWorkbook();
  void templateNameStaysInPrintFolder_data();
  void templateNameStaysInPrintFolder();

  void cellTypes_data();
  void cellTypes();
  void copiedRows_data();
  void copiedRows();
  void columnWidths();
  void pageOrientationAndZoom_data();
  void pageOrientationAndZoom();
  void deleteOtherSheets_data();
  void deleteOtherSheets();

  void eachExportHasItsOwnOffice();
  void calcCannotStart();
  void templateCannotBeOpened();
  void failedCopy_data();
  void failedCopy();

private:
  Reference<css::frame::XDesktop2> desktop();
  Reference<css::sheet::XSpreadsheetDocument> newDocument();
  Reference<css::sheet::XSpreadsheetDocument> storeAndReload(const Reference<css::frame::XModel>& doc, const QString& name);
  QString makeTemplate(const QString& path);
  QString reference(const QString& file);
  Worksheet scratchSheet();

  // Holds the office profile and the stored workbooks; QTemporaryDir deletes it with the test
  // object.
  QTemporaryDir work_;
  QString printDir_;
  // True when this run created the print folder, which alone permits removing it at the end.
  bool madePrintDir_ = false;
  // Templates written outside the temporary directory, which have to be deleted one by one.
  QStringList madeFiles_;
  // A workbook may be closed by other means before cleanup() gets to it, so an entry does not
  // promise a living document.
  QList<Reference<css::util::XCloseable>> open_;
  // Names that depend on the machine; describe() replaces them so that the reference texts hold
  // everywhere.
  QStringList defaultFonts_;
};

void tst_modVBA_Excel::initTestCase() {
  QVERIFY(work_.isValid());
  Testing::UseHeadlessOffice(work_.filePath(QStringLiteral("profile")));
  // The layer looks for "<title>.xlt" in this folder, so templates for the cases must be placed
  // here.
  printDir_ = QCoreApplication::applicationDirPath() + QStringLiteral("/print");
  // Has to be asked before mkpath() below, after which the folder exists in either case.
  madePrintDir_ = !QDir(printDir_).exists();
  QVERIFY(QDir().mkpath(printDir_));
  RunState::reset();

  // The fonts a new workbook of this office has in its cells and its page footer.
  auto doc = newDocument();
  Reference<css::style::XStyleFamiliesSupplier> families(doc, UNO_QUERY_THROW);
  Reference<css::container::XNameAccess> cellStyles(families->getStyleFamilies()->getByName("CellStyles"), UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
  // An untouched workbook already has a footer with content, and its first paragraph tells the
  // default fonts.
  Reference<css::container::XEnumerationAccess> footer(
      Reference<css::sheet::XHeaderFooterContent>(
          pageStyleOf(doc, Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(0), UNO_QUERY_THROW))
              ->getPropertyValue("RightPageFooterContent"),
          UNO_QUERY_THROW)
          ->getCenterText(),
      UNO_QUERY_THROW);
  // Two objects with two font properties give four names. Repeated names do no harm, since the
  // list is used for lookups alone.
  for (const Any& x : {cellStyles->getByName("Default"), footer->createEnumeration()->nextElement()})
    for (const char* name : {"CharFontName", "CharFontNameAsian"}) defaultFonts_ << toQ(prop<rtl::OUString>(x, name));
  // Closes the workbook opened for this look at the fonts, before the first case begins.
  cleanup();
}

void tst_modVBA_Excel::cleanupTestCase() {
  // Workbooks are closed while their office still runs; after EndOffice() there would be nothing
  // to answer the call.
  cleanup();
  Testing::EndOffice();
  // The files go before the folder, because rmdir() removes just an empty one.
  for (const QString& f : std::as_const(madeFiles_)) QFile::remove(f);
  if (madePrintDir_) QDir().rmdir(printDir_);
}

// Workbooks a case opened are closed, so the office does not fill up over the run.
void tst_modVBA_Excel::cleanup() {
  for (auto& doc : open_) {
    try {
      // True hands over ownership: whoever objects to closing now must close the document later.
      // An exception is dropped, since the office of an earlier export may have ended and taken
      // its document along, as in eachExportHasItsOwnOffice().
      doc->close(true);
    } catch (const css::uno::Exception&) {
    }
  }
  open_.clear();
}

Reference<css::frame::XDesktop2> tst_modVBA_Excel::desktop() {
  // The office of the latest export: each export starts one of its own.
  return css::frame::Desktop::create(Testing::CurrentOffice());
}

Reference<css::sheet::XSpreadsheetDocument> tst_modVBA_Excel::newDocument() {
  Sequence<css::beans::PropertyValue> args(1);
  args.getArray()[0] = arg("Hidden", Any(true));
  // The factory URL asks for a new, empty Calc document, and "_blank" for a frame of its own, so
  // no open workbook is replaced.
  Reference<css::sheet::XSpreadsheetDocument> doc(
      desktop()->loadComponentFromURL("private:factory/scalc", "_blank", 0, args), UNO_QUERY_THROW);
  open_ << Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW);
  return doc;
}

Reference<css::sheet::XSpreadsheetDocument> tst_modVBA_Excel::storeAndReload(const Reference<css::frame::XModel>& doc,
                                                                             const QString& name) {
  // The name must differ between cases, as all stored workbooks share one directory.
  const QString path = work_.filePath(name + QStringLiteral(".ods"));
  Sequence<css::beans::PropertyValue> store(1);
  store.getArray()[0] = arg("FilterName", Any(rtl::OUString("calc8")));
  // storeToURL writes a copy and leaves the document's own location alone, unlike storeAsURL.
  // calc8 is the filter for the .ods format.
  Reference<css::frame::XStorable>(doc, UNO_QUERY_THROW)->storeToURL(url(path), store);
  // The caller's workbook is handed to cleanup() here, so a case that stores its export need not
  // add it itself.
  open_ << Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW);
  Sequence<css::beans::PropertyValue> load(1);
  load.getArray()[0] = arg("Hidden", Any(true));
  // Reading back the file shows what was really saved. The loading office is the latest one, so
  // this has to follow the export before another export begins.
  Reference<css::sheet::XSpreadsheetDocument> again(desktop()->loadComponentFromURL(url(path), "_blank", 0, load),
                                                    UNO_QUERY_THROW);
  open_ << Reference<css::util::XCloseable>(again, UNO_QUERY_THROW);
  return again;
}

// A template made with Calc: its own standard font, sheet name, a second sheet, a landscape
// page at 77 % with 1 cm margins and a footer of its own, and fixed column widths.
QString tst_modVBA_Excel::makeTemplate(const QString& path) {
  auto doc = newDocument();
  Reference<css::style::XStyleFamiliesSupplier> families(doc, UNO_QUERY_THROW);
  Reference<css::container::XNameAccess> cellStyles(families->getStyleFamilies()->getByName("CellStyles"), UNO_QUERY_THROW);
  // The Western font alone is changed, so the Asian one still shows as the office's default in the
  // dump.
  ps(cellStyles->getByName("Default"))->setPropertyValue("CharFontName", Any(rtl::OUString("Courier New")));
  Reference<css::container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
  Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(0), UNO_QUERY_THROW);
  Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->setName(toOU(QStringLiteral("範本")));
  // Position 1 puts it after the first sheet. It shows later whether an export into a template
  // leaves the other sheets alone.
  doc->getSheets()->insertNewByName(toOU(QStringLiteral("備註")), 1);
  auto page = pageStyleOf(doc, sheet);
  css::awt::Size size;
  page->getPropertyValue("Size") >>= size;
  // IsLandscape by itself does not turn the paper: width and height have to be exchanged along
  // with it.
  std::swap(size.Width, size.Height);
  page->setPropertyValue("IsLandscape", Any(true));
  page->setPropertyValue("Size", Any(size));
  page->setPropertyValue("PageScale", Any(sal_Int16(77)));
  // The property gives a copy of the footer's content. The edits take effect when it is set back
  // into the style further down.
  Reference<css::sheet::XHeaderFooterContent> footer(page->getPropertyValue("RightPageFooterContent"), UNO_QUERY_THROW);
  footer->getCenterText()->setString(toOU(QStringLiteral("範本頁尾")));
  auto all = footer->getCenterText()->createTextCursor();
  // True extends the selection while moving, so the cursor covers the text just written and the
  // font applies to it.
  all->gotoEnd(true);
  ps(Reference<css::uno::XInterface>(all, UNO_QUERY_THROW))->setPropertyValue("CharFontName", Any(rtl::OUString("Arial")));
  page->setPropertyValue("RightPageFooterContent", Any(footer));
  for (const char* m : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"})
    page->setPropertyValue(rtl::OUString::createFromAscii(m), Any(sal_Int32(1000)));
  Reference<css::table::XColumnRowRange> colRows(sheet, UNO_QUERY_THROW);
  // Four columns, as many as priceGrid() has, at 3 cm each. Fixed widths make it possible to
  // compare numbers in templateWorkbook().
  for (int c = 0; c < 4; ++c)
    ps(colRows->getColumns()->getByIndex(c))->setPropertyValue("Width", Any(sal_Int32(3000)));
  Sequence<css::beans::PropertyValue> store(1);
  // The German words belong to the filter's internal name, which is the same in all languages of
  // the office and must not be translated.
  store.getArray()[0] = arg("FilterName", Any(rtl::OUString("MS Excel 97 Vorlage/Template")));
  Reference<css::frame::XStorable>(doc, UNO_QUERY_THROW)->storeToURL(url(path), store);
  // Left in place until cleanupTestCase(), so later data rows can use the file again.
  madeFiles_ << path;
  return path;
}

QString tst_modVBA_Excel::reference(const QString& file) {
  QFile f(QFINDTESTDATA(file));
  // The failure text goes into the comparison, so a missing file makes the case fail with its name
  // in the output.
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(missing reference %1)").arg(file);
  return QString::fromUtf8(f.readAll());
}

// A blank sheet for the cases that call one step of the layer.
Worksheet tst_modVBA_Excel::scratchSheet() {
  auto doc = newDocument();
  // The active sheet is known to the document's view, which a hidden workbook has as well.
  Reference<css::sheet::XSpreadsheetView> view(Reference<css::frame::XModel>(doc, UNO_QUERY_THROW)->getCurrentController(),
                                               UNO_QUERY_THROW);
  Worksheet s;
  // There is no Application behind this sheet, so it suits just the steps that work on the
  // document and the sheet.
  s.d = std::make_shared<SheetImpl>(SheetImpl{nullptr, doc, view->getActiveSheet()});
  return s;
}

// ---- the grid's data ----

void tst_modVBA_Excel::isExistGridData_data() {
  QTest::addColumn<int>("fixed");
  QTest::addColumn<QString>("rows");
  QTest::addColumn<bool>("exists");

  QTest::newRow("text in column 0") << 1 << "品名,單價|高麗菜," << true;
  // With one fixed row, row 1 is looked at: column 0 is empty but column 1 holds "25", which is
  // enough.
  QTest::newRow("text in column 1 only") << 1 << "品名,單價|,25" << true;
  QTest::newRow("below a totals row") << 2 << "品名,單價|合計,100|高麗菜,25" << true;
  QTest::newRow("heading only") << 1 << "品名,單價" << false;
  QTest::newRow("totals row but no data") << 2 << "品名,單價|合計,100" << false;
  // Fewer than two columns count as no data, even with a text in the only column.
  QTest::newRow("one column") << 1 << "品名|高麗菜" << false;
  // The first row below the fixed ones decides. Neither the text in column 2 nor the filled row
  // after it changes the answer.
  QTest::newRow("first data row empty in columns 0 and 1") << 1 << "品名,單價,備註|,,有字|高麗菜,25," << false;
}

void tst_modVBA_Excel::isExistGridData() {
  QFETCH(int, fixed);
  QFETCH(QString, rows);
  QFETCH(bool, exists);
  TestSeam seam;
  FixtureGrid grid(fixed, rowsOf(rows));
  QCOMPARE(IsExistGridData(&grid), exists);
  if (exists) {
    QVERIFY(seam.messages.isEmpty());
  } else {
    // The check itself tells the user, exactly once, so callers must not add a message of their
    // own.
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("無資料，無法列印！"));
    QCOMPARE(seam.messages[0].title, QStringLiteral("列印"));
    QCOMPARE(seam.messages[0].icon, Modal::Icon::Warning);
  }
}

// Without the object a step needs, the step does nothing and says nothing.
void tst_modVBA_Excel::missingObjects() {
  TestSeam seam;
  QVERIFY(!IsExistGridData(nullptr));
  Worksheet sheet;
  // Zero is the result for a missing sheet, even with a column count of 4 passed in.
  QCOMPARE(FormatTitleRows(sheet, 4, QStringLiteral("標題"), true), qint16(0));
  PageSetup page;
  SetPageSetup(page, 600);
  Workbook book;
  DeleteOtherSheets(book, QStringLiteral("標題"));
  Application app;
  // Without a workbook no completion is announced, which calcCannotStart() relies on when it
  // expects a single message.
  ShowExcelAndNotify(app);
  QVERIFY(seam.messages.isEmpty());
  QVERIFY(seam.reports.isEmpty());
}

// ---- whole exports ----

// The title rows, the caller's first line, the table and the row below it.
const QList<int> kDescribedRows{1, 2, 3, 7, 8, 9, 10, 11, 12, 13};

namespace {
// Heading and totals rows, texts that a spreadsheet would like to read as something else,
// an empty row inside the data and empty rows at the grid's end.
FixtureGrid priceGrid() {
  // Grid row 0 lands in sheet row 7, so totals are in row 8 and data in rows 9 to 12, with the
  // empty row at 11. The two empty rows at the end are left out, and row 13 must be bare. Number
  // columns hold values with a decimal, a sign and a thousands comma.
  return FixtureGrid(2,
                     {{"品名", "單價", "數量", "備註"},
                      {"合計", "", "1,234", ""},
                      {"高麗菜", "25", "10", "=1+1"},
                      {"番茄", "12.5", "-3", "12/8"},
                      {"", "", "", ""},
                      {"0012", "7", "1", "Apple 蘋果"},
                      {"", "", "", ""},
                      {"", "", "", ""}},
                     {1, 2});
}
}  // namespace

void tst_modVBA_Excel::blankWorkbook() {
  WatchingSeam seam;
  ExportStep step;
  // Captures the step by reference, as its app is filled during run(), after this line.
  seam.workbookVisible = [&] { return shown(step.app); };
  const QString title = QStringLiteral("產品價目表");
  // A template of this title left from another run would be opened and the blank path not taken.
  QFile::remove(printDir_ + QStringLiteral("/") + title + QStringLiteral(".xlt"));
  const FixtureGrid grid = priceGrid();
  QVERIFY(step.run(grid, title));

  QVERIFY(step.isNew);
  QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join(QLatin1Char('\n'))));
  QCOMPARE(seam.messages.size(), 1);
  QCOMPARE(seam.messages[0].text, QStringLiteral("Excel轉檔列印結束"));
  QCOMPARE(seam.messages[0].title, QStringLiteral("列印"));
  QCOMPARE(seam.messages[0].icon, Modal::Icon::Information);
  // One entry, true: the workbook is on screen before its completion is announced.
  QCOMPARE(seam.visibleAtMessage, QList<bool>{true});

  // Row heights follow the fonts: the 18 pt title, the 16 pt line, the 11 pt table.
  {
    Reference<css::sheet::XSpreadsheetDocument> doc(step.app.d->document, UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
    Reference<css::table::XColumnRowRange> colRows(sheets->getByIndex(0), UNO_QUERY_THROW);
    // Takes the row as the spreadsheet shows it, from 1, and gives the height in 1/100 mm.
    auto height = [&](int row) { return prop<sal_Int32>(colRows->getRows()->getByIndex(row - 1), "Height"); };
    QVERIFY(height(1) > height(2));
    QVERIFY(height(2) > height(9));
  }
  auto stored = storeAndReload(step.app.d->document, QStringLiteral("blank"));
  // Widths are not compared as numbers because columns fitted to their text depend on the
  // installed fonts.
  QCOMPARE(describe(stored, kDescribedRows, 4, false, defaultFonts_), reference(QStringLiteral("blank_workbook.txt")));
}

void tst_modVBA_Excel::templateWorkbook() {
  TestSeam seam;
  const QString title = QStringLiteral("客戶應收帳款");
  const QString path = makeTemplate(printDir_ + QStringLiteral("/") + title + QStringLiteral(".xlt"));
  // Read before the export, to compare with the file afterwards. A file that cannot be opened
  // gives an empty array, which then fails against the real content.
  const QByteArray templateBytes = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ExportStep step;
  QVERIFY(step.run(priceGrid(), title));

  // Proves that the template was found; page, sheet name and other sheets are then expected to
  // stay as the template has them.
  QVERIFY(!step.isNew);
  QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join(QLatin1Char('\n'))));
  QCOMPARE(seam.messages.size(), 1);
  QCOMPARE(seam.messages[0].text, QStringLiteral("Excel轉檔列印結束"));
  // Opened as a template: the workbook is new and untitled, so saving it never overwrites
  // the template.
  QVERIFY(!Reference<css::frame::XStorable>(step.app.d->document, UNO_QUERY_THROW)->hasLocation());

  auto stored = storeAndReload(step.app.d->document, QStringLiteral("template"));
  // Here the widths are compared as numbers, since the export must keep those the template fixed.
  QCOMPARE(describe(stored, kDescribedRows, 4, true, defaultFonts_), reference(QStringLiteral("template_workbook.txt")));
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), templateBytes);
}

// The template comes from the program's own print folder only: a title that holds a path
// (a caption with user data, say) cannot reach a file elsewhere.
void tst_modVBA_Excel::templateNameStaysInPrintFolder_data() {
  QTest::addColumn<QString>("title");
  // Put plainly after the print folder, this title would give "print/../出口範本.xlt", the file beside
  // the program.
  QTest::newRow("beside the program") << QStringLiteral("../出口範本");
  QTest::newRow("backslash") << QStringLiteral("..\\出口範本");
  QTest::newRow("absolute") << QCoreApplication::applicationDirPath() + QStringLiteral("/出口範本");
}

void tst_modVBA_Excel::templateNameStaysInPrintFolder() {
  QFETCH(QString, title);
  const QString outside = QCoreApplication::applicationDirPath() + QStringLiteral("/出口範本.xlt");
  // The rows aim at one and the same file, so the first makes it and the others find it there.
  if (!QFile::exists(outside)) makeTemplate(outside);
  TestSeam seam;
  Application app;
  bool isNew = false;
  // A title of this kind is no failure: the export goes on with a blank workbook.
  QVERIFY(SetApplicationInitial(app, title, isNew));
  open_ << Reference<css::util::XCloseable>(app.d->document, UNO_QUERY_THROW);
  QVERIFY(isNew);
  // The sheet name set by makeTemplate() would betray that the outside file had been opened.
  QVERIFY(app.ActiveSheet().Name() != QStringLiteral("範本"));
}

// ---- single steps ----

void tst_modVBA_Excel::cellTypes_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("numberCell");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("stored");

  const int asText = css::table::CellContentType_TEXT;
  const int asNumber = css::table::CellContentType_VALUE;
  QTest::newRow("formula-like text") << "=SUM(A1:A3)" << false << asText << "=SUM(A1:A3)";
  QTest::newRow("date-like text") << "12/8" << false << asText << "12/8";
  QTest::newRow("leading zeros") << "0012" << false << asText << "0012";
  // The same text is stored as a number or as a text depending on the grid's isNumber(), not on
  // how it looks; compare the row "thousands".
  QTest::newRow("number-like text") << "1,234" << false << asText << "1,234";
  QTest::newRow("percent-like text") << "5%" << false << asText << "5%";
  // Typed into a cell, a leading apostrophe is taken as a text mark and vanishes; here it is part
  // of the data and must stay.
  QTest::newRow("leading apostrophe") << "'A01" << false << asText << "'A01";
  QTest::newRow("whole number") << "25" << true << asNumber << "25";
  QTest::newRow("decimals") << "12.5" << true << asNumber << "12.5";
  // The comma is dropped on the way to the value, so the cell holds 1234 and can be added up.
  QTest::newRow("thousands") << "1,234" << true << asNumber << "1234";
  QTest::newRow("negative") << "-3" << true << asNumber << "-3";
  // isNumber() is a hint: text that does not read as a number is stored as text, and the leading
  // "=" does not make it a formula.
  QTest::newRow("number column, not a number") << "=1+1" << true << asText << "=1+1";
}

void tst_modVBA_Excel::cellTypes() {
  QFETCH(QString, text);
  QFETCH(bool, numberCell);
  QFETCH(int, type);
  QFETCH(QString, stored);
  TestSeam seam;
  Worksheet sheet = scratchSheet();
  // The text goes into column 0 of the single data row; the list {0} marks that column as numbers.
  FixtureGrid grid(1, {{"欄", "品名"}, {text, "x"}}, numberCell ? QList<int>{0} : QList<int>{});
  qint16 col = 0;
  QVERIFY(GridToSheet(sheet, &grid, col, 0, 0, {}, true));
  // Column 0, row 7 counted from 0 is A8, the row under the heading in A7.
  auto cell = sheet.d->sheet->getCellByPosition(0, 7);
  QCOMPARE(int(cell->getType()), type);
  const QString got = type == css::table::CellContentType_VALUE
                          ? QString::number(cell->getValue(), 'g', 15)
                          : toQ(Reference<css::text::XText>(cell, UNO_QUERY_THROW)->getString());
  QCOMPARE(got, stored);
  // Lines that the caller writes are texts as well.
  sheet.SetCellText(3, 1, text);
  // Row 2 counted from 0 is the third sheet row just written. Even "25" must be text here, as
  // SetCellText has no number hint.
  QCOMPARE(int(sheet.d->sheet->getCellByPosition(0, 2)->getType()), int(css::table::CellContentType_TEXT));
}

void tst_modVBA_Excel::copiedRows_data() {
  QTest::addColumn<int>("fixed");
  QTest::addColumn<QString>("grid");
  QTest::addColumn<int>("mask");
  QTest::addColumn<QString>("sheet");  // rows 7 on, as the sheet holds them

  // The empty row is one of the two fixed rows, so it is copied in any case.
  QTest::newRow("empty totals row")
      << 2 << "品名,單價|,|高麗菜,25|番茄,12" << 0 << "品名,單價|,|高麗菜,25|番茄,12";
  QTest::newRow("empty row between data rows")
      << 1 << "品名,單價|高麗菜,25|,|番茄,12" << 0 << "品名,單價|高麗菜,25|,|番茄,12";
  // Trailing empty rows are cut, while the case above keeps an empty row that has data after it.
  QTest::newRow("empty rows at the end")
      << 1 << "品名,單價|高麗菜,25|,|," << 0 << "品名,單價|高麗菜,25";
  // Bit n of the mask chooses column n, so 1 copies column 0 alone. The last row's "99" stands in
  // column 1, which leaves that row empty among the chosen columns, and it is cut.
  QTest::newRow("text only in a column left out")
      << 1 << "品名,單價|高麗菜,25|,99" << 1 << "品名|高麗菜";
  // 1015 is 1023 less 8: bits 0 to 9 are set except bit 3, so c3 is left out and c4 moves into its
  // place. A mask of 0 chooses all columns.
  QTest::newRow("mask 1015 closes up the columns")
      << 1 << "c0,c1,c2,c3,c4,c5,c6,c7,c8,c9|0,1,2,3,4,5,6,7,8,9" << 1015
      << "c0,c1,c2,c4,c5,c6,c7,c8,c9|0,1,2,4,5,6,7,8,9";
}

void tst_modVBA_Excel::copiedRows() {
  QFETCH(int, fixed);
  QFETCH(QString, grid);
  QFETCH(int, mask);
  QFETCH(QString, sheet);
  TestSeam seam;
  Worksheet ws = scratchSheet();
  FixtureGrid source(fixed, rowsOf(grid));
  qint16 col = 0;
  QVERIFY(GridToSheet(ws, &source, col, 0, mask, {}, true));

  const QList<QStringList> expected = rowsOf(sheet);
  // The count is of the columns written, not those in the grid: 9 out of 10 for mask 1015.
  QCOMPARE(int(col), expected.first().size());
  // Two rows more than expected: they must be empty and outside the table's borders.
  Reference<css::sheet::XCellRangeData> data(
      ws.d->sheet->getCellRangeByPosition(0, 6, col - 1, 6 + expected.size() + 1), UNO_QUERY_THROW);
  const auto got = data->getDataArray();
  QList<QStringList> rows;
  for (const auto& row : got) {
    QStringList cells;
    for (const Any& a : row) {
      double v = 0;
      rtl::OUString s;
      // Tries text first, then number. An Any with neither gives a null string, which compares
      // equal to an empty one.
      cells << ((a >>= s) ? toQ(s) : (a >>= v) ? QString::number(v) : QString());
    }
    rows << cells;
  }
  QCOMPARE(rows.mid(0, expected.size()), expected);
  QCOMPARE(rows.mid(expected.size()), QList<QStringList>(2, QStringList(col, QString())));
  // The table starts at index 6, so its last row is 6 + n - 1 for n expected rows; with two rows
  // that is index 7, sheet row 8.
  const auto lastRowCell = ws.d->sheet->getCellByPosition(0, 6 + expected.size() - 1);
  QVERIFY(prop<css::table::BorderLine2>(lastRowCell, "BottomBorder2").LineWidth > 0);
  // This is the second row under the table; a line there would mean that the borders ran on over
  // the cut rows.
  const auto belowCell = ws.d->sheet->getCellByPosition(0, 6 + expected.size() + 1);
  QCOMPARE(prop<css::table::BorderLine2>(belowCell, "BottomBorder2").LineWidth, sal_uInt32(0));
}

// Relative widths share the printable width of the page; -1 is an equal share, and a
// column without a positive width keeps its fitted width.
void tst_modVBA_Excel::columnWidths() {
  TestSeam seam;
  Worksheet ws = scratchSheet();
  FixtureGrid source(1, rowsOf(QStringLiteral("品名,單價,數量|高麗菜,25,3")));
  qint16 col = 0;
  // One entry per column: half of the page, an equal share, and no width of its own.
  QVERIFY(GridToSheet(ws, &source, col, 0, 0, {0.5, -1, 0}, true));
  auto page = pageStyleOf(ws.d->document, ws.d->sheet);
  // Taken from the page style in 1/100 mm after the copy, so the case holds for whatever paper
  // size and margins the sheet has then.
  const double printable = prop<sal_Int32>(page, "Width") - prop<sal_Int32>(page, "LeftMargin") -
                           prop<sal_Int32>(page, "RightMargin");
  Reference<css::table::XColumnRowRange> colRows(ws.d->sheet, UNO_QUERY_THROW);
  auto columns = colRows->getColumns();
  auto width = [&](int c) {
    return prop<sal_Int32>(columns->getByIndex(c), "Width");
  };
  // One unit of tolerance covers rounding to whole 1/100 mm.
  QVERIFY(qAbs(width(0) - printable / 2) <= 1);
  // The equal share is one third because there are three columns, whatever the others ask for: of
  // 17000 it would be about 5667, beside 8500 for the half.
  QVERIFY(qAbs(width(1) - printable / 3) <= 1);
  QVERIFY(prop<bool>(columns->getByIndex(2), "OptimalWidth"));
}

void tst_modVBA_Excel::pageOrientationAndZoom_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("landscape");
  QTest::addColumn<int>("zoom");

  // No width: portrait, and the page keeps its zoom (63 here).
  QTest::newRow("0") << 0 << false << 63;
  QTest::newRow("-5") << -5 << false << 63;
  // The entries come in pairs, the first and last width of each range. Portrait shrinks from 100
  // to 85 up to 653; at 654 the page turns and the zoom starts again at 100. From 1142 on the zoom
  // is 100 once more, up to 32767, the largest qint16.
  const struct {
    int width;
    bool landscape;
    int zoom;
  } bounds[] = {{1, false, 100},    {550, false, 100},  {551, false, 98},   {565, false, 98},
                {566, false, 95},   {594, false, 95},   {595, false, 90},   {610, false, 90},
                {611, false, 87},   {624, false, 87},   {625, false, 85},   {653, false, 85},
                {654, true, 100},   {809, true, 100},   {810, true, 93},    {848, true, 93},
                {849, true, 90},    {887, true, 90},    {888, true, 85},    {926, true, 85},
                {927, true, 80},    {1033, true, 80},   {1034, true, 70},   {1141, true, 70},
                {1142, true, 100},  {32767, true, 100}};
  for (const auto& b : bounds) QTest::addRow("%d", b.width) << b.width << b.landscape << b.zoom;
}

void tst_modVBA_Excel::pageOrientationAndZoom() {
  QFETCH(int, width);
  QFETCH(bool, landscape);
  QFETCH(int, zoom);
  Worksheet ws = scratchSheet();
  PageSetup page = ws.GetPageSetup();
  // 63 is not among the zooms of the table, so finding it afterwards proves that the step left the
  // zoom alone.
  page.d->style->setPropertyValue("PageScale", Any(sal_Int16(63)));
  // Start from the other orientation, so that each case shows the turn.
  css::awt::Size size = prop<css::awt::Size>(page.d->style, "Size");
  // For a portrait case on a portrait page, both comparisons give false, so the sides are
  // exchanged and the page starts as landscape.
  if ((size.Width > size.Height) == landscape) std::swap(size.Width, size.Height);
  page.d->style->setPropertyValue("IsLandscape", Any(!landscape));
  page.d->style->setPropertyValue("Size", Any(size));

  SetPageSetup(page, static_cast<qint16>(width));
  QCOMPARE(prop<bool>(page.d->style, "IsLandscape"), landscape);
  size = prop<css::awt::Size>(page.d->style, "Size");
  // The paper's sides are checked apart from the flag, since either could change without the
  // other.
  QCOMPARE(size.Width > size.Height, landscape);
  QCOMPARE(int(prop<sal_Int16>(page.d->style, "PageScale")), zoom);
}

void tst_modVBA_Excel::deleteOtherSheets_data() {
  QTest::addColumn<QString>("sheets");
  QTest::addColumn<QString>("keep");
  QTest::addColumn<QString>("left");  // empty: the step fails

  QTest::newRow("first") << "報表,Sheet2,Sheet3" << "報表" << "報表";
  QTest::newRow("middle") << "Sheet1,報表,Sheet3" << "報表" << "報表";
  QTest::newRow("last") << "Sheet1,Sheet2,報表" << "報表" << "報表";
  QTest::newRow("only") << "報表" << "報表" << "報表";
  // The first name ends with a space, so it is another sheet and has to go.
  QTest::newRow("names compared exactly") << "報表 ,報表" << "報表" << "報表";
  QTest::newRow("no sheet of that name") << "Sheet1,Sheet2" << "報表" << "";
}

void tst_modVBA_Excel::deleteOtherSheets() {
  QFETCH(QString, sheets);
  QFETCH(QString, keep);
  QFETCH(QString, left);
  auto doc = newDocument();
  Reference<css::container::XIndexAccess> list(doc->getSheets(), UNO_QUERY_THROW);
  // A new document already has a sheet, whose name could clash with one of the list. It gets a
  // name of its own and is removed last, because a workbook cannot be without sheets.
  Reference<css::container::XNamed>(list->getByIndex(0), UNO_QUERY_THROW)->setName(toOU(QStringLiteral("臨時")));
  const QStringList names = sheets.split(QLatin1Char(','));
  for (int i = 0; i < names.size(); ++i) doc->getSheets()->insertNewByName(toOU(names[i]), sal_Int16(i));
  doc->getSheets()->removeByName(toOU(QStringLiteral("臨時")));

  Workbook book;
  book.d = std::make_shared<BookImpl>(BookImpl{nullptr, doc});
  bool failed = false;
  // Called without a StepRunner around it, so the error arrives here as an exception and its
  // number can be checked.
  try {
    DeleteOtherSheets(book, keep);
  } catch (const DbError& e) {
    failed = true;
    QCOMPARE(e.number, ErrRefused);
  }
  QCOMPARE(failed, left.isEmpty());
  QStringList remaining;
  // The collection fetched at the start reflects the deletions, so it can be counted again.
  for (sal_Int32 i = 0; i < list->getCount(); ++i)
    remaining << toQ(Reference<css::container::XNamed>(list->getByIndex(i), UNO_QUERY_THROW)->getName());
  // Without a match the step removes Sheet1 first and is then refused on Sheet2, the last sheet;
  // the earlier deletion is not taken back.
  QCOMPARE(remaining.join(QLatin1Char(',')), left.isEmpty() ? QStringLiteral("Sheet2") : left);
}

// ---- failures ----

// Each export reaches the office it started, on a pipe no one could foresee; the office
// before it has ended and is gone, so the request cannot land in an office shutting down.
void tst_modVBA_Excel::eachExportHasItsOwnOffice() {
  QList<qint64> offices;
  QList<int> held;
  QStringList pipes;
  for (int i = 0; i < 2; ++i) {
    TestSeam seam;
    ExportStep step;
    QVERIFY(step.run(priceGrid(), QStringLiteral("產品價目表")));
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("Excel轉檔列印結束"));
    offices << Testing::OfficeProcess();
    // Gives a descriptor for the running process, taken now so that it still refers to this office
    // after its number has been freed.
    held << Testing::HoldOfficeProcess();
    pipes << Testing::OfficePipe();
    // The first document is gone by the time cleanup() closes it, which cleanup() tolerates.
    open_ << Reference<css::util::XCloseable>(step.app.d->document, UNO_QUERY_THROW);
  }
  QVERIFY(offices[0] != 0 && offices[1] != 0);
  QVERIFY(held[0] >= 0 && held[1] >= 0);
  // The first office has ended (its number may already serve another process); the second runs.
  pollfd first{held[0], POLLIN, 0}, second{held[1], POLLIN, 0};
  // With a timeout of 0, poll() answers at once: 1 means the descriptor is ready because the
  // process has ended, and 0 means that it still runs. No waiting is allowed for, so the first
  // office must have ended by the time the second export returns.
  QCOMPARE(::poll(&first, 1, 0), 1);
  QCOMPARE(::poll(&second, 1, 0), 0);
  for (int fd : held) ::close(fd);
  QVERIFY(pipes[0] != pipes[1]);
  // Drawn at random (128 bits), not made of the process's number and a count: a random name
  // may hold the process's digits by chance, so the test looks at its form, not its digits.
  static const QRegularExpression drawn(QStringLiteral("^orvella_[0-9a-f]{32}$"));
  for (const QString& pipe : pipes) QVERIFY2(drawn.match(pipe).hasMatch(), qPrintable(pipe));
}

void tst_modVBA_Excel::calcCannotStart() {
  TestSeam seam;
  // Kept to be put back later, as the environment is shared by the whole test program.
  const QByteArray saved = qgetenv("UNO_PATH");
  // Points the search for the office at a folder that does not exist.
  qputenv("UNO_PATH", work_.filePath(QStringLiteral("no-office")).toLocal8Bit());
  ExportStep step;
  const bool ran = step.run(priceGrid(), QStringLiteral("產品價目表"));
  // Put back before the first check: a failing QVERIFY leaves the function at once, and later
  // cases would then find no office. An empty value is treated as unset.
  if (saved.isEmpty()) qunsetenv("UNO_PATH");
  else qputenv("UNO_PATH", saved);

  QVERIFY(ran);  // the program goes on
  // One message means that the start failure is told and the closing step adds nothing to it.
  QCOMPARE(seam.messages.size(), 1);
  QCOMPARE(seam.messages[0].icon, Modal::Icon::Critical);
  QCOMPARE(seam.messages[0].title, QString::number(ErrCannotStart));
  // The failing step's name ends the text on a line of its own.
  QVERIFY2(seam.messages[0].text.endsWith(QStringLiteral("\nSetApplicationInitial")), qPrintable(seam.messages[0].text));
  QVERIFY(seam.reports.isEmpty());
}

// The office starts but the template is no workbook: the failure is told, nothing is
// announced, and the office, holding nothing, does not stay behind unseen.
void tst_modVBA_Excel::templateCannotBeOpened() {
  const QString title = QStringLiteral("損壞範本");
  const QString path = printDir_ + QStringLiteral("/") + title + QStringLiteral(".xlt");
  QFile junk(path);
  QVERIFY(junk.open(QIODevice::WriteOnly));
  const char bytes[] = "garbage\0\1\2 not a workbook";
  // The size of the array counts past the zero byte inside it; subtracting 1 drops just the
  // closing one.
  junk.write(bytes, sizeof bytes - 1);
  junk.close();
  madeFiles_ << path;
  cleanup();  // nothing of the earlier cases stays open

  TestSeam seam;
  ExportStep step;
  QVERIFY(step.run(priceGrid(), title));
  QCOMPARE(seam.messages.size(), 1);
  QCOMPARE(seam.messages[0].title, QString::number(ErrRefused));
  QVERIFY2(seam.messages[0].text.endsWith(QStringLiteral("\nSetApplicationInitial")), qPrintable(seam.messages[0].text));
  // The office did start, so its desktop can be used below to notice when it ends.
  QVERIFY(step.app.d->desktop.is());
  // The office ends on its own; it may take a moment to go.
  bool ended = false;
  // Waits up to 20 seconds, asking every 100 ms, and stops as soon as the end is seen.
  for (QDeadlineTimer deadline(20000); !ended && !deadline.hasExpired(); QThread::msleep(100)) {
    try {
      // The result is of no interest: any call to an office that has ended throws, and that
      // exception is the sign waited for.
      step.app.d->desktop->getComponents();
    } catch (const css::uno::RuntimeException&) {
      ended = true;
    }
  }
  QVERIFY(ended);
}

void tst_modVBA_Excel::failedCopy_data() {
  QTest::addColumn<int>("columns");
  QTest::addColumn<int>("mask");
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("description");

  // A mask together with 32 columns is refused as an overflow, although bits 0 and 1 would choose
  // existing columns.
  QTest::newRow("mask over 32 columns") << 32 << 3 << int(ErrOverflow) << QStringLiteral("溢位");
  // 64 is bit 6, column 6, while the grid has columns 0 to 3, so nothing would be left to copy.
  QTest::newRow("mask choosing no column") << 4 << 64 << int(ErrRefused) << QStringLiteral("表格沒有可匯出的列或欄");
}

// A failed copy is told once, the workbook is still shown, and no completion follows.
void tst_modVBA_Excel::failedCopy() {
  QFETCH(int, columns);
  QFETCH(int, mask);
  QFETCH(int, number);
  QFETCH(QString, description);
  WatchingSeam seam;
  ExportStep step;
  seam.workbookVisible = [&] { return shown(step.app); };
  QStringList heading, data;
  // The comma joins two appends in one loop body, so heading and data stay equally long.
  for (int c = 0; c < columns; ++c) heading << QStringLiteral("欄%1").arg(c), data << QString::number(c);
  FixtureGrid grid(1, {heading, data});
  QVERIFY(step.run(grid, QStringLiteral("失敗測試"), mask));
  // This case does not store the workbook, so it must hand it to cleanup() itself.
  open_ << Reference<css::util::XCloseable>(step.app.d->document, UNO_QUERY_THROW);

  QCOMPARE(seam.messages.size(), 1);
  QCOMPARE(seam.messages[0].title, QString::number(number));
  // The step's name follows the description, here with the prefix that GridToSheet reports itself
  // under.
  QCOMPARE(seam.messages[0].text, description + QStringLiteral("\nmodExcel.GridToSheet"));
  QCOMPARE(seam.messages[0].icon, Modal::Icon::Critical);
  QVERIFY(shown(step.app));
  QCOMPARE(seam.visibleAtMessage, QList<bool>{false});  // the failure is told while building
}

// As QTEST_MAIN, but an office error that escapes a case still ends the office.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  // Records where the source lies, which lets QFINDTESTDATA find the reference files; the macro
  // has to be expanded in this file.
  QTEST_SET_MAIN_SOURCE_PATH
  tst_modVBA_Excel tc;
  try {
    return QTest::qExec(&tc, argc, argv);
  } catch (...) {
    // An exception that gets this far skips cleanupTestCase(), which would otherwise end the
    // office; without this call the process could outlive the test.
    Testing::EndOffice();
    return 1;
  }
}

#include "tst_modVBA_Excel.moc"
