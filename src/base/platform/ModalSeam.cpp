#include "base/platform/ModalSeam.h"

namespace Modal {

Seam::~Seam() = default;

namespace {
// Until the program or a test installs a seam nothing may block: answer the escape choice.
class SilentSeam final : public Seam {
public:
  int message(const Message& m) override { return (m.buttons & Cancel) ? Cancel : (m.buttons & No) ? No : Ok; }
  int errorReport(const QString&, int) override { return 3; }
  int exec(QObject*) override { return 0; }
  bool busy() const override { return busy_; }
  void setBusy(bool on) override { busy_ = on; }
private:
  bool busy_ = false;
};
SilentSeam silent;
Seam* current = &silent;
}  // namespace

Seam& seam() { return *current; }
void setSeam(Seam* s) { current = s ? s : &silent; }

int msgBox(const QString& text, Icon icon, const QString& title, int buttons, int defaultButton) {
  return seam().message(Message{text, title, icon, buttons, defaultButton});
}

}  // namespace Modal
