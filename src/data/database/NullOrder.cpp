/*
 * Adds NULLS FIRST to ascending ORDER BY keys that may be Null and NULLS LAST to descending ones,
 * which is where SQLite sorts Null. The text is cut into tokens, parentheses are paired and the
 * ranges are walked from the outermost inwards. A sort key is traced through select lists and FROM
 * sources to a catalogue column; one proven never Null stays as written. Doubt counts as "can be
 * Null", since a needless clause does not change the order of the rows. The additions are
 * collected by position and spliced in last, so token positions stay valid throughout.
 */
#include "data/database/NullOrder.h"

#include <QSet>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace NullOrder {

namespace {

enum class Kind { Word, Quoted, String, Number, Param, Punct };

// Spaces and comments yield no token, so the text between two tokens is reached only through begin
// and end.
struct Token {
  Kind kind;
  qsizetype begin, end;  // characters of the statement
  QString name;          // a word in lower case (as the server folds it), a quoted name as written
  QChar punct;
};

// "$" counts inside a word, so "a$1" is one name; the tokenizer tests for a leading "$" earlier,
// as a parameter or a dollar quote.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The order of the branches matters: comments, quotes and "$" forms are tried before words and
// single characters, so an "order by" inside a text or a comment is never taken for a clause. A
// comment or quote left open runs to the end of the statement.
std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  const qsizetype n = s.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s.at(i);
    const qsizetype b = i;
    if (c.isSpace()) {
      ++i;
    } else if (c == u'-' && i + 1 < n && s.at(i + 1) == u'-') {
      while (i < n && s.at(i) != u'\n') ++i;
    } else if (c == u'/' && i + 1 < n && s.at(i + 1) == u'*') {
      const qsizetype e = s.indexOf(QLatin1String("*/"), i + 2);
      i = e < 0 ? n : e + 2;
    } else if (c == u'\'') {
      for (++i; i < n; ++i) {
        if (s.at(i) != u'\'') continue;
        // A doubled quote is one quote character within the text: 'it''s' stays a single token.
        if (i + 1 < n && s.at(i + 1) == u'\'') { ++i; continue; }
        ++i;
        break;
      }
      out.push_back({Kind::String, b, i, {}, {}});
    } else if (c == u'"') {
      QString name;
      for (++i; i < n; ++i) {
        if (s.at(i) != u'"') { name += s.at(i); continue; }
        if (i + 1 < n && s.at(i + 1) == u'"') { name += u'"'; ++i; continue; }
        ++i;
        break;
      }
      out.push_back({Kind::Quoted, b, i, name, {}});
    } else if (c == u'$' && i + 1 < n && s.at(i + 1).isDigit()) {
      for (++i; i < n && s.at(i).isDigit();) ++i;
      out.push_back({Kind::Param, b, i, {}, {}});
    } else if (c == u'$') {
      // A dollar-quoted text: $$ … $$ or $tag$ … $tag$.
      qsizetype j = i + 1;
      while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_')) ++j;
      if (j < n && s.at(j) == u'$') {
        // The tag keeps both dollar signs, so "$a$" closes only at the next "$a$"; for "$$" the
        // tag is those two characters.
        const QString tag = s.mid(i, j - i + 1);
        const qsizetype e = s.indexOf(tag, j + 1);
        i = e < 0 ? n : e + tag.size();
        out.push_back({Kind::String, b, i, {}, {}});
      } else {
        ++i;
        out.push_back({Kind::Punct, b, i, {}, c});
      }
    } else if (c.isDigit()) {
      while (i < n && (isWordChar(s.at(i)) || s.at(i) == u'.')) ++i;
      // The dot belongs to the number, so "1.5" is one token and its dot cannot pass for the one
      // in "qualifier.column".
      out.push_back({Kind::Number, b, i, {}, {}});
    } else if (c == u'?') {
      ++i;
      out.push_back({Kind::Param, b, i, {}, {}});
    } else if (isWordChar(c)) {
      while (i < n && isWordChar(s.at(i))) ++i;
      out.push_back({Kind::Word, b, i, s.mid(b, i - b).toLower(), {}});
    } else {
      ++i;
      out.push_back({Kind::Punct, b, i, {}, c});
    }
  }
  return out;
}

// A column as an ORDER BY key or a select item names it: "column" or "qualifier.column".
struct ColumnRef {
  QString qualifier, column;
};

// One SELECT: its select list and the relations of its FROM clause.
struct Level {
  struct Item {
    QString name;                    // the output column's name; empty when it has none
    std::optional<ColumnRef> ref;    // the item is a plain column
    bool star = false;               // "*" or "q.*"
    QString starQualifier;
  };
  struct Source {
    QString alias;
    QString relation;                // a table or view
    qsizetype subBegin = -1, subEnd = -1;  // a subquery's tokens
    bool opaque = false;             // a function, a parenthesised join, renamed columns
    bool nullable = false;           // the outer side of an outer join
  };
  bool usable = false;               // a plain SELECT (no set operation) that could be read
  std::vector<Item> items;
  std::vector<Source> sources;
};

// The first of these words after FROM, at the same depth, ends the list of sources.
const QSet<QString>& fromEndWords() {
  static const QSet<QString> w{"where", "group", "having", "order", "limit", "offset", "fetch", "for",
                                "window", "union", "intersect", "except", "returning"};
  return w;
}

// Words that may follow a relation without being its alias: in "t LEFT JOIN u", "left" must start
// a join and not rename t. A quoted name is not checked against them.
const QSet<QString>& notAnAlias() {
  static const QSet<QString> w{"on", "using", "join", "inner", "left", "right", "full", "cross", "natural",
                                "outer", "lateral", "tablesample", "where", "group", "having", "order", "limit",
                                "offset", "fetch", "for", "window", "union", "intersect", "except", "returning", "set"};
  return w;
}

// Serves one statement and one call of rewritten(). It keeps references to the text and the
// catalogue, so both must outlive it.
class Statement {
public:
  Statement(const QString& sql, const Catalogue& catalogue)
      : sql_(sql), catalogue_(catalogue), t_(tokenize(sql)) {}

  QString rewritten() {
    // An unpaired "(" would keep -1 as its partner and next() would jump back to token 0, so such
    // a statement is returned unchanged before any walk starts.
    if (!matchParens()) return sql_;
    // A name that a WITH clause defines could stand for a table of the same name: with one,
    // nothing is taken as proven.
    for (const Token& t : t_)
      if (isWord(t, "with")) proofs_ = false;
    process(0, qsizetype(t_.size()));
    if (inserts_.empty()) return sql_;
    QString out;
    qsizetype at = 0;
    // The map is sorted by position, so one pass from left to right copies the text up to each
    // addition and then the addition itself.
    for (const auto& [pos, text] : inserts_) {
      out += QStringView(sql_).mid(at, pos - at);
      out += text;
      at = pos;
    }
    out += QStringView(sql_).mid(at);
    return out;
  }

private:
  static bool isWord(const Token& t, const char* w) { return t.kind == Kind::Word && t.name == QLatin1String(w); }
  static bool isPunct(const Token& t, char c) { return t.kind == Kind::Punct && t.punct == QLatin1Char(c); }
  static bool isName(const Token& t) { return t.kind == Kind::Word || t.kind == Kind::Quoted; }

  // Fills match_ with the index of the closing token for each "("; other tokens keep -1. False
  // when the parentheses do not pair up.
  bool matchParens() {
    match_.assign(t_.size(), -1);
    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < qsizetype(t_.size()); ++i) {
      if (isPunct(t_[i], '(')) {
        open.push_back(i);
      } else if (isPunct(t_[i], ')')) {
        if (open.empty()) return false;
        match_[open.back()] = i;
        open.pop_back();
      }
    }
    return open.empty();
  }

  // The next token at the same depth.
  qsizetype next(qsizetype i) const { return isPunct(t_[i], '(') ? match_[i] + 1 : i + 1; }

  bool orderByAt(qsizetype i, qsizetype e) const {
    return isWord(t_[i], "order") && i + 1 < e && isWord(t_[i + 1], "by");
  }

  // Every ORDER BY of the range and of the ranges inside it.
  void process(qsizetype b, qsizetype e) {
    // The range is passed along with each ORDER BY because its SELECT is looked for there. In
    // "array_agg(x ORDER BY y)" the parentheses hold no SELECT, so nothing is proven and y gets
    // its clause.
    for (qsizetype i = b; i < e; i = next(i)) {
      if (isPunct(t_[i], '(')) process(i + 1, match_[i]);
      else if (orderByAt(i, e)) orderBy(b, e, i + 2);
    }
  }

  // Splits the clause at commas of its own depth: in "coalesce(a, b), c" the keys are "coalesce(a,
  // b)" and "c". The words in the set end the list, among them those that open a window's frame.
  void orderBy(qsizetype rangeBegin, qsizetype rangeEnd, qsizetype first) {
    static const QSet<QString> ends{"limit", "offset", "fetch", "for", "rows", "range", "groups",
                                    "union", "intersect", "except", "window"};
    qsizetype end = first;
    while (end < rangeEnd && !isPunct(t_[end], ';') && !(t_[end].kind == Kind::Word && ends.contains(t_[end].name)))
      end = next(end);
    qsizetype itemBegin = first;
    // The extra round at i == end closes the last key, which no comma follows; the token at end is
    // not read, as it may lie past the last one.
    for (qsizetype i = first; i <= end; i = i < end ? next(i) : end + 1) {
      if (i < end && !isPunct(t_[i], ',')) continue;
      if (i > itemBegin) key(rangeBegin, rangeEnd, itemBegin, i);
      itemBegin = i + 1;
    }
  }

  // One sort key: tokens [b, e).
  void key(qsizetype rangeBegin, qsizetype rangeEnd, qsizetype b, qsizetype e) {
    if (e - b >= 2 && isWord(t_[e - 2], "nulls")) return;  // says where Null goes already
    bool descending = false;
    qsizetype exprEnd = e;
    // The direction is taken off before the column is looked up. "ORDER BY a DESC, b" becomes
    // "ORDER BY a DESC NULLS LAST, b NULLS FIRST" when neither is proven.
    if (isWord(t_[e - 1], "desc")) { descending = true; --exprEnd; }
    else if (isWord(t_[e - 1], "asc")) --exprEnd;
    if (exprEnd > b && proofs_) {
      const std::optional<ColumnRef> ref = columnAt(b, exprEnd);
      if (ref && neverNullKey(level(rangeBegin, rangeEnd), *ref)) return;
    }
    // The clause goes right behind the key's last token, not before the comma or the end of the
    // text: after "ORDER BY a -- note" it would otherwise land in the comment.
    inserts_.emplace(t_[e - 1].end, descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST"));
  }

  std::optional<ColumnRef> columnAt(qsizetype b, qsizetype e) const {
    if (e - b == 1 && isName(t_[b])) return ColumnRef{QString(), t_[b].name};
    if (e - b == 3 && isName(t_[b]) && isPunct(t_[b + 1], '.') && isName(t_[b + 2]))
      return ColumnRef{t_[b].name, t_[b + 2].name};
    return std::nullopt;
  }

  // ---- what a SELECT is made of ----

  const Level& level(qsizetype b, qsizetype e) {
    // The start alone identifies a range, since its end is the matching parenthesis or the end of
    // the statement. Several keys of one SELECT thus share one reading.
    auto it = levels_.find(b);
    if (it == levels_.end()) it = levels_.emplace(b, read(b, e)).first;
    return *it->second;
  }

  std::unique_ptr<Level> read(qsizetype b, qsizetype e) {
    auto lv = std::make_unique<Level>();
    qsizetype select = -1, from = -1, fromEnd = e;
    // next() steps over parentheses, so the SELECT and FROM of a subquery are not mistaken for
    // those of this level.
    for (qsizetype i = b; i < e; i = next(i)) {
      const Token& t = t_[i];
      if (t.kind != Kind::Word) continue;
      if (t.name == QLatin1String("union") || t.name == QLatin1String("intersect") ||
          t.name == QLatin1String("except"))
        return lv;  // the keys sort the rows of several SELECTs: nothing is proven
      if (select < 0 && t.name == QLatin1String("select")) {
        select = i;
      } else if (select >= 0 && from < 0 && t.name == QLatin1String("from")) {
        // "a IS DISTINCT FROM b" is no FROM clause.
        const bool distinctFrom = i - 1 > select && isWord(t_[i - 1], "distinct") && !isWord(t_[i - 2], "select");
        if (!distinctFrom) from = i;
      } else if (from >= 0 && fromEnd == e && (fromEndWords().contains(t.name))) {
        fromEnd = i;
      }
    }
    if (select < 0 || from < 0) return lv;
    readItems(*lv, select + 1, from);
    readSources(*lv, from + 1, fromEnd);
    lv->usable = true;
    return lv;
  }

  void readItems(Level& lv, qsizetype b, qsizetype e) {
    if (b < e && (isWord(t_[b], "distinct") || isWord(t_[b], "all"))) {
      ++b;
      // The parenthesised list of DISTINCT ON is no output column, so reading starts behind it.
      if (b < e && isWord(t_[b], "on") && b + 1 < e && isPunct(t_[b + 1], '(')) b = match_[b + 1] + 1;
    }
    qsizetype itemBegin = b;
    for (qsizetype i = b; i <= e; i = i < e ? next(i) : e + 1) {
      if (i < e && !isPunct(t_[i], ',')) continue;
      if (i > itemBegin) lv.items.push_back(item(itemBegin, i));
      itemBegin = i + 1;
    }
  }

  Level::Item item(qsizetype b, qsizetype e) const {
    Level::Item it;
    if (e - b == 1 && isPunct(t_[b], '*')) {
      it.star = true;
      return it;
    }
    if (e - b == 3 && isName(t_[b]) && isPunct(t_[b + 1], '.') && isPunct(t_[b + 2], '*')) {
      it.star = true;
      it.starQualifier = t_[b].name;
      return it;
    }
    qsizetype exprEnd = e;
    if (e - b >= 3 && isWord(t_[e - 2], "as") && isName(t_[e - 1])) {
      it.name = t_[e - 1].name;
      exprEnd = e - 2;
    } else if (e - b >= 2 && isName(t_[e - 1]) && !isPunct(t_[e - 2], '.')) {
      // Perhaps a name given without AS: taken as the item's name, its value unknown.
      it.name = t_[e - 1].name;
      return it;
    }
    it.ref = columnAt(b, exprEnd);
    if (it.ref && it.name.isEmpty()) it.name = it.ref->column;
    return it;
  }

  // Alternates between reading a source and walking on to the next comma or join; the kind of join
  // seen last decides whose rows may be filled with Null.
  void readSources(Level& lv, qsizetype b, qsizetype e) {
    enum class Join { Inner, Left, Right, Full };
    Join join = Join::Inner;
    bool expectSource = true;
    qsizetype i = b;
    while (i < e) {
      const Token& t = t_[i];
      if (expectSource) {
        if (isWord(t, "lateral") || isWord(t, "only")) { ++i; continue; }
        Level::Source s;
        if (isPunct(t, '(')) {
          if (i + 1 < match_[i] && isWord(t_[i + 1], "select")) {
            s.subBegin = i + 1;
            s.subEnd = match_[i];
          } else {
            s.opaque = true;  // a parenthesised join: its names are not looked into
          }
          i = match_[i] + 1;
        } else if (isName(t)) {
          s.relation = t.name;
          ++i;
          while (i + 1 < e && isPunct(t_[i], '.') && isName(t_[i + 1])) {
            s.relation = t_[i + 1].name;  // a schema-qualified name: the relation's own
            i += 2;
          }
          if (i < e && isPunct(t_[i], '(')) {
            s.opaque = true;  // a function's rows
            i = match_[i] + 1;
          }
        } else {
          s.opaque = true;
          ++i;
        }
        if (i < e && isWord(t_[i], "as")) ++i;
        if (i < e && (t_[i].kind == Kind::Quoted || (t_[i].kind == Kind::Word && !notAnAlias().contains(t_[i].name)))) {
          s.alias = t_[i].name;
          ++i;
          if (i < e && isPunct(t_[i], '(')) {
            s.opaque = true;  // its columns renamed
            i = match_[i] + 1;
          }
        } else {
          s.alias = s.relation;
        }
        // A left or full join fills the new source's columns with Null where no row matches, so
        // NOT NULL in the catalogue proves nothing for it.
        if (join == Join::Left || join == Join::Full) s.nullable = true;
        // A right or full join does the same to what stands before it. Sources before a comma are
        // marked too, which at worst adds a needless clause.
        if (join == Join::Right || join == Join::Full)
          for (Level::Source& earlier : lv.sources) earlier.nullable = true;
        lv.sources.push_back(s);
        expectSource = false;
        continue;
      }
      if (isPunct(t, ',')) {
        join = Join::Inner;
        expectSource = true;
        ++i;
        continue;
      }
      static const QSet<QString> joinWords{"natural", "inner", "left", "right", "full", "cross", "outer", "join"};
      // LEFT(x, 2) and q.left in a condition are no joins.
      const bool notJoin = (i + 1 < e && isPunct(t_[i + 1], '(')) || (i > b && isPunct(t_[i - 1], '.'));
      if (t.kind == Kind::Word && joinWords.contains(t.name) && !notJoin) {
        join = Join::Inner;
        // Reads the join's words up to and including JOIN: "LEFT OUTER JOIN" gives Left, while
        // "CROSS JOIN" leaves Inner.
        while (i < e && t_[i].kind == Kind::Word && joinWords.contains(t_[i].name)) {
          if (t_[i].name == QLatin1String("left")) join = Join::Left;
          else if (t_[i].name == QLatin1String("right")) join = Join::Right;
          else if (t_[i].name == QLatin1String("full")) join = Join::Full;
          const bool last = t_[i].name == QLatin1String("join");
          ++i;
          if (last) break;
        }
        expectSource = true;
        continue;
      }
      i = next(i);  // a join's condition
    }
  }

  // ---- what can be Null ----

  // A sort key of a SELECT: an output column by its name first, as the server reads it.
  bool neverNullKey(const Level& lv, const ColumnRef& ref) {
    if (!lv.usable) return false;
    // In "SELECT max(x) AS id FROM t ORDER BY id" the key is the maximum and not t.id, so a
    // never-Null t.id must not count. A qualified key goes straight to the sources.
    if (ref.qualifier.isEmpty())
      for (const Level::Item& it : lv.items)
        if (!it.star && it.name == ref.column) return neverNullOutput(lv, ref.column);
    return neverNullInput(lv, ref);
  }

  bool neverNullOutput(const Level& lv, const QString& column) {
    if (!lv.usable) return false;
    for (const Level::Item& it : lv.items) {
      if (it.star) continue;
      if (it.name == column) return it.ref && neverNullInput(lv, *it.ref);
    }
    // Named items come before a star. Only the first star is followed: with "a.*, b.*" a column
    // found only in b stays unproven.
    for (const Level::Item& it : lv.items)
      if (it.star) return neverNullInput(lv, ColumnRef{it.starQualifier, column});
    return false;
  }

  // Unknown is kept apart from No because a source that cannot be read might own the column, and
  // then an unqualified name cannot be pinned to another source.
  enum class Has { Yes, No, Unknown };

  Has sourceHas(const Level::Source& s, const QString& column) {
    if (s.opaque) return Has::Unknown;
    if (s.subBegin >= 0) {
      const Level& sub = level(s.subBegin, s.subEnd);
      if (!sub.usable) return Has::Unknown;
      for (const Level::Item& it : sub.items) {
        if (it.star) return Has::Unknown;
        if (it.name == column) return Has::Yes;
      }
      return Has::No;
    }
    const auto rel = catalogue_.relations.constFind(s.relation);
    if (rel == catalogue_.relations.constEnd()) return Has::Unknown;
    return rel->contains(column) ? Has::Yes : Has::No;
  }

  // Goes down through subqueries: for s.n over "(SELECT name AS n FROM t) s", n leads to name and
  // that to the catalogue's entry for t. A relation or column missing there counts as one that can
  // be Null.
  bool neverNullIn(const Level::Source& s, const QString& column) {
    if (s.opaque || s.nullable) return false;
    if (s.subBegin >= 0) return neverNullOutput(level(s.subBegin, s.subEnd), column);
    const auto rel = catalogue_.relations.constFind(s.relation);
    return rel != catalogue_.relations.constEnd() && rel->value(column, false);
  }

  bool neverNullInput(const Level& lv, const ColumnRef& ref) {
    if (!ref.qualifier.isEmpty()) {
      const Level::Source* found = nullptr;
      for (const Level::Source& s : lv.sources) {
        if (s.alias != ref.qualifier) continue;
        if (found) return false;  // the same name twice
        found = &s;
      }
      return found && neverNullIn(*found, ref.column);
    }
    // An unqualified name is proven only when exactly one source has it and no source is Unknown.
    const Level::Source* found = nullptr;
    for (const Level::Source& s : lv.sources) {
      switch (sourceHas(s, ref.column)) {
        case Has::Unknown: return false;
        case Has::No: break;
        case Has::Yes:
          if (found) return false;  // a name two relations have
          found = &s;
          break;
      }
    }
    return found && neverNullIn(*found, ref.column);
  }

  const QString& sql_;
  const Catalogue& catalogue_;
  std::vector<Token> t_;
  std::vector<qsizetype> match_;
  std::map<qsizetype, std::unique_ptr<Level>> levels_;
  std::map<qsizetype, QString> inserts_;
  bool proofs_ = true;
};

}  // namespace

// A cheap test that spares most of the work: a false hit such as a table "orders" only costs the
// reading, and the text comes back unchanged.
bool mayOrder(const QString& sql) { return sql.contains(QLatin1String("order"), Qt::CaseInsensitive); }

QString withSqlitePlaces(const QString& sql, const Catalogue& catalogue) {
  if (!mayOrder(sql)) return sql;
  return Statement(sql, catalogue).rewritten();
}

}  // namespace NullOrder
