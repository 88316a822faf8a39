#pragma once
// The office objects behind the export's handles. Only the layer's own sources (and tests
// that read a stored workbook back) include this: it brings in the UNO headers.
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>

#include <QString>
#include <rtl/ustring.hxx>

#include "base/errors/DbError.h"
#include "sheet/spreadsheet/modVBA_Excel.h"

namespace modVBA_Excel {

namespace css = ::com::sun::star;

struct AppImpl {
  css::uno::Reference<css::uno::XComponentContext> context;
  css::uno::Reference<css::frame::XDesktop2> desktop;
  css::uno::Reference<css::frame::XModel> document;
  bool controllersLocked = false;
  bool rowHeightsHeld = false;
  bool visible = false;  // the workbook's window has been shown
  quint64 systemWindow = 0;  // that window's id on the desktop (none for a headless office)
  // Starting or the copy failed: the workbook is still shown, but not announced as done.
  bool failed = false;
};

struct SheetImpl {
  std::shared_ptr<AppImpl> app;
  css::uno::Reference<css::sheet::XSpreadsheetDocument> document;
  css::uno::Reference<css::sheet::XSpreadsheet> sheet;
};

struct BookImpl {
  std::shared_ptr<AppImpl> app;
  css::uno::Reference<css::sheet::XSpreadsheetDocument> document;
};

struct PageImpl {
  std::shared_ptr<AppImpl> app;
  css::uno::Reference<css::sheet::XSpreadsheetDocument> document;  // makes the footer's fields
  css::uno::Reference<css::beans::XPropertySet> style;             // the sheet's page style
};

inline rtl::OUString toOU(const QString& s) {
  return rtl::OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size());
}
inline QString toQ(const rtl::OUString& s) {
  return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}

// The error of an office call that failed, as the error report and message boxes show it.
// Call it only inside the catch block of that exception.
DbError CaughtOfficeError(const css::uno::Exception& e, int number = ErrRefused);

// Runs office calls so that a refusal reaches the caller as a DbError.
template <class F>
auto OfficeCall(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const css::uno::Exception& e) {
    throw CaughtOfficeError(e);
  }
}

// Starting and ending the office process (OfficeProcess.cpp).
namespace Office {
// Starts the office hidden (or reaches the running one through it) and answers its
// component context. Throws DbError(ErrCannotStart).
css::uno::Reference<css::uno::XComponentContext> Start();
// Whether the office runs without a display (tests): its windows are never shown.
bool Headless();
// The workbook is the user's now: the office started last stops listening on its pipe, and
// the program's connection to it ends. An office that listens stays running when the user
// closes its last window; one that does not ends with it. Nothing happens for a headless office.
void StopListening();
}  // namespace Office

namespace Testing {
// For tests: the headless office started last while it runs; otherwise a newly started one.
css::uno::Reference<css::uno::XComponentContext> CurrentOffice();
// For tests: the office reached last, headless or not, as long as the program's connection to
// it lasts.
css::uno::Reference<css::uno::XComponentContext> LastOffice();
}  // namespace Testing

}  // namespace modVBA_Excel
