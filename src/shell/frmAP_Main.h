#pragma once
// The program's frame: the menus from which every window is reached, the work windows as
// children, and a caption that says which version, server, database and user are in use.
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include "uikit/platform/WindowHost.h"

class QMdiArea;
class QMenu;

class frmAP_Main : public QMainWindow, public WindowHost {
  Q_OBJECT
public:
  explicit frmAP_Main(QWidget* parent = nullptr);
  ~frmAP_Main() override;

  QMdiArea* mdiArea() const override { return mdi_; }
  // The menu item by its name (mnuOR_CustomerOrder, …).
  QAction* menuItem(const QString& name) const { return items_.value(name); }
  QMenu* menu(const QString& name) const { return menus_.value(name); }
  // Chooses a menu item as the user would.
  void choose(const QString& name);
  // Shows a window as a child, bringing it to the front when it is open already.
  void ShowForm(const QString& name, QWidget* form) override;
  // The open window of a menu item, if any.
  QWidget* openWindow(const QString& name) const;

  static QString VersionText();
  static QString CaptionText();

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  void MDIForm_Load();
  void buildMenus();
  void arrange(const QString& item);
  void cascade();
  void refreshWindowList();

  QMdiArea* mdi_;
  QHash<QString, QAction*> items_;
  QHash<QString, QMenu*> menus_;
  QHash<QString, QPointer<QWidget>> open_;
  QMenu* windowMenu_ = nullptr;
  QList<QAction*> windowListActions_;
};
