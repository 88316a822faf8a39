#include <QApplication>

#include "core/shell/modMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  return modMain::Main(app);
}
