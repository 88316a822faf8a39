#pragma once
// The modal preview window of a printed document, from which the user prints. Its pages,
// the printer's and a PDF file's are all drawn by the one report renderer. It opens at the
// page's width and at the page's top, the keyboard at the page; Ctrl++ and Ctrl+- zoom,
// Ctrl+P prints.
#include <QPrintPreviewDialog>
#include <memory>

#include "domain/print/ReportLayout.h"

class QGraphicsView;
class QPrinter;

class frmReportPreview : public QPrintPreviewDialog {
  Q_OBJECT
public:
  // The window's title is the layout's caption.
  frmReportPreview(Report::Layout layout, Report::Rows rows, QWidget* parent = nullptr);
  ~frmReportPreview() override;

  const Report::Layout& layout() const { return layout_; }
  const Report::Rows& rows() const { return rows_; }
  // The previewed pages written to a PDF file, as the printer would print them.
  bool writePdf(const QString& path) const;
  // Asks for the printer (the toolbar's print button, Ctrl+P), prints the pages on it and
  // closes the preview; a cancelled choice leaves the preview open.
  void print();

protected:
  void showEvent(QShowEvent* e) override;

private:
  std::unique_ptr<QPrinter> printer_;
  QGraphicsView* page_ = nullptr;  // the pages' view inside the toolkit's preview
  bool scrolled_ = false;          // the user has scrolled the pages
  Report::Layout layout_;
  Report::Rows rows_;
};
