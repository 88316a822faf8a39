#pragma once
// Printing a document from its window: the layout's command runs for the shown number, the
// heading's labels take what the window shows, and the layout appears in the modal preview,
// from which the user prints. The call returns when the preview is closed; the command's
// result set is closed then, so the next print reads afresh. Printing reads only what is
// stored and changes nothing. A failing command (the server cannot be reached) throws
// DbError to the window's error handler.
#include <QString>

class QObject;

namespace DocumentPrint {

// What the document window shows of the document it prints.
struct ShownDocument {
  QString orderID;      // the number panel
  QString partnerID;    // the partner's code box: the customer's, or the supplier's code
  QString orderDate;    // the date box's text, "yyyy/mm/dd"
  QString partnerName;  // the partner's name panel
};

// The customer quotation: date, customer name and the customer's own company title; no
// number and no customer code. Its preview opens maximised.
void PrintCustomerQuote(const ShownDocument& shown);
// The customer order: number, customer code and name, date and company title; top and
// bottom margins of 600.
void PrintCustomerOrder(const ShownDocument& shown);
// The delivery order: date, customer name and company title, repeated on every page; no number.
void PrintOutOrder(const ShownDocument& shown);
// The goods receipt: number, supplier code and name, date and the supplier's company title;
// top and bottom margins of 600.
void PrintInStock(const ShownDocument& shown);

// Writes the pages of a preview window that a print has opened to a PDF file, drawn as for
// the printer. Tests reach the window through the modal seam's dialog handler. False when
// the object is no preview or the file could not be written.
bool WritePreviewPdf(QObject* preview, const QString& path);

}  // namespace DocumentPrint
