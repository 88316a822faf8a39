#pragma once
// Draws a banded report with QPainter. The same drawing serves the preview, the printer and
// a PDF file: only the QPrinter it is given differs.
#include <QFont>
#include <QString>

#include "domain/print/ReportLayout.h"

class QPrinter;

namespace Report {

// The installed faces that stand in for a face the layouts name: the Ming (新細明體) and Kai
// (標楷體) faces print in Noto Serif CJK TC with Liberation Serif for letters and digits; the
// Hei face (微軟正黑體) and Arial in Noto Sans CJK TC with Liberation Sans (Arial's metrics).
QFont PrintFont(const Font& font);

// A4 portrait, the whole sheet addressable: the layout's own margins place the bands.
void SetUpPrinter(QPrinter& printer);

// Draws every page of the report on the printer. The pages are counted before any is drawn,
// so that the page count ("%P") is known on the first page. False when the printer
// could not be painted on.
bool Render(const Layout& layout, const Rows& rows, QPrinter* printer);

// The same pages written to a PDF file; false when the file could not be written.
bool WritePdf(const Layout& layout, const Rows& rows, const QString& path);

}  // namespace Report
