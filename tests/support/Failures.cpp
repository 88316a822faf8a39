/*
 * Builds triggers that abort a statement while the table test_refuse holds a row, so emptying that
 * one table idles all of them at once. refuse() fills the table, then creates the trigger in the
 * engine's dialect. Because the row is shared, a refuse() after lift() also wakes the triggers
 * made earlier.
 */
#include "support/Failures.h"

#include <QStringList>

#include "support/TestDb.h"

namespace Failures {

QString liftSql() { return QStringLiteral("DELETE FROM test_refuse"); }

bool lift() { return TestDb::exec(liftSql()); }

bool refuse(const QString& engine, const QString& table, const QString& event, const QString& when) {
  // The switch: refusals hold while test_refuse has a row.
  if (!TestDb::execAll({"CREATE TABLE IF NOT EXISTS test_refuse (n INTEGER)", "DELETE FROM test_refuse",
                        "INSERT INTO test_refuse VALUES (1)"}))
    return false;
  // Table and event alone make the name: BF_Customer with INSERT gives refuse_bf_customer_insert,
  // so a second refusal of the same pair collides at CREATE.
  const QString name = QStringLiteral("refuse_%1_%2").arg(table, event).toLower();
  // A PostgreSQL BEFORE trigger that returns null skips the row silently, and NEW is null on a
  // delete; an idle delete trigger must therefore return OLD.
  const QString row = event.compare("DELETE", Qt::CaseInsensitive) == 0 ? QStringLiteral("OLD") : QStringLiteral("NEW");
  if (engine == "sqlite")
    return TestDb::exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN (%4) AND EXISTS (SELECT 1 FROM "
                                       "test_refuse) BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(name, event, table, when));
  return TestDb::execAll(
      {QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF (%2) AND EXISTS (SELECT 1 FROM "
                      "test_refuse) THEN RAISE EXCEPTION 'refused'; END IF; RETURN %3; END $$ LANGUAGE plpgsql")
           .arg(name, when, row),
       QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, event, table)});
}

}  // namespace Failures
