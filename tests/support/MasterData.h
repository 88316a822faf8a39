#pragma once
// The master-data rows the document tests start from, on the current test database: the
// firm's users, letterhead, box unit and supplier, and the customers and products a test
// names. With SignIn::clerk() it is the clerk at work on a set-up workstation.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace MasterData {

struct Customer {
  QString id, name;
  int unitID = 5;    // the unit the customer buys by
  int titleID = 0;   // the firm's letterhead printed for the customer; 0 for none
};

struct Product {
  QString id, name;
  int unitID = 5;
  std::optional<double> price = std::nullopt;  // none: Null
  bool barcode = false;   // marked for barcode labels
  bool inactive = false;  // withdrawn
};

// The users CLERK (王小明) and BOSS (李大華), the letterhead "佳禾蔬果行" (title 1), the box
// unit (10, "箱"), the supplier S001 (甲農場) who supplies every product, then the customers,
// the products and any further statements. False when a row could not be written.
bool write(const QList<Customer>& customers, const QList<Product>& products, const QStringList& more = {});

// SignIn::clerk() and write().
bool clerkAtWork(const QList<Customer>& customers, const QList<Product>& products, const QStringList& more = {});

}  // namespace MasterData
