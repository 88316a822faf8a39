#pragma once
// The two rules that keep a product's master row from contradicting the documents that name
// it: a saved product's unit may change only where no document in force disagrees, and a
// product that any document line names (nullified ones included) may not be deleted.
// The checks only read; the deletion runs the rule and the delete in one transaction. A
// failing statement throws DbError to the window, which reports it and refuses; the window
// also shows the refusal texts these functions compose.
#include <QList>
#include <QString>
#include <optional>

namespace ProductRules {

// The documents that move or order goods, in the order the rules search them.
// Quotations are not among them: a quoted product is free to change or go.
struct DocumentKind {
  QString headTable;
  QString lineTable;
  QString documentName;
};
const QList<DocumentKind>& DocumentKinds();

// A rule's refusal: the text of the message and the document it found.
struct Refusal {
  QString documentName;
  QString orderID;
  QString message;
};

// Units 1 to 9 are the system weight units; the rule goes by number alone.
bool IsWeightUnitNumber(qint64 unitID);

// The unit-change rule for an existing product and the unit now chosen for it
// (message title "儲存檢核").
std::optional<Refusal> CheckUnitChange(const QString& productID, qint64 newUnitID);

// The deletion rule for the shown product (message title "刪除檢核"). An empty name means
// no product is shown.
std::optional<Refusal> CheckDeletion(const QString& productID, const QString& productName);

// Deletes the product by the deletion rule, inside the transaction the caller has open on the
// shared connection: the product's row is held first, so that a document being saved at
// another workstation that names it is waited for and then found by the rule. Answers the
// rule's refusal (nothing deleted), or nothing; *removed tells whether a row went.
std::optional<Refusal> DeleteProduct(const QString& productID, const QString& productName, bool* removed);

inline const QString kUnitChangeTitle = QStringLiteral("儲存檢核");
inline const QString kDeletionTitle = QStringLiteral("刪除檢核");

}  // namespace ProductRules
