/*
 * Saves, nullifies and loads documents of any kind from the table and column names in its Kind. A
 * save or nullify runs as one transaction whose lambda returns false to roll back, having first
 * put the reason in the result; the outcome becomes Done only after the transaction reports
 * success. A save writes the header, holds the rows the document names, writes the lines and then
 * runs the extra steps, an order that the locking depends on. The object keeps no state besides
 * its Kind, so versions and numbers come from the caller each time.
 */
#include "domain/documents/shared/DocumentStore.h"

#include <QSqlQuery>

#include "base/errors/DbError.h"
#include "data/database/Recordset.h"
#include "data/database/StepRunner.h"
#include "data/database/modDB.h"
#include "domain/lookups/DocumentNumbers.h"

namespace {

// The kind's steps, then the caller's: the first that fails or refuses leaves the transaction.
bool runSteps(std::initializer_list<const DocumentStore::Steps*> all, StepRunner& run, const QString& number,
              QString* refusal, DocumentStore::Outcome* outcome) {
  // An empty function in the list is passed over. A step that returns true but left a refusal text
  // still stops the run.
  for (const DocumentStore::Steps* steps : all)
    if (*steps && (!(*steps)(run, number, refusal) || !refusal->isEmpty())) {
      // Without a refusal text the outcome stays at its default, Failed, which is how a caller
      // tells a broken step from a refused document.
      if (!refusal->isEmpty()) *outcome = DocumentStore::Outcome::Refused;
      return false;
    }
  return true;
}

}  // namespace

// Sets only what differs between kinds. The other members keep their defaults, so a kind whose
// partner is not a customer must change partnerRows itself, or its partner is looked up among the
// customers.
DocumentStore::Kind DocumentStore::Kind::of(qint16 orderType, const QString& headTable, const QString& detailTable,
                                            const QString& partnerColumn, const QString& linesSql) {
  Kind k;
  k.orderType = orderType;
  k.headTable = headTable;
  k.detailTable = detailTable;
  k.partnerColumn = partnerColumn;
  k.linesSql = linesSql;
  return k;
}

DocumentStore::DocumentStore(Kind kind) : kind_(std::move(kind)) {}

DocumentStore::Saved DocumentStore::Save(const Document& document, const std::function<QString()>& contextText,
                                         const Steps& further) const {
  const bool adding = document.number.isEmpty();
  Saved result;
  QStringList goneBefore;
  // Notes the products already missing before the transaction starts, so that holdNamedRows can
  // tell them from products deleted during the save. If this look-up fails or is skipped, the save
  // ends as Failed with nothing written.
  if (kind_.linesNeedProducts && kind_.productsGuarded) {
    QStringList products;
    for (const NamedLine& l : document.named) products << l.productID;
    StepRunner run(contextText);
    if (!run([&] { goneBefore = MasterRows::Missing(MasterRows::Kind::Product, products); }) || run.skipped())
      return result;
  }
  // One transaction, run again from its start when the user retries after a failure: the
  // number is drawn again and nothing of the failed run is left.
  const bool saved = RunTransaction(contextText, [&](StepRunner& run) {
    // The lambda may run several times, so each run starts from a fresh result; otherwise a
    // refusal or number from a rolled back run would survive into the next.
    result = Saved();
    QString number = document.number;
    result.number = number;
    if (adding) {
      if (!run([&] {
            // Drawn inside the transaction: a number previewed before is not reserved.
            number = modDB_ZORIV::GetNewOrderID(kind_.orderType, document.partnerID);
            modConn::Fields f{{kind_.keyColumn, number},
                              {QStringLiteral("Active"), 1},
                              {kind_.partnerColumn, document.partnerID},
                              {QStringLiteral("IdUserAddNew"), document.userID}};
            f += document.newColumns;
            f << modConn::Field{QStringLiteral("OrderDate"), document.date}
              << modConn::Field{QStringLiteral("Note"), document.note};
            modConn::InsertRow(kind_.headTable, f);
          }))
        return false;
      result.number = number;
    } else {
      // The header row first, before any line: it is the document's lock on both engines, and
      // it changes only while the document is in force and still at the version loaded.
      long changed = 0;
      if (!run([&] {
            const QDateTime now = modDB::GetServerTime();
            // The version test in the WHERE clause and this increment work together: two windows
            // load version 4, the first save makes it 5, and the second, still asking for 4,
            // changes no row.
            QStringList sets{kind_.versionColumn + QStringLiteral(" = ") + kind_.versionColumn + QStringLiteral(" + 1"),
                             QStringLiteral("IdUserModifyLast = ?"), QStringLiteral("TimeModifyLast = ?"),
                             QStringLiteral("OrderDate = ?"), QStringLiteral("Note = ?")};
            modConn::Params values{document.userID, now, document.date, document.note};
            // Column names go into the statement as text and values are bound by position, so both
            // lists must grow in step, with number and version last for the WHERE clause.
            for (const modConn::Field& f : document.modifiedColumns) {
              sets << f.name + QStringLiteral(" = ?");
              values << f.value;
            }
            values << number << document.version;
            changed = modConn::ExecuteSQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND Active = 1 AND %4 = ?")
                                              .arg(kind_.headTable, sets.join(QStringLiteral(", ")), kind_.keyColumn,
                                                   kind_.versionColumn),
                                          values);
            // The first modification is stamped once: later saves find TimeModifyFirst filled and
            // leave it. Both stamps share one server time, so they are equal after the first
            // change.
            if (changed == 1)
              modConn::ExecuteSQL(QStringLiteral("UPDATE %1 SET IdUserModifyFirst = ?, TimeModifyFirst = ? "
                                                 "WHERE %2 = ? AND TimeModifyFirst IS NULL")
                                      .arg(kind_.headTable, kind_.keyColumn),
                                  {document.userID, now, number});
          }))
        return false;
      // Zero rows is not a database error, so no step has failed; returning false here is what
      // rolls back and keeps the lines untouched.
      if (changed != 1) {
        result.outcome = Outcome::ChangedElsewhere;
        return false;
      }
      if (!run([&] {
            // Lines are replaced as a whole, not compared, so document.lines must return the
            // complete set and not just the changed ones.
            modConn::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(kind_.detailTable, kind_.keyColumn),
                                {number});
          }))
        return false;
    }
    // What the document names is held before its lines are written: a delete at another
    // workstation either waits for this save or has removed the row, and then nothing is stored.
    if (!run([&] { result.gone = holdNamedRows(document, adding, goneBefore); })) return false;
    if (result.gone.what != Gone::What::Nothing) {
      result.outcome = Outcome::Gone;
      return false;
    }
    if (!run([&] {
          // Called only now because the lines need the drawn number. It is called again on a
          // retry, so it must be able to build the same lines more than once. Without a function
          // the document is stored with no lines.
          const QList<modConn::Fields> lines = document.lines ? document.lines(number) : QList<modConn::Fields>();
          for (const modConn::Fields& line : lines) modConn::InsertRow(kind_.detailTable, line);
        }))
      return false;
    return runSteps({&kind_.saveSteps, &further}, run, number, &result.refusal, &result.outcome);
  });
  if (saved) result.outcome = Outcome::Done;
  return result;
}

// Holds partner, products and units in that order and returns the first one gone, with the grid
// row that names it for a product or unit. Must run inside the save's transaction.
DocumentStore::Gone DocumentStore::holdNamedRows(const Document& document, bool adding,
                                                  const QStringList& goneBefore) const {
  // A stored document's partner is stored already, and the database refuses its deletion.
  const QString& partner = document.partnerID;
  if (adding && kind_.partnerRows && !partner.isEmpty())
    if (!MasterRows::Hold(*kind_.partnerRows, {partner}).isEmpty()) return Gone{Gone::What::Partner, partner, 0};
  QStringList products, units;
  for (const NamedLine& l : document.named) {
    products << l.productID;
    // A line without a unit above 0 is never stored.
    if (l.unitID.toInt() > 0) units << l.unitID;
  }
  if (kind_.productsGuarded) {
    const QStringList missing = MasterRows::Hold(MasterRows::Kind::Product, products);
    // A missing product refuses the save only if the line shows it and it still existed
    // beforehand. When goneBefore was not filled because the kind does not set linesNeedProducts,
    // every missing product that is shown refuses.
    for (const NamedLine& l : document.named)
      if (l.productShown && missing.contains(l.productID) && !goneBefore.contains(l.productID))
        return Gone{Gone::What::Product, l.productID, l.row};
  }
  const QStringList missing = MasterRows::Hold(MasterRows::Kind::Unit, units);
  for (const NamedLine& l : document.named)
    if (l.unitShown && missing.contains(l.unitID)) return Gone{Gone::What::Unit, l.unitID, l.row};
  return Gone();
}

// Follows the pattern of Save, but touches only the header row; the stored lines stay, and
// anything else to be undone belongs in the steps.
DocumentStore::Nullified DocumentStore::Nullify(const QString& number, qint64 version, const QString& userID,
                                                const std::function<QString()>& contextText,
                                                const Steps& further) const {
  Nullified result;
  const bool done = RunTransaction(contextText, [&](StepRunner& run) {
    result = Nullified();
    long changed = 0;
    // Only a document in force, at the version loaded; its header row is taken first.
    if (!run([&] {
          // Raising the version as well makes a window that loaded the document earlier fail its
          // own save. A second nullify finds Active = 0 and changes nothing.
          changed = modConn::ExecuteSQL(
              QStringLiteral("UPDATE %1 SET Active = 0, IdUserNullify = ?, TimeNullify = GETDATE(), "
                             "%3 = %3 + 1 WHERE %2 = ? AND Active = 1 AND %3 = ?")
                  .arg(kind_.headTable, kind_.keyColumn, kind_.versionColumn),
              {userID, number, version});
        }))
      return false;
    if (changed != 1) {
      result.outcome = Outcome::ChangedElsewhere;
      return false;
    }
    return runSteps({&kind_.nullifySteps, &further}, run, number, &result.refusal, &result.outcome);
  });
  if (done) result.outcome = Outcome::Done;
  return result;
}

QString DocumentStore::headerSql() const {
  return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(kind_.headTable, kind_.keyColumn);
}

Recordset DocumentStore::ReadHeader(const QString& number) const { return modConn::OpenRecordset(headerSql(), {number}); }

std::optional<DocumentStore::Loaded> DocumentStore::Load(const QString& number) const {
  modConn::Guard guard;
  if (!modConn::OpenConnection())
    throw DbError(DbError::E_FAIL, QStringLiteral("The database cannot be reached"), QStringLiteral("DocumentStore"));
  Loaded loaded;
  QSqlQuery& head = modConn::Run(headerSql(), {number});
  const bool found = head.next();
  // The record is copied out before finish() releases the result, and the header query is finished
  // before the lines are read.
  if (found) loaded.header = head.record();
  head.finish();
  // A kind without a lines statement loads its header alone, with an empty list of lines.
  if (found && !kind_.linesSql.isEmpty()) {
    QSqlQuery& lines = modConn::Run(kind_.linesSql, {number});
    while (lines.next()) loaded.lines << lines.record();
    lines.finish();
  }
  modConn::CloseConnection();
  if (!found) return std::nullopt;
  return loaded;
}
