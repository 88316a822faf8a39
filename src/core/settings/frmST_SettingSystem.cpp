#include "core/settings/frmST_SettingSystem.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// For now the dialog only names itself; its fields come with the settings windows.
frmST_SettingSystem::frmST_SettingSystem(QWidget* parent) : QDialog(parent) {
  setObjectName("frmST_SettingSystem");
  setWindowTitle(QStringLiteral("系統全域設定"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("系統全域設定"), this));
  auto* quit = new QPushButton(QStringLiteral("離開"), this);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(quit);
}
