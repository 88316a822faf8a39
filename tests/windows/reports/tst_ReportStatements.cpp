// The statements of the settlement inquiries, the company stock report, the goods receipt's
// proposal and the demand reports give the same answers before and after the upgrade that
// made them quick (FORMAT's short ways, the open demand taken from the open orders, the
// lines of a period found through their headers): a database of the released version, filled
// with a year of generated trade, answers each statement; brought up to this version, it
// answers each again, exactly alike.
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <algorithm>

#include "TradeFixture.h"
#include "base/run/RunState.h"
#include "data/database/DbSchema.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/documents/stock/InStock.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/reports/frmPB_CustomerOutOrder.h"
#include "windows/reports/frmPB_SupplierInStock.h"
#include "windows/reports/frmRP_CustomerOrderInSupplier.h"
#include "windows/reports/frmRP_StockCompany.h"
#include "windows/reports/frmRP_SupplierInCustomerOrder.h"

namespace {

// Every row of a statement as text, in the order the server gives it (sorted for a statement
// that asks for no order); the statement and its values head the list, so that a difference
// names them.
QStringList answer(const QString& sql, const modConn::Params& params = {}, bool sorted = false) {
  QStringList rows;
  QStringList given;
  for (const QVariant& v : params) given << v.toString();
  rows << sql + QStringLiteral(" -- ") + given.join(u',');
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return rows << QStringLiteral("no connection");
  QSqlQuery& q = modConn::Run(sql, params);
  while (q.next()) {
    QStringList cells;
    for (int c = 0; c < q.record().count(); ++c)
      cells << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
    rows << cells.join(u'|');
  }
  q.finish();
  if (sorted) std::sort(rows.begin() + 1, rows.end());
  return rows;
}

// A settlement inquiry's statements (grid and totals, summary and detail) for a partner (empty:
// all) and a period (invalid dates: none).
QStringList inquiry(SettlementInquiry& w, const QString& partner, const QDate& from, const QDate& to) {
  QStringList out;
  w.txtPartnerID->setText(partner);
  w.txtDate1->setText(from.isValid() ? from.toString(QStringLiteral("yyyy/MM/dd")) : QString());
  w.txtDate2->setText(to.isValid() ? to.toString(QStringLiteral("yyyy/MM/dd")) : QString());
  for (QRadioButton* mode : {w.ssoQueryTotal, w.ssoQueryDetail}) {
    mode->setChecked(true);
    modConn::Params grid, totals;
    const QString gridSql = w.gridStatement(grid);
    out += answer(gridSql, grid);
    const QString totalsSql = w.totalsStatement(totals);
    out += answer(totalsSql, totals);
  }
  return out;
}

// Every statement compared, on the database the shared connection points at.
QStringList answers(const QDate& first, const QDate& last) {
  QStringList out;
  {
    frmPB_CustomerOutOrder receivables;
    frmPB_SupplierInStock payables;
    for (SettlementInquiry* w : {static_cast<SettlementInquiry*>(&receivables), static_cast<SettlementInquiry*>(&payables)}) {
      // Each month of all partners, the whole history, and one partner's quarter.
      for (QDate m(first.year(), first.month(), 1); m <= last; m = m.addMonths(1))
        out += inquiry(*w, QString(), m, m.addMonths(1).addDays(-1));
      out += inquiry(*w, QString(), QDate(), QDate());
      const QString partner = w == &receivables ? TradeFixture::customerID(1) : TradeFixture::supplierID(2);
      out += inquiry(*w, partner, last.addMonths(-3), last);
    }
  }
  {
    frmRP_StockCompany stock;
    modConn::Params grid, totals;
    const QString gridSql = stock.gridStatement(grid);
    const QString totalsSql = stock.totalsStatement(totals);
    out += answer(gridSql + QStringLiteral(" ORDER BY V.ProductID"), grid);
    out += answer(totalsSql, totals);
  }
  // The open demand: the views whole, and as the receipt and the demand reports ask for it.
  out += answer(QStringLiteral("SELECT * FROM V_CustomerOrderInSuppier ORDER BY OrderID, ProductID, MeasurementUnitID, Qty"));
  out += answer(QStringLiteral("SELECT * FROM V_CustomerOrderInSupplierPrdtGroup ORDER BY SupplierID, ProductID, "
                               "FinalMeasurementUnitID"));
  for (int s = 1; s <= 12; ++s) {
    const QString supplier = TradeFixture::supplierID(s);
    out += answer(InStock::ProposalSql(), {supplier});
    for (int p = s; p <= TradeFixture::kProducts; p += 1000)
      for (int unit : {2, 5, 10})
        out += answer(InStock::OrderedInUnitSql(), {supplier, TradeFixture::productID(p), unit});
    frmRP_SupplierInCustomerOrder demand;
    demand.txtSupplierID->setText(supplier);
    modConn::Params params;
    const QString demandSql = demand.gridStatement(params);
    out += answer(demandSql, params, true);
    out += answer(frmRP_SupplierInCustomerOrder::customerTextStatement(), {supplier});
    frmRP_CustomerOrderInSupplier orders;
    orders.txtSupplierID->setText(s == 1 ? QString() : supplier);
    for (QRadioButton* order : {orders.ssoSortByOrderID, orders.ssoSortByProductID}) {
      order->setChecked(true);
      modConn::Params ordersParams;
      const QString ordersSql = orders.gridStatement(ordersParams);
      out += answer(ordersSql, ordersParams);
    }
  }
  return out;
}

// The first difference of two answers, empty when they agree.
QString difference(const QStringList& before, const QStringList& after) {
  QString statement;
  for (qsizetype i = 0; i < qMax(before.size(), after.size()); ++i) {
    const QString b = before.value(i), a = after.value(i);
    if (b.contains(QStringLiteral(" -- "))) statement = b;
    if (a != b) return QStringLiteral("%1\nbefore: %2\nafter:  %3").arg(statement, b, a);
  }
  return QString();
}

}  // namespace

class tst_ReportStatements : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { modConn::Reset(); }

  void sameAnswersAfterTheUpgrade_data() { TestDb::addEngineRows(); }
  void sameAnswersAfterTheUpgrade() {
    QFETCH(QString, engine);
    QString error;
    const QString address = TestDb::useOldVersion(engine, 4, &error);
    QVERIFY2(!address.isEmpty(), qPrintable(error));
    // A year of trade at a share of the volume: about a thousand orders of 10 to 30 lines,
    // their deliveries, the receipts and the weekly adjustments.
    TradeFixture::Options trade;
    trade.years = 1;
    trade.scale = 0.015;
    TradeFixture::Summary summary;
    {
      modConn::Guard guard;
      QVERIFY(modConn::OpenConnection());
      QSqlDatabase db = modConn::Database();
      QVERIFY2(TradeFixture::fill(db, trade, &summary, &error), qPrintable(error));
    }
    // More of the demand open than the last day's: a month of orders not yet delivered, some
    // marked neither way, some lines withdrawn, and a product given another unit.
    const bool opened = TestDb::execAll({
        QStringLiteral("UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = CASE WHEN OrderID LIKE '%3' THEN NULL "
                       "ELSE 0 END WHERE OrderDate >= '%1'")
            .arg(summary.last.addMonths(-1).toString(Qt::ISODate)),
        QStringLiteral("UPDATE OR_DetailCustomerOrder SET ItemActive = 0 WHERE ItemNo = 7"),
        QStringLiteral("UPDATE BF_Product SET MeasurementUnitID = 2 WHERE ProductID = '%1'").arg(TradeFixture::productID(5)),
    }, &error);
    QVERIFY2(opened, qPrintable(error));
    TestSeam seam;
    const QStringList before = answers(summary.first, summary.last);
    QVERIFY(before.size() > 100);

    modConn::Reset();
    int from = 0;
    QVERIFY2(DbSchema::UpgradeDatabase(address, modSystem::DatabaseName, &error, &from), qPrintable(error));
    QCOMPARE(from, 4);
    modConn::Setup(address);
    const QStringList after = answers(summary.first, summary.last);
    QVERIFY2(seam.reports.isEmpty(), qPrintable(seam.reports.join("\n")));
    QCOMPARE(difference(before, after), QString());
    QCOMPARE(after.size(), before.size());
  }
};

QTEST_MAIN(tst_ReportStatements)
#include "tst_ReportStatements.moc"
