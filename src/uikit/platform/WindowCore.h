#pragma once
// What every window kind shares (the document window, the master-data window, the report
// window): the key preview, commands run under the error report, the caption, the keyed list
// and closing. The window kinds are built on these pieces; a window of a kind never repeats
// them.
//
// Naming: the procedures the windows are known by keep their names (subFormSave, FormSave,
// FormLoadRecord, …); the hooks of our own are Qt style (partnerChanged, rowsChanged, …).
#include <QAbstractListModel>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class PagedQuery;
class QKeyEvent;
class QWidget;

namespace WindowCore {

// The modes of an editing window (a document or a master-data window): browsing the stored
// records, adding one, or modifying the one shown. The state behind them reads IsEditing()
// and IsAddNew() on both kinds.
enum class Mode { Browse, Add, Modify };

// The padded context text of a procedure's error report.
QString context(const char* procedure);
// Runs a command of an event under the common error report: nothing it throws leaves the
// event's handler. Answers false when the command was left after a report.
bool guarded(const char* procedure, const std::function<void()>& command);

// The caption: "<base>：<shown>" and the mode ("（新增模式）", "（修改模式）", or the browse text).
QString caption(const QString& base, const QString& shown, bool editing, bool adding, const QString& browseText);
// The browse text with a count ("（瀏覽模式／共 12 筆紀錄）"); without an ending, "（瀏覽模式）".
QString browseText(int count, const QString& ending);

// Closes a window: its sub-window when it is a child of the main window, else itself.
void closeWindow(QWidget* window);

// Keys that start, leave or end an edit answer to Ctrl alone among Shift, Ctrl and Alt.
bool ctrlOnly(const QKeyEvent* e);

}  // namespace WindowCore

// The window sees the keys of its controls before they do. A key that a control passes on
// to its parents is seen once. The handler answers true when the window took the key.
class KeyPreview : public QObject {
public:
  using Handler = std::function<bool(QWidget* receiver, QKeyEvent* key)>;
  KeyPreview(QWidget* window, Handler handler);
  ~KeyPreview() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  QWidget* window_;
  Handler handler_;
  // The key event seen last, so that its passing on to the parents is not seen again.
  const QEvent* seenKey_ = nullptr;
  QPointer<QObject> seenReceiver_;
};

// The list of a window: the text shown for each row (DisplayRole) and the key it stands for
// (UserRole). Its rows are held (setRows) or read a page at a time as the list shows them
// (setQuery: every row counted at once).
class KeyedListModel : public QAbstractListModel {
public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& i, int role) const override;

  void setRows(QList<QPair<QString, QString>> rows);
  void setQuery(std::shared_ptr<PagedQuery> query, int rows);
  int rowOfKey(const QString& key) const;
  int rowOfText(const QString& text) const;
  QString keyAt(int row) const;
  QStringList texts() const;

private:
  QStringList rowAt(int row) const;
  QList<QPair<QString, QString>> rows_;
  std::shared_ptr<PagedQuery> query_;
  int queryRows_ = 0;
  // A page that cannot be read leaves its rows empty; the list does not ask again until the
  // next refresh (it would ask at every repaint).
  mutable bool failed_ = false;
};
