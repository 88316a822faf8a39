#pragma once
// Storing a document: a new one saved under a number drawn in its transaction, a stored one
// modified or nullified only while it is in force and at the version it was loaded at, and
// one loaded by number. Each runs in one transaction on the step runner (a failed step rolls
// everything back before it is reported; retry runs the whole transaction again) and holds
// the master rows the document names while it is stored. Configured once per kind of
// document (its tables, key, version and partner columns, its own steps); nothing here needs
// a window, and nothing here tells the user: the caller tells what the outcome says.
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "data/database/modConn.h"
#include "domain/lookups/MasterRows.h"

class Recordset;
class StepRunner;

class DocumentStore {
public:
  // Steps of the kind's own inside a transaction, after the document's rows: false leaves
  // the transaction (rolled back); a text in *refusal refuses the document, rolling it back,
  // for the caller to tell.
  using Steps = std::function<bool(StepRunner& run, const QString& number, QString* refusal)>;

  struct Kind {
    qint16 orderType = 0;        // the number letter and the default date
    QString headTable;           // "OR_HeadOutOrder"
    QString detailTable;         // "OR_DetailOutOrder"
    QString keyColumn = QStringLiteral("OrderID");
    QString versionColumn = QStringLiteral("RowVersion");
    QString partnerColumn = QStringLiteral("CustomerID");
    // What the partner of a new document is, held while it is saved; none where every
    // document of the kind has the same partner.
    std::optional<MasterRows::Kind> partnerRows = MasterRows::Kind::Customer;
    // The database refuses deleting a product that lines of this kind name: the save holds
    // its lines' products as it holds the partner and the units.
    bool productsGuarded = true;
    // A line is stored only while its product exists: a product already gone when the save
    // begins is passed over (the kind's line rule leaves it out), one deleted while the save
    // runs refuses it.
    bool linesNeedProducts = false;
    // The lines of a stored document, "?" its number, in the kind's order.
    QString linesSql;
    // The kind's own steps of a save (after the lines) and of a nullify (after the header).
    Steps saveSteps;
    Steps nullifySteps;

    // A kind of these tables, partner column and lines, stored by number and version.
    static Kind of(qint16 orderType, const QString& headTable, const QString& detailTable,
                   const QString& partnerColumn, const QString& linesSql);
  };

  // A line as the document names it: its product and unit, and whether they are shown on
  // the line as stored. A product or unit shown that is gone by the time the save holds it
  // refuses the save; a line whose product was missing already is left to the kind's rule.
  struct NamedLine {
    int row = 0;  // where the caller shows the line
    QString productID;
    QString unitID;
    bool productShown = false;
    bool unitShown = false;
  };

  struct Document {
    QString number;      // empty for a new document: the save draws its number
    qint64 version = 0;  // a stored document's version as it was loaded
    QString partnerID;
    QDate date;
    QString note;
    QString userID;       // who saves it
    // The kind's own header columns: of a new header row, and set on a modified one.
    modConn::Fields newColumns;
    modConn::Fields modifiedColumns;
    // The rows stored as lines under the number (drawn by then), in order.
    std::function<QList<modConn::Fields>(const QString& number)> lines;
    QList<NamedLine> named;
  };

  enum class Outcome {
    Done,
    ChangedElsewhere,  // not in force, or not at the version loaded: nothing changed
    Gone,              // a row the document names is gone (see Saved::gone)
    Refused,           // the kind's own steps refused it (the refusal says why)
    Failed             // a step failed and was reported, or was left
  };
  struct Gone {
    enum class What { Nothing, Partner, Product, Unit } what = What::Nothing;
    QString code;
    int row = 0;  // of the line naming it
  };
  struct Saved {
    Outcome outcome = Outcome::Failed;
    QString number;  // the document's number (a new one's as drawn)
    Gone gone;
    QString refusal;
  };
  struct Nullified {
    Outcome outcome = Outcome::Failed;
    QString refusal;
  };
  // A stored document as read: its header row and its lines (the kind's lines statement).
  struct Loaded {
    QSqlRecord header;
    QList<QSqlRecord> lines;
  };

  explicit DocumentStore(Kind kind);
  const Kind& kind() const { return kind_; }

  // Saves a new document (no number) or modifies a stored one, the header row first, then
  // the rows it names held, its lines and the steps: the kind's, then the caller's further
  // steps. Failures are reported under contextText.
  Saved Save(const Document& document, const std::function<QString()>& contextText, const Steps& further = {}) const;
  // Nullifies a stored document in force at the version loaded, with the kind's steps and
  // the caller's.
  Nullified Nullify(const QString& number, qint64 version, const QString& userID,
                    const std::function<QString()>& contextText, const Steps& further = {}) const;
  // The header row of a document on the open connection (at its end when there is none).
  // Throws DbError.
  Recordset ReadHeader(const QString& number) const;
  // A stored document with its lines; none when the number names none. Throws DbError,
  // or when the database cannot be reached.
  std::optional<Loaded> Load(const QString& number) const;

private:
  // The header row of a document by its number.
  QString headerSql() const;
  Gone holdNamedRows(const Document& document, bool adding, const QStringList& goneBefore) const;

  Kind kind_;
};
