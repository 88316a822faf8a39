/*
 * Prints four kinds of document through one routine. Each public Print function hands print a
 * Recipe, made of function pointers and flags, plus the values the window shows. print runs the
 * recipe's command, which fills a shared result set, builds the layout and shows both in the modal
 * preview. The command must run before the result set is read, and the result set must stay open
 * until the preview is gone.
 */
#include "windows/documents/shared/DocumentPrint.h"

#include <QApplication>

#include "domain/lookups/DomainLookups.h"
#include "base/platform/ModalSeam.h"
#include "domain/documents/shared/deMain.h"
#include "domain/documents/shared/drpOR.h"
#include "print/report/frmReportPreview.h"

namespace DocumentPrint {

namespace {

struct Recipe {
  Report::Layout (*layout)();
  void (*command)(const QString& orderID);
  Report::Rows& (*resultSet)();
  qint16 partnerType;  // whose own company title heads the page
  bool shortMargins;
  bool maximised;
};

// The command comes first: if it throws, no guard exists yet and nothing is closed. Once the guard
// stands, the rows are closed on every way out, an exception from the preview included. Locals are
// destroyed in reverse order, so the preview goes before its rows are closed.
void print(const Recipe& recipe, const ShownDocument& shown) {
  recipe.command(shown.orderID);
  struct CloseResultSet {
    Report::Rows& rs;
    ~CloseResultSet() { rs.close(); }
  } closeAfterwards{recipe.resultSet()};

  Report::Layout layout = recipe.layout();
  if (recipe.shortMargins) layout.topMargin = layout.bottomMargin = drpOR::kShortMargin;
  // Each layout has the labels of its own heading; the others are not there to fill.
  layout.setLabel(QStringLiteral("lblOrderID"), shown.orderID);
  layout.setLabel(QStringLiteral("lblSupplierID"), shown.partnerID);
  layout.setLabel(QStringLiteral("lblOrderDate"), shown.orderDate);
  layout.setLabel(QStringLiteral("lblCustomerName"), shown.partnerName);
  layout.setLabel(QStringLiteral("lblCompanyName"),
                  modDB_ZORIV::GetSelfCompanyName(recipe.partnerType, shown.partnerID));

  frmReportPreview preview(layout, recipe.resultSet(), QApplication::activeWindow());
  // Or-ing the flag in keeps the window's other state bits.
  if (recipe.maximised) preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
  Modal::seam().exec(&preview);
}

}  // namespace

void PrintCustomerQuote(const ShownDocument& shown) {
  // The two trailing flags are shortMargins, then maximised: false, true leaves the layout's own
  // margins and opens maximised.
  print({drpOR::CustomerQuote, deMain::cmdVOR_CustomerQuote, deMain::rscmdVOR_CustomerQuote,
         modDB_ZORIV::TargetCustomer, false, true},
        shown);
}

void PrintCustomerOrder(const ShownDocument& shown) {
  print({drpOR::CustomerOrder, deMain::cmdVOR_CustomerOrder, deMain::rscmdVOR_CustomerOrder,
         modDB_ZORIV::TargetCustomer, true, false},
        shown);
}

void PrintOutOrder(const ShownDocument& shown) {
  print({drpOR::OutOrder, deMain::cmdVOR_OutOrder, deMain::rscmdVOR_OutOrder, modDB_ZORIV::TargetCustomer,
         false, false},
        shown);
}

void PrintInStock(const ShownDocument& shown) {
  print({drpOR::InStock, deMain::cmdVOR_InStock, deMain::rscmdVOR_InStock, modDB_ZORIV::TargetSupplier, true,
         false},
        shown);
}

bool WritePreviewPdf(QObject* preview, const QString& path) {
  // The cast gives null for a null pointer or another class, and the test below then returns false
  // without calling writePdf.
  auto* p = qobject_cast<frmReportPreview*>(preview);
  return p && p->writePdf(path);
}

}  // namespace DocumentPrint
