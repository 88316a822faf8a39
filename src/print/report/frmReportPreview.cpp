#include "print/report/frmReportPreview.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include "base/platform/ModalSeam.h"
#include "print/report/ReportRenderer.h"

namespace {

QPrinter* newPrinter() {
  auto* printer = new QPrinter(QPrinter::HighResolution);
  Report::SetUpPrinter(*printer);
  return printer;
}

// A button of the preview's own toolbar, found by its text as the toolkit names it.
QToolButton* toolButton(QToolBar* bar, const char* text) {
  if (!bar) return nullptr;
  const QString name = QCoreApplication::translate("QPrintPreviewDialog", text);
  for (QAction* a : bar->actions())
    if (a->text() == name) return qobject_cast<QToolButton*>(bar->widgetForAction(a));
  return nullptr;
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

  // The page opens at its width, readable, rather than whole and small.
  if (auto* fitWidth = findChild<QAction*>(QStringLiteral("fitWidthAction"))) fitWidth->trigger();

  // The page is shown from its top, the heading in view, whenever the preview is laid out
  // again (opened, maximised, resized, zoomed) until the user scrolls it; the toolkit keeps the
  // view's middle instead, which leaves the heading above the view.
  if (auto* pages = findChild<QPrintPreviewWidget*>()) {
    page_ = pages->findChild<QGraphicsView*>();
    if (page_) {
      QScrollBar* bar = page_->verticalScrollBar();
      connect(bar, &QAbstractSlider::actionTriggered, this, [this] { scrolled_ = true; });
      connect(pages, &QPrintPreviewWidget::previewChanged, this, [this, bar] {
        if (!scrolled_) bar->setValue(bar->minimum());
      });
    }
  }

  // Keys for what the toolbar does: Ctrl++ and Ctrl+- zoom as its buttons do, Ctrl+P prints.
  QToolBar* bar = findChild<QToolBar*>();
  struct Key {
    const char* button;
    QList<QKeySequence> keys;
  };
  const Key zoomKeys[] = {
      {"Zoom in", {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
      {"Zoom out", {QKeySequence(QKeySequence::ZoomOut)}},
  };
  for (const Key& k : zoomKeys) {
    QToolButton* button = toolButton(bar, k.button);
    if (!button) continue;
    auto* key = new QAction(this);
    key->setShortcuts(k.keys);
    addAction(key);
    connect(key, &QAction::triggered, button, &QToolButton::click);
  }
  // Printing asks for the printer through the modal seam, as every dialog of the program does.
  if (QToolButton* print = toolButton(bar, "Print"); print && print->defaultAction()) {
    QAction* action = print->defaultAction();
    action->disconnect(this);
    action->setShortcut(QKeySequence::Print);
    connect(action, &QAction::triggered, this, &frmReportPreview::print);
  }

  // Its whole toolbar in view, and most of the screen's height for the page.
  int width = bar ? bar->sizeHint().width() + 2 * bar->contentsMargins().left() : this->width();
  int height = this->height();
  if (const QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    const QRect room = s->availableGeometry();
    width = qMin(qMax(width, room.width() / 2), room.width());
    height = room.height() * 3 / 4;
  }
  resize(width, height);
}

frmReportPreview::~frmReportPreview() = default;

void frmReportPreview::showEvent(QShowEvent* e) {
  QPrintPreviewDialog::showEvent(e);
  // The keyboard is at the page, so that the arrows and Page Up/Down scroll it.
  if (page_) page_->setFocus(Qt::OtherFocusReason);
}

bool frmReportPreview::writePdf(const QString& path) const { return Report::WritePdf(layout_, rows_, path); }

void frmReportPreview::print() {
  QPrintDialog choose(printer_.get(), this);
  if (Modal::seam().exec(&choose) != QDialog::Accepted) return;
  if (auto* pages = findChild<QPrintPreviewWidget*>()) pages->print();
  accept();
}
