#pragma once
// Where Null goes in a sorted result. SQLite counts Null as the smallest value: first in an
// ascending sort, last in a descending one. PostgreSQL counts it as the largest. The firm
// sees one order on both engines, SQLite's, so a statement that PostgreSQL runs has each
// ORDER BY key that can be Null given SQLite's place for Null ("NULLS FIRST" ascending,
// "NULLS LAST" descending). A key that cannot be Null is left as written, so that an index
// still serves its order (a document list read a page at a time by its number).
#include <QHash>
#include <QString>

namespace NullOrder {

// What the database's catalogue says of its tables and views: per relation (its name as the
// server keeps it, lower case unless created quoted), each column and whether it is declared
// NOT NULL. A view's columns count as nullable.
struct Catalogue {
  QHash<QString, QHash<QString, bool>> relations;
};

// Whether the statement has an ORDER BY at all (a quick test before any reading).
bool mayOrder(const QString& sql);

// The statement with SQLite's place for Null written after every ORDER BY key that the
// catalogue does not show to be never Null: a column of a table declared NOT NULL, reached
// through no outer join (directly, or through a subquery's select list). A key that already
// says where Null goes stays as it is; so does everything else of the statement.
QString withSqlitePlaces(const QString& sql, const Catalogue& catalogue);

}  // namespace NullOrder
