/*
 * Turns modal requests into Qt widgets: message boxes, the error dialog and other dialogs run
 * until answered, and the wait cursor. Building a box is kept apart from running it, and the
 * parent is chosen just before the box is built. The busy state is not stored here but read from
 * the application's override cursors.
 */
#include "uikit/platform/WidgetSeam.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QWindow>
#include <memory>

#include "uikit/errors/frmAP_ModErr.h"
#include "uikit/platform/WindowTitle.h"

std::unique_ptr<QMessageBox> WidgetSeam::messageBox(const Modal::Message& m, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(m.title.isEmpty() ? QApplication::applicationDisplayName() : m.title);
  box->setText(QString(m.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  switch (m.icon) {
    case Modal::Icon::Information: box->setIcon(QMessageBox::Information); break;
    case Modal::Icon::Warning: box->setIcon(QMessageBox::Warning); break;
    case Modal::Icon::Critical: box->setIcon(QMessageBox::Critical); break;
    case Modal::Icon::Question: box->setIcon(QMessageBox::Question); break;
    case Modal::Icon::NoIcon: break;
  }
  box->setStandardButtons(QMessageBox::StandardButtons(m.buttons));
  if (m.defaultButton != Modal::NoButton) box->setDefaultButton(QMessageBox::StandardButton(m.defaultButton));
  WindowTitle::fitMessageBox(*box);
  return box;
}

int WidgetSeam::message(const Modal::Message& m) {
  // Over another program's window: the box is that window's own dialog, so the window manager
  // keeps it above that window and the program's windows stay where they are.
  std::unique_ptr<QWindow> over(m.overWindow ? QWindow::fromWinId(static_cast<WId>(m.overWindow)) : nullptr);
  auto box = messageBox(m, over ? nullptr : QApplication::activeWindow());
  if (over) {
    box->setWindowModality(Qt::ApplicationModal);
    // winId() forces the native window into being; until then windowHandle() is null and could
    // take no transient parent.
    box->winId();
    if (box->windowHandle()) box->windowHandle()->setTransientParent(over.get());
  }
  return box->exec();
}

int WidgetSeam::errorReport(const QString& reportText, int defaultAnswer) {
  frmAP_ModErr dlg(QApplication::activeWindow());
  dlg.setReportText(reportText);
  dlg.setDefaultAnswer(defaultAnswer);
  exec(&dlg);
  return dlg.ErrReturn();
}

int WidgetSeam::exec(QObject* dialog) {
  auto* d = qobject_cast<QDialog*>(dialog);
  // An object that is not a QDialog is not run and answers 0, the same value as QDialog::Rejected.
  return d ? d->exec() : 0;
}

bool WidgetSeam::busy() const { return QApplication::overrideCursor() != nullptr; }

// Override cursors stack, so two calls with true need two with false before busy() turns false.
void WidgetSeam::setBusy(bool on) {
  if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}
