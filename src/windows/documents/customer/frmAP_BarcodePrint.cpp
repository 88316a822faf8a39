/*
 * Shows the result of one query in a window of which one instance is kept. PrintByInStock creates
 * the window when there is none, fills the grid and hands over to showForm, which places it in the
 * host's MDI area, or opens it as a window of its own when there is no host. The window deletes
 * itself on closing; the QPointer in theWindow() then turns null, and the next call builds a new
 * one.
 */
#include "windows/documents/customer/frmAP_BarcodePrint.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include "domain/documents/customer/CustomerOrder.h"
#include "uikit/platform/FlexGrid.h"
#include "uikit/platform/Twips.h"
#include "uikit/platform/WindowHost.h"

namespace {

QPointer<frmAP_BarcodePrint>& theWindow() {
  static QPointer<frmAP_BarcodePrint> w;
  return w;
}

const QString kName = QStringLiteral("frmAP_BarcodePrint");

}  // namespace

frmAP_BarcodePrint::frmAP_BarcodePrint(QWidget* parent) : QWidget(parent) {
  setObjectName(kName);
  setWindowTitle(QStringLiteral("條碼列印"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(Twips::px(7296), Twips::px(7524));

  flxMain = new FlexGrid(this);
  flxMain->setObjectName(QStringLiteral("flxMain"));
  flxMain->setFixedRows(1);
  flxMain->setFixedCols(0);
  flxMain->setGeometry(Twips::rect(120, 240, 6972, 5892));

  cmdOK = new QPushButton(QStringLiteral("確定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setGeometry(Twips::rect(1320, 6360, 1872, 828));
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setGeometry(Twips::rect(4080, 6360, 1872, 828));
  // "確定" has no action: the window only lists.
  connect(cmdCancel, &QPushButton::clicked, this, [this] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
  });
}

frmAP_BarcodePrint* frmAP_BarcodePrint::instance() { return theWindow().data(); }

frmAP_BarcodePrint* frmAP_BarcodePrint::PrintByInStock(const QString& OrderID) {
  QPointer<frmAP_BarcodePrint>& w = theWindow();
  if (!w) w = new frmAP_BarcodePrint;
  // The grid is filled before the window is shown: when the statement throws, showForm is not
  // reached, and a window just created stays hidden and is used again by the next call.
  w->flxMain->fillFromQuery(CustomerOrder::BarcodeSql(), {OrderID});
  w->showForm();
  // Null when the host refused the window and it was deleted in showForm.
  return w.data();
}

void frmAP_BarcodePrint::showForm() {
  if (WindowHost* main = WindowHost::current()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      main->mdiArea()->setActiveSubWindow(sub);
      return;
    }
    QPointer<frmAP_BarcodePrint> self = this;
    main->ShowForm(kName, this);
    // After a refusal this object is gone, so no member, parentWidget() included, may be touched.
    if (!self) return;  // the main window refused it
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      // A fixed border without maximize and minimize buttons.
      sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
      sub->show();
    }
    return;
  }
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // Changing the flags of a top-level window can hide it, so show() has to come after them.
  show();
  raise();
  activateWindow();
}
