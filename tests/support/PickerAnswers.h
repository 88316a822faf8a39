#pragma once
// Scripted answers to the pickers, queued on TestSeam::dialogHandlers.
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// The list picker: takes the row whose first column is code (Cancel when there is none).
std::function<int(QObject*)> takeItem(const QString& code);
// The customer list picker of a new document.
inline std::function<int(QObject*)> takeCustomer(const QString& code) { return takeItem(code); }
// The record picker: takes the record whose first column is code (Cancel when there is
// none); lists the first column of every row shown and the headings when asked.
std::function<int(QObject*)> takeRecord(const QString& code, QStringList* listed = nullptr,
                                        QStringList* headings = nullptr);
// Any dialog: rejected.
std::function<int(QObject*)> cancelDialog();
