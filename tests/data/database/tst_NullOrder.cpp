// Where empty values sort: first ascending and last descending on both engines, as SQLite
// counts Null the smallest value. The text a PostgreSQL session runs says so for every sort
// key that can be Null, and leaves a key that cannot be Null as written (its index serves the
// order); the rows then come in one order on both engines.
#include <QSqlQuery>
#include <QtTest>

#include "data/database/Dialect.h"
#include "data/database/NullOrder.h"
#include "data/database/modConn.h"
#include "support/TestDb.h"

namespace {

// T: Id NOT NULL, Name and SortOrder nullable. U: Id NOT NULL, TID nullable. V a view.
NullOrder::Catalogue catalogue() {
  NullOrder::Catalogue c;
  c.relations["t"] = {{"id", true}, {"name", false}, {"sortorder", false}};
  c.relations["u"] = {{"id", true}, {"tid", false}, {"name", false}};
  c.relations["v"] = {{"id", false}, {"name", false}};
  return c;
}

QStringList column(const QString& sql, const modConn::Params& params = {}) {
  QStringList out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return out;
  QSqlQuery& q = modConn::Run(sql, params);
  while (q.next()) out << (q.isNull(0) ? QStringLiteral("<Null>") : q.value(0).toString());
  q.finish();
  modConn::CloseConnection();
  return out;
}

}  // namespace

class tst_NullOrder : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  // The PostgreSQL text of a statement: a key that can be Null is told SQLite's place for it;
  // a key shown never Null, a key that says where Null goes, and everything else stay as written.
  void placesWritten_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    const auto same = [](const char* tag, const QString& sql) { QTest::newRow(tag) << sql << sql; };
    QTest::newRow("ascending") << "SELECT Name FROM T ORDER BY Name" << "SELECT Name FROM T ORDER BY Name NULLS FIRST";
    QTest::newRow("descending, then ascending keys")
        << "SELECT Name FROM T ORDER BY SortOrder DESC, Name ASC, Id"
        << "SELECT Name FROM T ORDER BY SortOrder DESC NULLS LAST, Name ASC NULLS FIRST, Id";
    same("a NOT NULL column", "SELECT Name FROM T ORDER BY Id");
    same("a NOT NULL column, descending", "SELECT Name FROM T ORDER BY T.Id DESC LIMIT 1");
    same("an alias of a table", "SELECT a.Name FROM T AS a INNER JOIN U AS b ON b.TID = a.Id ORDER BY a.Id, b.Id");
    QTest::newRow("the outer side of a LEFT JOIN")
        << "SELECT U.Id FROM U LEFT JOIN T AS a ON a.Id = U.TID ORDER BY a.Id, U.Id"
        << "SELECT U.Id FROM U LEFT JOIN T AS a ON a.Id = U.TID ORDER BY a.Id NULLS FIRST, U.Id";
    QTest::newRow("the outer side of a RIGHT JOIN")
        << "SELECT U.Id FROM U RIGHT OUTER JOIN T ON T.Id = U.TID ORDER BY U.Id, T.Id"
        << "SELECT U.Id FROM U RIGHT OUTER JOIN T ON T.Id = U.TID ORDER BY U.Id NULLS FIRST, T.Id";
    same("a key read a page at a time through the list's own statement",
         "SELECT * FROM (SELECT Name AS ListField, T.Id AS BoundColumn FROM T) AS Q WHERE Q.BoundColumn > ? "
         "ORDER BY Q.BoundColumn LIMIT 200");
    QTest::newRow("a nullable column of the subquery")
        << "SELECT * FROM (SELECT Name AS ListField, Id FROM T) AS Q ORDER BY Q.ListField DESC LIMIT 200 OFFSET 400"
        << "SELECT * FROM (SELECT Name AS ListField, Id FROM T) AS Q ORDER BY Q.ListField DESC NULLS LAST LIMIT 200 OFFSET 400";
    QTest::newRow("an output name over a column of the same name")
        << "SELECT Name AS Id FROM T ORDER BY Id" << "SELECT Name AS Id FROM T ORDER BY Id NULLS FIRST";
    QTest::newRow("a column that two tables have")
        << "SELECT T.Name FROM T, U WHERE U.TID = T.Id ORDER BY Id" << "SELECT T.Name FROM T, U WHERE U.TID = T.Id ORDER BY Id NULLS FIRST";
    QTest::newRow("an expression") << "SELECT Id FROM T ORDER BY COALESCE(Name, '') || 'x', 2"
                                   << "SELECT Id FROM T ORDER BY COALESCE(Name, '') || 'x' NULLS FIRST, 2 NULLS FIRST";
    QTest::newRow("a view's column") << "SELECT * FROM V ORDER BY Id" << "SELECT * FROM V ORDER BY Id NULLS FIRST";
    QTest::newRow("a relation the catalogue lacks") << "SELECT * FROM W ORDER BY Id" << "SELECT * FROM W ORDER BY Id NULLS FIRST";
    QTest::newRow("rows of several SELECTs") << "SELECT Id FROM T UNION SELECT Id FROM U ORDER BY Id"
                                             << "SELECT Id FROM T UNION SELECT Id FROM U ORDER BY Id NULLS FIRST";
    QTest::newRow("a name a WITH clause defines")
        << "WITH T AS (SELECT NULL AS Id) SELECT Id FROM T ORDER BY Id" << "WITH T AS (SELECT NULL AS Id) SELECT Id FROM T ORDER BY Id NULLS FIRST";
    same("a key that says where Null goes", "SELECT Name FROM T ORDER BY Name NULLS LAST, SortOrder DESC NULLS FIRST");
    QTest::newRow("a subquery's own order and a window's")
        << "SELECT Id, (SELECT U.Name FROM U WHERE U.TID = T.Id ORDER BY U.Name LIMIT 1) AS N, "
           "ROW_NUMBER() OVER (PARTITION BY Id ORDER BY Name DESC) AS R FROM T ORDER BY T.Id"
        << "SELECT Id, (SELECT U.Name FROM U WHERE U.TID = T.Id ORDER BY U.Name NULLS FIRST LIMIT 1) AS N, "
           "ROW_NUMBER() OVER (PARTITION BY Id ORDER BY Name DESC NULLS LAST) AS R FROM T ORDER BY T.Id";
    same("ORDER BY in texts and quoted names", "SELECT 'ORDER BY Name' AS \"order by x\" FROM T -- ORDER BY Name\n");
    QTest::newRow("texts beside the keys")
        << "SELECT Name || '：' AS 名稱 FROM T WHERE Name <> 'ORDER BY' ORDER BY 名稱, Id"
        << "SELECT Name || '：' AS 名稱 FROM T WHERE Name <> 'ORDER BY' ORDER BY 名稱 NULLS FIRST, Id";
    same("no ORDER BY", "SELECT Name FROM T WHERE Id = ?");
  }
  void placesWritten() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(NullOrder::withSqlitePlaces(sql, catalogue()), expected);
  }

  // The session's own catalogue decides: on PostgreSQL a document number or a product code
  // (NOT NULL keys) keeps its plain order, a supplier code gets SQLite's place; SQLite runs
  // every statement as written.
  void sessionCatalogue_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("postgresql");
    for (const QString& e : TestDb::engines()) {
      const QString paged = "SELECT * FROM (SELECT H.OrderID || '' AS ListField, H.OrderID AS BoundColumn "
                            "FROM OR_HeadCustomerOrder AS H) AS Q WHERE Q.BoundColumn > ? ORDER BY Q.BoundColumn LIMIT 200";
      TestDb::engineRow(e, "paged document list") << paged << paged;
      TestDb::engineRow(e, "products by supplier")
          << "SELECT ProductID FROM BF_Product ORDER BY SupplierID, ProductID"
          << "SELECT ProductID FROM BF_Product ORDER BY SupplierID NULLS FIRST, ProductID";
    }
  }
  void sessionCatalogue() {
    USE_FRESH_DB();
    QFETCH(QString, sql);
    QFETCH(QString, postgresql);
    modConn::Guard guard;
    QVERIFY(modConn::OpenConnection());
    QCOMPARE(Dialect::statementText(modConn::Database(), sql), engine == "sqlite" ? sql : postgresql);
    modConn::CloseConnection();
  }

  // The rows themselves: Null before the empty text before any other text (letters by their
  // code, upper case first, then the Chinese characters), ascending; the reverse descending.
  void sameRowsInOrder_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");
    const QString from = " FROM BF_Product WHERE ProductID LIKE 'N%'";
    for (const QString& e : TestDb::engines()) {
      TestDb::engineRow(e, "text ascending")
          << "SELECT SupplierID" + from + " ORDER BY SupplierID, ProductID"
          << QStringList{"<Null>", "<Null>", "", "B", "a", "乙"};
      TestDb::engineRow(e, "text descending")
          << "SELECT SupplierID" + from + " ORDER BY SupplierID DESC, ProductID"
          << QStringList{"乙", "a", "B", "", "<Null>", "<Null>"};
      TestDb::engineRow(e, "number, then text descending")
          << "SELECT ProductID" + from + " ORDER BY SortOrder, SupplierID DESC"
          << QStringList{"N3", "N6", "N2", "N1", "N5", "N4"};
      TestDb::engineRow(e, "through an outer join and a subquery, a page at a time")
          << "SELECT * FROM (SELECT P.ProductID, C.ProductCategoryName FROM BF_Product AS P "
             "LEFT JOIN BC_ProductCategory AS C ON C.ProductCategoryID = P.ProductCategoryID WHERE P.ProductID LIKE 'N%') "
             "AS Q ORDER BY Q.ProductCategoryName DESC, Q.ProductID LIMIT 3 OFFSET 2"
          << QStringList{"N6", "N3", "N4"};
    }
  }
  void sameRowsInOrder() {
    USE_FRESH_DB();
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    // N1: no supplier, sort order 10; N2: empty supplier, 10; N3: "a", no sort order, a category
    // whose row is gone; N4: "B", 20; N5: "乙", 20; N6: no supplier and no sort order.
    QVERIFY(TestDb::execAll(
        {"INSERT INTO BC_ProductCategory (ProductCategoryID, ProductCategoryName) VALUES (1, '葉菜類')",
         "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, SortOrder, ProductCategoryID) VALUES "
         "('N1', '甲', NULL, 10, 1), ('N2', '乙', '', 10, 1), ('N3', '丙', 'a', NULL, 9), "
         "('N4', '丁', 'B', 20, NULL), ('N5', '戊', '乙', 20, NULL), ('N6', '己', NULL, NULL, 1)"}));
    QCOMPARE(column(sql), expected);
  }
};

QTEST_GUILESS_MAIN(tst_NullOrder)
#include "tst_NullOrder.moc"
