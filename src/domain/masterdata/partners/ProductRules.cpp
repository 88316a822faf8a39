#include "domain/masterdata/partners/ProductRules.h"

#include "data/database/Dialect.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"

namespace ProductRules {

namespace {

const QString kBreak = QStringLiteral("\r\n");

// The number of one line of the kind that names the product and meets the condition, or "".
// Table names come from the kinds' table; every value is bound.
QString findLine(const DocumentKind& kind, const QString& condition, const modDB::Params& params) {
  const QString sql = QStringLiteral(
                          "SELECT H.OrderID FROM %1 H INNER JOIN %2 D ON D.OrderID = H.OrderID "
                          "LEFT JOIN BC_MeasurementUnit U ON U.MeasurementUnitID = D.MeasurementUnitID "
                          "WHERE D.ProductID = ?%3 LIMIT 1")
                          .arg(kind.headTable, kind.lineTable, condition);
  return modDB::GetScalarString(sql, params);
}

}  // namespace

const QList<DocumentKind>& DocumentKinds() {
  static const QList<DocumentKind> kinds = {
      {QStringLiteral("OR_HeadCustomerOrder"), QStringLiteral("OR_DetailCustomerOrder"), QStringLiteral("客戶訂購單")},
      {QStringLiteral("OR_HeadInStock"), QStringLiteral("OR_DetailInStock"), QStringLiteral("入庫單")},
      {QStringLiteral("OR_HeadOutOrder"), QStringLiteral("OR_DetailOutOrder"), QStringLiteral("送貨單")},
      {QStringLiteral("OR_HeadStockTaking"), QStringLiteral("OR_DetailStockTaking"), QStringLiteral("盤點單")},
  };
  return kinds;
}

bool IsWeightUnitNumber(qint64 unitID) { return unitID >= 1 && unitID <= 9; }

std::optional<Refusal> CheckUnitChange(const QString& productID, qint64 newUnitID) {
  QString condition;
  QString reason;
  modDB::Params params{productID};
  if (IsWeightUnitNumber(newUnitID)) {
    // A line in a unit of the firm's own cannot become weighed; a line whose unit has no
    // row (or no flag) is not counted as one.
    condition = QStringLiteral(" AND H.Active = 1 AND U.SystemWeightUnit = 0");
    reason = QStringLiteral("不允許「計量單位」由自訂計量單位變更為秤重單位");
  } else {
    condition = QStringLiteral(" AND H.Active = 1 AND D.MeasurementUnitID <> ?");
    reason = QStringLiteral("不允許「計量單位」由其它任一種相異單位變更至此自訂計量單位");
    params << newUnitID;
  }
  for (const DocumentKind& kind : DocumentKinds()) {
    const QString orderID = findLine(kind, condition, params);
    if (orderID.isEmpty()) continue;
    return Refusal{kind.documentName, orderID,
                   QStringLiteral("修改「預設計量單位」時違背系統規則") + kBreak + kBreak +
                       QStringLiteral("已有單據紀錄的情況下") + kBreak + reason + kBreak + kBreak +
                       QStringLiteral("單據名稱：") + kind.documentName + kBreak +
                       QStringLiteral("單據代碼：") + orderID};
  }
  return std::nullopt;
}

std::optional<Refusal> CheckDeletion(const QString& productID, const QString& productName) {
  if (productName.isEmpty())
    return Refusal{QString(), QString(), QStringLiteral("「產品名稱」不允許空白，請重新載入資料")};
  for (const DocumentKind& kind : DocumentKinds()) {
    const QString orderID = findLine(kind, QString(), {productID});
    if (orderID.isEmpty()) continue;
    return Refusal{kind.documentName, orderID,
                   QStringLiteral("單據紀錄已有此貨品紀錄，不允許刪除") + kBreak + kBreak +
                       QStringLiteral("單據名稱：") + kind.documentName + kBreak +
                       QStringLiteral("單據代碼：") + orderID + kBreak +
                       QStringLiteral("產品名稱：") + productName};
  }
  return std::nullopt;
}

std::optional<Refusal> DeleteProduct(const QString& productID, const QString& productName, bool* removed) {
  *removed = false;
  if (productName.isEmpty()) return CheckDeletion(productID, productName);
  // Held against every other writer: a save that holds the product (MasterRows) ends first,
  // and the rule below then reads its lines.
  const QString lock = Dialect::rowLockSql(modConn::Database(), Dialect::RowLock::Update);
  modConn::Run(QStringLiteral("SELECT ProductID FROM BF_Product WHERE ProductID = ?") + lock, {productID}).finish();
  if (auto refusal = CheckDeletion(productID, productName)) return refusal;
  *removed = modConn::ExecuteSQL(QStringLiteral("DELETE FROM BF_Product WHERE ProductID = ?"), {productID}) > 0;
  return std::nullopt;
}

}  // namespace ProductRules
