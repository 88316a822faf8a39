/*
 * Builds the four print layouts as plain data, without reading rows or drawing anything. Small
 * helpers make one positioned control each, base() starts a layout with its page settings and band
 * heights, and each public function then assigns lists of controls to the bands. A field or a sum
 * carries a column name, which must exist in the rows of the command named as the layout's data
 * member. Positions are in twips, with the top counted from the start of the control's own band.
 */
#include "domain/documents/shared/drpOR.h"

namespace drpOR {

using namespace Report;

namespace {

// These fonts and the amount formats below are objects built at program start, so the layout
// functions must not be called from another file's static initialiser, which may run before them.
const Font kBase{QStringLiteral("新細明體"), 9};
const Font kTitle{QStringLiteral("標楷體"), 19.8};
const Font kTitleLarge{QStringLiteral("標楷體"), 22.2};
const Font kHei{QStringLiteral("微軟正黑體"), 12};
const Font kArial{QStringLiteral("Arial"), 12};
const Font kArialPage{QStringLiteral("Arial"), 10.2};

constexpr Align L = Align::Left;
constexpr Align C = Align::Centre;
constexpr Align R = Align::Right;

// Fills Control by position, so the values must follow the order of its members: two swapped
// numbers still compile and show only as a misplaced label. The trailing format is empty, since
// there is no value to format.
Control label(const char* name, const QString& text, int left, int top, int width, int height, Align align,
              const Font& font) {
  return Control{QString::fromLatin1(name), Kind::Label, text, left, top, width, height, align, font, QString()};
}

Control field(const char* name, const char* column, int left, int top, int width, int height, Align align,
              const QString& format = QString()) {
  return Control{QString::fromLatin1(name), Kind::Field, QString::fromLatin1(column), left, top, width, height,
                 align, kArial, format};
}

// Amounts print as the windows show them: with thousands separators, and the cents they hold.
const QString kAmount = QStringLiteral("#,##0.####");
const QString kWholeAmount = QStringLiteral("#,##0");

// Differs from field() only in its kind: the column named is added up instead of being shown row
// by row. Both uses stand in a report footer, after the last line.
Control sum(const char* name, const char* column, int left, int top, int width, int height, Align align,
            const QString& format = QString()) {
  return Control{QString::fromLatin1(name), Kind::Sum, QString::fromLatin1(column), left, top, width, height,
                 align, kArial, format};
}

// A height of 0 makes the rule horizontal. The alignment and the font only fill their places in
// Control, as a rule has no text.
Control line(const char* name, int left, int top, int width) {
  return Control{QString::fromLatin1(name), Kind::Line, QString(), left, top, width, 0, L, kBase, QString()};
}

// Gives back a layout with its bands sized but no controls assigned. The array is read by section
// index, so it should come from heights(), which puts each number under its own section.
Layout base(const char* name, const QString& caption, const char* dataMember, int reportWidth,
            std::array<int, SectionCount> heights) {
  Layout l;
  l.name = QString::fromLatin1(name);
  l.caption = caption;
  l.dataMember = QString::fromLatin1(dataMember);
  l.reportWidth = reportWidth;
  l.baseFont = kBase;
  l.leftMargin = kLeftMargin;
  l.rightMargin = kRightMargin;
  l.topMargin = kTopMargin;
  l.bottomMargin = kBottomMargin;
  for (int s = 0; s < SectionCount; ++s) l.bands[s].height = heights[s];
  return l;
}

// Band heights in the order report header, page header, detail, page footer, report footer.
std::array<int, SectionCount> heights(int reportHeader, int pageHeader, int detail, int pageFooter,
                                      int reportFooter) {
  // The braces zero the array first, and each height is stored under its section's enumerator, so
  // the order of the parameters need not match the order of the enum.
  std::array<int, SectionCount> h{};
  h[ReportHeader] = reportHeader;
  h[PageHeader] = pageHeader;
  h[Detail] = detail;
  h[PageFooter] = pageFooter;
  h[ReportFooter] = reportFooter;
  return h;
}

}  // namespace

// The heading fills its band exactly: its lowest label starts at 1134 and is 576 high, which gives
// the 1710 passed to heights(). A label moved down needs a taller band. A detail row is 402 high
// with fields of 240, which leaves 162 twips under each line.
Layout CustomerQuote() {
  Layout l = base("drpOR_CustomerQuote", QStringLiteral("Orvella - 報價單預覽"), "cmdVOR_CustomerQuote", 10212,
                  heights(1710, 450, 402, 594, 648));
  l.band(ReportHeader).controls = {
      label("lblCompanyName", QString(), 3969, 0, 2832, 576, C, kTitle),
      label("Label8", QStringLiteral("報價單"), 3969, 567, 2832, 564, C, kHei),
      label("Label7", QStringLiteral("客戶名稱："), 0, 1134, 1704, 576, L, kHei),
      label("lblCustomerName", QString(), 1701, 1134, 3401, 564, L, kHei),
      label("Label11", QStringLiteral("單據日期："), 6803, 1134, 1701, 567, L, kHei),
      label("lblOrderDate", QString(), 8504, 1134, 1692, 564, L, kHei),
  };
  l.band(PageHeader).controls = {
      line("Line2", 0, 0, 10205),
      label("Label2", QStringLiteral("產品代碼"), 0, 0, 2268, 372, C, kHei),
      label("Label1", QStringLiteral("產品名稱"), 2268, 0, 2268, 372, C, kHei),
      label("Label3", QStringLiteral("單位"), 5669, 0, 1692, 372, C, kHei),
      label("Label4", QStringLiteral("單價"), 9071, 0, 1128, 372, C, kHei),
      line("Line1", 0, 400, 10200),
  };
  // The code, unit and price fields take the left and width of their captions in the page header;
  // move or resize such a column in both lists together.
  l.band(Detail).controls = {
      field("Text2", "ProductID", 0, 0, 2268, 240, L),
      field("txtProductName", "ProductName", 2835, 0, 2268, 240, L),
      field("txtMeasurementUnitName", "MeasurementUnitName", 5669, 0, 1692, 240, C),
      field("Text1", "Price", 9071, 0, 1128, 240, R),
  };
  l.band(PageFooter).controls = {
      label("Label10", QStringLiteral("本頁小計金額："), 0, 100, 2268, 372, L, kHei),
  };
  // A quotation offers prices, not quantities: there is no amount to total, so the total's
  // label stays empty rather than printing its design placeholder.
  l.band(ReportFooter).controls = {
      label("Label9", QStringLiteral("總計金額："), 0, 0, 1701, 567, L, kHei),
      label("lblTotalAmount", QString(), 1701, 0, 1701, 567, L, kHei),
  };
  return l;
}

// Prints quantities without prices, so there is no amount to total: the report footer has a height
// of 0 and no controls.
Layout CustomerOrder() {
  Layout l = base("drpOR_CustomerOrder", QStringLiteral("Orvella - 訂購單預覽"), "cmdVOR_CustomerOrder", 10776,
                  heights(1926, 438, 396, 516, 0));
  l.band(ReportHeader).controls = {
      label("lblCompanyName", QString(), 564, 0, 9660, 576, C, kTitle),
      label("Label8", QStringLiteral("客戶訂購單"), 3420, 564, 3396, 564, C, kHei),
      label("Label7", QStringLiteral("單據代碼："), 24, 1098, 1356, 390, L, kHei),
      label("lblOrderID", QString(), 1284, 1128, 1968, 516, L, kHei),
      label("Label11", QStringLiteral("單據日期："), 7608, 1140, 1368, 564, L, kHei),
      label("lblOrderDate", QString(), 9071, 1134, 1668, 564, L, kHei),
      label("Label13", QStringLiteral("客戶名稱："), 36, 1524, 1356, 396, L, kHei),
      label("lblSupplierID", QString(), 1284, 1524, 1428, 396, L, kHei),
      label("lblCustomerName", QString(), 2544, 1524, 3396, 396, L, kHei),
  };
  l.band(PageHeader).controls = {
      line("Line2", 0, 0, 10772),
      label("Label10", QStringLiteral("產品代碼"), 96, 36, 1248, 372, L, kHei),
      label("Label1", QStringLiteral("產品名稱"), 2880, 24, 1716, 372, L, kHei),
      label("Label3", QStringLiteral("單位"), 7416, 24, 1212, 372, C, kHei),
      label("Label2", QStringLiteral("數量"), 9120, 24, 1224, 372, R, kHei),
      line("Line1", 48, 432, 10692),
  };
  // Quantities line up by their right edge: the caption ends at 9120 + 1224 = 10344 and the field
  // at 9071 + 1248 = 10319. A change of width needs a matching change of left to keep them
  // together.
  l.band(Detail).controls = {
      field("Text2", "ProductID", 0, 0, 1332, 312, L),
      field("txtProductName", "ProductName", 2835, 0, 1620, 312, L),
      field("txtMeasurementUnitName", "MeasurementUnitName", 7370, 0, 1176, 240, C),
      field("txtQty", "FinalQty", 9071, 0, 1248, 300, R),
  };
  // %p and %P are placeholders for the page number and the page count inside the label's text;
  // keep them as they are when the wording around them is edited.
  l.band(PageFooter).controls = {
      line("Line3", 0, 60, 10776),
      label("Label14", QStringLiteral("第%p頁／共%P頁"), 3336, 120, 3540, 300, C, kArialPage),
  };
  return l;
}

// The report header has no controls and is only 6 high, so the first page offers almost the same
// room for lines as the later ones.
Layout OutOrder() {
  // The whole heading stands in the page header, so it repeats on every page.
  Layout l = base("drpOR_OutOrder", QStringLiteral("Orvella - 出貨單預覽"), "cmdVOR_OutOrder", 10224,
                  heights(6, 2214, 342, 594, 1230));
  l.band(PageHeader).controls = {
      label("lblCompanyName", QString(), 3948, 0, 2832, 576, C, kTitleLarge),
      label("Label8", QStringLiteral("送貨單"), 3948, 648, 2832, 396, C, kHei),
      label("Label7", QStringLiteral("客戶名稱："), 0, 1056, 1704, 400, L, kHei),
      label("lblCustomerName", QString(), 1704, 1056, 3396, 400, L, kHei),
      label("Label11", QStringLiteral("單據日期："), 6804, 1056, 1704, 400, L, kHei),
      label("lblOrderDate", QString(), 8508, 1056, 1692, 400, L, kHei),
      label("Label1", QStringLiteral("產品名稱"), 0, 1800, 2268, 372, C, kHei),
      label("Label2", QStringLiteral("數量"), 2268, 1800, 1128, 372, C, kHei),
      label("Label3", QStringLiteral("單位"), 3408, 1800, 1692, 372, C, kHei),
      label("Label4", QStringLiteral("單價"), 5100, 1800, 1128, 372, C, kHei),
      label("Label5", QStringLiteral("小計金額"), 6240, 1800, 1704, 372, C, kHei),
      label("Label6", QStringLiteral("單據備註"), 7932, 1800, 2268, 372, C, kHei),
      line("Line1", 0, 2196, 10200),
  };
  // Only the amount is given a format here. The note column ends at 7937 + 2268 = 10205, just
  // inside the report width of 10224, so widening it means narrowing another column.
  l.band(Detail).controls = {
      field("txtProductName", "ProductName", 0, 0, 2268, 240, L),
      field("txtQty", "FinalQty", 2268, 0, 1128, 240, R),
      field("txtMeasurementUnitName", "MeasurementUnitName", 3402, 0, 1700, 240, C),
      field("Text1", "Price", 5103, 0, 1128, 240, R),
      field("txtAmount", "Amount", 6240, 0, 1700, 246, R, kAmount),
      field("txtOrderItemNote", "OrderItemNote", 7937, 0, 2268, 240, C),
  };
  l.band(PageFooter).controls = {
      label("Label10", QStringLiteral("本頁小計金額："), 0, 100, 2268, 372, L, kHei),
  };
  // The quotes inside the format keep NT$ as literal text before the number: a sum of 12345 prints
  // as NT$12,345.
  l.band(ReportFooter).controls = {
      label("Label9", QStringLiteral("總計金額："), 0, 552, 1704, 564, L, kHei),
      sum("Function1", "Amount", 1752, 600, 1440, 540, L, QStringLiteral("\"NT$\"#,##0")),
  };
  return l;
}

// The heading has the same label names and positions as the customer order, but its partner row is
// captioned for the supplier, so lblCustomerName stands beside 廠商名稱 here.
Layout InStock() {
  Layout l = base("drpOR_InStock", QStringLiteral("Orvella - 入庫單預覽"), "cmdVOR_InStock", 10776,
                  heights(1926, 432, 396, 516, 1134));
  l.band(ReportHeader).controls = {
      label("lblCompanyName", QString(), 564, 0, 9660, 576, C, kTitle),
      label("Label8", QStringLiteral("入庫單"), 3420, 564, 3396, 564, C, kHei),
      label("Label7", QStringLiteral("單據代碼："), 24, 1098, 1356, 390, L, kHei),
      label("lblOrderID", QString(), 1284, 1128, 1968, 516, L, kHei),
      label("Label11", QStringLiteral("單據日期："), 7608, 1140, 1368, 564, L, kHei),
      label("lblOrderDate", QString(), 9071, 1134, 1668, 564, L, kHei),
      label("Label13", QStringLiteral("廠商名稱："), 36, 1524, 1356, 396, L, kHei),
      label("lblSupplierID", QString(), 1284, 1524, 1428, 396, L, kHei),
      label("lblCustomerName", QString(), 2544, 1524, 3396, 396, L, kHei),
  };
  l.band(PageHeader).controls = {
      line("Line2", 0, 0, 10692),
      label("Label10", QStringLiteral("產品代碼"), 0, 50, 1248, 372, L, kHei),
      label("Label1", QStringLiteral("產品名稱"), 1404, 50, 1716, 372, L, kHei),
      label("Label3", QStringLiteral("單位"), 3000, 50, 1212, 372, C, kHei),
      label("Label2", QStringLiteral("數量"), 4248, 50, 1224, 372, R, kHei),
      label("Label4", QStringLiteral("成本"), 5496, 50, 1272, 372, R, kHei),
      label("Label5", QStringLiteral("小計金額"), 6828, 50, 1488, 372, R, kHei),
      label("Label6", QStringLiteral("單據備註"), 8520, 50, 2252, 372, L, kHei),
      line("Line1", 0, 408, 10692),
  };
  // The line amounts come from AmountFr, the same column the total in the report footer adds;
  // changing it in one place only would let the lines and their total differ. The note is the
  // tallest field and ends at 12 + 348 = 360 of the band's 396.
  l.band(Detail).controls = {
      field("Text2", "ProductID", 0, 24, 1332, 312, L),
      field("txtProductName", "ProductName", 1380, 24, 1620, 312, L),
      field("txtMeasurementUnitName", "MeasurementUnitName", 3036, 36, 1176, 240, C),
      field("txtQty", "FinalQty", 4248, 36, 1248, 300, R),
      field("Text1", "Cost", 5520, 24, 1260, 288, R),
      field("txtAmount", "AmountFr", 6804, 24, 1524, 300, R),
      field("txtOrderItemNote", "OrderItemNote", 8520, 12, 2232, 348, L),
  };
  l.band(PageFooter).controls = {
      line("Line3", 0, 60, 10776),
      label("Label14", QStringLiteral("第%p頁／共%P頁"), 3336, 120, 3540, 300, C, kArialPage),
  };
  // The total adds the amounts as the lines print them (whole dollars), so that it always
  // agrees with the lines above it.
  l.band(ReportFooter).controls = {
      line("Line4", 0, 567, 4535),
      label("Label9", QStringLiteral("總計金額："), 0, 567, 1701, 384, L, kHei),
      sum("Function1", "AmountFr", 1701, 567, 2385, 564, R, kWholeAmount),
  };
  return l;
}

}  // namespace drpOR
