#pragma once
// The platform's own texts in Traditional Chinese: standard buttons, the print and file
// dialogs, and the calendar's month and weekday names.
class QCoreApplication;

namespace Translations {

// Makes zh_TW the default locale and installs Qt's own translations for it; answers false
// when the translations are not installed (the dialogs then stay in English).
bool Install(QCoreApplication* app);

}  // namespace Translations
