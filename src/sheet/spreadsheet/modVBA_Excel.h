#pragma once
// modVBA_Excel: the module's long-standing name, from when the export drove Excel by VBA.
// Hands a window's grid to a spreadsheet (LibreOffice Calc) that the user then sees, prints
// or saves. A window's export step calls, in this order:
//   IsExistGridData (stop when it answers false), SetApplicationInitial, App.ActiveSheet(),
//   GridToSheet, FormatTitleRows, the title lines into rows 1 and 2 (SetCellText), and only
//   for a blank workbook SetPageSetup, the sheet's name (SetName) and DeleteOtherSheets;
//   then ShowExcelAndNotify, which also runs alone when SetApplicationInitial or GridToSheet
//   answered false.
// FormatTitleRows, SetPageSetup, DeleteOtherSheets and the handles' own calls throw DbError;
// those errors belong to the export step's error handling.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

class SheetSource;

namespace modVBA_Excel {

// Numbers of the errors the layer composes itself (a failure message shows the number as
// its title); anything the spreadsheet refuses is reported as ErrRefused.
constexpr int ErrOverflow = 6;        // a column mask over a grid of more than 31 columns
constexpr int ErrObjectMissing = 91;  // no sheet or no grid handed over
constexpr int ErrCannotStart = 429;   // the spreadsheet application cannot be started
constexpr int ErrRefused = 1004;      // the spreadsheet refused an operation

struct AppImpl;
struct SheetImpl;
struct BookImpl;
struct PageImpl;

// The width in 1/100 mm of a column so many characters wide (a character 7 pixels at 96 dpi
// and 5 pixels of cell margin, as a spreadsheet counts its column widths).
int ColumnWidthOfCharacters(double characters);

// Handles of the spreadsheet's objects. A default-constructed handle is "none".
class PageSetup {
public:
  bool isNull() const;
  std::shared_ptr<PageImpl> d;
};

class Worksheet {
public:
  bool isNull() const;
  // Rows and columns count from 1, as on the sheet. The text is stored exactly as given,
  // never read as a formula, date or number.
  void SetCellText(int row, int col, const QString& text);
  QString Name() const;
  void SetName(const QString& name);
  PageSetup GetPageSetup() const;
  // Width in points of the cells of one row from firstCol to lastCol, rounded.
  int RangeWidth(int row, int firstCol, int lastCol) const;
  // Whole columns (from 1): a number format code ("@" text, "00000000" eight digits with
  // leading zeros), a width in characters of the sheet's standard font, text to the right.
  void SetColumnsFormat(int firstCol, int lastCol, const QString& format);
  void SetColumnWidth(int col, double characters);
  void AlignColumnsRight(int firstCol, int lastCol);
  std::shared_ptr<SheetImpl> d;
};

class Workbook {
public:
  bool isNull() const;
  std::shared_ptr<BookImpl> d;
};

class Application {
public:
  bool isNull() const;
  Workbook ActiveWorkbook() const;
  Worksheet ActiveSheet() const;
  std::shared_ptr<AppImpl> d;
};

// True when the grid has a data row; otherwise tells the user "無資料，無法列印！".
// A missing grid answers false without a message.
bool IsExistGridData(const SheetSource* Grid);

// Starts the spreadsheet hidden and opens the window's template ("print/" + TemplateName +
// ".xlt" in the program's folder) as a new workbook, or a blank workbook when there is none.
// TemplateName is the window's design title, never a caption that shows the user's data.
bool SetApplicationInitial(Application& App, const QString& TemplateName, bool& IsNewWorkbook);

// Copies the grid into the sheet from row Row (0: 7) and column Col (0: 1), the columns
// chosen by ColumnMask (bit c exports grid column c; 0 exports all), draws the table's
// borders and, when FormatHeader is true, formats the heading block and fits the sheet.
// ColumnWidths, when it has more than one element, gives relative widths of the printable
// width (-1: an equal share). On return Col holds the number of columns written.
bool GridToSheet(Worksheet& Sheet, const SheetSource* Grid, qint16& Col, qint16 Row,
                 qint32 ColumnMask, const QList<double>& ColumnWidths, bool FormatHeader);

// Merges and formats the two title rows over the table's width. Answers 3 (0 without a sheet).
qint16 FormatTitleRows(Worksheet& Sheet, qint16 LastCol, const QString& Title, bool DoFormat);

// Margins, zoom and orientation by the table's width in points, centring and the page footer.
void SetPageSetup(PageSetup& Setup, qint16 TableWidth);

// Deletes every sheet whose name is not exactly SheetName.
void DeleteOtherSheets(Workbook& Book, const QString& SheetName);

// Shows the workbook to the user, in front, and then, when the copy succeeded, says
// "Excel轉檔列印結束" over it. A workbook the office cannot show (an office without windows)
// is told as a failure, closed, and its office ended.
void ShowExcelAndNotify(Application& App);

// Closes a workbook that an export left without showing it (the user left the export) and
// ends its office when that holds nothing else.
void DiscardWorkbook(Application& App);

}  // namespace modVBA_Excel
