#pragma once
// The settlement inquiries: the documents of one partner (or of all) within a date range,
// one row per document (summary) or per line (detail), with the total amount under the
// headings. Choosing a partner sets the dates to its current settlement period from its
// payment type. The supplier payables and the customer receivables configure it with their
// tables, texts and export values.
#include "uikit/platform/ReportForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class SettlementInquiry : public ReportForm {
  Q_OBJECT
public:
  struct Side {
    qint16 target;          // modDB_ZORIV::TargetSupplier or TargetCustomer
    QString headTable;      // "OR_HeadInStock"
    QString detailTable;    // "OR_DetailInStock"
    QString partnerTable;   // "BF_Supplier"
    QString partnerColumn;  // "SupplierID"
    QString valueColumn;    // "Cost": the line's unit value
    QString valueHeading;   // "成本"
    QString qtyHeading;     // "入庫量"
  };

  QLineEdit* txtPartnerID = nullptr;
  QLabel* sspPartnerName = nullptr;
  QPushButton* cmdSelectPartner = nullptr;
  QLabel* sspPaymentTypeName = nullptr;
  QRadioButton* ssoQueryTotal = nullptr;
  QRadioButton* ssoQueryDetail = nullptr;
  QLineEdit* txtDate1 = nullptr;
  QLineEdit* txtDate2 = nullptr;
  QPushButton* cmdSelectDateBegin = nullptr;
  QPushButton* cmdSelectDateEnd = nullptr;

  qint16 paymentTypeID() const { return paymentTypeID_; }
  // The start of the payment type's period that holds the date (the server's date when the
  // text is no date) into the start box; nothing before a partner with a payment type.
  void SetDateBegin(const QString& DateText);
  // The end of the period that starts on the start box's date into the end box.
  void SetDateEnd();

  // The statements as a refresh builds them from the criteria as they stand.
  QString gridStatement(modConn::Params& params) override;
  QString totalsStatement(modConn::Params& params) override;

  // The grid both inquiries share: nine columns, the amounts summed in column 8 when records
  // were found, the product code and name as key and name, the quantity of unit column 5 in
  // column 7, the document date sorting as a date.
  static Setup inquirySetup(const QString& title);

protected:
  SettlementInquiry(const Setup& setup, const Side& side, QWidget* parent = nullptr);

  // The parts each inquiry places: the partner row's controls (their names and texts).
  struct PartnerControls {
    const char* label;
    QString labelText;
    const char* box;
    const char* name;
    const char* button;
    qint16 fieldType;
    int boxHeight;
    int paymentLeft, paymentWidth;
    int modeLabelLeft, totalLeft, detailLeft;
  };
  void placeControls(const PartnerControls& c);

  QList<Column> columns() const override;
  bool detail() const;
  // The partner code as the box holds it, trimmed and upper-cased.
  QString partnerCode() const;
  // Each change of the box's text: name, and for an existing partner its payment type and
  // the current period.
  virtual void partnerChanged();
  bool eventFilter(QObject* watched, QEvent* e) override;

  Side side_;
  qint16 paymentTypeID_ = 0;

private:
  // The tables, joins and filters every statement shares; the values go into params.
  QString fromWhere(modConn::Params& params) const;
  // The calendars of the two dates; true when a date was taken.
  bool pickDateBegin();
  bool pickDateEnd();
};
