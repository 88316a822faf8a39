#pragma once
// The names, units, payment types, company titles, prices and stock that the windows look up
// while a user types a document or a report's criteria. Read-only; every typed code is bound.
#include <QString>
#include <QtGlobal>

namespace modDB_ZORIV {

// Partner selector: 1 supplier, 2 customer.
constexpr qint16 TargetSupplier = 1;
constexpr qint16 TargetCustomer = 2;

QString GetSupplierName(const QString& supplierID);
QString GetCustomerName(const QString& customerID);
QString GetProductName(const QString& productID);
QString GetUserNameByID(const QString& idUser);
bool IsExistCustomer(const QString& customerID);
// The product's list price; 0 when not found or Null; -1 for a code of the wrong length.
double GetProductPrice(const QString& productID);
QString GetSelfCompanyName(qint16 targetType, const QString& targetID);
bool IsValidUnitID(qint16 unitID);
bool IsWeightUnit(qint16 unitID);

// The partner's own unit (0 and an empty name when not found).
qint16 GetPartnerUnit(qint16 targetType, const QString& targetID, QString* unitName);
// The unit of a product line: the product's unit, or the partner's when the product is
// counted in a system weight unit. -1 when the product (or that partner) is not found.
qint16 GetProductUnit(const QString& productID, qint16 targetType, const QString& targetID, QString* unitName);
// The partner's payment type and its name; -1 when not found or not reachable.
qint16 GetPartnerPaymentType(qint16 targetType, const QString& targetID, QString* paymentTypeName);
// The own company title linked to the partner; out values untouched when there is none.
void GetSelfCompany(qint16 targetType, const QString& targetID, QString* companyName, QString* phone,
                    QString* address);
// The product's stock as display text in a unit (-1: the system default unit).
QString GetProductStockQty(const QString& productID, qint16 unitID);
// Why a product code is not usable (its length, or no such product); empty when it is.
// The window code shows the problem (modUI_ZORIV::CheckProductID).
QString ProductIDProblem(const QString& productID);
// The problem of a code of the right length that names no product.
QString ProductMissingText(const QString& productID);
// Whether a product code is usable.
bool CheckProductID(const QString& productID);

}  // namespace modDB_ZORIV
