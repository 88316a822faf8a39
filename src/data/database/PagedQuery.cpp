#include "data/database/PagedQuery.h"

#include <QSqlQuery>
#include <algorithm>

#include "data/database/modDB.h"

namespace {

// The statement without its closing ORDER BY, which a count does not need: on SQLite a
// subquery with ORDER BY under COUNT is read row by row, every column computed (a date
// formatted 200,000 times), where without it the count reads an index. Unchanged when the
// order decides which rows there are (a LIMIT, OFFSET or FETCH after it) or when there is none.
QString withoutClosingOrder(const QString& sql) {
  int depth = 0;
  QChar quote;
  qsizetype orderAt = -1;
  bool limited = false;
  const auto wordAt = [&](qsizetype i, QLatin1String w) {
    if (sql.mid(i, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
    const bool before = i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == u'_');
    const qsizetype end = i + w.size();
    const bool after = end >= sql.size() || !(sql.at(end).isLetterOrNumber() || sql.at(end) == u'_');
    return before && after;
  };
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == u'\'' || c == u'"') quote = c;
    else if (c == u'(') ++depth;
    else if (c == u')') --depth;
    else if (depth == 0 && wordAt(i, QLatin1String("ORDER"))) {
      qsizetype j = i + 5;
      while (j < sql.size() && sql.at(j).isSpace()) ++j;
      if (wordAt(j, QLatin1String("BY"))) {
        orderAt = i;
        limited = false;
      }
    } else if (depth == 0 && orderAt >= 0 &&
               (wordAt(i, QLatin1String("LIMIT")) || wordAt(i, QLatin1String("OFFSET")) ||
                wordAt(i, QLatin1String("FETCH")))) {
      limited = true;
    }
  }
  return (orderAt < 0 || limited) ? sql : sql.left(orderAt);
}

}  // namespace

PagedQuery::PagedQuery(QString sql, modConn::Params params, QString keyColumn, int pageSize)
    : sql_(std::move(sql)), params_(std::move(params)), key_(std::move(keyColumn)), pageSize_(qMax(1, pageSize)) {}

QString PagedQuery::wrapped(const QString& tail) const {
  return QStringLiteral("SELECT * FROM (") + sql_ + QStringLiteral(") AS Q ") + tail;
}

PagedQuery::Rows PagedQuery::read(const QString& sql, const modConn::Params& params) {
  Rows rows;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return rows;
  QSqlQuery& q = modConn::Run(sql, params);
  if (!haveRecord_) {
    record_ = q.record();
    haveRecord_ = true;
  }
  const int w = q.record().count();
  while (q.next()) {
    QStringList cells;
    cells.reserve(w);
    for (int c = 0; c < w; ++c) cells << modDB::FieldToString(q.value(c));
    rows << cells;
  }
  q.finish();
  modConn::CloseConnection();
  return rows;
}

int PagedQuery::keyColumnIndex() {
  record();
  for (int i = 0; i < record_.count(); ++i)
    if (record_.fieldName(i).compare(key_, Qt::CaseInsensitive) == 0) return i;
  return 0;
}

QSqlRecord PagedQuery::record() {
  if (!haveRecord_) loadPage(0);
  return record_;
}

int PagedQuery::count() {
  if (count_ >= 0) return count_;
  if (!pages_.contains(0)) loadPage(0);
  if (count_ >= 0) return count_;
  count_ = modDB::GetScalarLong(
      QStringLiteral("SELECT COUNT(*) FROM (") + withoutClosingOrder(sql_) + QStringLiteral(") AS Q"), params_);
  return count_;
}

void PagedQuery::loadPage(int page) {
  if (page < 0 || pages_.contains(page)) return;
  const int first = page * pageSize_;
  Rows rows;
  if (key_.isEmpty()) {
    rows = read(wrapped(QStringLiteral("LIMIT %1 OFFSET %2").arg(pageSize_).arg(first)), params_);
  } else {
    const QString k = QStringLiteral("Q.") + key_;
    const auto before = pages_.constFind(page - 1);
    const auto after = pages_.constFind(page + 1);
    if (before != pages_.constEnd() && before->size() == pageSize_) {
      // Scrolling down: the page after the last key above.
      rows = read(wrapped(QStringLiteral("WHERE %1 > ? ORDER BY %1 LIMIT %2").arg(k).arg(pageSize_)),
                  params_ + modConn::Params{before->last().value(keyColumnIndex())});
    } else if (after != pages_.constEnd() && !after->isEmpty()) {
      // Scrolling up: the page before the first key below.
      rows = read(wrapped(QStringLiteral("WHERE %1 < ? ORDER BY %1 DESC LIMIT %2").arg(k).arg(pageSize_)),
                  params_ + modConn::Params{after->first().value(keyColumnIndex())});
      std::reverse(rows.begin(), rows.end());
    } else if (count_ >= 0 && first > count_ / 2) {
      // A jump to the far half (End, the scroll bar): counted from the last row.
      const int end = qMin(count_, first + pageSize_);
      if (end > first)
        rows = read(wrapped(QStringLiteral("ORDER BY %1 DESC LIMIT %2 OFFSET %3").arg(k).arg(end - first).arg(count_ - end)),
                    params_);
      std::reverse(rows.begin(), rows.end());
    } else {
      rows = read(wrapped(QStringLiteral("ORDER BY %1 LIMIT %2 OFFSET %3").arg(k).arg(pageSize_).arg(first)), params_);
    }
  }
  if (page == 0 && count_ < 0 && rows.size() < pageSize_) count_ = int(rows.size());
  pages_.insert(page, rows);
}

QStringList PagedQuery::row(int r) {
  if (r < 0 || (count_ >= 0 && r >= count_)) return {};
  const int page = r / pageSize_;
  loadPage(page);
  const Rows& rows = pages_[page];
  const int i = r - page * pageSize_;
  return i < rows.size() ? rows.at(i) : QStringList();
}

QString PagedQuery::text(int r, int col) { return row(r).value(col); }

int PagedQuery::rowOfKey(const QString& key) {
  if (key_.isEmpty() || key.isEmpty()) return -1;
  const int kc = keyColumnIndex();
  for (auto it = pages_.cbegin(); it != pages_.cend(); ++it)
    for (int i = 0; i < it->size(); ++i)
      if (it->at(i).value(kc) == key) return it.key() * pageSize_ + i;
  // The keys before it counted, and whether it is there at all, in one reading.
  const QString k = QStringLiteral("Q.") + key_;
  int before = 0;
  bool present = false;
  {
    modConn::Guard guard;
    if (!modConn::OpenConnection()) return -1;
    QSqlQuery& q = modConn::Run(
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CASE WHEN %1 = ? THEN 1 ELSE 0 END), 0) FROM (").arg(k) + sql_ +
            QStringLiteral(") AS Q WHERE %1 <= ?").arg(k),
        modConn::Params{key} + params_ + modConn::Params{key});
    if (q.next()) {
      present = q.value(1).toLongLong() > 0;
      before = int(q.value(0).toLongLong()) - (present ? 1 : 0);
    }
    q.finish();
    modConn::CloseConnection();
  }
  if (!present) return -1;
  const int page = before / pageSize_;
  if (!pages_.contains(page)) {
    // The page is read around the key: the rows up to it, then the rows after it.
    const int upTo = before - page * pageSize_ + 1;
    Rows rows = read(wrapped(QStringLiteral("WHERE %1 <= ? ORDER BY %1 DESC LIMIT %2").arg(k).arg(upTo)),
                     params_ + modConn::Params{key});
    std::reverse(rows.begin(), rows.end());
    if (pageSize_ - upTo > 0)
      rows += read(wrapped(QStringLiteral("WHERE %1 > ? ORDER BY %1 LIMIT %2").arg(k).arg(pageSize_ - upTo)),
                   params_ + modConn::Params{key});
    pages_.insert(page, rows);
  }
  return before;
}

PagedQuery::Rows PagedQuery::all() {
  // One reading of the whole statement; its rows become the pages.
  const Rows rows = read(key_.isEmpty() ? sql_ : wrapped(QStringLiteral("ORDER BY Q.%1").arg(key_)), params_);
  count_ = int(rows.size());
  pages_.clear();
  for (int first = 0; first < rows.size(); first += pageSize_) pages_.insert(first / pageSize_, rows.mid(first, pageSize_));
  return rows;
}
