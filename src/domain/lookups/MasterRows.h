#pragma once
// The master rows a document names, held while the document is stored. The database refuses
// deleting a customer, supplier, product or unit that stored documents name; holding the rows
// a save names lets that refusal see the document being saved as well: a delete waits for the
// save and is then refused, and a row that a delete still open has removed is waited for and
// then found gone, so nothing is stored naming it.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace MasterRows {

enum class Kind { Customer, Supplier, Product, Unit };

// Reads which of the codes name a row of the kind and holds those rows until the session's
// transaction ends; answers the codes that name none, each once, in the order given (blank
// codes are left out; a unit is its number). Other holders and writers of the rows' other
// columns do not wait. Throws DbError when the server does not answer.
QStringList Hold(QSqlDatabase& db, Kind kind, const QStringList& codes);
// The same on the shared connection, inside the transaction it has open.
QStringList Hold(Kind kind, const QStringList& codes);
// The codes that name no row of the kind, read on the shared connection without holding any.
QStringList Missing(Kind kind, const QStringList& codes);

}  // namespace MasterRows
