#pragma once
// The document window: a toolbar, a header (number, date, partner, operator, note), a line
// grid edited through floating cell editors, and the list of the documents of its kind; three
// modes (browse, add, modify). Written once; each document window configures it with its
// tables, statements, texts, buttons, line columns (with what each cell opens and where Enter
// goes from it) and product columns, adds its own header controls, and overrides the hooks
// where its rules differ (line rule and checks, partner changed, how a new document starts, a
// step after a cell's value is in, further save and nullify steps, printing).
//
//   class frmOR_CustomerQuote : public DocumentForm {
//     frmOR_CustomerQuote() : DocumentForm(quoteSetup()) {   // columns and their cells, ...
//       Form_Load();
//       txtBuffPrice = columnEditor(colPrice);             // the price column's editor
//     }
//     bool readyForLines() override;                      // its customer first
//     QList<modConn::Fields> FormSaveLines(const QString& number) override;  // its line rule
//   };
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "data/database/Recordset.h"
#include "values/numbers/CattyTael.h"
#include "data/database/modConn.h"
#include "uikit/platform/Toolbar.h"
#include "uikit/platform/ListBox.h"
#include "uikit/platform/WindowCore.h"
#include "domain/documents/shared/DocumentStore.h"

class CellEditor;
class KeyedListModel;
class FlexGrid;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class StepRunner;

class DocumentForm : public QWidget {
  Q_OBJECT
public:
  using Mode = WindowCore::Mode;
  // How a new document starts: with the partner picker (a closed picker starts none), or
  // in add mode at once, the window's startNewDocument doing the rest (a picker of its own,
  // a list of products, …).
  enum class NewStart { PartnerPicker, Window };
  // Whether the grid's Insert and Delete keys insert and delete rows.
  enum class RowPolicy { Allowed, Refused };
  // What a cell of a line column opens in add and modify mode (Enter, a double-click, or a
  // character typed).
  enum class Cell {
    None,
    ProductCode,    // the product code editor, over the code
    ProductPicker,  // the record picker of the product columns (Enter and double-click only)
    Text,           // the column's own editor
    Quantity,       // the column's own editor, taking the catty separator on a catty row
    ItemNote,       // the item-note picker (Enter and double-click only)
  };
  // The rows a cell opens on: any, a row in use (its name shown), a row with a product code.
  enum class RowNeed { Any, InUse, Coded };
  // The characters typed on a cell that open its editor with them (upper-case letters, digits).
  enum class Typing {
    None,
    Digits,           // a digit, on a row that meets typedOn
    Characters,       // a letter or a digit, on a row that meets typedOn
    LettersAnywhere,  // a letter on any row; a digit on a row that meets typedOn
  };
  // Where the cursor goes once a cell's value is in: the same row or the next (none after the
  // last); there, this column or another, and on a next row that lacks what `unless` asks,
  // the column `otherwise`.
  struct Next {
    int rows = 0;
    int column = -1;  // -1: the cell's own column
    RowNeed unless = RowNeed::Any;
    int otherwise = -1;
  };
  struct CellRole {
    Cell cell = Cell::None;
    RowNeed enterOn = RowNeed::Any;  // Enter and double-click
    Typing typing = Typing::None;
    RowNeed typedOn = RowNeed::Any;
    // The column's own editor (Text, Quantity): its name, field type and typing limit.
    QString editor = {};
    qint16 fieldType = 0;
    int limit = 0;
    // The text an editor's Enter writes into the cell, from what was typed (unset: as typed);
    // none refuses it after telling the user, the editor staying open for correction.
    std::function<std::optional<QString>(const QString& typed)> accept = {};
    // The item note: its picker's statement and the column that keeps the note's number.
    QString notePickerSql = {};
    int noteIdColumn = -1;
    // After an editor or the item-note picker (the product cells go to product.next).
    Next next = {};
  };
  // A column of the line grid.
  struct LineColumn {
    QString heading;
    int width = 0;  // twips; 0 hides the column
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool input = false;  // takes input: its heading is drawn in blue
    CellRole role = {};
  };

  struct Setup {
    QString formName;          // "frmOR_CustomerOrder"
    QString designCaption;     // "客戶訂購單"
    // How the kind is stored: its number letter and default date, tables, partner column,
    // lines statement and its own steps (the kind's module gives it).
    DocumentStore::Kind store;
    // The list: ListField shown, BoundColumn the number; documents with lines only. No ORDER
    // BY: the list reads it a page at a time in the order of BoundColumn.
    QString listSql;
    // The database keeps the number of the kind's documents with lines (the list's rows), so
    // that opening the window never counts the history; otherwise the list is counted.
    bool countKeptByDatabase = false;
    // The smallest number of all documents of the kind.
    QString firstNumberSql;
    // The record picker of Find; its first column is the number.
    QString findSql;
    // The number of rows of findSql as the database keeps it, so that Find never counts the
    // history; without it the picker counts the statement's rows.
    QString findCountSql;
    // The toolbar, left to right (standardButtons() when left empty).
    QList<ToolButtonSpec> buttons;
    bool printShortcut = true;  // Ctrl+P prints in browse mode
    bool captionLineCount = false;  // the caption names the shown document's lines ("〔共 N 筆品項〕")
    // Sizes in twips: as created, and as placed at the top left of the main window.
    int createdWidth = 15084, createdHeight = 9468;
    int openedWidth = 15156, openedHeight = 9828;
    // The partner of the header.
    QString partnerLabel = QStringLiteral("客戶名稱");
    QString partnerBoxName = QStringLiteral("txtCustomerID");
    QString partnerNameName = QStringLiteral("sspCustomerName");
    QString partnerButtonName = QStringLiteral("cmdSelectCustomer");
    qint16 partnerFieldType = 31;
    // A document without a partner field: every document of the kind has this partner code,
    // and the partner's controls are hidden.
    QString fixedPartner;
    // The partner button picks the partner while a document is being added.
    bool partnerButtonWhileAdding = false;
    NewStart newStart = NewStart::PartnerPicker;
    RowPolicy rowInsert = RowPolicy::Allowed, rowDelete = RowPolicy::Allowed;
    // A double-click on a cell edits it as Enter does (false: cells are edited by keys only).
    bool mouseEditing = true;
    // The line grid's columns in order, and its empty rows for a new document (fixed rows
    // apart). Left empty, the window sets its grid up in FlexInitialize itself.
    QList<LineColumn> columns;
    int emptyRows = 40;
    // The product columns of the lines (code -1: none). A code is typed in the code column
    // (txtBuffProductID, checked, then the row filled) or picked in the name column (the
    // record picker of pickerSql); the cursor then goes to the next column.
    struct ProductColumns {
      int code = -1;
      int name = 1, unitName = 2, unitId = 3;
      int next = -1;
      QString pickerSql;
    } product;
    // The partner's line in the nullify question (none for a document without a partner field).
    QString nullifyPartnerText = QStringLiteral("客戶名稱：");
    // The grid: a data row is in use when this column holds text (the product name).
    int nameColumn = 1;
    // Left twice in the first of these columns jumps to the last, Right twice in the last
    // jumps to the first (-1: no wrapping).
    int wrapFirstColumn = -1, wrapLastColumn = -1;
    // The lines' amounts (lineAmount): the column that shows each line's, and the fixed row
    // that shows their total in that column (-1: none).
    int amountColumn = -1, totalsRow = -1;
  };

  // The document toolbar of Import and Export included; with the barcode button after Find.
  static QList<ToolButtonSpec> standardButtons(bool barcode = false);

  explicit DocumentForm(const Setup& setup, QWidget* parent = nullptr);
  ~DocumentForm() override;

  // ---- What the window holds ----
  Mode UserMode() const;
  bool IsEditing() const { return IsEditing_; }
  bool IsAddNew() const { return IsAddNew_; }
  bool CellEditorOpen() const { return CellEditorOpen_; }
  bool IsNullified() const { return IsNullified_; }
  // The version of the shown document as it was loaded; a save or nullify takes effect only
  // while the stored document is still at it.
  qint64 LoadedVersion() const { return LoadedVersion_; }
  QString CurrentOrderID() const { return CurrentOrderID_; }
  QString PreviousOrderID() const { return PreviousOrderID_; }
  QString CurrentPartnerID() const { return CurrentPartnerID_; }
  int DocumentCount() const { return DocumentCount_; }
  int EditRow() const { return EditRow_; }
  int EditCol() const { return EditCol_; }
  bool WrapArmed() const { return WrapArmed_; }
  QString BaseCaption() const { return BaseCaption_; }
  const Setup& setup() const { return setup_; }

  // ---- Controls ----
  CellEditor* txtBuffProductID = nullptr;  // the product code of a line (with product columns)
  QToolBar* tlbMain = nullptr;
  // SSPanelN: a captioned panel under the control's long-standing name (its object name too).
  QLabel* SSPanel17 = nullptr;  // "單據編號"
  QLabel* sspOrderID = nullptr;
  QLabel* sspNullify = nullptr;
  QLabel* SSPanel1 = nullptr;   // "單據日期"
  QLineEdit* txtOrderDate = nullptr;
  QPushButton* cmdSelectOrderDate = nullptr;
  QLabel* SSPanel2 = nullptr;   // the partner's label
  QLineEdit* txtPartnerID = nullptr;
  QLabel* sspPartnerName = nullptr;
  QPushButton* cmdSelectPartner = nullptr;
  QLabel* SSPanel3 = nullptr;   // "操作員"
  QLabel* sspOperatorName = nullptr;
  QLabel* SSPanel5 = nullptr;   // "單據備註"
  QLineEdit* txtNote = nullptr;
  FlexGrid* flxMain = nullptr;
  ListBox* lstMain = nullptr;
  QAction* button(const QString& key) const;

  // The list: its texts, the number of the item it is positioned on ("" when none).
  QStringList listTexts() const;
  QString listBoundText() const;
  // The cell editor that is shown, if any.
  CellEditor* openCellEditor() const;

  // Printing of the shown document: the printing module's function for the kind, handed what
  // the window shows of the document (Print and Ctrl+P in browse mode, not when nullified).
  struct PrintedDocument {
    QString orderID;      // the number panel
    QString partnerID;    // the partner's code
    QString orderDate;    // the date box's text
    QString partnerName;  // the partner's name panel
  };
  using PrintHandler = std::function<void(const PrintedDocument&)>;
  void setPrintHandler(PrintHandler handler) { printHandler_ = std::move(handler); }
  // The action of a button of the window's own (Barcode), run as the toolbar runs its keys.
  void setButtonAction(const QString& key, std::function<void()> action);

  // ---- The commands ----
  virtual bool subFormAddNew();
  virtual void subFormModify();
  virtual void subFormCancel();
  virtual void subFormSave();
  virtual void subFormDelete();  // nullifies
  virtual void subFormFind();
  virtual void subFormPrint();
  void subFormQuit();

  virtual bool FormSaveCheck();
  virtual bool FormSave();
  virtual bool FormLoadRecord(const QString& OrderID);
  virtual void FormLoadFirst();
  virtual void subFormListRefresh();
  virtual void subFormListEmpty();
  virtual void subFormClear();
  virtual void subFormShowNullify(bool Nullified);
  virtual void subFormUserModeModify(bool Editing);
  virtual void subFormCaption();
  // Grid set-up from the column table: mode 0 also empties the grid to its new-document shape.
  virtual void FlexInitialize(int Mode);
  void FlexRefreshBackColor();
  // Fills a row's product columns from a product code (name, unit and unit name for the
  // document's partner); a code that names no product empties them. productFilled follows.
  void FlexFillProduct(const QString& ProductID, int Row);
  // Whether a row's unit is weighed in catties and taels.
  bool FlexRowIsCatty(int Row) const;
  // Fills the grid's lines from a statement, with the empty line below them, `filled` run on
  // the rows before their amounts are worked out; answers the rows read.
  int FlexFillLines(const QString& sql, const modConn::Params& params, const std::function<void()>& filled = {});
  // The lines' amounts (Setup::amountColumn): a row's amount from lineAmount, and the totals
  // row from all of them; FlexRefreshAmounts does every row, then the totals.
  void FlexRefreshRowAmount(int Row);
  void FlexRefreshSubTotal();
  void FlexRefreshAmounts();
  // The lines of the shown document as loaded (0 when none is shown).
  int LoadedLineCount() const { return LoadedLineCount_; }
  bool EditRowIsCatty() const { return EditRowIsCatty_; }

protected:
  // Opening: caption, browse mode, empty grid, list, first document, caption. A window
  // calls it at the end of its constructor.
  void Form_Load();

  // ---- Hooks ----
  // The partner picked when a document is started; false when none was chosen.
  virtual bool choosePartner(QString& code);
  virtual QString partnerName(const QString& code);
  // Shows the header row of a loaded document (number, partner, state, operator, date and
  // note by default); a window adds the columns of its own.
  virtual void showHeader(const Recordset& rs);
  // Fills the grid with the lines of a loaded document and one empty row after them.
  virtual void FlexLoadLines(const QString& number);
  // The columns a new header row gets besides number, partner, state, creator, date and note.
  virtual modConn::Fields newHeaderColumns() { return {}; }
  // The columns a modified header row gets besides the audit columns, date and note.
  virtual modConn::Fields modifiedHeaderColumns() { return {}; }
  // The rows stored as lines under the number, in grid order (the kind's line rule).
  virtual QList<modConn::Fields> FormSaveLines(const QString& number) = 0;
  // The checks of the header (after the date) and of the lines before the save's
  // transaction; false after telling the user.
  virtual bool FormSaveCheckHeader() { return true; }
  virtual bool FormSaveCheckLines() { return true; }
  // The partner box changed (typed, picked or loaded); its name is shown already.
  virtual void partnerChanged(const QString& code) { Q_UNUSED(code); }
  // After FlexFillProduct: the window's own columns of the row (found: the code names a
  // product; else its product columns were emptied).
  virtual void productFilled(int Row, bool found) { Q_UNUSED(Row); Q_UNUSED(found); }
  // The rows of the grid moved (a row inserted or deleted): the totals row follows.
  virtual void rowsChanged() { FlexRefreshSubTotal(); }
  // A row's amount (none: the row has no amount), and how a line's amount and the totals
  // row are written (grouped, to RoundLengthAmount decimals, by default).
  virtual std::optional<CattyTael::Fixed> lineAmount(int Row) const;
  virtual QString amountText(CattyTael::Fixed amount) const;
  virtual QString totalText(const QList<std::optional<CattyTael::Fixed>>& amounts) const;
  // The values bound to the product picker's statement (Setup::product.pickerSql), such as
  // the partner whose products it offers.
  virtual modConn::Params productPickerParams() const { return {}; }
  // A new document is in add mode with its date and partner: what comes next (by default
  // the partner is locked and the grid takes the focus).
  virtual void startNewDocument();
  // The partner button while adding (Setup::partnerButtonWhileAdding): the picker, then the
  // picked partner in the box; true when a partner was chosen.
  virtual bool cmdSelectPartner_Click();
  // Further steps inside the save's transaction, after the kind's own.
  virtual bool FormSaveSteps(StepRunner& run, const QString& number);
  // A line of the grid as the save names it: its product and unit, and whether the window
  // shows them on the line as stored (their names shown, the line kept by the save). The save
  // holds what its lines name (MasterRows); a product or unit shown that is gone by then (deleted
  // at another workstation) refuses the save, where a line whose product was missing already
  // is left to the window's own rule.
  using NamedLine = DocumentStore::NamedLine;
  // By default linesNaming() of the product code column (none without one).
  virtual QList<NamedLine> namedLines() const;
  // Every row with a code in the column, with the unit of the product columns, shown when
  // the row's name is.
  QList<NamedLine> linesNaming(int codeColumn) const;
  // The refusal when the partner of a new document is gone by the time the save holds it
  // (the window's own message for a code that names no partner).
  virtual QString partnerMissingText(const QString& code) const;
  // Nullifies the shown document in one transaction: only while it is in force and at the
  // version loaded (else the user is told it changed elsewhere), with the kind's own steps.
  // A refusal of the steps comes back in *refusal for the caller to tell.
  enum class Nullified { Done, Refused, ChangedElsewhere, Failed };
  Nullified NullifyDocument(const QString& number, QString* refusal);
  // Why the document cannot be nullified, checked on the open connection before the user is
  // asked ("" when it can): only what can be done is asked. The nullify's own steps check
  // again in its transaction.
  virtual QString nullifyRefusal(const QString& number) {
    Q_UNUSED(number);
    return QString();
  }
  // Further steps inside the nullify's transaction, after the header row and the kind's own
  // steps; a refusal to tell the user (which rolls everything back) goes in *refusal.
  virtual bool nullifySteps(StepRunner& run, const QString& number, QString* refusal);
  // Tells that the document changed or was nullified at another workstation.
  void tellChangedElsewhere(const QString& number, bool saving);
  // The date a new document starts with, read before the window changes; false (the window
  // as it was) when the connection did not open.
  bool newDocumentDate(QString* date);
  // Locks what a saved document may not change when it is modified.
  virtual void lockPartner();
  // The caption's text after the nullified mark in browse mode.
  virtual QString captionExtra() const;
  // The grid's keys by column, in add and modify mode (Enter and double-click; an upper-case
  // letter A-Z or a digit): by default what the column's role opens.
  virtual void gridEnter(int row, int col);
  virtual void gridCharacter(int row, int col, QChar c);
  // Whether products may be put on lines now (a window may want its partner first); false
  // after telling the user.
  virtual bool readyForLines() { return true; }
  // A cell's value is in (its editor's text written, the item-note picker closed) and the
  // cursor has moved on: the window's own step after it (a figure worked out from it, …).
  virtual void cellDone(int row, int col) {
    Q_UNUSED(row);
    Q_UNUSED(col);
  }

  // ---- Building blocks ----
  // The header and the grid of the windows whose list stands beside a narrower grid: the
  // number panel and the nullified mark of the widths given (twips), the date, operator and
  // note in the column right of them.
  void placeBesideList(int numberWidth, int nullifyWidth);
  // A 3-D panel (caption or value) and a label panel, placed in twips.
  QLabel* addPanel(const QString& name, const QString& caption, int left, int top, int width, int height);
  // Draws the headings of these grid columns in blue (the columns that take input).
  void setBlueHeadings(const QList<int>& columns);
  // A floating editor of a grid column; limit counts typed characters (0: none). Enter hands
  // its text to the column's rule (run under the error report of "<name>_KeyDown"); Esc and
  // the focus leaving it close it without writing.
  CellEditor* addCellEditor(const QString& name, qint16 fieldType, int limit, std::function<void()> enter);
  // Opens the editor over the cell: with the text all selected, or (typed) with the caret
  // after it.
  void FlexEditCell(CellEditor* editor, int row, int col, const QString& text, bool typed);
  // The product columns: the code editor opened over the code cell (the grid grows when it is
  // the last row), and the record picker of the name column (Cancel or no product taken
  // changes nothing).
  void FlexEditProductID(int Row, int Col, const QString& Text, bool Typed);
  void FlexSelectProduct(int Row);
  // The item-note picker of a line (the list picker, one choice): a chosen note goes into the
  // note column and its number into the number column; a closed picker leaves both as they
  // were. True when a note was chosen.
  bool FlexPickItemNote(int Row, const QString& pickerSql, int noteCol, int noteIdCol);
  // Opens a quantity editor, which takes the catty separator on a row weighed in catties.
  void FlexEditQty(CellEditor* editor, int Row, int Col, const QString& Text, bool Typed);
  // The editor of a column whose role has one (made by Form_Load), else none.
  CellEditor* columnEditor(int col) const { return columnEditors_.value(col); }
  // Hides an editor without writing; the grid takes the focus when asked.
  void closeCellEditor(CellEditor* editor, bool focusGrid);
  // Hides an editor and writes text into the cell it was open over, the line's amount and the
  // totals row following.
  void FlexWriteEditCell(CellEditor* editor, const QString& text);
  // Hands an open editor's text to its column as Enter does; false when the column refused.
  bool commitCellEditor();
  // Whether a data row holds a product.
  bool rowInUse(int row) const;
  // One empty row is appended when the row is the grid's last.
  void GridGrowth(int row);
  void FlexDeleteRow();
  void FlexInsertRow();
  // Puts a number in the partner box as the program does (its change handling runs).
  void setPartnerText(const QString& code);
  // Positions the list on a number and shows that document, with its caption.
  void showDocument(const QString& number);
  // Selects the item of a number in the list (none when the list has no such item).
  void positionList(const QString& number);
  void closeForm();
  // The padded context text of a procedure's error report.
  static QString context(const char* procedure);

  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // The design size (the controls are placed by hand): what a sub-window is sized around.
  QSize sizeHint() const override;

  Setup setup_;
  QString BaseCaption_;
  bool IsEditing_ = false;
  bool IsAddNew_ = false;
  bool CellEditorOpen_ = false;
  QString CurrentPartnerID_;
  bool IsNullified_ = false;
  QString CurrentOrderID_;
  QString PreviousOrderID_;
  qint64 LoadedVersion_ = 0;
  // How the last save ended (a refusal of the kind's own steps is the window's to tell).
  DocumentStore::Outcome saveOutcome_ = DocumentStore::Outcome::Failed;
  QString saveRefusal_;
  int DocumentCount_ = 0;
  int LoadedLineCount_ = 0;
  int EditRow_ = 0, EditCol_ = 0;
  bool WrapArmed_ = false;
  bool EditRowIsCatty_ = false;
  QList<CellEditor*> cellEditors_;
  QHash<int, CellEditor*> columnEditors_;

  // Runs a command of an event under the common error report.
  void guarded(const char* procedure, const std::function<void()>& command);

private:
  // A line's amount cell and the totals row, from amounts worked out before.
  void showAmount(int Row, const std::optional<CattyTael::Fixed>& amount);
  void showTotal(const QList<std::optional<CattyTael::Fixed>>& amounts);
  void buildWindow();
  // The store of the window's kind of document.
  DocumentStore store() const;
  // The editors of the column table, made after the window's own controls so that they float
  // above them.
  void buildColumnEditors();
  bool rowMeets(int row, RowNeed need) const;
  // Opens what a column's role opens on a cell (typed: with the character typed).
  void openCell(int row, int col, const QString& text, bool typed);
  // A column editor's Enter: the text accepted, written, the cursor moved on.
  void columnEditorEnter(int col);
  void moveOn(const Next& next, int row, int col);
  // Tells a refused save what is gone, after the transaction was rolled back.
  void tellGone(const DocumentStore::Gone& gone);
  void txtPartnerID_Change();
  void txtBuffProductID_Enter();
  void txtPartnerID_LostFocus();
  bool cmdSelectOrderDate_Click();  // true when a date was taken
  void tlbMain_ButtonClick(const QString& key);
  // Answers true when the window took the key (it changed the mode or closed the window).
  bool Form_KeyDown(QKeyEvent* e);
  bool flxMain_KeyDown(QKeyEvent* e);
  void flxMain_DblClick(int row, int col);
  bool lstMain_KeyDown(QKeyEvent* e);
  void lstMain_Click(const QString& number);
  void lstMain_DblClick(const QString& number);
  // The enabling of Modify, Nullify, Print, Export and Find in browse mode: nothing acts on a
  // document that is not shown, and a nullified one is neither modified nor printed.
  void browseCommands();

  KeyedListModel* listModel_ = nullptr;
  QObject* keyPreview_ = nullptr;
  PrintHandler printHandler_;
  QHash<QString, std::function<void()>> buttonActions_;
  bool positioning_ = false;      // the program, not the user, moves the list
  bool pressedOnCurrent_ = false;  // the last press in the list was on its current document
  bool settingPartner_ = false;   // the program sets the partner box
  bool placed_ = false;
  bool closing_ = false;
};
