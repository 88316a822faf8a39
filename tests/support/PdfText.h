#pragma once
// A printed PDF read back as text (pdftotext -layout): one entry per page, its blank lines
// dropped and runs of spaces made one, so that only the words and their order count.
#include <QString>
#include <QStringList>

namespace PdfText {

// A PDF's text names a glyph by the lowest code point the font maps to it; Noto CJK shares
// the glyphs of the Kangxi radicals (⽇, ⾴) with the ideographs (日, 頁), and the division
// slash with the fullwidth solidus. Read back, they stand for what was printed.
QString printedCharacters(const QString& text);

// The pages; empty when the file cannot be read.
QStringList pages(const QString& path);
// The lines of every page, in order.
QStringList lines(const QString& path);

}  // namespace PdfText
