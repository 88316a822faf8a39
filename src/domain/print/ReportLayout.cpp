/*
 * Turns a report layout and its rows into pages and printable texts. Paginate decides which rows
 * fall on which page from the band heights alone; ControlText then gives the text of one control
 * for a given row and page, reading cells through Rows. Formatted fields and sums pass through a
 * fixed-point decimal with ten places, so that totals do not gather binary rounding errors.
 * Missing columns, rows and values yield empty text or add nothing to a sum, rather than failing.
 */
#include "domain/print/ReportLayout.h"

#include <QDate>
#include <cmath>

#include "values/numbers/NumberFormat.h"
#include "values/numbers/CattyTael.h"

namespace Report {

// The pointer leads into the layout's own bands, so it must not be kept after they are changed or
// destroyed. The first control of the name wins, whatever its kind.
const Control* Layout::control(const QString& name) const {
  for (const Band& b : bands)
    for (const Control& c : b.controls)
      if (c.name == name) return &c;
  return nullptr;
}

// Controls of the same name but another kind are passed over, because their text names a column
// instead of holding words to print.
bool Layout::setLabel(const QString& name, const QString& text) {
  for (Band& b : bands)
    for (Control& c : b.controls)
      if (c.name == name && c.kind == Kind::Label) {
        c.text = text;
        return true;
      }
  return false;
}

Rows::Rows(QStringList columns, QList<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)), open_(true) {}

void Rows::close() {
  columns_.clear();
  rows_.clear();
  open_ = false;
}

// The -1 for an unknown name may go straight into value(), which answers it with an empty
// QVariant.
int Rows::column(const QString& name) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant Rows::value(int row, int column) const {
  if (row < 0 || row >= rows_.size()) return QVariant();
  const QVariantList& r = rows_.at(row);
  return column >= 0 && column < r.size() ? r.at(column) : QVariant();
}

// With paper 100, margins 10 and a page footer of 10, rows must end by 80. A report header of 20
// and a page header of 10 start the first page's rows at 40, so it holds four rows of height 10;
// later pages start at 20 and hold six.
QList<Page> Paginate(const Layout& layout, int rowCount, int paperHeight) {
  const int top = layout.topMargin;
  const int detailBottom = paperHeight - layout.bottomMargin - layout.band(PageFooter).height;
  const int pageHeader = layout.band(PageHeader).height;
  const int detail = layout.band(Detail).height;

  QList<Page> pages;
  Page page;
  page.reportHeader = true;
  int y = top + layout.band(ReportHeader).height + pageHeader;
  for (int row = 0; row < rowCount; ++row) {
    // A page too short for even one row still takes one, so that printing always ends.
    if (y + detail > detailBottom && page.rowCount > 0) {
      pages << page;
      page = Page{row, 0, false, false};
      y = top + pageHeader;
    }
    ++page.rowCount;
    y += detail;
  }
  // The report footer moves to a page of its own when it does not fit below the last row. A page
  // without rows keeps it, so a report with no rows is still one page with both header and footer.
  if (y + layout.band(ReportFooter).height > detailBottom && page.rowCount > 0) {
    pages << page;
    page = Page{rowCount, 0, false, false};
  }
  page.reportFooter = true;
  pages << page;
  return pages;
}

namespace {

// Numbers held as text do not count here: GeneralText prints them unchanged, while fixedOf parses
// them itself.
bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

// The exact decimal a value stands for; nullopt when it is no number.
std::optional<CattyTael::Fixed> fixedOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  if (isNumber(v)) return CattyTael::toFixed(v.toDouble());
  QString t = v.toString().trimmed();
  // Grouping commas are dropped before parsing, so "1,234.5" reads as 1234.5.
  t.remove(QLatin1Char(','));
  bool ok = false;
  const double d = t.toDouble(&ok);  // always "." as the decimal point
  if (!ok) return std::nullopt;
  return CattyTael::toFixed(d);
}

double toDouble(CattyTael::Fixed f) {
  const CattyTael::Fixed scale = 10'000'000'000;  // 10^kFixedDecimals
  // Whole part and remainder are converted apart: 123,456,000,000 gives 12 + 0.3456. Division
  // truncates toward zero, so for a negative value both parts are negative and still add up.
  return double(f / scale) + double(f % scale) / double(scale);
}

}  // namespace

QString GeneralText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  if (isNumber(value)) {
    const double d = value.toDouble();
    if (const auto f = CattyTael::toFixed(d))
      return CattyTael::fixedText(*f, 0, CattyTael::kFixedDecimals);
    // Reached when toFixed gives no value for the number.
    return QString::number(d, 'g', 15);
  }
  if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
  return value.toString();
}

QString FormatNumber(const QVariant& value, const QString& format) {
  // Quoted parts print as they stand; the rest is the number's pattern.
  QString prefix, pattern, suffix;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      continue;
    }
    // Quoted text goes before the number until the first pattern character, and after it from then
    // on: in 0" kg" the pattern is "0" and the suffix " kg".
    if (quoted) (pattern.isEmpty() ? prefix : suffix) += c;
    else pattern += c;
  }
  const auto f = fixedOf(value);
  // A null or non-numeric value prints nothing at all, not even the quoted parts.
  if (!f) return QString();
  const QVariant text = NumberFormat::format(toDouble(*f), pattern);
  if (!text.isValid() || text.isNull()) return GeneralText(value);
  // The sign leads the whole text: -NT$1,235.
  QString number = text.toString();
  const bool negative = number.startsWith(QLatin1Char('-'));
  if (negative) number.remove(0, 1);
  return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

double SumValue(const QVariant& value) {
  const auto f = fixedOf(value);
  return f ? toDouble(*f) : 0.0;
}

double ColumnSum(const Rows& rows, const QString& column) {
  const int c = rows.column(column);
  // The total is kept in fixed point and converted once at the end. Cells that are no number are
  // skipped, and an unknown column sums to 0.
  CattyTael::Fixed total = 0;
  for (int r = 0; r < rows.count(); ++r)
    if (const auto f = fixedOf(rows.value(r, c))) total += *f;
  return toDouble(total);
}

QString PageText(const QString& text, int page, int pages) {
  if (!text.contains(QLatin1Char('%'))) return text;
  QString out;
  out.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    // On page 2 of 5, "%p/%P" becomes "2/5". A "%" before any other character, or at the very end,
    // is copied as it stands.
    if (text.at(i) == QLatin1Char('%') && i + 1 < text.size()) {
      const QChar code = text.at(i + 1);
      if (code == QLatin1Char('p')) { out += QString::number(page); ++i; continue; }
      if (code == QLatin1Char('P')) { out += QString::number(pages); ++i; continue; }
    }
    out += text.at(i);
  }
  return out;
}

QString ControlText(const Control& control, const Rows& rows, int row, int page, int pages) {
  switch (control.kind) {
    case Kind::Label:
      return PageText(control.text, page, pages);
    case Kind::Field: {
      const QVariant value = rows.value(row, rows.column(control.text));
      return control.format.isEmpty() ? GeneralText(value) : FormatNumber(value, control.format);
    }
    case Kind::Sum: {
      // The sum runs over all the rows, whatever row and page are passed in, so it is a report
      // total and not a page total.
      const double total = ColumnSum(rows, control.text);
      return control.format.isEmpty() ? GeneralText(total) : FormatNumber(total, control.format);
    }
    case Kind::Line:
      break;
  }
  return QString();
}

}  // namespace Report
