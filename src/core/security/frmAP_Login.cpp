#include "core/security/frmAP_Login.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Until sign-in is in place the window only shows that start-up reached it.
frmAP_Login::frmAP_Login(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAP_Login");
  setWindowTitle(QStringLiteral("系統登入"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("系統登入"), this));
  auto* quit = new QPushButton(QStringLiteral("離開"), this);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(quit);
}
