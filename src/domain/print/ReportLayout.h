#pragma once
// A banded report layout and what it prints, independent of any paint device: the report
// header once at the start, the page header and the page footer on every page, the detail
// once per row, the report footer once at the end. Places and sizes are in twips, measured
// from the top left corner of the control's band.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace Report {

enum class Kind { Label, Field, Sum, Line };
enum class Align { Left, Centre, Right };

struct Font {
  QString face;  // the face the layout names (新細明體, 標楷體, 微軟正黑體, Arial)
  double points = 9;
};

struct Control {
  QString name;
  Kind kind = Kind::Label;
  QString text;  // a label's text ("%p" the page, "%P" the page count); a field's or a sum's column
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Align align = Align::Left;
  Font font;
  QString format;  // a field's or a sum's number format, as "\"NT$\"#,##0"; empty prints the value as it reads
};

struct Band {
  int height = 0;
  QList<Control> controls;
};

enum Section { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter, SectionCount };

// Standard paper the layouts are made for: A4 portrait.
constexpr int kA4Width = 11906;
constexpr int kA4Height = 16838;

struct Layout {
  QString name;        // drpOR_…
  QString caption;     // the preview window's title
  QString dataMember;  // the command whose rows feed the detail
  int reportWidth = 0;
  Font baseFont;
  int leftMargin = 0;
  int rightMargin = 0;
  int topMargin = 0;
  int bottomMargin = 0;
  std::array<Band, SectionCount> bands;

  Band& band(Section s) { return bands[s]; }
  const Band& band(Section s) const { return bands[s]; }
  const Control* control(const QString& name) const;
  // A label filled at print time; answers false when the layout has no label of that name.
  bool setLabel(const QString& name, const QString& text);
};

// The rows a command read, in the order it read them, with their column names.
// Columns are found without regard to letter case (PostgreSQL folds names to lower case).
class Rows {
public:
  Rows() = default;
  Rows(QStringList columns, QList<QVariantList> rows);
  bool isOpen() const { return open_; }
  void close();
  int count() const { return int(rows_.size()); }
  int column(const QString& name) const;
  QVariant value(int row, int column) const;
  const QStringList& columns() const { return columns_; }

private:
  QStringList columns_;
  QList<QVariantList> rows_;
  bool open_ = false;
};

// The rows that fall on one printed page, and whether the page carries the report's own
// header and footer.
struct Page {
  int firstRow = 0;
  int rowCount = 0;
  bool reportHeader = false;
  bool reportFooter = false;
};

// Where each page breaks on paper of the given height: the report header and the first
// page header head the first page, each further page starts with the page header, the page
// footer keeps the bottom of every page, and the report footer follows the last row (on a
// page of its own when the last one is full). There is always at least one page.
QList<Page> Paginate(const Layout& layout, int rowCount, int paperHeight = kA4Height);

// A value as a field prints it when no format is given: texts as they are; numbers without
// digit grouping, with "." before any decimals and no trailing zeros, whatever the locale.
QString GeneralText(const QVariant& value);
// A number by a format of quoted literals and a pattern of "#", "0", "," and "." ("\"NT$\"#,##0"):
// the digits are grouped with "," and the decimal point is "." whatever the locale.
QString FormatNumber(const QVariant& value, const QString& format);
// A value as a sum adds it: numbers as they are, a text by the number it shows
// (a pre-formatted "1,234" counts 1234); anything else counts nothing.
double SumValue(const QVariant& value);
// The total of a column over all rows; each row counts by its exact decimal value, so a sum
// that would drift in binary reads as the decimal it stands for.
double ColumnSum(const Rows& rows, const QString& column);

// "%p" the current page, "%P" the number of pages.
QString PageText(const QString& text, int page, int pages);

// The text a control prints on a page (empty for a line): a label's text, a field's value on
// the given row, or a sum over all rows.
QString ControlText(const Control& control, const Rows& rows, int row, int page, int pages);

}  // namespace Report
