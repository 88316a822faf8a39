/*
 * Gives windows their shared pieces: guarded commands, captions, closing, a key preview and a
 * keyed list model. The preview filters the whole application's events and hands its handler the
 * key presses meant for its window or the controls in it. The list model has two sources, held
 * rows or a paged query; setting one drops the other, and the lookups ask whether a query is set
 * to know where to read.
 */
#include "uikit/platform/WindowCore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QWidget>

#include "base/errors/ErrorReport.h"
#include "data/database/PagedQuery.h"
#include "data/database/StepRunner.h"

namespace WindowCore {

QString context(const char* procedure) { return PaddedContext(QString::fromLatin1(procedure)); }

bool guarded(const char* procedure, const std::function<void()>& command) {
  StepRunner run(context(procedure));
  return run(command);
}

// Adding counts only while editing: editing false with adding true still ends in the browse text.
// Base "A", shown "B", editing without adding gives "A：B（修改模式）".
QString caption(const QString& base, const QString& shown, bool editing, bool adding, const QString& browse) {
  QString t = base + QStringLiteral("：") + shown;
  if (editing && adding) t += QStringLiteral("（新增模式）");
  else if (editing) t += QStringLiteral("（修改模式）");
  else t += browse;
  return t;
}

// The ending carries the closing bracket: 12 with " 筆紀錄）" gives "（瀏覽模式／共 12 筆紀錄）". The count is
// ignored when the ending is empty.
QString browseText(int count, const QString& ending) {
  if (ending.isEmpty()) return QStringLiteral("（瀏覽模式）");
  return QStringLiteral("（瀏覽模式／共 ") + QString::number(count) + ending;
}

void closeWindow(QWidget* window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->close();
  else window->close();
}

bool ctrlOnly(const QKeyEvent* e) {
  return (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

}  // namespace WindowCore

// ---- KeyPreview ----

KeyPreview::KeyPreview(QWidget* window, Handler handler) : QObject(window), window_(window), handler_(std::move(handler)) {
  // Installed on the application, because a filter on the window alone would not see keys sent to
  // its child controls.
  qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() { qApp->removeEventFilter(this); }

bool KeyPreview::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || (w != window_ && !window_->isAncestorOf(w))) return false;
  if (e->type() == QEvent::KeyRelease) {
    // A later key event may be allocated at the same address, so the remembered pointer is dropped
    // before it can match a new press.
    seenKey_ = nullptr;
    return false;
  }
  // A key that the control passed on reaches its parents too; the window looks at it once.
  auto* seen = qobject_cast<QWidget*>(seenReceiver_.data());
  // The same event arriving at an ancestor of its last receiver is a pass upwards. From an edit to
  // its group box to the window, the handler runs for the edit only, as the remembered receiver
  // moves up each time.
  const bool passedOn = e == seenKey_ && seen && seen != w && w->isAncestorOf(seen);
  seenKey_ = e;
  seenReceiver_ = w;
  if (passedOn) return false;
  return handler_(w, static_cast<QKeyEvent*>(e));
}

// ---- KeyedListModel ----

int KeyedListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return query_ ? queryRows_ : int(rows_.size());
}

QVariant KeyedListModel::data(const QModelIndex& i, int role) const {
  if (!i.isValid() || i.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::UserRole)) return QVariant();
  const QStringList row = rowAt(i.row());
  if (row.isEmpty()) return QVariant();
  return role == Qt::DisplayRole ? row.value(0) : row.value(1);
}

void KeyedListModel::setRows(QList<QPair<QString, QString>> rows) {
  beginResetModel();
  query_.reset();
  queryRows_ = 0;
  rows_ = std::move(rows);
  endResetModel();
}

void KeyedListModel::setQuery(std::shared_ptr<PagedQuery> query, int rows) {
  beginResetModel();
  rows_.clear();
  query_ = std::move(query);
  queryRows_ = query_ ? rows : 0;
  // Lets the new query try its pages even if the previous one had failed.
  failed_ = false;
  endResetModel();
}

int KeyedListModel::rowOfKey(const QString& key) const {
  if (query_) return query_->rowOfKey(key);
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_.at(i).second == key) return i;
  return -1;
}

int KeyedListModel::rowOfText(const QString& text) const {
  // Reads the texts of the whole query to find one, unlike rowOfKey, which leaves the search to
  // the query.
  if (query_) return int(texts().indexOf(text));
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_.at(i).first == text) return i;
  return -1;
}

QString KeyedListModel::keyAt(int row) const { return (row >= 0 && row < rowCount()) ? rowAt(row).value(1) : QString(); }

QStringList KeyedListModel::texts() const {
  QStringList t;
  if (query_)
    for (const QStringList& row : query_->all()) t << row.value(0);
  else
    for (const auto& r : rows_) t << r.first;
  return t;
}

QStringList KeyedListModel::rowAt(int row) const {
  if (!query_) return (row >= 0 && row < rows_.size()) ? QStringList{rows_.at(row).first, rows_.at(row).second} : QStringList();
  // After a failure, pages already loaded are still served; only rows that would need another read
  // come back empty.
  if (failed_ && !query_->isLoaded(row)) return {};
  try {
    return query_->row(row);
  } catch (const std::exception&) {
    // The view calls data() while painting, and an exception must not pass through Qt's event
    // handling; data() turns the empty row into an empty QVariant.
    failed_ = true;
    return {};
  }
}
