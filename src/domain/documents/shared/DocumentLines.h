#pragma once
// What the document grids of every kind read alike.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace DocumentLines {
// A unit column read as a number (its leading number; 0 when it has none or it does not fit).
qint16 UnitOf(const QString& text);
// The products not withdrawn, for the product picker of the quotation and the customer order.
QString ProductPickerSql();
// Which of these codes name a product, in one look-up for all the rows of a grid (a code of
// another length names none). Throws DbError when the server cannot answer.
QSet<QString> ExistingProducts(const QStringList& codes);
// The rows of a Find picker that lists a kind's headers joined with their partner table, read
// from the counts the database keeps per partner instead of counting the headers.
QString PartnerCountSql(int orderType, const QString& partnerTable, const QString& partnerKey);
// The whole number a typed price begins with, grouping read through ("1,200" is 1200); "0"
// for a text without one.
QString PriceFromTyped(const QString& text);
}  // namespace DocumentLines
