#pragma once
// The print data environment: its own connection conDE to the firm's database and the four
// commands that read a document's print rows for the layouts. One for the whole run.
#include <QString>

#include "documents/customer/print/ReportLayout.h"

namespace deMain {

// The connection string conDE uses: the application's (modConn::ConnectString, set at
// start-up), or, before start-up has built one, the same string composed from the run's
// server address and catalog.
QString ConnectString();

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
