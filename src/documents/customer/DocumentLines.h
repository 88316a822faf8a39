#pragma once
// What the document grids of every kind read alike.
#include <QString>
#include <QtGlobal>

namespace DocumentLines {
// A unit column read as a number (its leading number; 0 when it has none or it does not fit).
qint16 UnitOf(const QString& text);
// The products not withdrawn, for the product picker of the quotation and the customer order.
QString ProductPickerSql();
}  // namespace DocumentLines
