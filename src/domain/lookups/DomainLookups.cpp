/*
 * Answers single questions about partners, products, units and users from the database. One-value
 * answers come through modDB's scalar helpers; answers of several columns open a connection, copy
 * the fields out of a recordset and close it. Questions about a partner first go through
 * partnerOf, so that one statement serves suppliers and customers alike. "Not found" is told by
 * the return value, and its form differs between the methods (empty text, false, 0 or -1), so a
 * caller has to test for the one its method uses.
 */
#include "domain/lookups/DomainLookups.h"

#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "base/run/RunState.h"

namespace modDB_ZORIV {

namespace {

struct Partner {
  QString table;
  QString key;
};

// Table and column names cannot be bound as parameters, so they are put into the SQL text; they
// come from these literals only, while the partner's code is always bound. For another type the
// answer is false and *p stays as it was.
bool partnerOf(qint16 targetType, Partner* p) {
  if (targetType == TargetSupplier) { *p = {QStringLiteral("BF_Supplier"), QStringLiteral("SupplierID")}; return true; }
  if (targetType == TargetCustomer) { *p = {QStringLiteral("BF_Customer"), QStringLiteral("CustomerID")}; return true; }
  return false;
}

// A code of the wrong length cannot match a fixed-length key, so callers use this to answer
// without a query.
bool lengthIs(const QString& code, qint16 length) { return code.size() == length; }

}  // namespace

QString GetSupplierName(const QString& supplierID) {
  if (!lengthIs(supplierID, modSystem_ZORIV::FixedLengthSupplierID)) return QString();
  return modDB::GetScalarString(QStringLiteral("SELECT SupplierName FROM BF_Supplier WHERE SupplierID = ?"), {supplierID});
}

QString GetCustomerName(const QString& customerID) {
  if (!lengthIs(customerID, modSystem_ZORIV::FixedLengthCustomerID)) return QString();
  return modDB::GetScalarString(QStringLiteral("SELECT CustomerName FROM BF_Customer WHERE CustomerID = ?"), {customerID});
}

QString GetProductName(const QString& productID) {
  if (!lengthIs(productID, modSystem_ZORIV::FixedLengthProductID)) return QString();
  return modDB::GetScalarString(QStringLiteral("SELECT ProductName FROM BF_Product WHERE ProductID = ?"), {productID});
}

// No length is checked here, unlike the lookups by partner or product code above: the ID is
// queried as it comes.
QString GetUserNameByID(const QString& idUser) {
  return modDB::GetScalarString(QStringLiteral("SELECT NameUser FROM BF_User WHERE IdUser = ?"), {idUser});
}

// The code read back must equal the one asked for, so a row that matches only under a looser
// database comparison, such as one ignoring case, does not count as existing.
bool IsExistCustomer(const QString& customerID) {
  if (!lengthIs(customerID, modSystem_ZORIV::FixedLengthCustomerID)) return false;
  return modDB::GetScalarString(QStringLiteral("SELECT CustomerID FROM BF_Customer WHERE CustomerID = ?"),
                                {customerID}) == customerID;
}

// -1 marks a code of the wrong length, which keeps it apart from a price of 0.
double GetProductPrice(const QString& productID) {
  if (!lengthIs(productID, modSystem_ZORIV::FixedLengthProductID)) return -1;
  return modDB::GetScalarDouble(QStringLiteral("SELECT Price FROM BF_Product WHERE ProductID = ?"), {productID});
}

// The inner join means a partner whose title ID matches no company yields no row, just like an
// unknown partner.
QString GetSelfCompanyName(qint16 targetType, const QString& targetID) {
  Partner p;
  if (!partnerOf(targetType, &p)) return QString();
  return modDB::GetScalarString(
      QStringLiteral("SELECT S.CompanyName FROM BF_SelfCompanyTitle AS S INNER JOIN %1 AS T "
                     "ON S.SelfCompanyID = T.SelfCompanyTitleID WHERE T.%2 = ?").arg(p.table, p.key),
      {targetID});
}

bool IsValidUnitID(qint16 unitID) { return unitID > 0; }

bool IsWeightUnit(qint16 unitID) {
  return modDB::GetScalarBoolean(
      QStringLiteral("SELECT SystemWeightUnit FROM BC_MeasurementUnit WHERE MeasurementUnitID = ?"), {int(unitID)});
}

// Returns 0 both for an unknown target type and for a partner that is not found, where
// GetProductUnit returns -1. The left join keeps the unit ID even when the unit itself has no row;
// only the name is then missing.
qint16 GetPartnerUnit(qint16 targetType, const QString& targetID, QString* unitName) {
  Partner p;
  unitName->clear();
  if (!partnerOf(targetType, &p)) return 0;
  modConn::Guard guard;
  modConn::OpenConnection();
  Recordset rs = modConn::OpenRecordset(
      QStringLiteral("SELECT T.MeasurementUnitID, MU.MeasurementUnitName FROM %1 AS T "
                     "LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = T.MeasurementUnitID "
                     "WHERE T.%2 = ?").arg(p.table, p.key),
      {targetID});
  qint16 unit = 0;
  if (!rs.atEnd()) {
    unit = modDB::FieldToInteger(rs.value(0));
    *unitName = modDB::FieldToString(rs.value(1));
  }
  rs.close();
  modConn::CloseConnection();
  return unit;
}

// Starts from the product's own unit and replaces it with the partner's when that unit is a system
// weight unit. A product in weight unit 5 asked for a customer trading in unit 3 gives 3 and that
// unit's name; a product in a non-weight unit keeps its own whoever the partner is. The result is
// -1 when the product is not found.
qint16 GetProductUnit(const QString& productID, qint16 targetType, const QString& targetID, QString* unitName) {
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return -1;
  QString name;
  qint16 unit = -1;
  bool weight = false;
  {
    Recordset rs = modConn::OpenRecordset(
        QStringLiteral("SELECT P.MeasurementUnitID, MU.MeasurementUnitName, MU.SystemWeightUnit FROM BF_Product AS P "
                       "LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = P.MeasurementUnitID "
                       "WHERE P.ProductID = ?"),
        {productID});
    if (!rs.atEnd()) {
      unit = modDB::FieldToInteger(rs.value(0));
      name = modDB::FieldToString(rs.value(1));
      weight = modDB::FieldToBoolean(rs.value(2));
    }
    rs.close();
  }
  Partner p;
  // With a target type that is neither supplier nor customer, partnerOf fails and the product's
  // own unit stands.
  if (unit != -1 && weight && partnerOf(targetType, &p)) {
    // A product weighed in a system weight unit is sold in the unit its partner trades in.
    Recordset rs = modConn::OpenRecordset(
        QStringLiteral("SELECT T.MeasurementUnitID, MU.MeasurementUnitName FROM %1 AS T "
                       "LEFT JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = T.MeasurementUnitID "
                       "WHERE T.%2 = ?").arg(p.table, p.key),
        {targetID});
    if (!rs.atEnd()) {
      unit = modDB::FieldToInteger(rs.value(0));
      name = modDB::FieldToString(rs.value(1));
    } else {
      // The partner has no row, so there is no trading unit to give, and the product's weight unit
      // is not used in its place.
      unit = -1;
    }
    rs.close();
  }
  modConn::CloseConnection();
  *unitName = name;
  return unit;
}

// The inner join makes a partner whose payment type is not in SC_PaymentType come out as -1, the
// same as a missing partner. On the two early returns *paymentTypeName is left untouched, so the
// return value has to be tested first.
qint16 GetPartnerPaymentType(qint16 targetType, const QString& targetID, QString* paymentTypeName) {
  Partner p;
  if (!partnerOf(targetType, &p)) return -1;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return -1;
  Recordset rs = modConn::OpenRecordset(
      QStringLiteral("SELECT T.PaymentTypeID, PT.PaymentTypeName FROM %1 AS T "
                     "INNER JOIN SC_PaymentType AS PT ON PT.PaymentTypeID = T.PaymentTypeID WHERE T.%2 = ?")
          .arg(p.table, p.key),
      {targetID});
  qint16 type = -1;
  paymentTypeName->clear();
  if (!rs.atEnd()) {
    type = modDB::FieldToInteger(rs.value(0));
    *paymentTypeName = modDB::FieldToString(rs.value(1));
  }
  rs.close();
  modConn::CloseConnection();
  return type;
}

// Works in two steps: the partner's row gives the title ID, and that ID gives the company's name,
// phone and address. The three outputs are written only when the company's row is found; otherwise
// they keep what the caller put in them.
void GetSelfCompany(qint16 targetType, const QString& targetID, QString* companyName, QString* phone,
                    QString* address) {
  Partner p;
  partnerOf(targetType, &p);
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return;
  bool failed = false;
  QString sSQL;
  int titleID = 0;
  bool found = false;
  // The lambda captures by reference, so the text it builds shows the variables as they are when
  // it is called, not as they are here. That is why sSQL is set before each step runs.
  StepRunner run([&] {
    return QStringLiteral("例外程序　　　　　：\tmodDB_ZORIV.GetSelfCompany\r\n\r\n") +
           QStringLiteral("TargetType　　　　：\t") + QString::number(targetType) + QStringLiteral("\r\n") +
           QStringLiteral("TargetID　　　　　：\t") + targetID + QStringLiteral("\r\n") +
           QStringLiteral("bErr　　　　　　　：\t") + (failed ? QStringLiteral("True") : QStringLiteral("False")) +
           QStringLiteral("\r\n") + QStringLiteral("sSQL　　　　　　　：\t") + sSQL + QStringLiteral("\r\n") +
           QStringLiteral("sTableName　　　　：\t") + p.table + QStringLiteral("\r\n") +
           QStringLiteral("sFieldName　　　　：\t") + p.key + QStringLiteral("\r\n") +
           QStringLiteral("iSelfCompanyID　　：\t") + QString::number(titleID) + QStringLiteral("\r\n");
  });
  sSQL = QStringLiteral("SELECT SelfCompanyTitleID FROM %1 WHERE %2 = ?").arg(p.table, p.key);
  // An unknown target type left p empty, so there is no table to ask.
  if (p.table.isEmpty()) return;
  if (!run([&] {
        Recordset rs = modConn::OpenRecordset(sSQL, {targetID});
        found = !rs.atEnd();
        if (found) titleID = modDB::FieldToLong(rs.value(0));
        rs.close();
      }))
    return;
  // Without a partner row titleID is still its initial 0, which must not be looked up as a
  // company.
  if (!found) return;
  sSQL = QStringLiteral("SELECT CompanyName, PhoneTel, AddressCompany FROM BF_SelfCompanyTitle WHERE SelfCompanyID = ?");
  run([&] {
    Recordset rs = modConn::OpenRecordset(sSQL, {titleID});
    if (!rs.atEnd()) {
      *companyName = modDB::FieldToString(rs.value(0));
      *phone = modDB::FieldToString(rs.value(1));
      *address = modDB::FieldToString(rs.value(2));
    }
    rs.close();
  });
}

// A unitID of -1 stands for the default unit. For a weight unit the stock is multiplied by the
// factor from its own unit to the one asked for and passed through GetFinalQty: 10 in stock with a
// factor of 1.5 hands it 15. For other units the stock is returned as the view holds it, without
// conversion.
QString GetProductStockQty(const QString& productID, qint16 unitID) {
  if (!lengthIs(productID, modSystem_ZORIV::FixedLengthProductID)) return QString();
  if (unitID == -1) unitID = modSystem_ZORIV::DefaultUnitID;
  if (IsWeightUnit(unitID))
    return modDB::GetScalarString(
        QStringLiteral("SELECT GetFinalQty(PS.StockQty * M.TransformFactor, M.ToUnitID) FROM VSM_ProductStock AS PS "
                       "INNER JOIN V_MeasurementUnitFromSystemDefault AS M ON M.FromUnitID = PS.FinalMeasurementUnitID "
                       "WHERE PS.ProductID = ? AND M.ToUnitID = ?"),
        {productID, int(unitID)});
  return modDB::GetScalarString(QStringLiteral("SELECT StockQty FROM VSM_ProductStock WHERE ProductID = ?"), {productID});
}

// Empty text means the code is good. The length is tested first, so a code of the wrong length
// gets the message about length and costs no query.
QString ProductIDProblem(const QString& productID) {
  QString problem;
  const qint16 length = modSystem_ZORIV::FixedLengthProductID;
  if (productID.size() != length) {
    problem = QStringLiteral("您輸入的「產品代碼：") + productID + QStringLiteral("」長度不正確\r\n\r\n") +
              QStringLiteral("系統限制的產品代碼長度固定為 ") + QString::number(length) + QStringLiteral(" 碼");
  } else if (modDB::GetScalarString(QStringLiteral("SELECT ProductID FROM BF_Product WHERE ProductID = ?"), {productID}) !=
             productID) {
    problem = ProductMissingText(productID);
  }
  return problem;
}

QString ProductMissingText(const QString& productID) {
  return QStringLiteral("資料庫中找不到此「產品代碼： ") + productID + QStringLiteral(" 」");
}

bool CheckProductID(const QString& productID) { return ProductIDProblem(productID).isEmpty(); }

}  // namespace modDB_ZORIV
