/*
 * Answers exit code 0 from Main after calling Initial once.
 */
#include "core/shell/modMain.h"

#include <QApplication>

namespace modMain {
bool Initial() { return false; }
int Main(QApplication&) { return Initial() ? 0 : 0; }
}
