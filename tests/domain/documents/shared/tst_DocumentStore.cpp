// Storing documents without any window, on both engines: a delivery and a goods receipt are
// saved, loaded, modified (and refused at a version another workstation has moved on from)
// and nullified, each checked in what reached the database: the header, the lines, the
// customer order a delivery takes, and the stock the database keeps.
#include <QtTest>

#include "base/run/RunState.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/documents/customer/OutOrder.h"
#include "domain/documents/shared/DocumentStore.h"
#include "domain/documents/stock/InStock.h"
#include "support/MasterData.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

using Outcome = DocumentStore::Outcome;

namespace {

const QString kOrder = QStringLiteral("G24C00103001");

// The clerk, C001, cabbage by the catty and apples by the box; ten catties of cabbage and
// five boxes of apples in stock, and an open order of C001.
bool makeData() {
  return MasterData::clerkAtWork(
      {{"C001", "北區超市", 5, 1}}, {{"P001", "高麗菜", 5, 40}, {"P002", "蘋果", 10, 1200}},
      {"INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES ('K0', '2024-03-01', 'S001', 1)",
       "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty) VALUES "
       "('K0', 1, 'P001', 5, 0, 10), ('K0', 2, 'P002', 10, 0, 5)",
       "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, IdUserAddNew, IsCompleteOutOrder) "
       "VALUES ('G24C00103001', '2024-03-05', 'C001', 1, 'BOSS', 0)"});
}

double stockOf(const QString& product) {
  return modDB::GetScalarDouble("SELECT COALESCE(SUM(StockQty), 0) FROM VSM_ProductStock WHERE ProductID = ?", {product});
}

// A kind's document as its window would hand it over; lines "product:unit:qty".
struct Kind {
  QString name;
  DocumentStore store;
  QString partner;
  QString detailTable;
  int sign;  // what a line does to the stock
};

Kind kindOf(const QString& name) {
  if (name == "delivery")
    return {name, DocumentStore(OutOrder::StoreKind()), "C001", "OR_DetailOutOrder", -1};
  return {name, DocumentStore(InStock::StoreKind()), "S001", "OR_DetailInStock", 1};
}

DocumentStore::Document document(const Kind& kind, const QStringList& lines) {
  DocumentStore::Document d;
  d.partnerID = kind.partner;
  d.date = QDate(2024, 3, 7);
  d.note = QStringLiteral("早上送");
  d.userID = QStringLiteral("CLERK");
  const QSet<QString> products{"P001", "P002"};
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList f = lines.at(i).split(':');
    d.named << DocumentStore::NamedLine{i + 1, f.at(0), f.at(1), true, true};
  }
  d.lines = [kind, lines, products](const QString& number) {
    QList<OutOrder::GridRow> out;
    QList<InStock::GridRow> in;
    for (int i = 0; i < lines.size(); ++i) {
      const QStringList f = lines.at(i).split(':');
      out << OutOrder::GridRow{i + 1, f.at(0), QString(), f.at(1), "30", QString(), f.at(2), QString()};
      in << InStock::GridRow{i + 1, f.at(0), QString(), f.at(1), "30", QString(), QString(), f.at(2), QString()};
    }
    return kind.sign < 0 ? OutOrder::Lines(out, products, number) : InStock::Lines(in, products, number);
  };
  return d;
}

// The stored lines of a document: "product:unit:qty" in item order.
QStringList storedLines(const Kind& kind, const QString& number) {
  QStringList out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return out;
  QSqlQuery& q = modConn::Run(
      QStringLiteral("SELECT ProductID, MeasurementUnitID, Qty FROM %1 WHERE OrderID = ? ORDER BY ItemNo").arg(kind.detailTable),
      {number});
  while (q.next())
    out << QStringLiteral("%1:%2:%3").arg(q.value(0).toString()).arg(q.value(1).toInt()).arg(q.value(2).toDouble());
  q.finish();
  modConn::CloseConnection();
  return out;
}

}  // namespace

class tst_DocumentStore : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { TestDb::isolateSettings(); }
  void cleanup() { modConn::Reset(); }

  // A document's life: saved under a drawn number, loaded, modified at the version loaded,
  // refused at a version gone by, nullified; the stock follows it while it is in force.
  void lifeOfADocument_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("kind");
    for (const QString& e : TestDb::engines())
      for (const char* k : {"delivery", "receipt"}) TestDb::engineRow(e, k) << QString(k);
  }
  void lifeOfADocument() {
    USE_FRESH_DB();
    QFETCH(QString, kind);
    QVERIFY(makeData());
    TestSeam seam;
    const Kind k = kindOf(kind);
    const bool delivery = k.sign < 0;
    const QString head = k.store.kind().headTable;

    DocumentStore::Document doc = document(k, {"P001:5:3", "P002:10:2"});
    if (delivery) doc.newColumns << modConn::Field{"CustomerOrderID", kOrder};
    const DocumentStore::Saved saved = k.store.Save(doc, [] { return QStringLiteral("save"); });
    QCOMPARE(saved.outcome, Outcome::Done);
    QCOMPARE(storedLines(k, saved.number), QStringList({"P001:5:3", "P002:10:2"}));
    QCOMPARE(stockOf("P001"), 10 + k.sign * 3.0);
    QCOMPARE(stockOf("P002"), 5 + k.sign * 2.0);
    if (delivery)
      QCOMPARE(modDB::GetScalarString("SELECT OutOrderID FROM OR_HeadCustomerOrder WHERE OrderID = ?", {kOrder}),
               saved.number);

    const std::optional<DocumentStore::Loaded> loaded = k.store.Load(saved.number);
    QVERIFY(loaded);
    QCOMPARE(loaded->header.value("Note").toString(), QStringLiteral("早上送"));
    QCOMPARE(loaded->header.value(k.store.kind().partnerColumn).toString(), k.partner);
    QCOMPARE(loaded->header.value("IdUserAddNew").toString(), QStringLiteral("CLERK"));
    QCOMPARE(loaded->lines.size(), 2);
    const qint64 version = loaded->header.value("RowVersion").toLongLong();
    QVERIFY(!k.store.Load(QStringLiteral("NOSUCH")));

    DocumentStore::Document changed = document(k, {"P001:5:4"});
    changed.number = saved.number;
    changed.version = version;
    changed.note = QStringLiteral("下午送");
    changed.userID = QStringLiteral("BOSS");
    QCOMPARE(k.store.Save(changed, [] { return QStringLiteral("save"); }).outcome, Outcome::Done);
    QCOMPARE(storedLines(k, saved.number), QStringList({"P001:5:4"}));
    QCOMPARE(stockOf("P001"), 10 + k.sign * 4.0);
    QCOMPARE(stockOf("P002"), 5.0);
    QCOMPARE(modDB::GetScalarString(QStringLiteral("SELECT IdUserModifyFirst FROM %1 WHERE OrderID = ?").arg(head),
                                    {saved.number}),
             QStringLiteral("BOSS"));

    // Another workstation's window still holds the version first loaded: nothing it saves
    // or nullifies takes effect.
    DocumentStore::Document stale = document(k, {"P002:10:1"});
    stale.number = saved.number;
    stale.version = version;
    QCOMPARE(k.store.Save(stale, [] { return QStringLiteral("save"); }).outcome, Outcome::ChangedElsewhere);
    QCOMPARE(k.store.Nullify(saved.number, version, "CLERK", [] { return QStringLiteral("nullify"); }).outcome,
             Outcome::ChangedElsewhere);
    QCOMPARE(storedLines(k, saved.number), QStringList({"P001:5:4"}));
    QCOMPARE(modDB::GetScalarString(QStringLiteral("SELECT Note FROM %1 WHERE OrderID = ?").arg(head), {saved.number}),
             QStringLiteral("下午送"));
    QCOMPARE(stockOf("P001"), 10 + k.sign * 4.0);

    const qint64 current = k.store.Load(saved.number)->header.value("RowVersion").toLongLong();
    QVERIFY(current > version);
    QCOMPARE(k.store.Nullify(saved.number, current, "CLERK", [] { return QStringLiteral("nullify"); }).outcome,
             Outcome::Done);
    QCOMPARE(modDB::GetScalarLong(QStringLiteral("SELECT Active FROM %1 WHERE OrderID = ?").arg(head), {saved.number}), 0);
    QCOMPARE(modDB::GetScalarString(QStringLiteral("SELECT IdUserNullify FROM %1 WHERE OrderID = ?").arg(head),
                                    {saved.number}),
             QStringLiteral("CLERK"));
    QCOMPARE(stockOf("P001"), 10.0);
    QCOMPARE(stockOf("P002"), 5.0);
    if (delivery)
      QCOMPARE(modDB::GetScalarLong("SELECT IsCompleteOutOrder FROM OR_HeadCustomerOrder WHERE OrderID = ?", {kOrder}), 0);
    QVERIFY(seam.reports.isEmpty());
    QCOMPARE(modConn::OpenDepth(), 0);
  }

  // A save that cannot stand stores nothing and says why: a customer order another delivery
  // has taken, a partner or a unit that is gone.
  void refusedSaves_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("why");
    for (const QString& e : TestDb::engines()) {
      TestDb::engineRow(e, "order taken") << "delivery" << "C001" << "P001:5:3" << int(Outcome::Refused) << kOrder;
      TestDb::engineRow(e, "supplier gone") << "receipt" << "S999" << "P001:5:3" << int(Outcome::Gone) << "S999";
      TestDb::engineRow(e, "unit gone") << "delivery" << "C001" << "P001:77:3" << int(Outcome::Gone) << "77";
    }
  }
  void refusedSaves() {
    USE_FRESH_DB();
    QFETCH(QString, kind);
    QFETCH(QString, partner);
    QFETCH(QString, line);
    QFETCH(int, outcome);
    QFETCH(QString, why);
    QVERIFY(makeData());
    QVERIFY(TestDb::exec("INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active, CustomerOrderID) "
                         "VALUES ('X1', '2024-03-06', 'C001', 1, 'G24C00103001')"));
    TestSeam seam;
    Kind k = kindOf(kind);
    k.partner = partner;
    DocumentStore::Document doc = document(k, {line});
    if (k.sign < 0) doc.newColumns << modConn::Field{"CustomerOrderID", kOrder};
    const DocumentStore::Saved saved = k.store.Save(doc, [] { return QStringLiteral("save"); });
    QCOMPARE(int(saved.outcome), outcome);
    QCOMPARE(saved.outcome == Outcome::Refused ? saved.refusal : saved.gone.code, why);
    // Only the fixture's own header row (X1, K0) is there.
    QCOMPARE(modDB::GetScalarLong(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.store.kind().headTable)), 1);
    QCOMPARE(modDB::GetScalarLong(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE OrderID <> 'K0'").arg(k.detailTable)), 0);
    QCOMPARE(stockOf("P001"), 10.0);
    QVERIFY(seam.reports.isEmpty());
  }
};

QTEST_GUILESS_MAIN(tst_DocumentStore)
#include "tst_DocumentStore.moc"
