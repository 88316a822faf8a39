#pragma once
// The calendar picker: a month calendar from which the user takes a date, answered as text
// "yyyy/mm/dd", the form in which dates travel through the program.
//
// Order of use: create it, PickDate(text, date to show first), Dispose(); then accept the
// text only if it reads as a date.
#include <QDate>
#include <QDialog>
#include <optional>

class QCalendarWidget;

class frmAP_ModCalendar : public QDialog {
  Q_OBJECT
public:
  explicit frmAP_ModCalendar(QWidget* parent = nullptr);

  // Shows the calendar modally (through the modal seam) on SelectedDate, or on today when
  // that is no date. A day clicked, or Enter, writes the date into DateText; Esc and closing
  // the window by its title bar leave DateText as it was.
  void PickDate(QString& DateText, const QString& SelectedDate = QString());
  void Dispose();
  // Shows the date of a text that reads as one. PickDate sets the shown date itself.
  void setDateValue(const QString& text);

  QCalendarWidget* mvw;

protected:
  void keyPressEvent(QKeyEvent* e) override;

private:
  void choose(const QDate& date);

  std::optional<QDate> chosen_;
};
