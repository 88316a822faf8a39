#pragma once
// The print data environment: its own session conDE to the firm's database, opened by the
// connection module on the shared connection's address and catalog, and the four commands
// that read a document's print rows for the layouts. One for the whole run.
#include <QString>

#include "domain/print/ReportLayout.h"

namespace deMain {

// Each command reads the print rows of the document numbered orderID into its result set,
// in line order (ItemNo). The whole number is bound, however long it is. The result set
// stays open until its close(), so that the next print reads afresh. A failure (the server
// cannot be reached, a statement fails) throws DbError to the caller's handler.
void cmdVOR_CustomerQuote(const QString& orderID);
void cmdVOR_CustomerOrder(const QString& orderID);
void cmdVOR_OutOrder(const QString& orderID);
void cmdVOR_InStock(const QString& orderID);

Report::Rows& rscmdVOR_CustomerQuote();
Report::Rows& rscmdVOR_CustomerOrder();
Report::Rows& rscmdVOR_OutOrder();
Report::Rows& rscmdVOR_InStock();

}  // namespace deMain
