#include "sheet/spreadsheet/modVBA_Excel.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/awt/SystemDependentXWindow.hpp>
#include <com/sun/star/awt/XSystemDependentWindowPeer.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XActionLockable.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XFrames.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/SystemDependent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XHeaderFooterContent.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/lang/Locale.hpp>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <QVector>
#include <cmath>

#include "base/platform/ModalSeam.h"
#include "sheet/spreadsheet/OfficeObjects.h"
#include "sheet/spreadsheet/SheetSource.h"

namespace modVBA_Excel {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using css::beans::XPropertySet;

namespace {

const QString kSource = QStringLiteral("LibreOffice Calc");
const QString kKaiFont = QStringLiteral("標楷體");
const QString kLatinFont = QStringLiteral("Arial");

// The table's lines, in 1/100 mm: thin 0.75 pt, medium 1.5 pt; black stands for the
// automatic colour.
constexpr sal_Int32 kThinLine = 26;
constexpr sal_Int32 kMediumLine = 53;
// Every margin of the page, in cm.
constexpr int kMarginCm = 0;
// Grey 25 %, the colour that index 15 of the spreadsheet's standard palette stands for.
constexpr sal_Int32 kHeadingFill = 0xC0C0C0;

void set(const Reference<XPropertySet>& p, const char* name, const Any& value) {
  p->setPropertyValue(rtl::OUString::createFromAscii(name), value);
}

Any text(const QString& s) { return Any(toOU(s)); }

// Setting a font name the way the layout expects of the spreadsheet: an East Asian font
// applies to all text, a Latin font only to Latin text, so that "標楷體" then "Arial" leaves
// Chinese in 標楷體 and letters and digits in Arial.
void setFontName(const Reference<XPropertySet>& p, const QString& name) {
  set(p, "CharFontName", text(name));
  set(p, "CharFontNameComplex", text(name));
  bool eastAsian = false;
  for (QChar ch : name) eastAsian = eastAsian || ch.unicode() > 0x7f;
  if (eastAsian) set(p, "CharFontNameAsian", text(name));
}

void setFontSize(const Reference<XPropertySet>& p, float points) {
  for (const char* name : {"CharHeight", "CharHeightAsian", "CharHeightComplex"})
    set(p, name, Any(points));
}

void setRegular(const Reference<XPropertySet>& p) {
  for (const char* name : {"CharWeight", "CharWeightAsian", "CharWeightComplex"})
    set(p, name, Any(css::awt::FontWeight::NORMAL));
  for (const char* name : {"CharPosture", "CharPostureAsian", "CharPostureComplex"})
    set(p, name, Any(css::awt::FontSlant_NONE));
}

// Rows and columns count from 1, as on the sheet.
Reference<css::table::XCellRange> range(const SheetImpl& s, int row1, int col1, int row2, int col2) {
  return s.sheet->getCellRangeByPosition(col1 - 1, row1 - 1, col2 - 1, row2 - 1);
}

Reference<XPropertySet> props(const Reference<css::table::XCellRange>& r) {
  return Reference<XPropertySet>(r, UNO_QUERY_THROW);
}

Reference<XPropertySet> props(const Reference<css::sheet::XSpreadsheet>& s) {
  return Reference<XPropertySet>(s, UNO_QUERY_THROW);
}

css::table::BorderLine2 line(sal_Int32 width) {
  css::table::BorderLine2 l;
  l.Color = 0;
  l.LineStyle = css::table::BorderLineStyle::SOLID;
  l.LineWidth = width;
  l.OuterLineWidth = static_cast<sal_Int16>(width);
  return l;
}

// A text that reads as a number, as a totals cell shows it ("1,234", "-5.5").
bool readsAsNumber(const QString& s, double* value = nullptr) {
  const QString t = s.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (ok && value) *value = v;
  return ok && std::isfinite(v);
}

// The template's file: the program's own "print" folder and the design title. A title that
// holds a path separator cannot name a file there, so it has no template.
QString templatePath(const QString& title) {
  if (title.isEmpty() || title.contains(QLatin1Char('/')) || title.contains(QLatin1Char('\\')) ||
      title.contains(QChar(0)))
    return QString();
  return QCoreApplication::applicationDirPath() + QStringLiteral("/print/") + title +
         QStringLiteral(".xlt");
}

Reference<XPropertySet> styleOf(const Reference<css::sheet::XSpreadsheetDocument>& doc,
                                const char* family, const rtl::OUString& name) {
  Reference<css::style::XStyleFamiliesSupplier> families(doc, UNO_QUERY_THROW);
  Reference<css::container::XNameAccess> styles(
      families->getStyleFamilies()->getByName(rtl::OUString::createFromAscii(family)), UNO_QUERY_THROW);
  return Reference<XPropertySet>(styles->getByName(name), UNO_QUERY_THROW);
}

// While the workbook is built its row heights are held, else they would be worked out anew
// for every cell written; they follow their contents again once the sheet is fitted or shown.
void setRowHeightsFollow(AppImpl& app, bool follow) {
  const bool hold = !follow;
  if (app.rowHeightsHeld == hold) return;
  set(Reference<XPropertySet>(app.document, UNO_QUERY_THROW), "IsAdjustHeightEnabled", Any(follow));
  app.rowHeightsHeld = hold;
}

void showFailure(const DbError& e, const QString& routine) {
  Modal::msgBox(e.description + QLatin1Char('\n') + routine, Modal::Icon::Critical,
                QString::number(e.number));
}

css::beans::PropertyValue argument(const char* name, const Any& value) {
  css::beans::PropertyValue v;
  v.Name = rtl::OUString::createFromAscii(name);
  v.Value = value;
  return v;
}

}  // namespace

// ---- handles ----

bool PageSetup::isNull() const { return !d || !d->style.is(); }
bool Worksheet::isNull() const { return !d || !d->sheet.is(); }
bool Workbook::isNull() const { return !d || !d->document.is(); }
bool Application::isNull() const { return !d || !d->context.is(); }

void Worksheet::SetCellText(int row, int col, const QString& value) {
  OfficeCall([&] {
    // A cell's text object stores the string as it is; nothing is read as a formula.
    Reference<css::text::XText> cell(d->sheet->getCellByPosition(col - 1, row - 1), UNO_QUERY_THROW);
    cell->setString(toOU(value));
  });
}

QString Worksheet::Name() const {
  return OfficeCall([&] { return toQ(Reference<css::container::XNamed>(d->sheet, UNO_QUERY_THROW)->getName()); });
}

void Worksheet::SetName(const QString& name) {
  OfficeCall([&] { Reference<css::container::XNamed>(d->sheet, UNO_QUERY_THROW)->setName(toOU(name)); });
}

PageSetup Worksheet::GetPageSetup() const {
  return OfficeCall([&] {
    rtl::OUString styleName;
    props(d->sheet)->getPropertyValue("PageStyle") >>= styleName;
    PageSetup p;
    p.d = std::make_shared<PageImpl>(PageImpl{d->app, d->document, styleOf(d->document, "PageStyles", styleName)});
    return p;
  });
}

int Worksheet::RangeWidth(int row, int firstCol, int lastCol) const {
  return OfficeCall([&] {
    css::awt::Size size;
    props(range(*d, row, firstCol, row, lastCol))->getPropertyValue("Size") >>= size;
    return qRound(size.Width * 72.0 / 2540.0);
  });
}

int ColumnWidthOfCharacters(double characters) {
  if (characters <= 0) return 0;
  return qRound((characters * 7.0 + 5.0) * 2540.0 / 96.0);
}

namespace {
Reference<XPropertySet> columnsOf(const SheetImpl& s, int firstCol, int lastCol) {
  Reference<css::table::XColumnRowRange> r(s.sheet->getCellRangeByPosition(firstCol - 1, 0, lastCol - 1, 0), UNO_QUERY_THROW);
  return Reference<XPropertySet>(r->getColumns(), UNO_QUERY_THROW);
}
}  // namespace

void Worksheet::SetColumnsFormat(int firstCol, int lastCol, const QString& format) {
  if (firstCol < 1 || lastCol < firstCol) return;
  OfficeCall([&] {
    Reference<css::util::XNumberFormatsSupplier> supplier(d->document, UNO_QUERY_THROW);
    Reference<css::util::XNumberFormats> formats = supplier->getNumberFormats();
    const css::lang::Locale locale;
    sal_Int32 key = formats->queryKey(toOU(format), locale, false);
    if (key < 0) key = formats->addNew(toOU(format), locale);
    set(props(range(*d, 1, firstCol, 1048576, lastCol)), "NumberFormat", Any(key));
  });
}

void Worksheet::SetColumnWidth(int col, double characters) {
  if (col < 1) return;
  OfficeCall([&] { set(columnsOf(*d, col, col), "Width", Any(sal_Int32(ColumnWidthOfCharacters(characters)))); });
}

void Worksheet::AlignColumnsRight(int firstCol, int lastCol) {
  if (firstCol < 1 || lastCol < firstCol) return;
  OfficeCall([&] {
    set(props(range(*d, 1, firstCol, 1048576, lastCol)), "HoriJustify", Any(css::table::CellHoriJustify_RIGHT));
  });
}

Workbook Application::ActiveWorkbook() const {
  Workbook b;
  if (d && d->document.is())
    b.d = std::make_shared<BookImpl>(BookImpl{d, Reference<css::sheet::XSpreadsheetDocument>(d->document, UNO_QUERY)});
  return b;
}

Worksheet Application::ActiveSheet() const {
  Worksheet s;
  if (!d || !d->document.is()) return s;
  OfficeCall([&] {
    Reference<css::sheet::XSpreadsheetView> view(d->document->getCurrentController(), UNO_QUERY_THROW);
    s.d = std::make_shared<SheetImpl>(SheetImpl{
        d, Reference<css::sheet::XSpreadsheetDocument>(d->document, UNO_QUERY_THROW), view->getActiveSheet()});
  });
  return s;
}

// ---- the export's steps ----

bool IsExistGridData(const SheetSource* Grid) {
  if (!Grid) return false;
  const int fixed = Grid->fixedRows();
  if (Grid->rowCount() > fixed && Grid->columnCount() > 1 &&
      (!Grid->text(fixed, 1).isEmpty() || !Grid->text(fixed, 0).isEmpty()))
    return true;
  Modal::msgBox(QStringLiteral("無資料，無法列印！"), Modal::Icon::Warning, QStringLiteral("列印"));
  return false;
}

bool SetApplicationInitial(Application& App, const QString& TemplateName, bool& IsNewWorkbook) {
  const QString path = templatePath(TemplateName);
  const bool fromTemplate = !path.isEmpty() && QFileInfo(path).isFile();
  App.d = std::make_shared<AppImpl>();
  AppImpl& app = *App.d;
  app.failed = true;  // until the workbook stands
  try {
    app.context = Office::Start();
    Reference<css::lang::XComponent> loaded;
    try {
      app.desktop = css::frame::Desktop::create(app.context);
      Sequence<css::beans::PropertyValue> args(fromTemplate ? 2 : 1);
      args.getArray()[0] = argument("Hidden", Any(true));
      rtl::OUString url = toOU(QStringLiteral("private:factory/scalc"));
      if (fromTemplate) {
        // Opened as a template: a new, untitled workbook that never overwrites the template.
        args.getArray()[1] = argument("AsTemplate", Any(true));
        url = toOU(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
      }
      loaded = app.desktop->loadComponentFromURL(url, "_blank", 0, args);
    } catch (const css::uno::Exception& e) {
      throw CaughtOfficeError(e, fromTemplate ? ErrRefused : ErrCannotStart);
    }
    app.document.set(loaded, UNO_QUERY);
    if (!app.document.is())
      throw fromTemplate ? DbError(ErrRefused, QStringLiteral("無法開啟範本 %1").arg(path), kSource)
                         : DbError(ErrCannotStart, QStringLiteral("無法建立 LibreOffice Calc 活頁簿"), kSource);

    OfficeCall([&] {
      // Screen updating off while the workbook is built; ShowExcelAndNotify turns it on.
      app.document->lockControllers();
      Reference<css::document::XActionLockable>(app.document, UNO_QUERY_THROW)->addActionLock();
      app.controllersLocked = true;
      setRowHeightsFollow(app, false);
      if (!fromTemplate) {
        Reference<css::sheet::XSpreadsheetDocument> doc(app.document, UNO_QUERY_THROW);
        // The standard font of the new workbook.
        auto standard = styleOf(doc, "CellStyles", "Default");
        setFontName(standard, kKaiFont);
        setFontSize(standard, 12);
        auto sheet = props(App.ActiveSheet().d->sheet);
        setFontName(sheet, kKaiFont);
        setFontName(sheet, kLatinFont);
      }
    });
    IsNewWorkbook = !fromTemplate;
    app.failed = false;
    return true;
  } catch (const DbError& e) {
    showFailure(e, QStringLiteral("SetApplicationInitial"));
    return false;
  }
}

bool GridToSheet(Worksheet& Sheet, const SheetSource* Grid, qint16& Col, qint16 Row,
                 qint32 ColumnMask, const QList<double>& ColumnWidths, bool FormatHeader) {
  try {
    if (Sheet.isNull() || !Grid)
      throw DbError(ErrObjectMissing, QStringLiteral("物件變數未設定"), kSource);
    const SheetImpl& s = *Sheet.d;
    const int rows = Grid->rowCount();
    const int cols = Grid->columnCount();
    const int fixed = Grid->fixedRows();
    const int col0 = Col == 0 ? 1 : Col;
    const int row0 = Row == 0 ? 7 : Row;

    // A mask has one bit for each of the grid columns 0 to 30.
    if (ColumnMask != 0 && cols > 31) throw DbError(ErrOverflow, QStringLiteral("溢位"), kSource);
    QVector<int> chosen;
    for (int c = 0; c < cols; ++c)
      if (ColumnMask == 0 || (ColumnMask >> c) & 1) chosen << c;
    const int w = chosen.size();
    if (rows < 1 || w < 1)
      throw DbError(ErrRefused, QStringLiteral("表格沒有可匯出的列或欄"), kSource);

    // The copy reaches the last row that has a chosen cell with text: an empty row (a totals
    // row not filled, a blank line) never cuts off the data rows that follow it.
    int n = 1;
    for (int r = 1; r < rows; ++r)
      for (int c : std::as_const(chosen))
        if (!Grid->text(r, c).isEmpty()) {
          n = r + 1;
          break;
        }
    const int lastRow = row0 + n - 1;
    const int lastCol = col0 + w - 1;

    OfficeCall([&] {
      if (FormatHeader) {
        auto all = props(s.sheet);
        setFontName(all, kKaiFont);
        setFontName(all, kLatinFont);
        setFontSize(all, 11);
      }

      // One write for the whole table. Texts go in as texts, so "=…", "12/8" or "0012"
      // stay as the grid shows them; only number cells become numbers.
      Sequence<Sequence<Any>> data(n);
      auto* out = data.getArray();
      for (int r = 0; r < n; ++r) {
        out[r].realloc(w);
        Any* cell = out[r].getArray();
        for (int k = 0; k < w; ++k) {
          const QString t = Grid->text(r, chosen[k]);
          double v = 0;
          if (Grid->isNumber(r, chosen[k]) && readsAsNumber(t, &v))
            cell[k] <<= v;
          else
            cell[k] <<= toOU(t);
        }
      }
      auto table = range(s, row0, col0, lastRow, lastCol);
      Reference<css::sheet::XCellRangeData>(table, UNO_QUERY_THROW)->setDataArray(data);

      css::table::TableBorder2 border;
      border.TopLine = border.BottomLine = border.LeftLine = border.RightLine = line(kMediumLine);
      border.HorizontalLine = border.VerticalLine = line(kThinLine);
      border.IsTopLineValid = border.IsBottomLineValid = border.IsLeftLineValid =
          border.IsRightLineValid = border.IsHorizontalLineValid = border.IsVerticalLineValid = true;
      set(props(table), "TableBorder2", Any(border));

      if (FormatHeader) {
        if (fixed > 0) {
          auto heading = props(range(s, row0, col0, row0 + fixed - 1, lastCol));
          for (const char* name : {"CharWeight", "CharWeightAsian", "CharWeightComplex"})
            set(heading, name, Any(css::awt::FontWeight::BOLD));
          set(heading, "HoriJustify", Any(css::table::CellHoriJustify_CENTER));
          set(heading, "VertJustify", Any(css::table::CellVertJustify2::CENTER));
          set(heading, "CellBackColor", Any(kHeadingFill));
          set(heading, "IsCellBackgroundTransparent", Any(false));
          // The totals under the heading read as numbers: right-aligned like numbers.
          for (int r = 1; r < fixed && r < rows; ++r)
            for (int k = 0; k < w; ++k)
              if (readsAsNumber(Grid->text(r, chosen[k])))
                set(props(range(s, row0 + r, col0 + k, row0 + r, col0 + k)), "HoriJustify",
                    Any(css::table::CellHoriJustify_RIGHT));
        }

        Reference<css::table::XColumnRowRange> fit(s.sheet, UNO_QUERY_THROW);
        set(Reference<XPropertySet>(fit->getColumns(), UNO_QUERY_THROW), "OptimalWidth", Any(true));
        set(Reference<XPropertySet>(fit->getRows(), UNO_QUERY_THROW), "OptimalHeight", Any(true));
        // Here the heights are worked out, once for the whole sheet.
        if (s.app) setRowHeightsFollow(*s.app, true);

        if (ColumnWidths.size() > 1) {
          // Relative widths of the printable width of the sheet's page; -1 is an equal share.
          rtl::OUString styleName;
          props(s.sheet)->getPropertyValue("PageStyle") >>= styleName;
          auto page = styleOf(s.document, "PageStyles", styleName);
          sal_Int32 paper = 0, left = 0, right = 0;
          page->getPropertyValue("Width") >>= paper;
          page->getPropertyValue("LeftMargin") >>= left;
          page->getPropertyValue("RightMargin") >>= right;
          const double printable = paper - left - right;
          Reference<css::table::XColumnRowRange> columns(range(s, row0, col0, row0, lastCol), UNO_QUERY_THROW);
          auto list = columns->getColumns();
          for (int k = 0; k < ColumnWidths.size() && k < w; ++k) {
            const double share = ColumnWidths[k] == -1 ? 1.0 / w : ColumnWidths[k];
            if (share <= 0) continue;
            set(Reference<XPropertySet>(list->getByIndex(k), UNO_QUERY_THROW), "Width",
                Any(static_cast<sal_Int32>(share * printable)));
          }
        }
      }
    });

    Col = static_cast<qint16>(w);
    return true;
  } catch (const DbError& e) {
    if (!Sheet.isNull() && Sheet.d->app) Sheet.d->app->failed = true;
    showFailure(e, QStringLiteral("modExcel.GridToSheet"));
    return false;
  }
}

qint16 FormatTitleRows(Worksheet& Sheet, qint16 LastCol, const QString& Title, bool DoFormat) {
  Q_UNUSED(Title);
  if (Sheet.isNull()) return 0;
  if (DoFormat) {
    OfficeCall([&] {
      const SheetImpl& s = *Sheet.d;
      const float sizes[] = {18, 16};
      for (int row = 1; row <= 2; ++row) {
        auto r = range(s, row, 1, row, LastCol);
        Reference<css::util::XMergeable>(r, UNO_QUERY_THROW)->merge(true);
        setFontSize(props(r), sizes[row - 1]);
      }
      auto both = props(range(s, 1, 1, 2, LastCol));
      set(both, "HoriJustify", Any(css::table::CellHoriJustify_CENTER));
      setFontName(both, kKaiFont);
    });
  }
  return 3;
}

void SetPageSetup(PageSetup& Setup, qint16 TableWidth) {
  if (Setup.isNull()) return;
  struct Step {
    int upTo;
    bool landscape;
    sal_Int16 zoom;
  };
  static const Step steps[] = {{550, false, 100},  {565, false, 98},  {594, false, 95},
                               {610, false, 90},   {624, false, 87},  {653, false, 85},
                               {809, true, 100},   {848, true, 93},   {887, true, 90},
                               {926, true, 85},    {1033, true, 80},  {1141, true, 70}};
  // A table without width (none with a column) is portrait and keeps the page's zoom.
  bool landscape = TableWidth > steps[std::size(steps) - 1].upTo;
  sal_Int16 zoom = 100;
  for (const Step& st : steps)
    if (TableWidth <= st.upTo) {
      landscape = TableWidth > 0 && st.landscape;
      zoom = st.zoom;
      break;
    }

  OfficeCall([&] {
    const auto& page = Setup.d->style;
    // The margins, header and footer margins included (the page counts 1/100 mm).
    for (const char* name : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin",
                             "HeaderBodyDistance", "FooterBodyDistance"})
      set(page, name, Any(sal_Int32(kMarginCm * 1000)));
    // A blank Calc page carries a header with the sheet's name; the page here has none.
    set(page, "HeaderIsOn", Any(false));
    if (TableWidth > 0) {
      set(page, "ScaleToPages", Any(sal_Int16(0)));
      set(page, "PageScale", Any(zoom));
    }
    set(page, "CenterHorizontally", Any(true));
    // The page's size turns with the orientation.
    css::awt::Size size;
    page->getPropertyValue("Size") >>= size;
    if ((size.Width > size.Height) != landscape) std::swap(size.Width, size.Height);
    set(page, "IsLandscape", Any(landscape));
    set(page, "Size", Any(size));

    // Centre footer: 第 <page> 頁／共 <pages> 頁, the numbers in Times New Roman, the words
    // in 新細明體.
    set(page, "FooterIsOn", Any(true));
    Reference<css::sheet::XHeaderFooterContent> footer(page->getPropertyValue("RightPageFooterContent"),
                                                       UNO_QUERY_THROW);
    footer->getLeftText()->setString({});
    footer->getRightText()->setString({});
    auto centre = footer->getCenterText();
    centre->setString({});
    Reference<css::lang::XMultiServiceFactory> factory(Setup.d->document, UNO_QUERY_THROW);
    auto append = [&](const QString& words, const char* field, const QString& font) {
      auto cursor = centre->createTextCursor();
      const Reference<css::text::XTextRange> at(cursor.get());
      cursor->gotoEnd(false);
      int length = words.size();
      if (field) {
        Reference<css::text::XTextContent> f(
            factory->createInstance(rtl::OUString::createFromAscii(field)), UNO_QUERY_THROW);
        centre->insertTextContent(at, f, false);
        length = 1;
      } else {
        centre->insertString(at, toOU(words), false);
      }
      if (font.isEmpty()) return;
      cursor->gotoEnd(false);
      cursor->goLeft(static_cast<sal_Int16>(length), true);
      Reference<XPropertySet> portion(cursor, UNO_QUERY_THROW);
      setFontName(portion, font);
      setRegular(portion);
    };
    const QString times = QStringLiteral("Times New Roman");
    const QString mingLiU = QStringLiteral("新細明體");
    append(QStringLiteral("第"), nullptr, QString());
    append(QString(), "com.sun.star.text.TextField.PageNumber", times);
    append(QStringLiteral("頁／共"), nullptr, mingLiU);
    append(QString(), "com.sun.star.text.TextField.PageCount", times);
    append(QStringLiteral("頁"), nullptr, mingLiU);
    set(page, "RightPageFooterContent", Any(footer));
  });
}

void DeleteOtherSheets(Workbook& Book, const QString& SheetName) {
  if (Book.isNull()) return;
  OfficeCall([&] {
    auto sheets = Book.d->document->getSheets();
    Reference<css::container::XIndexAccess> list(sheets, UNO_QUERY_THROW);
    const rtl::OUString keep = toOU(SheetName);
    for (bool deleted = true; deleted;) {
      deleted = false;
      for (sal_Int32 i = 0; i < list->getCount(); ++i) {
        const rtl::OUString name = Reference<css::container::XNamed>(list->getByIndex(i), UNO_QUERY_THROW)->getName();
        if (name == keep) continue;
        // A workbook keeps at least one sheet; the caller names its sheet before this.
        if (list->getCount() == 1)
          throw DbError(ErrRefused, QStringLiteral("活頁簿中沒有名為「%1」的工作表").arg(SheetName), kSource);
        sheets->removeByName(name);
        deleted = true;
        break;
      }
    }
  });
}

namespace {

// The window system's id of an office window: 0 when the office draws into no window system
// (its windowless build, or no desktop to draw on), where nothing it shows can be seen.
quint64 systemWindowOf(const Reference<css::awt::XWindow>& window) {
  Reference<css::awt::XSystemDependentWindowPeer> peer(window, UNO_QUERY);
  if (!peer.is()) return 0;
  const Sequence<sal_Int8> process(16);  // the office does not look at the process id
  const Any handle = peer->getWindowHandle(process, css::lang::SystemDependent::SYSTEM_XWINDOW);
  css::awt::SystemDependentXWindow x;
  return (handle >>= x) ? static_cast<quint64>(x.WindowHandle) : 0;
}

// Closes a workbook nobody can see and ends the office when it holds nothing else, so that it
// does not stay behind without a window.
void closeUnseen(AppImpl& app) {
  try {
    if (app.document.is()) Reference<css::util::XCloseable>(app.document, UNO_QUERY_THROW)->close(true);
  } catch (const css::uno::Exception&) {
  }
  try {
    if (app.desktop.is() && !app.desktop->getComponents()->createEnumeration()->hasMoreElements())
      app.desktop->terminate();
  } catch (const css::uno::Exception&) {
  }
}

}  // namespace

void ShowExcelAndNotify(Application& App) {
  if (App.isNull()) return;
  AppImpl& app = *App.d;
  if (!app.document.is()) {
    // Started, but no workbook came of it: an office with nothing of anyone's open is not
    // left running unseen.
    closeUnseen(app);
    return;
  }
  quint64 window = 0;
  OfficeCall([&] {
    if (app.controllersLocked) {
      Reference<css::document::XActionLockable>(app.document, UNO_QUERY_THROW)->removeActionLock();
      app.document->unlockControllers();
      app.controllersLocked = false;
    }
    setRowHeightsFollow(app, true);
    // A headless office (tests) has no windows to show; it only notes the step.
    if (!Office::Headless()) {
      auto frame = app.document->getCurrentController()->getFrame()->getContainerWindow();
      frame->setVisible(true);
      window = systemWindowOf(frame);
      app.systemWindow = window;
      // In front of the program, the window it was started from included.
      if (window) Reference<css::awt::XTopWindow>(frame, UNO_QUERY_THROW)->toFront();
    }
    app.visible = true;
  });
  if (!Office::Headless() && window == 0) {
    // The office has no window the user could see (the set-up installed its windowless build):
    // the workbook is as good as lost, and saying the export ended would be untrue.
    app.visible = false;
    app.failed = true;
    closeUnseen(app);
    showFailure(DbError(ErrCannotStart,
                        QStringLiteral("LibreOffice Calc 無法顯示活頁簿：這部電腦的 LibreOffice 沒有視窗介面。\n\n"
                                       "請安裝有視窗的 LibreOffice Calc（libreoffice-calc）後再匯出一次。"),
                        kSource),
                QStringLiteral("ShowExcelAndNotify"));
    return;
  }
  // Said by the program over the visible workbook (no macro goes into the workbook), and
  // only when the copy succeeded.
  if (!app.failed) {
    Modal::Message m{QStringLiteral("Excel轉檔列印結束"), QStringLiteral("列印"), Modal::Icon::Information};
    m.overWindow = window;
    Modal::seam().message(m);
  }
  // The program keeps no hold on the office: closing the workbook (the office's last window)
  // ends it. An office whose windows the user closed while the message was up ends now; one
  // the user already ended is not started again for this.
  if (Office::Headless()) return;
  try {
    if (app.desktop->getFrames()->getCount() == 0) app.desktop->terminate();
    else Office::StopListening();
  } catch (const css::uno::Exception&) {
  }
  // Nor any reference into it: the next export reaches the same running office on a new
  // connection, where a reference kept from this one would stand for the same object, bound
  // to this ended connection ("bridge already disposed").
  app.document.clear();
  app.desktop.clear();
  app.context.clear();
}

void DiscardWorkbook(Application& App) {
  if (!App.isNull()) closeUnseen(*App.d);
}

}  // namespace modVBA_Excel
