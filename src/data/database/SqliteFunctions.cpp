#include "data/database/SqliteFunctions.h"

#include <QDateTime>
#include <cstring>
#include <sqlite3.h>

#include "values/numbers/CattyTael.h"
#include "values/numbers/NumberFormat.h"

namespace SqliteFunctions {

namespace {

// What GetFinalQty needs of the database: the separator on unit 5 and the settings row's
// RoundLengthQty. Both can change while the connection is open (the settings dialog, another
// workstation), so values kept from an earlier call are used only while nothing could have
// changed them: the file's data version (changed by any connection's commit) and this
// connection's count of changed rows both as they were when the values were read.
struct ConnectionState {
  sqlite3* db = nullptr;
  int users = 0;  // functions that hold this state; the last one to go deletes it
  bool cached = false;
  unsigned dataVersion = 0;
  sqlite3_int64 changes = -1;
  QString separator;
  int roundLength = 0;
};

void releaseState(void* p) {
  auto* s = static_cast<ConnectionState*>(p);
  if (--s->users == 0) delete s;
}

QString textOf(sqlite3_value* v) {
  const auto* t = reinterpret_cast<const char16_t*>(sqlite3_value_text16(v));
  return t ? QString::fromUtf16(t, sqlite3_value_bytes16(v) / 2) : QString();
}

// In the database's own encoding (UTF-8): a UTF-16 result would be translated for every row.
void resultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray utf8 = s.toUtf8();
  sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const QString& message) {
  sqlite3_result_error16(ctx, message.utf16(), int(message.size() * 2));
}

bool currentSettings(ConnectionState* s, QString* error) {
  // The data version tells of other connections' commits only once this connection reads the
  // file: within a read transaction. Outside one (GetFinalQty of bound values only) the
  // settings are read afresh, which reads the file. Inside this connection's own write
  // transaction they are read afresh too and not kept: a rollback, whole or to a savepoint,
  // could take back what they show.
  const int txn = sqlite3_txn_state(s->db, "main");
  if (txn == SQLITE_TXN_READ && s->cached) {
    unsigned version = 0;
    sqlite3_file_control(s->db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    if (version == s->dataVersion && sqlite3_total_changes64(s->db) == s->changes) return true;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "SELECT (SELECT UnitSeparateString FROM BC_MeasurementUnit WHERE MeasurementUnitID = 5),"
      " (SELECT RoundLengthQty FROM SS_SystemSetting WHERE ID = 1)";
  if (sqlite3_prepare_v2(s->db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    *error = QString::fromUtf8(sqlite3_errmsg(s->db));
    sqlite3_finalize(stmt);
    return false;
  }
  QString separator;
  int roundLength = 0;
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    separator = textOf(sqlite3_column_value(stmt, 0));
    roundLength = sqlite3_column_int(stmt, 1);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) {
    *error = QString::fromUtf8(sqlite3_errmsg(s->db));
    return false;
  }
  s->separator = CattyTael::effectiveSeparator(separator, QString());
  s->roundLength = CattyTael::clampRoundLength(roundLength);
  // What the values were read under; the file was just read, so the version is current.
  sqlite3_file_control(s->db, "main", SQLITE_FCNTL_DATA_VERSION, &s->dataVersion);
  s->changes = sqlite3_total_changes64(s->db);
  s->cached = txn != SQLITE_TXN_WRITE;
  return true;
}

// The quantity argument: Null stays Null; anything that is not a number is an error.
bool quantityArg(sqlite3_context* ctx, sqlite3_value* v, double* qty, bool* isNull) {
  *isNull = false;
  switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_NULL: *isNull = true; return true;
    case SQLITE_INTEGER: *qty = double(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: *qty = sqlite3_value_double(v); return true;
    default:
      resultError(ctx, QStringLiteral("GetFinalQty: the quantity is not a number"));
      return false;
  }
}

void finalQty(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool roundUp) {
  if (argc != 2) { resultError(ctx, QStringLiteral("GetFinalQty takes a quantity and a unit")); return; }
  double qty = 0;
  bool isNull = false;
  if (!quantityArg(ctx, argv[0], &qty, &isNull)) return;
  if (isNull) { sqlite3_result_null(ctx); return; }
  const int unit = sqlite3_value_type(argv[1]) == SQLITE_NULL ? 0 : sqlite3_value_int(argv[1]);
  auto* state = static_cast<ConnectionState*>(sqlite3_user_data(ctx));
  QString error;
  if (!currentSettings(state, &error)) { resultError(ctx, QStringLiteral("GetFinalQty: ") + error); return; }
  if (roundUp) {
    const auto f = CattyTael::toFixed(qty);
    if (!f) { resultError(ctx, QStringLiteral("GetFinalQtyRoundUp: quantity out of range")); return; }
    // The whole quantity above, as an exact decimal (the text below reads it back exactly).
    qty = CattyTael::fixedText(CattyTael::ceilFixed(*f), 0, 0).toDouble();
  }
  const auto text = CattyTael::quantityText(qty, unit, state->separator, state->roundLength);
  if (!text) { resultError(ctx, QStringLiteral("GetFinalQty: quantity out of range")); return; }
  resultText(ctx, *text);
}

void getFinalQty(sqlite3_context* ctx, int argc, sqlite3_value** argv) { finalQty(ctx, argc, argv, false); }
void getFinalQtyRoundUp(sqlite3_context* ctx, int argc, sqlite3_value** argv) { finalQty(ctx, argc, argv, true); }

// The dates the program formats are stored as 'yyyy-MM-dd' or 'yyyy-MM-dd HH:mm:ss' text and
// its patterns are ASCII: those are written straight from the bytes, as the general path
// below would write them. Answers false (nothing written) for anything else.
bool formatStoredDate(sqlite3_context* ctx, sqlite3_value* value, sqlite3_value* pattern) {
  if (sqlite3_value_type(value) != SQLITE_TEXT || sqlite3_value_type(pattern) != SQLITE_TEXT) return false;
  const auto* t = sqlite3_value_text(value);
  const int tn = sqlite3_value_bytes(value);
  if (tn != 10 && tn != 19) return false;
  auto digits = [t](int at, int count, int* out) {
    int v = 0;
    for (int i = at; i < at + count; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      v = v * 10 + (t[i] - '0');
    }
    *out = v;
    return true;
  };
  int f[6] = {0, 0, 0, 0, 0, 0};  // year, month, day, hour, minute, second
  if (!digits(0, 4, &f[0]) || t[4] != '-' || !digits(5, 2, &f[1]) || t[7] != '-' || !digits(8, 2, &f[2]))
    return false;
  if (tn == 19 && (t[10] != ' ' || !digits(11, 2, &f[3]) || t[13] != ':' || !digits(14, 2, &f[4]) ||
                   t[16] != ':' || !digits(17, 2, &f[5])))
    return false;
  static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (f[0] % 4 == 0 && f[0] % 100 != 0) || f[0] % 400 == 0;
  if (f[0] < 1 || f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > monthDays[f[1] - 1] ||
      (f[1] == 2 && f[2] == 29 && !leap) || f[3] > 23 || f[4] > 59 || f[5] > 59)
    return false;
  const auto* p = sqlite3_value_text(pattern);
  const int pn = sqlite3_value_bytes(pattern);
  if (pn > 64) return false;
  char out[160];
  int o = 0;
  auto two = [&](int v) { out[o++] = char('0' + v / 10 % 10); out[o++] = char('0' + v % 10); };
  bool token = false;
  for (int i = 0; i < pn;) {
    if (p[i] >= 0x80) return false;
    const char c = char(p[i] | 0x20);
    int n = 0;
    while (i + n < pn && char(p[i + n] | 0x20) == c) ++n;
    const char* at = std::strchr("mdhns", c);
    if (c == 'y' && n >= 4) { two(f[0] / 100); two(f[0] % 100); i += 4; token = true; }
    else if (c == 'y' && n >= 2) { two(f[0] % 100); i += 2; token = true; }
    else if (at) {
      const int v = f[1 + (at - "mdhns")];
      if (n >= 2) { two(v); i += 2; }
      else { if (v >= 10) out[o++] = char('0' + v / 10); out[o++] = char('0' + v % 10); ++i; }
      token = true;
    } else {
      out[o++] = char(p[i]);
      ++i;
    }
  }
  // A pattern without a single date token may be a number pattern: the general path decides.
  if (!token) return false;
  sqlite3_result_text(ctx, out, o, SQLITE_TRANSIENT);
  return true;
}

// A number under a number pattern, written from the pattern's bytes without a text of Qt's;
// answers false (nothing written) for anything else.
bool formatNumber(sqlite3_context* ctx, sqlite3_value* value, sqlite3_value* pattern) {
  const int type = sqlite3_value_type(value);
  if ((type != SQLITE_INTEGER && type != SQLITE_FLOAT) || sqlite3_value_type(pattern) != SQLITE_TEXT) return false;
  const auto p = NumberFormat::readNumberPattern(reinterpret_cast<const char*>(sqlite3_value_text(pattern)),
                                                 sqlite3_value_bytes(pattern));
  if (!p) return false;
  const double v = type == SQLITE_INTEGER ? double(sqlite3_value_int64(value)) : sqlite3_value_double(value);
  char out[NumberFormat::kNumberTextSize];
  const int n = NumberFormat::writeNumber(v, *p, out);
  if (n < 0) sqlite3_result_null(ctx);
  else sqlite3_result_text(ctx, out, n, SQLITE_TRANSIENT);
  return true;
}

void formatFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc != 2) { resultError(ctx, QStringLiteral("FORMAT takes a value and a pattern")); return; }
  if (formatStoredDate(ctx, argv[0], argv[1]) || formatNumber(ctx, argv[0], argv[1])) return;
  QVariant value;
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: value = qlonglong(sqlite3_value_int64(argv[0])); break;
    case SQLITE_FLOAT: value = sqlite3_value_double(argv[0]); break;
    default: value = textOf(argv[0]); break;
  }
  const QVariant out = NumberFormat::format(value, textOf(argv[1]));
  if (out.isNull()) sqlite3_result_null(ctx);
  else resultText(ctx, out.toString());
}

void getDate(sqlite3_context* ctx, int, sqlite3_value**) {
  // The server's clock in the firm's local time, stored as dates are stored on this engine.
  resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// ROUND(x[, n]) on the decimal the value stands for, half away from zero: SQLite's own
// rounds the binary double, so 15 * 4.1 (61.49999999999999) gave 61 where the program and
// PostgreSQL's NUMERIC give 62. The value is first settled to ten decimals, as the program's
// amounts are. n counts from 0 (below 0 counts as 0, as SQLite's own).
void roundFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
    sqlite3_result_null(ctx);
    return;
  }
  const double v = sqlite3_value_double(argv[0]);
  const int decimals = argc > 1 ? qMax(0, sqlite3_value_int(argv[1])) : 0;
  const auto f = CattyTael::toFixed(v);
  if (!f || decimals >= CattyTael::kFixedDecimals) {
    sqlite3_result_double(ctx, v);
    return;
  }
  const CattyTael::Fixed r = CattyTael::roundFixed(*f, decimals, CattyTael::Rounding::HalfAwayFromZero);
  // The rounded value is m / 10^decimals for a whole m. While m is exact in a double, the
  // division gives the double nearest that decimal (IEEE division rounds correctly), as
  // reading its text would: the short way for every amount the program writes.
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  CattyTael::Fixed unit = 1;
  for (int i = decimals; i < CattyTael::kFixedDecimals; ++i) unit *= 10;
  const CattyTael::Fixed m = r / unit;
  constexpr CattyTael::Fixed kExact = CattyTael::Fixed(1) << 53;
  if (m > -kExact && m < kExact) sqlite3_result_double(ctx, double(qint64(m)) / kPow10[decimals]);
  else sqlite3_result_double(ctx, CattyTael::fixedText(r, 0, decimals).toDouble());
}

}  // namespace

bool registerAll(sqlite3* db) {
  if (!db) return false;
  auto* state = new ConnectionState;
  state->db = db;
  state->users = 2;
  // A registration that fails calls releaseState itself, so the count stays right.
  const bool qty =
      sqlite3_create_function_v2(db, "GetFinalQty", 2, SQLITE_UTF8, state, getFinalQty, nullptr, nullptr,
                                 releaseState) == SQLITE_OK;
  const bool qtyUp =
      sqlite3_create_function_v2(db, "GetFinalQtyRoundUp", 2, SQLITE_UTF8, state, getFinalQtyRoundUp, nullptr,
                                 nullptr, releaseState) == SQLITE_OK;
  const bool fmt = sqlite3_create_function_v2(db, "FORMAT", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                              formatFn, nullptr, nullptr, nullptr) == SQLITE_OK;
  const bool now = sqlite3_create_function_v2(db, "GETDATE", 0, SQLITE_UTF8, nullptr, getDate, nullptr, nullptr,
                                              nullptr) == SQLITE_OK;
  // The built-in ROUND gives way to the exact one, for the views and the program's statements.
  bool round = true;
  for (const int arity : {1, 2})
    round = sqlite3_create_function_v2(db, "ROUND", arity, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, roundFn,
                                       nullptr, nullptr, nullptr) == SQLITE_OK && round;
  return qty && qtyUp && fmt && now && round;
}

}  // namespace SqliteFunctions
