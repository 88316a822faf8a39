#include "print/report/ReportRenderer.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <cmath>

namespace Report {

QFont PrintFont(const Font& font) {
  const bool serif = font.face == QStringLiteral("新細明體") || font.face == QStringLiteral("標楷體");
  QFont f;
  // Letters and digits come from the Latin face, the Chinese characters from the CJK face,
  // as the faces of the layouts link them. A code such as "P001" set in the CJK face alone
  // takes contextual digit forms that a PDF's text cannot name, and loses its digits there.
  f.setFamilies(serif ? QStringList{QStringLiteral("Liberation Serif"), QStringLiteral("Noto Serif CJK TC")}
                      : QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans CJK TC")});
  f.setPointSizeF(font.points);
  f.setStyleStrategy(QFont::PreferOutline);
  return f;
}

void SetUpPrinter(QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

namespace {

// One control made ready for a device: its font and measures, and its text when that is the
// same on every row.
struct Prepared {
  const Control* control = nullptr;
  QFont font;
  QFontMetricsF metrics{QFont()};
  bool fixed = false;
  QString text;
};

class Painter {
public:
  Painter(const Layout& layout, const Rows& rows, QPrinter* printer)
      : layout_(layout), rows_(rows), printer_(printer), scale_(printer->resolution() / 1440.0) {
    for (int s = 0; s < SectionCount; ++s)
      for (const Control& c : layout.bands[s].controls) {
        Prepared p;
        p.control = &c;
        if (c.kind != Kind::Line) {
          p.font = PrintFont(c.font);
          p.metrics = QFontMetricsF(p.font, printer);
        }
        // Sums and plain labels print the same text wherever they stand.
        if (c.kind == Kind::Sum || (c.kind == Kind::Label && !c.text.contains(QLatin1Char('%')))) {
          p.fixed = true;
          p.text = ControlText(c, rows, -1, 0, 0);
        }
        prepared_[s] << p;
      }
  }

  bool run() {
    const int paperHeight = qRound(printer_->pageLayout().fullRect(QPageLayout::Point).height() * 20);
    const QList<Page> pages = Paginate(layout_, rows_.count(), paperHeight);
    const int footerTop = paperHeight - layout_.bottomMargin - layout_.band(PageFooter).height;
    QPainter painter;
    if (!painter.begin(printer_)) return false;
    painter_ = &painter;
    for (int i = 0; i < pages.size(); ++i) {
      if (i > 0) printer_->newPage();
      const Page& page = pages.at(i);
      const int number = i + 1, count = int(pages.size());
      int y = layout_.topMargin;
      if (page.reportHeader) y = drawBand(ReportHeader, y, -1, number, count);
      y = drawBand(PageHeader, y, -1, number, count);
      for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r) y = drawBand(Detail, y, r, number, count);
      if (page.reportFooter) drawBand(ReportFooter, y, -1, number, count);
      drawBand(PageFooter, footerTop, -1, number, count);
    }
    painter_ = nullptr;
    return painter.end();
  }

private:
  double dev(int twips) const { return twips * scale_; }

  // Draws a band whose top stands at y (twips from the sheet's top); answers the next band's top.
  int drawBand(Section s, int y, int row, int page, int pages) {
    const int left = layout_.leftMargin;
    for (const Prepared& p : prepared_[s]) {
      const Control& c = *p.control;
      if (c.kind == Kind::Line) {
        painter_->setPen(QPen(Qt::black, dev(15)));
        painter_->drawLine(QPointF(dev(left + c.left), dev(y + c.top)),
                           QPointF(dev(left + c.left + c.width), dev(y + c.top)));
        continue;
      }
      const QString text = p.fixed ? p.text : ControlText(c, rows_, row, page, pages);
      if (text.isEmpty()) continue;
      const double width = dev(c.width);
      const double advance = p.metrics.horizontalAdvance(text);
      const double baseline = dev(y + c.top) + p.metrics.ascent();
      double x = dev(left + c.left);
      painter_->setFont(p.font);
      painter_->setPen(Qt::black);
      if (advance > width && advance > 0) {
        // A text wider than its box is narrowed into it: an amount never loses a digit, and a
        // long name never runs into the next column.
        painter_->save();
        painter_->translate(x, baseline);
        painter_->scale(width / advance, 1.0);
        painter_->drawText(QPointF(0, 0), text);
        painter_->restore();
        continue;
      }
      if (c.align == Align::Centre) x += (width - advance) / 2;
      else if (c.align == Align::Right) x += width - advance;
      painter_->drawText(QPointF(x, baseline), text);
    }
    return y + layout_.band(s).height;
  }

  const Layout& layout_;
  const Rows& rows_;
  QPrinter* printer_;
  double scale_;
  QPainter* painter_ = nullptr;
  QList<Prepared> prepared_[SectionCount];
};

}  // namespace

bool Render(const Layout& layout, const Rows& rows, QPrinter* printer) {
  return printer && Painter(layout, rows, printer).run();
}

bool WritePdf(const Layout& layout, const Rows& rows, const QString& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setDocName(layout.caption);
  printer.setCreator(QStringLiteral("Orvella"));
  SetUpPrinter(printer);
  QFile::remove(path);
  return Render(layout, rows, &printer) && QFile::exists(path);
}

}  // namespace Report
