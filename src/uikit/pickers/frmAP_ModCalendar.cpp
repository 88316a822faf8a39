/*
 * Lets the user take one day from a month calendar and hands it back as text. Clicks, activation
 * and the Enter key all lead to choose(), which stores the day in chosen_ and ends the modal run;
 * PickDate() then formats it. Since PickDate() empties chosen_ before it opens the window, a day
 * left from an earlier run cannot be taken for a new answer.
 */
#include "uikit/pickers/frmAP_ModCalendar.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "base/platform/ModalSeam.h"
#include "domain/lookups/SettlementPeriods.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/Twips.h"

frmAP_ModCalendar::frmAP_ModCalendar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmAP_ModCalendar");
  setWindowTitle(QStringLiteral("選擇日期"));
  setModal(true);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(16.2);
  setFont(f);

  mvw = new QCalendarWidget(this);
  mvw->setObjectName("mvw");
  mvw->setGridVisible(true);
  mvw->setDateRange(QDate(modSystem_ZORIV::kFirstYear, 1, 1), QDate(modSystem_ZORIV::kLastYear, 12, 31));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(Twips::px(60), Twips::px(60), Twips::px(60), Twips::px(60));
  layout->addWidget(mvw);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  move(Twips::px(3000), Twips::px(2232));

  connect(mvw, &QCalendarWidget::clicked, this, [this](QDate d) { choose(d); });
  // Enter in the calendar (and a double click) takes the date it shows as selected.
  connect(mvw, &QCalendarWidget::activated, this, [this](QDate d) { choose(d); });
}

void frmAP_ModCalendar::setDateValue(const QString& text) {
  const QDate d = modUI::ReadDate(text);
  if (d.isValid()) mvw->setSelectedDate(d);
}

void frmAP_ModCalendar::PickDate(QString& DateText, const QString& SelectedDate) {
  const QDate shown = modUI::ReadDate(SelectedDate);
  // The calendar keeps its selected date inside the range set in the constructor, so a day beyond
  // that range shows as the nearest end of it.
  mvw->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
  // Nothing is answered until a day is chosen: closing the window otherwise changes nothing.
  chosen_.reset();
  Modal::seam().exec(this);
  if (chosen_) DateText = modUI::FormatDate(*chosen_);
  hide();
}

void frmAP_ModCalendar::Dispose() { hide(); }

void frmAP_ModCalendar::choose(const QDate& date) {
  // An invalid date is refused without closing the window, so chosen_ is either empty or a valid
  // day when PickDate() formats it.
  if (!date.isValid()) return;
  chosen_ = date;
  done(QDialog::Accepted);
}

void frmAP_ModCalendar::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    choose(mvw->selectedDate());
    return;
  }
  QDialog::keyPressEvent(e);  // Esc closes without a date
}
