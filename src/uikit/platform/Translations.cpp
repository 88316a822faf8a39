/*
 * Sets the default locale to Taiwan Chinese and installs one Qt translator, kept in a static
 * pointer so that a repeated call adds no second one.
 */
#include "uikit/platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Translations {

bool Install(QCoreApplication* app) {
  const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
  QLocale::setDefault(taiwan);
  static QTranslator* qtbase = nullptr;
  if (qtbase) return true;
  auto* t = new QTranslator(app);
  if (!t->load(taiwan, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // The static pointer stays null, so a later call tries the load again; the default locale has
    // already changed.
    delete t;
    return false;
  }
  app->installTranslator(t);
  qtbase = t;
  return true;
}

}  // namespace Translations
