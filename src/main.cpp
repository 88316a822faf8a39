/*
 * Creates the Qt application, then returns modMain::Main's result as exit code.
 */
#include <QApplication>

#include "shell/modMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  return modMain::Main(app);
}
