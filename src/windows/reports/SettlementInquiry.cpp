/*
 * Carries what the supplier and customer settlement inquiries have in common; a Side value
 * supplies the tables, columns and headings in which they differ. A change of the partner box runs
 * partnerChanged, which looks up the name and payment type and sets the two dates from them. A
 * refresh takes the criteria straight from the boxes: gridStatement and totalsStatement both build
 * on fromWhere, so rows and totals obey the same filters. The summary and detail statements return
 * the same nine columns, which columns() shows or hides.
 */
#include "windows/reports/SettlementInquiry.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "data/database/modDB.h"
#include "domain/lookups/DocumentAmounts.h"
#include "domain/lookups/DomainLookups.h"
#include "domain/lookups/modDB_ZORIV.h"
#include "domain/modules/modSystem_ZORIV.h"
#include "uikit/input/modUI.h"
#include "uikit/pickers/frmAP_ModCalendar.h"
#include "uikit/pickers/modUI_ZORIV.h"
#include "uikit/platform/FlexGrid.h"

// Creates no controls. A derived constructor has to call placeControls and then Form_Load, because
// the statements read the boxes without testing for null.
SettlementInquiry::SettlementInquiry(const Setup& setup, const Side& side, QWidget* parent)
    : ReportForm(setup, parent), side_(side) {}

ReportForm::Setup SettlementInquiry::inquirySetup(const QString& title) {
  Setup s;
  s.title = title;
  s.cols = 9;
  s.totals = Totals::WhenRecords;
  s.totalsCols = {8};
  // These column numbers index the select list of gridStatement: 2 and 3 are product name and
  // code, 5 the unit's ID, 7 the quantity and 8 the amount. Reordering that list means changing
  // them here and in columns() too.
  s.keyCol = 3;
  s.nameCol = 2;
  s.unitCol = 5;
  s.qtyCols = {7};
  s.sortTypes = {0, 10};
  return s;
}

void SettlementInquiry::placeControls(const PartnerControls& c) {
  addLabel(c.label, c.labelText, 120, 840);
  txtPartnerID = addTextBox(c.box, 1680, 840, 1212, c.boxHeight);
  sspPartnerName = addPanel(c.name, 2880, 840, 2772);
  cmdSelectPartner = addButton(c.button, 5640, 840);
  sspPaymentTypeName = addPanel("sspPaymentTypeName", c.paymentLeft, 840, c.paymentWidth);
  addLabel("SSPanel2", QStringLiteral("統計方式"), c.modeLabelLeft, 840);
  ssoQueryTotal = addOption("ssoQueryTotal", QStringLiteral("單據彙總"), c.totalLeft, 840);
  ssoQueryDetail = addOption("ssoQueryDetail", QStringLiteral("單據明細"), c.detailLeft, 840);
  ssoQueryTotal->setChecked(true);
  addLabel("SSPanel3", QStringLiteral("單據日期"), 120, 1320);
  txtDate1 = addTextBox("txtDate1", 1680, 1320, 1692);
  cmdSelectDateBegin = addButton("cmdSelectDateBegin", 3360, 1320);
  txtDate2 = addTextBox("txtDate2", 4200, 1320, 1692);
  cmdSelectDateEnd = addButton("cmdSelectDateEnd", 5880, 1320);

  using modUI::TextBoxBehaviour;
  const bool supplier = side_.target == modDB_ZORIV::TargetSupplier;
  // A supplier box gets the whole shared behaviour; a customer box gets just three parts of it and
  // is given the grid as well.
  auto* partner = modUI::Attach(txtPartnerID, c.fieldType,
                                supplier ? TextBoxBehaviour::All
                                         : TextBoxBehaviour::Parts(TextBoxBehaviour::GotFocus | TextBoxBehaviour::KeyPress |
                                                                   TextBoxBehaviour::KeyDown));
  if (!supplier) partner->setGrid(flxMain);
  modUI::Attach(txtDate1, modUI::FieldType::Date)->setPrevBox(txtDate2)->setTypingLimit(10);
  modUI::Attach(txtDate2, modUI::FieldType::Date)->setPrevBox(txtDate1)->setTypingLimit(10);
  // Qt calls the filter installed last first, so this window sees the event ahead of any filter
  // installed by Attach. The end date box is not watched: leaving it recalculates nothing.
  txtPartnerID->installEventFilter(this);
  txtDate1->installEventFilter(this);

  // textChanged also fires when code sets the text, so the picker below needs only to write the
  // chosen code for name, payment type and dates to follow.
  connect(txtPartnerID, &QLineEdit::textChanged, this,
          [this] { guarded("txtPartnerID_Change", [this] { partnerChanged(); }); });
  modUI::ConnectPickerButton(txtPartnerID, cmdSelectPartner, "cmdSelectPartner_Click", [this, supplier] {
    QString code;
    const bool chosen = supplier ? modUI_ZORIV::SelectSupplier(code, this) : modUI_ZORIV::SelectCustomer(code, this);
    if (chosen) txtPartnerID->setText(code);
    return chosen;
  });
  modUI::ConnectPickerButton(txtDate1, cmdSelectDateBegin, "cmdSelectDateBegin_Click", [this] { return pickDateBegin(); });
  modUI::ConnectPickerButton(txtDate2, cmdSelectDateEnd, "cmdSelectDateEnd_Click", [this] { return pickDateEnd(); });
}

bool SettlementInquiry::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    if (watched == txtPartnerID) {
      const QString code = partnerCode();
      // Written back only when it differs, for example " a01" to "A01", because the new text
      // raises textChanged and so runs partnerChanged again, dates included.
      if (txtPartnerID->text() != code) txtPartnerID->setText(code);
    } else if (watched == txtDate1) {
      // Leaving the start box recalculates the end date, replacing an end date that was typed or
      // picked before.
      guarded("txtDate1_LostFocus", [this] { SetDateEnd(); });
    }
  }
  // The event is only observed here; whether it goes on is left to the base form.
  return ReportForm::eventFilter(watched, e);
}

QString SettlementInquiry::partnerCode() const { return txtPartnerID->text().trimmed().toUpper(); }

// Counts as summary while the option button has not been created yet.
bool SettlementInquiry::detail() const { return ssoQueryDetail && ssoQueryDetail->isChecked(); }

void SettlementInquiry::partnerChanged() {
  const QString code = partnerCode();
  const bool supplier = side_.target == modDB_ZORIV::TargetSupplier;
  sspPartnerName->setText(supplier ? modDB_ZORIV::GetSupplierName(code) : modDB_ZORIV::GetCustomerName(code));
  // A half-typed code that names no partner stops here, so the dates move only once the code
  // exists.
  if (!(supplier ? modDB_ZORIV::IsExistSupplier(code) : modDB_ZORIV::IsExistCustomer(code))) return;
  QString name;
  paymentTypeID_ = modDB_ZORIV::GetPartnerPaymentType(side_.target, code, &name);
  sspPaymentTypeName->setText(paymentTypeID_ > 0 ? name : QString());
  // The order matters: the empty text makes SetDateBegin use the server's date, and SetDateEnd
  // then works from the start box just filled. With a payment type of zero or less the start box
  // keeps its text.
  SetDateBegin(QString());
  SetDateEnd();
}

void SettlementInquiry::SetDateBegin(const QString& DateText) {
  if (paymentTypeID_ <= 0) return;
  QDate d = modSystem_ZORIV::ParseDateText(DateText);
  if (!d.isValid()) d = modDB::GetServerTime().date();
  txtDate1->setText(modSystem_ZORIV::GetPeriodStartDate(paymentTypeID_, modUI::FormatDate(d)));
}

// Reads the start date from its box, not from a variable, so the box must be filled first.
void SettlementInquiry::SetDateEnd() {
  txtDate2->setText(modSystem_ZORIV::GetPeriodEndDate(paymentTypeID_, txtDate1->text()));
}

// With a payment type known, the start box receives the first day of the period that holds the
// picked day, not the picked day itself, and the end box follows. If no date comes back, both
// boxes stay as they are.
bool SettlementInquiry::pickDateBegin() {
  QString picked;
  {
    frmAP_ModCalendar calendar(this);
    calendar.PickDate(picked, txtDate1->text());
    calendar.Dispose();
  }
  const QDate d = modSystem_ZORIV::ParseDateText(picked);
  if (!d.isValid()) return false;
  SetDateBegin(modUI::FormatDate(d));
  SetDateEnd();
  return true;
}

// Unlike the start, the end date is taken exactly as picked and is not moved to the end of a
// period.
bool SettlementInquiry::pickDateEnd() {
  QString picked;
  {
    frmAP_ModCalendar calendar(this);
    calendar.PickDate(picked, txtDate2->text());
    calendar.Dispose();
  }
  const QDate d = modSystem_ZORIV::ParseDateText(picked);
  if (!d.isValid()) return false;
  txtDate2->setText(modUI::FormatDate(d));
  return true;
}

// ---- statements ----

QString SettlementInquiry::fromWhere(modConn::Params& params) const {
  // The inner joins drop a line whose unit, partner or product has no row. Only names from side_
  // are put into the text; typed values go through params, in the order of their question marks:
  // partner code, start, end.
  QString sql = QStringLiteral(" FROM %1 AS H INNER JOIN %2 AS D ON D.OrderID = H.OrderID"
                               " INNER JOIN BC_MeasurementUnit AS MU ON MU.MeasurementUnitID = D.MeasurementUnitID"
                               " INNER JOIN %3 AS S ON S.%4 = H.%4"
                               " INNER JOIN BF_Product AS P ON P.ProductID = D.ProductID"
                               " WHERE H.Active = 1")
                    .arg(side_.headTable, side_.detailTable, side_.partnerTable, side_.partnerColumn);
  // The box as it stands: a code that names no partner lists nothing.
  const QString code = partnerCode();
  if (!code.isEmpty()) {
    sql += QStringLiteral(" AND H.%1 = ?").arg(side_.partnerColumn);
    params << code;
  }
  // Whole days, both ends included: the start from its first second, the end to its last.
  const QDate from = modSystem_ZORIV::ParseDateText(txtDate1->text());
  const QDate to = modSystem_ZORIV::ParseDateText(txtDate2->text());
  // Both dates must be valid, otherwise neither limits the result. With 2024/3/1 and 2024/3/31 the
  // bounds are from 3/1 and before 4/1, so a document at 23:59 on the last day is included.
  if (from.isValid() && to.isValid()) {
    sql += QStringLiteral(" AND H.OrderDate >= ? AND H.OrderDate < ?");
    params << from << to.addDays(1);
  }
  return sql;
}

namespace {
QString amount(const QString& expr) {
  return QStringLiteral("ROUND(%1, %2)").arg(expr).arg(DocumentAmounts::Decimals(modSystem_ZORIV::RoundLengthAmount));
}
const QString kDateText = QStringLiteral("FORMAT(H.OrderDate, 'yyyy/m/d') AS 單據日期");
}  // namespace

QString SettlementInquiry::gridStatement(modConn::Params& params) {
  const QString value = QStringLiteral("D.") + side_.valueColumn;
  // The select lists hold no question marks, so the values added here match the statement's
  // placeholders. A placeholder put before FROM would need its value added ahead of this call.
  const QString from = fromWhere(params);
  // The summary fills columns 2 to 7 with empty texts so that the amount stays in column 8, as in
  // the detail.
  if (!detail())
    return QStringLiteral("SELECT H.OrderID, ") + kDateText +
           QStringLiteral(", '' AS PN, '' AS PI, '' AS C4, '' AS C5, '' AS C6, '' AS C7, ") +
           amount(QStringLiteral("SUM(%1 * D.Qty)").arg(value)) + QStringLiteral(" AS 小計") + from +
           QStringLiteral(" GROUP BY H.OrderID, H.OrderDate ORDER BY H.OrderID");
  return QStringLiteral("SELECT H.OrderID, ") + kDateText +
         QStringLiteral(", P.ProductName, D.ProductID, MU.MeasurementUnitName, D.MeasurementUnitID, %1, D.Qty, ").arg(value) +
         amount(QStringLiteral("%1 * D.Qty").arg(value)) + QStringLiteral(" AS 小計") + from +
         QStringLiteral(" ORDER BY H.OrderID, D.ItemNo");
}

// Without GROUP BY the query returns one row even when nothing matches, its sums then NULL; the
// setup asks for totals only when there are records.
QString SettlementInquiry::totalsStatement(modConn::Params& params) {
  const QString value = QStringLiteral("D.") + side_.valueColumn;
  const QString from = fromWhere(params);
  if (!detail())
    return QStringLiteral("SELECT '' AS T0, '' AS 單據日期, '' AS PN, '' AS PI, '' AS T4, '' AS T5, '' AS T6, '' AS T7, "
                          "SUM(%1 * D.Qty) AS T8")
               .arg(value) +
           from;
  // The amount is rounded after adding, whereas the grid rounds each line. At two decimals, three
  // lines of 0.333 show 0.33 each, but the total is 1.00 and not 0.99.
  return QStringLiteral("SELECT '' AS T0, '' AS 單據日期, '' AS T2, '' AS T3, '' AS T4, '' AS T5, SUM(%1) AS T6, "
                        "SUM(D.Qty) AS T7, ")
             .arg(value) +
         amount(QStringLiteral("SUM(%1 * D.Qty)").arg(value)) + QStringLiteral(" AS T8") + from;
}

// Follows the statements' column order. Width 0 hides a column: 3 and 5 stay hidden in both modes
// and carry the product and unit IDs, while 2, 4, 6 and 7 appear only in the detail.
QList<ReportForm::Column> SettlementInquiry::columns() const {
  const bool d = detail();
  const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
  return {
      {QStringLiteral("單據代碼"), 2000, left, true},
      {QString(), 1800, centre, true},
      {QStringLiteral("產品名稱"), d ? 1500 : 0, left, false},
      {QString(), 0, left, false},
      {QStringLiteral("單位名稱"), d ? 1200 : 0, centre, false},
      {QString(), 0, left, false},
      {side_.valueHeading, d ? 1500 : 0, right, false},
      {side_.qtyHeading, d ? 1700 : 0, right, false},
      {QStringLiteral("小計"), 2000, right, false},
  };
}
