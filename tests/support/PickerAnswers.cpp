/*
 * Builds callbacks that work a dialog as a user would. The two picker callbacks find a row by its
 * code, make it current and click OK, or click Cancel when no row matches, then pass back the
 * dialog's own result. cancelDialog needs no particular picker and just rejects.
 */
#include "support/PickerAnswers.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>

#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/pickers/frmAP_ModSelectRecord.h"
#include "uikit/platform/FlexGrid.h"

std::function<int(QObject*)> takeItem(const QString& code) {
  return [code](QObject* o) -> int {
    auto* d = qobject_cast<frmAP_ModSelectItem*>(o);
    // Another kind of dialog gets -1 and is left untouched.
    if (!d) return -1;
    QAbstractItemModel* m = d->lstvMain->model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 0).data().toString() == code) {
        d->lstvMain->setCurrentIndex(m->index(r, 0));
        d->lstvMain->selectionModel()->select(m->index(r, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        d->cmdOK->click();
        return d->result();
      }
    d->cmdCancel->click();
    return d->result();
  };
}

std::function<int(QObject*)> takeRecord(const QString& code, QStringList* listed, QStringList* headings) {
  // The pointers are captured by value, so both lists must outlive the queued callback.
  return [=](QObject* o) -> int {
    auto* d = qobject_cast<frmAP_ModSelectRecord*>(o);
    if (!d) return -1;
    FlexGrid* g = d->flxMain;
    if (headings)
      for (int c = 0; c < g->Cols(); ++c) *headings << g->TextMatrix(0, c);
    int found = -1;
    // The loop runs on after a match so that listed gets every row; found keeps the first of equal
    // codes.
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
      if (listed) *listed << g->TextMatrix(r, 0);
      if (found < 0 && g->TextMatrix(r, 0) == code) found = r;
    }
    if (found < 0) {
      d->cmdCancel->click();
      return d->result();
    }
    g->setCurrent(found, 0);
    d->cmdOK->click();
    return d->result();
  };
}

std::function<int(QObject*)> cancelDialog() {
  return [](QObject* o) -> int {
    if (auto* d = qobject_cast<QDialog*>(o)) d->reject();
    return 0;
  };
}
