/*
 * Shows a report in Qt's print preview and can write the same report as a PDF. Layout and rows are
 * kept as members because the preview asks for painting again whenever it needs the pages.
 */
#include "core/print/frmReportPreview.h"

#include <QPrinter>

#include "core/print/ReportRenderer.h"

namespace {

// The base class needs its printer before any member exists, so ownership passes to printer_ only
// in the constructor body.
QPrinter* newPrinter() {
  auto* printer = new QPrinter(QPrinter::HighResolution);
  Report::SetUpPrinter(*printer);
  return printer;
}

}  // namespace

frmReportPreview::frmReportPreview(Report::Layout layout, Report::Rows rows, QWidget* parent)
    : QPrintPreviewDialog(newPrinter(), parent), layout_(std::move(layout)), rows_(std::move(rows)) {
  // The preview does not own the printer it was given; this window does.
  printer_.reset(printer());
  printer_->setDocName(layout_.caption);
  setWindowTitle(layout_.caption);
  connect(this, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* target) { Report::Render(layout_, rows_, target); });
}

frmReportPreview::~frmReportPreview() = default;

bool frmReportPreview::writePdf(const QString& path) const { return Report::WritePdf(layout_, rows_, path); }
