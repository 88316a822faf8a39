#pragma once
// What the tests of the kept stock and counts compare: the document kinds and their tables, the
// stock as the database keeps it against the stock the first schema's definition sums from every
// line, the kept stock's text against GetFinalQty, the kept document counts and the counts of
// the Find pickers against counting the documents, and a few products to write documents of.
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <cmath>
#include <exception>
#include <iterator>

#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "domain/documents/customer/CustomerOrder.h"
#include "domain/documents/customer/CustomerQuote.h"
#include "domain/documents/customer/OutOrder.h"
#include "domain/documents/stock/InStock.h"
#include "domain/documents/stock/StockTaking.h"
#include "support/TestDb.h"

namespace StockChecks {

struct Kind {
  const char* head;
  const char* lines;
  const char* partner;
  const char* qty;
  bool itemActive;
};
inline const Kind kKinds[] = {
    {"OR_HeadInStock", "OR_DetailInStock", "SupplierID", "Qty", false},
    {"OR_HeadOutOrder", "OR_DetailOutOrder", "CustomerID", "Qty", false},
    {"OR_HeadStockTaking", "OR_DetailStockTaking", "StockRoomID", "STQty", true},
    {"OR_HeadCustomerQuote", "OR_DetailCustomerQuote", "CustomerID", "Price", false},
    {"OR_HeadCustomerOrder", "OR_DetailCustomerOrder", "CustomerID", "Qty", false},
};
inline constexpr int kKindCount = int(std::size(kKinds));

using Stock = QMap<QString, QList<double>>;

inline Stock readStock(const QString& from) {
  Stock out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return out;
  QSqlQuery q(modConn::Database());
  if (!q.exec(QStringLiteral("SELECT ProductID, InQty, OutQty, STQty, StockQty, FinalMeasurementUnitID, FinalCost, "
                             "FinalPrice FROM ") + from)) {
    qWarning("%s", qPrintable(q.lastError().text()));
    return out;
  }
  while (q.next()) {
    QList<double> values;
    for (int i = 1; i <= 7; ++i) values << q.value(i).toDouble();
    out.insert(q.value(0).toString(), values);
  }
  modConn::CloseConnection();
  return out;
}

// The stock by the first schema's definition, summed from every line.
inline Stock stockFromLines(const QString& engine) {
  const QString schema = TestDb::versionOneSchema(engine);
  const QRegularExpression view(QStringLiteral("CREATE VIEW VSM_ProductStock AS\\n(.*?);\\n"),
                                QRegularExpression::DotMatchesEverythingOption);
  const auto m = view.match(schema);
  if (!m.hasMatch()) return {};
  return readStock(QStringLiteral("(") + m.captured(1) + QStringLiteral(") AS O"));
}

inline QString differences(const Stock& kept, const Stock& fromLines) {
  QStringList out;
  if (kept.keys() != fromLines.keys()) out << QStringLiteral("products differ");
  for (auto it = fromLines.begin(); it != fromLines.end(); ++it) {
    const QList<double> k = kept.value(it.key());
    for (int i = 0; i < it.value().size(); ++i)
      if (k.size() != it.value().size() || std::abs(k[i] - it.value()[i]) > 1e-6)
        out << QStringLiteral("%1[%2]: %3 instead of %4").arg(it.key()).arg(i).arg(k.value(i)).arg(it.value()[i]);
  }
  return out.join(QStringLiteral("; "));
}

// The products whose kept stock text is not what GetFinalQty writes of their stock now (under
// the settings as they are now).
inline QString textDifferences() {
  QStringList out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return QStringLiteral("no connection");
  QSqlQuery q(modConn::Database());
  if (!q.exec(QStringLiteral("SELECT ProductID, StockQtyText, GetFinalQty(StockQty, FinalMeasurementUnitID) "
                             "FROM VSM_ProductStock ORDER BY ProductID")))
    return q.lastError().text();
  while (q.next())
    if (q.value(1).toString() != q.value(2).toString())
      out << QStringLiteral("%1: %2 instead of %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
  modConn::CloseConnection();
  return out.join(QStringLiteral("; "));
}

// Where the document counts the database keeps differ from the documents with lines.
inline QString countDifferences() {
  static const QList<QPair<int, QPair<const char*, const char*>>> kinds = {
      {1, {"OR_HeadCustomerQuote", "OR_DetailCustomerQuote"}}, {10, {"OR_HeadCustomerOrder", "OR_DetailCustomerOrder"}},
      {20, {"OR_HeadInStock", "OR_DetailInStock"}},             {30, {"OR_HeadOutOrder", "OR_DetailOutOrder"}},
      {60, {"OR_HeadStockTaking", "OR_DetailStockTaking"}}};
  QStringList out;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return QStringLiteral("no connection");
  QSqlQuery q(modConn::Database());
  for (const auto& k : kinds) {
    const QString sql = QStringLiteral(
        "SELECT (SELECT DocumentCount FROM VSM_DocumentCount WHERE OrderType = %1), "
        "(SELECT COUNT(*) FROM %2 AS H WHERE EXISTS (SELECT 1 FROM %3 AS D WHERE D.OrderID = H.OrderID))")
                            .arg(k.first)
                            .arg(QLatin1String(k.second.first), QLatin1String(k.second.second));
    if (!q.exec(sql) || !q.next()) return q.lastError().text();
    if (q.value(0).isNull() || q.value(0).toInt() != q.value(1).toInt())
      out << QStringLiteral("%1: kept %2, counted %3").arg(k.first).arg(q.value(0).toString()).arg(q.value(1).toInt());
  }
  modConn::CloseConnection();
  return out.join(QStringLiteral("; "));
}

// Where the number of rows of each document window's Find statement, as the database keeps
// it, differs from its rows counted.
inline QString partnerCountDifferences() {
  const QList<QPair<QString, QString>> finds = {
      {CustomerQuote::FindSql(), CustomerQuote::FindCountSql()}, {CustomerOrder::FindSql(), CustomerOrder::FindCountSql()},
      {OutOrder::FindSql(), OutOrder::FindCountSql()},           {InStock::FindSql(), InStock::FindCountSql()},
      {StockTaking::FindSql(), StockTaking::FindCountSql()}};
  QStringList out;
  try {
    for (const auto& f : finds) {
      const int counted = modDB::GetScalarLong(QStringLiteral("SELECT COUNT(*) FROM (") + f.first + QStringLiteral(") AS Q"));
      const int kept = modDB::GetScalarLong(f.second);
      if (kept != counted) out << QStringLiteral("%1: kept %2, counted %3").arg(f.second).arg(kept).arg(counted);
    }
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return out.join(QStringLiteral("; "));
}

inline bool products() {
  return TestDb::execAll({
      "INSERT INTO BC_MeasurementUnit (MeasurementUnitID, MeasurementUnitName) VALUES (10, '箱')",
      "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, Price, Cost) VALUES "
      "('P01', '高麗菜', 5, 30, 20), ('P02', '蘋果', 10, 500, 400), ('P03', '蔥', 2, 80, 50), "
      "('P04', '蒜', 6, 10, 8), ('P05', '筍', 5, 60, 45)",
      "INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ('A001', '北區超市'), ('A002', '南區超市')",
      "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('A001', '甲農場'), ('A002', '乙農場')",
  });
}

}  // namespace StockChecks
