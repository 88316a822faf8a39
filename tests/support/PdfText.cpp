/*
 * Runs pdftotext and tidies what it prints: the whole output passes through printedCharacters, is
 * cut into pages at form feeds, and each page is then cleaned line by line. lines flattens those
 * pages into one list.
 */
#include "support/PdfText.h"

#include <QProcess>

namespace PdfText {

QString printedCharacters(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    // Only radicals that have a decomposition change: U+2F47 becomes U+65E5, while one without
    // stays as read.
    if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF && c.decompositionTag() != QChar::NoDecomposition)
      out += c.decomposition();
    else if (c.unicode() == 0x2215)
      out += QChar(0xFF0F);
    else
      out += c;
  }
  return out;
}

QStringList pages(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                        path, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  QStringList out = printedCharacters(QString::fromUtf8(p.readAllStandardOutput())).split(QLatin1Char('\f'));
  // pdftotext ends each page with a form feed, so two pages split into three parts. Only that
  // empty tail goes; a blank page before it keeps its entry.
  if (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
  for (QString& page : out) {
    QStringList kept;
    for (const QString& line : page.split(QLatin1Char('\n')))
      if (!line.trimmed().isEmpty()) kept << line.simplified();
    page = kept.join(QLatin1Char('\n'));
  }
  return out;
}

QStringList lines(const QString& path) {
  QStringList out;
  for (const QString& page : pages(path)) out << page.split(QLatin1Char('\n'));
  return out;
}

}  // namespace PdfText
