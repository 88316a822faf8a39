/*
 * Drives a window that lists stored documents, shows one of them with its lines in a grid, and
 * lets the user add, change, void, find and print it. A Setup value supplies the SQL, columns,
 * cell roles and partner kind. Construction builds the widgets; Form_Load must follow to make the
 * column editors, fill the list and show the first document. IsEditing_ and IsAddNew_ hold the
 * mode and are set before the methods that enable controls or write the caption, because those
 * read them. Loading keeps the row version in LoadedVersion_, which saving and voiding hand to
 * DocumentStore to detect a change made elsewhere.
 */
#include "uikit/platform/DocumentForm.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyleOptionHeader>
#include <QToolBar>
#include <memory>

#include "data/database/PagedQuery.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "uikit/input/modUI.h"
#include "values/numbers/CattyTael.h"
#include "domain/lookups/DocumentAmounts.h"
#include "domain/lookups/DocumentNumbers.h"
#include "domain/lookups/DomainLookups.h"
#include "domain/lookups/SettlementPeriods.h"
#include "uikit/pickers/frmAP_ModCalendar.h"
#include "uikit/pickers/frmAP_ModSelectItem.h"
#include "uikit/pickers/frmAP_ModSelectRecord.h"
#include "uikit/pickers/modUI_ZORIV.h"
#include "uikit/platform/CellEditor.h"
#include "uikit/platform/FlexGrid.h"
#include "uikit/platform/ListBox.h"
#include "uikit/platform/LockedLook.h"
#include "base/platform/ModalSeam.h"
#include "uikit/platform/Twips.h"
#include "uikit/platform/WindowCore.h"
#include "base/run/RunState.h"

using Twips::px;

namespace {

// Headings of the columns that take input are drawn in blue.
class HeadingStyle : public QProxyStyle {
public:
  explicit HeadingStyle(QSet<int> blue) : blue_(std::move(blue)) {}
  const QSet<int>& blue() const { return blue_; }
  void drawControl(ControlElement el, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
    if (el == CE_HeaderLabel)
      if (const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(opt); h && blue_.contains(h->section)) {
        // The option passed in is const, so the colour goes into a copy; the copy keeps the
        // section, text and state that the base drawing needs.
        QStyleOptionHeader o(*h);
        o.palette.setColor(QPalette::ButtonText, Qt::blue);
        QProxyStyle::drawControl(el, &o, p, w);
        return;
      }
    QProxyStyle::drawControl(el, opt, p, w);
  }

private:
  QSet<int> blue_;
};

const QString kPanelFont = QStringLiteral("微軟正黑體");

QFont boxFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(12);
  return f;
}

}  // namespace

// The keys are what tlbMain_ButtonClick compares with. Import, Export and Barcode have no branch
// there and do something only after setButtonAction has registered an action for them. The list
// has 10 entries, or 11 with Barcode placed just before Print.
QList<ToolButtonSpec> DocumentForm::standardButtons(bool barcode) {
  QList<ToolButtonSpec> b = {
      {QStringLiteral("AddNew"), QStringLiteral("新增"), QStringLiteral("新增一筆記錄（快速鍵：Ctrl + N）")},
      {QStringLiteral("Modify"), QStringLiteral("修改"), QStringLiteral("修改目前的紀錄（快速鍵：F2）")},
      {QStringLiteral("Nullify"), QStringLiteral("作廢"), QStringLiteral("作廢目前的紀錄")},
      {QStringLiteral("Cancel"), QStringLiteral("取消"), QStringLiteral("取消目前的編輯作業（快速鍵：ESC）")},
      {QStringLiteral("Save"), QStringLiteral("儲存"), QStringLiteral("儲存目前的修改（快速鍵：Ctrl + S）")},
      {QStringLiteral("Import"), QStringLiteral("匯入"), QStringLiteral("從其它單據匯入紀錄至目前的單據")},
      {QStringLiteral("Export"), QStringLiteral("匯出"), QStringLiteral("將目前的紀錄匯出")},
      {QStringLiteral("Find"), QStringLiteral("尋找"), QStringLiteral("尋找特定單據")},
  };
  if (barcode) b << ToolButtonSpec{QStringLiteral("Barcode"), QStringLiteral("條碼列印"), QString()};
  b << ToolButtonSpec{QStringLiteral("Print"), QStringLiteral("列印"), QStringLiteral("列印目前的單據紀錄（快速鍵：Ctrl + P）")};
  b << ToolButtonSpec{QStringLiteral("Quit"), QStringLiteral("離開"), QStringLiteral("離開現有的單據功能（快速鍵：ESC）")};
  return b;
}

DocumentForm::DocumentForm(const Setup& setup, QWidget* parent) : QWidget(parent), setup_(setup) {
  // Filled in before buildWindow, which makes the toolbar from setup_.buttons.
  if (setup_.buttons.isEmpty()) setup_.buttons = standardButtons();
  setObjectName(setup_.formName);
  setWindowTitle(setup_.designCaption);
  // The size is set before buildWindow because the toolbar takes its width from the window.
  resize(px(setup_.createdWidth), px(setup_.createdHeight));
  buildWindow();
  // A negative product code column means that the lines have no product code, so no editor for it
  // is made and namedLines returns nothing.
  if (setup_.product.code >= 0)
    // A product code to the firm's code length.
    txtBuffProductID = addCellEditor(QStringLiteral("txtBuffProductID"), modUI::FieldType::ProductCode,
                                     modSystem_ZORIV::FixedLengthProductID, [this] { txtBuffProductID_Enter(); });
  // The window sees the keys of its controls before they do.
  keyPreview_ = new KeyPreview(this, [this](QWidget*, QKeyEvent* e) {
    // Stays false unless Form_KeyDown returns normally, so a key whose handling failed is not
    // reported as taken.
    bool took = false;
    guarded("Form_KeyDown", [&] { took = Form_KeyDown(e); });
    return took;
  });
}

// The key preview goes first: no key reaches a window that is being taken apart.
DocumentForm::~DocumentForm() { delete keyPreview_; }

// Positions and sizes are in twips, as everywhere in the layout code. The panel is a child of the
// window, which deletes it.
QLabel* DocumentForm::addPanel(const QString& name, const QString& caption, int left, int top, int width, int height) {
  auto* p = new QLabel(caption, this);
  p->setObjectName(name);
  p->setFrameShape(QFrame::Panel);
  p->setFrameShadow(QFrame::Sunken);
  p->setAlignment(Qt::AlignCenter);
  QFont f(kPanelFont);
  f.setPointSize(10);
  p->setFont(f);
  p->setGeometry(Twips::rect(left, top, width, height));
  return p;
}

// Narrower layout with the list moved left. The right edges line up: the date button ends at 10440
// + 372 = 10812 and the grid at 120 + 10692 = 10812, which leaves 108 twips before the list at
// 10920. A change to one of these numbers has to keep the others in step.
void DocumentForm::placeBesideList(int numberWidth, int nullifyWidth) {
  sspOrderID->setGeometry(Twips::rect(1680, 840, numberWidth, 372));
  sspNullify->setGeometry(Twips::rect(3960, 840, nullifyWidth, 372));
  SSPanel1->setGeometry(Twips::rect(7200, 840, 1572, 372));
  txtOrderDate->setGeometry(Twips::rect(8760, 840, 1692, 372));
  cmdSelectOrderDate->setGeometry(Twips::rect(10440, 840, 372, 372));
  SSPanel3->setGeometry(Twips::rect(7200, 1320, 1572, 372));
  sspOperatorName->setGeometry(Twips::rect(8760, 1320, 2052, 372));
  SSPanel5->setGeometry(Twips::rect(7200, 1800, 1572, 372));
  txtNote->setGeometry(Twips::rect(8760, 1800, 2052, 372));
  flxMain->setGeometry(Twips::rect(120, 2280, 10692, 7092));
  lstMain->setGeometry(Twips::rect(10920, 840, 3372, 8688));
}

// Creates the child widgets first and connects them afterwards, since several connections and the
// tab order need two widgets that already exist. The cell editors of the columns are not made here
// but in Form_Load.
void DocumentForm::buildWindow() {
  tlbMain = Toolbar::create(this, QStringLiteral("tlbMain"), setup_.buttons);
  tlbMain->setGeometry(0, 0, width(), px(648));
  for (QAction* a : tlbMain->actions()) {
    // The key is copied into the lambda, so the handler depends on the name the action had when
    // the window was built.
    const QString key = a->objectName();
    connect(a, &QAction::triggered, this, [this, key] { tlbMain_ButtonClick(key); });
  }

  SSPanel17 = addPanel(QStringLiteral("SSPanel17"), QStringLiteral("單據編號"), 120, 840, 1572, 372);
  sspOrderID = addPanel(QStringLiteral("sspOrderID"), QString(), 1680, 840, 2172, 372);
  sspNullify = addPanel(QStringLiteral("sspNullify"), QStringLiteral("（已作廢）"), 3840, 840, 2172, 372);
  sspNullify->setVisible(false);
  SSPanel1 = addPanel(QStringLiteral("SSPanel1"), QStringLiteral("單據日期"), 7920, 840, 1572, 372);
  txtOrderDate = new QLineEdit(this);
  txtOrderDate->setObjectName(QStringLiteral("txtOrderDate"));
  txtOrderDate->setFont(boxFont());
  txtOrderDate->setGeometry(Twips::rect(9480, 840, 1692, 372));
  cmdSelectOrderDate = new QPushButton(QStringLiteral("..."), this);
  cmdSelectOrderDate->setObjectName(QStringLiteral("cmdSelectOrderDate"));
  cmdSelectOrderDate->setGeometry(Twips::rect(11160, 840, 372, 372));

  SSPanel2 = addPanel(QStringLiteral("SSPanel2"), setup_.partnerLabel, 120, 1320, 1572, 372);
  txtPartnerID = new QLineEdit(this);
  txtPartnerID->setObjectName(setup_.partnerBoxName);
  txtPartnerID->setFont(boxFont());
  QPalette blue = txtPartnerID->palette();
  blue.setColor(QPalette::Text, Qt::blue);
  txtPartnerID->setPalette(blue);
  txtPartnerID->setGeometry(Twips::rect(1680, 1320, 1212, 372));
  sspPartnerName = addPanel(setup_.partnerNameName, QString(), 2880, 1320, 2772, 372);
  cmdSelectPartner = new QPushButton(QStringLiteral("..."), this);
  cmdSelectPartner->setObjectName(setup_.partnerButtonName);
  cmdSelectPartner->setGeometry(Twips::rect(5640, 1320, 372, 372));

  SSPanel3 = addPanel(QStringLiteral("SSPanel3"), QStringLiteral("操作員"), 7920, 1320, 1572, 372);
  sspOperatorName = addPanel(QStringLiteral("sspOperatorName"), QString(), 9480, 1320, 2052, 372);
  SSPanel5 = addPanel(QStringLiteral("SSPanel5"), QStringLiteral("單據備註"), 7920, 1800, 1572, 372);
  txtNote = new QLineEdit(this);
  txtNote->setObjectName(QStringLiteral("txtNote"));
  txtNote->setFont(boxFont());
  txtNote->setGeometry(Twips::rect(9480, 1800, 2052, 372));

  flxMain = new FlexGrid(this);
  flxMain->setObjectName(QStringLiteral("flxMain"));
  flxMain->setFixedRows(1);
  flxMain->setFixedCols(0);
  flxMain->setGeometry(Twips::rect(120, 2280, 11412, 7092));
  // The grid's keys go through eventFilter to flxMain_KeyDown, which decides whether the grid sees
  // them at all.
  flxMain->installEventFilter(this);
  connect(flxMain, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    flxMain_DblClick(flxMain->gridRow(i), flxMain->gridCol(i));
  });

  lstMain = new ListBox(this);
  lstMain->setObjectName(QStringLiteral("lstMain"));
  listModel_ = new KeyedListModel(lstMain);
  lstMain->setModel(listModel_);
  lstMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstMain->setSelectionMode(QAbstractItemView::SingleSelection);
  lstMain->setGeometry(Twips::rect(11640, 720, 3372, 8688));
  lstMain->installEventFilter(this);
  // A list view receives its keys itself but its mouse presses through the viewport, so both
  // objects are filtered.
  lstMain->viewport()->installEventFilter(this);
  // Connected after setModel because a view gets a new selection model with each model. Refreshing
  // the list keeps the same model and swaps the query inside it, so this connection lasts.
  connect(lstMain->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
    // The user moved through the list (arrow keys or a press): the document follows.
    if (positioning_ || IsEditing_ || !i.isValid()) return;
    const QString number = listModel_->keyAt(i.row());
    guarded("lstMain_Click", [&] { lstMain_Click(number); });
  });
  connect(lstMain, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    // A press that moved the list has shown its document already; a click on the document
    // the list stood on loads it again, as it stands now (another window may have changed it).
    const bool again = pressedOnCurrent_;
    // Reset before any return, so one press on the current row causes at most one reload.
    pressedOnCurrent_ = false;
    if (IsEditing_ || !again) return;
    const QString number = listModel_->keyAt(i.row());
    guarded("lstMain_Click", [&] { lstMain_Click(number); });
  });
  connect(lstMain, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    const QString number = listModel_->keyAt(i.row());
    guarded("lstMain_DblClick", [&] { lstMain_DblClick(number); });
  });

  // The header boxes hand their focus and keys to the shared edit-box behaviour.
  modUI::Attach(txtOrderDate, modUI::FieldType::Date)->setNextBox(txtNote);
  TypingLimit::apply(txtOrderDate, 10);
  modUI::Attach(txtPartnerID, setup_.partnerFieldType,
                modUI::TextBoxBehaviour::GotFocus | modUI::TextBoxBehaviour::KeyDown | modUI::TextBoxBehaviour::KeyPress)
      ->setGrid(flxMain);
  // The shared behaviour attached above covers focus gain and keys for this box; leaving it is
  // handled in eventFilter, which stores the tidied code in CurrentPartnerID_.
  txtPartnerID->installEventFilter(this);
  TypingLimit::apply(txtNote, 32, 64);  // 64: the note's column, what even the program cannot put in
  // The bytes are captured by value in the lambda below, which keeps the character pointer given
  // to guarded valid whenever the signal fires.
  const QByteArray changeProcedure = (setup_.partnerBoxName + QStringLiteral("_Change")).toLatin1();
  connect(txtPartnerID, &QLineEdit::textChanged, this, [this, changeProcedure] {
    if (settingPartner_) return;
    guarded(changeProcedure.constData(), [this] { txtPartnerID_Change(); });
  });
  modUI::ConnectPickerButton(txtOrderDate, cmdSelectOrderDate, "cmdSelectOrderDate_Click",
                             [this] { return cmdSelectOrderDate_Click(); });
  // The partner is chosen when a document is started; its own button serves only the
  // windows that pick it while adding.
  cmdSelectPartner->setEnabled(false);
  if (setup_.partnerButtonWhileAdding) {
    const QByteArray clickProcedure = (setup_.partnerButtonName + QStringLiteral("_Click")).toLatin1();
    modUI::ConnectPickerButton(txtPartnerID, cmdSelectPartner, clickProcedure.constData(),
                               [this] { return cmdSelectPartner_Click(); });
  }
  // With a fixed partner the controls are hidden but still in use: adding puts the fixed code into
  // the hidden box, and the number preview and the save read it from there as in other windows.
  if (!setup_.fixedPartner.isEmpty())
    for (QWidget* w : std::initializer_list<QWidget*>{SSPanel2, txtPartnerID, sspPartnerName, cmdSelectPartner})
      w->setVisible(false);

  setTabOrder(txtOrderDate, txtNote);
  setTabOrder(txtNote, flxMain);
  setTabOrder(flxMain, lstMain);
}

// A second action for the same key replaces the first. Keys with a branch of their own in
// tlbMain_ButtonClick never reach these actions.
void DocumentForm::setButtonAction(const QString& key, std::function<void()> action) {
  buttonActions_.insert(key, std::move(action));
}

QAction* DocumentForm::button(const QString& key) const { return Toolbar::button(tlbMain, key); }

QStringList DocumentForm::listTexts() const { return listModel_->texts(); }

// Being current is not enough: showEvent can give the list a current row without selecting it, and
// this then still returns an empty text.
QString DocumentForm::listBoundText() const {
  const QModelIndex i = lstMain->currentIndex();
  return (i.isValid() && lstMain->selectionModel()->isSelected(i)) ? listModel_->keyAt(i.row()) : QString();
}

// Goes by visibility, not by CellEditorOpen_, which follows the keyboard focus. An editor that is
// shown but has lost the focus is therefore still found and committed by a save.
CellEditor* DocumentForm::openCellEditor() const {
  for (CellEditor* e : cellEditors_)
    if (e->isVisible()) return e;
  return nullptr;
}

DocumentForm::Mode DocumentForm::UserMode() const {
  // Tested first because adding sets both flags; the other order would report a new document as a
  // modification.
  if (IsAddNew_) return Mode::Add;
  return IsEditing_ ? Mode::Modify : Mode::Browse;
}

QString DocumentForm::context(const char* procedure) { return WindowCore::context(procedure); }

void DocumentForm::guarded(const char* procedure, const std::function<void()>& command) {
  WindowCore::guarded(procedure, command);
}

// ---- Opening ----

void DocumentForm::Form_Load() {
  // Comes before the steps because the mode switch hides the editors. Each call adds a new set of
  // editors, so Form_Load is to run once per window.
  buildColumnEditors();
  StepRunner run(QStringLiteral("例外程序　　　　：Form_Load\r\n"));
  // Set first, since the mode switch in the next step already writes the caption from
  // BaseCaption_. Each step that reports failure ends the opening there.
  if (!run([this] { BaseCaption_ = setup_.designCaption; })) return;
  if (!run([this] { subFormUserModeModify(false); })) return;
  if (!run([this] {
        FlexInitialize(0);
        FlexRefreshBackColor();
      }))
    return;
  // The list is filled before the first document is loaded, because positioning looks the number
  // up in the list's rows and the caption uses its count.
  if (!run([this] { subFormListRefresh(); })) return;
  if (!run([this] { FormLoadFirst(); })) return;
  run([this] { subFormCaption(); });
}

void DocumentForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A window gets a show event each time it reappears; after the first one its place, size and
  // focus are left as the user has them.
  if (placed_) return;
  placed_ = true;
  // At the top left of the main window's work area, in its opening size.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->move(0, 0);
    sub->resize(px(setup_.openedWidth), px(setup_.openedHeight));
  } else if (!isWindow()) {
    move(0, 0);
  }
  // Opened, the window takes the keyboard at its list (its keys work at once), else at the
  // first box that takes input. The list taking the focus moves no document into view: it
  // gets a current row here, quietly, rather than one that would show its document.
  if (lstMain->isEnabled()) {
    // While positioning_ is set, the currentChanged handler returns at once, so neither the new
    // current row nor the focus loads a document.
    positioning_ = true;
    if (!lstMain->currentIndex().isValid() && listModel_->rowCount() > 0)
      lstMain->selectionModel()->setCurrentIndex(listModel_->index(0, 0), QItemSelectionModel::NoUpdate);
    lstMain->setFocus(Qt::OtherFocusReason);
    positioning_ = false;
  } else {
    focusNextPrevChild(true);
  }
}

QSize DocumentForm::sizeHint() const { return QSize(px(setup_.createdWidth), px(setup_.createdHeight)); }

void DocumentForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The constructor sizes the window before buildWindow has made the toolbar, hence the check.
  if (tlbMain) tlbMain->setGeometry(0, 0, width(), px(648));
}

// ---- The list ----

void DocumentForm::subFormListRefresh() {
  StepRunner run(context("subFormListRefresh"));
  // Stays empty if counting fails; the model is then given no query and 0 rows, and the window
  // goes through the same path as for an empty list.
  std::shared_ptr<PagedQuery> query;
  int rows = 0;
  run([&] {
    auto q = std::make_shared<PagedQuery>(setup_.listSql, modConn::Params{}, QStringLiteral("BoundColumn"));
    // The count kept in the database is handed over before count() is asked for it.
    if (setup_.countKeptByDatabase)
      q->setCount(modDB::GetScalarLong(
          QStringLiteral("SELECT DocumentCount FROM VSM_DocumentCount WHERE OrderType = ?"), {setup_.store.orderType}));
    rows = q->count();
    query = std::move(q);
  });
  // Exchanging the rows can change the current index, which would otherwise load a document in the
  // middle of the refresh.
  positioning_ = true;
  listModel_->setQuery(query, rows);
  positioning_ = false;
  DocumentCount_ = rows;
  // Clears the shown document too, so CurrentOrderID_ can be empty after a refresh. Callers that
  // still need the number keep a copy. browseCommands runs afterwards to see that cleared state.
  if (DocumentCount_ == 0) subFormListEmpty();
  browseCommands();
  if (lstMain->isEnabled() && lstMain->isVisible()) {
    // The list taking the focus shows no document: its callers position it on the one to show.
    positioning_ = true;
    lstMain->setFocus(Qt::OtherFocusReason);
    positioning_ = false;
  }
}

void DocumentForm::subFormListEmpty() {
  for (const char* key : {"Modify", "Nullify", "Print", "Find"})
    if (QAction* a = button(QString::fromLatin1(key))) a->setEnabled(false);
  subFormClear();
}

// Moves the list without loading anything. A number that is not in the list leaves no row current
// or selected, so the list never points at a different document from the one shown.
void DocumentForm::positionList(const QString& number) {
  positioning_ = true;
  const int row = listModel_->rowOfKey(number);
  if (row >= 0) {
    const QModelIndex i = listModel_->index(row);
    lstMain->setCurrentIndex(i);
    lstMain->scrollTo(i);
  } else {
    lstMain->selectionModel()->clear();
  }
  positioning_ = false;
}

void DocumentForm::showDocument(const QString& number) {
  // Positioning is silent, so the document has to be loaded explicitly. It is loaded even when the
  // list has no row for it.
  positionList(number);
  FormLoadRecord(number);
  subFormCaption();
}

void DocumentForm::FormLoadFirst() {
  // On an empty table there is no first number; FormLoadRecord then returns false at once and the
  // window stays blank.
  const QString first = modDB::GetScalarString(setup_.firstNumberSql);
  positionList(first);
  FormLoadRecord(first);
}

void DocumentForm::lstMain_Click(const QString& number) {
  if (number.trimmed().isEmpty()) return;
  FormLoadRecord(number);
  subFormCaption();
}

void DocumentForm::lstMain_DblClick(const QString& number) {
  if (IsEditing_ || number.trimmed().isEmpty()) return;
  // The first press of a double click has normally loaded the document already, so it is read here
  // only when another one is shown. subFormModify itself turns down a voided document.
  if (number != CurrentOrderID_) {
    FormLoadRecord(number);
    subFormCaption();
  }
  subFormModify();
}

// True means the list does not see the key. Enter and Delete are taken even if the command then
// declines, for example because the document is already voided.
bool DocumentForm::lstMain_KeyDown(QKeyEvent* e) {
  if (IsEditing_) return false;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      guarded("lstMain_KeyDown", [this] { subFormModify(); });
      return true;
    case Qt::Key_Delete:
      guarded("lstMain_KeyDown", [this] { subFormDelete(); });
      return true;
    default:
      return false;
  }
}

// ---- Modes, caption and the commands' enabling ----

void DocumentForm::subFormUserModeModify(bool Editing) {
  // Editors are hidden without writing their text; a save commits the open one before it gets
  // here.
  for (CellEditor* e : cellEditors_) e->hide();
  CellEditorOpen_ = false;
  // Cancel and Save are on while editing and the rest are off, and the reverse in browse mode.
  // Import and Export are left alone here; Export is settled by browseCommands.
  for (QAction* a : tlbMain->actions()) {
    const QString key = a->objectName();
    if (key == QLatin1String("Cancel") || key == QLatin1String("Save")) a->setEnabled(Editing);
    else if (key != QLatin1String("Import") && key != QLatin1String("Export")) a->setEnabled(!Editing);
  }
  lstMain->setEnabled(!Editing);
  // Every edit box, button and 3-D panel of the window: the labels grey out in browse mode,
  // while the document's values (the boxes and the "ssp" value panels) stay readable.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w)) {
      // The look is set before the widget is disabled, so a locked box or value panel does not
      // turn grey.
      if (qobject_cast<QLineEdit*>(w) || (qobject_cast<QLabel*>(w) && w->objectName().startsWith(QLatin1String("ssp"))))
        LockedLook::KeepReadable(w);
      // This switches every box and button alike, including the partner's. Code that wants the
      // partner locked has to call lockPartner after this method, not before.
      w->setEnabled(Editing);
    }
  // The loop above has enabled the browse buttons without looking at the document; this narrows
  // them. With no document shown, Modify goes on in the loop and off again here.
  if (!Editing) browseCommands();
  subFormCaption();
}

void DocumentForm::browseCommands() {
  // Depends on IsEditing_ and not on an argument, so the flag must already be right when the mode
  // is switched.
  if (IsEditing_) return;
  // A voided document can be looked at but not modified, voided again, printed or exported.
  const bool actOn = !CurrentOrderID_.isEmpty() && !IsNullified_;
  for (const char* key : {"Modify", "Nullify", "Print", "Export"})
    if (QAction* a = button(QString::fromLatin1(key))) a->setEnabled(actOn);
  if (QAction* a = button(QStringLiteral("Find"))) a->setEnabled(DocumentCount_ > 0);
}

void DocumentForm::subFormShowNullify(bool Nullified) {
  sspNullify->setVisible(Nullified);
  // In browse mode the panels are disabled; the void mark is enabled separately so that it does
  // not look greyed out.
  sspNullify->setEnabled(Nullified);
  // browseCommands reads IsNullified_, not the argument, so callers set that field before calling.
  browseCommands();
  QFont f = flxMain->font();
  f.setStrikeOut(Nullified);
  flxMain->setFont(f);
}

// Five loaded lines give 〔共 5 筆品項〕. The number is the one read at loading, so lines typed since
// then are not in it.
QString DocumentForm::captionExtra() const {
  if (!setup_.captionLineCount) return QString();
  return QStringLiteral("〔共 ") + QString::number(LoadedLineCount_) + QStringLiteral(" 筆品項〕");
}

void DocumentForm::subFormCaption() {
  const QString browse = (IsNullified_ ? QStringLiteral("〔已作廢〕") : QString()) + captionExtra() +
                         WindowCore::browseText(DocumentCount_, QStringLiteral(" 張單據）"));
  setWindowTitle(WindowCore::caption(BaseCaption_, CurrentOrderID_, IsEditing_ || IsAddNew_, IsAddNew_, browse));
}

// Empties the header, the line count and the grid. The mode flags, IsNullified_ and the operator's
// name are left to the caller, which sets them to suit adding or cancelling.
void DocumentForm::subFormClear() {
  for (CellEditor* e : cellEditors_) e->hide();
  CellEditorOpen_ = false;
  CurrentOrderID_.clear();
  LoadedLineCount_ = 0;
  sspOrderID->clear();
  setPartnerText(QString());
  txtNote->clear();
  txtOrderDate->clear();
  FlexInitialize(0);
}

void DocumentForm::FlexInitialize(int Mode) {
  const QList<LineColumn>& columns = setup_.columns;
  const int cols = int(columns.size());
  // The earlier state is restored at the end instead of plain true, so a caller that has already
  // suspended painting keeps it suspended.
  const bool redraw = flxMain->updatesEnabled();
  flxMain->setUpdatesEnabled(false);
  // Mode 0 replaces all cells with setup_.emptyRows blank rows. With another value the cells stay
  // and just headings, widths and alignments are applied, which is what FormLoadRecord needs after
  // filling the grid.
  if (Mode == 0) {
    const int rows = setup_.emptyRows;
    QVector<QString> cells(rows * cols);
    flxMain->grid()->fill(QStringList(cols, QString()), std::move(cells), rows);
  }
  QList<int> input;
  for (int c = 0; c < cols; ++c) {
    const LineColumn& col = columns.at(c);
    flxMain->setTextMatrix(0, c, col.heading);
    flxMain->setColWidth(c, col.width);
    flxMain->setColAlignment(c, col.alignment);
    flxMain->setFixedAlignment(c, Qt::AlignCenter);
    if (col.input) input << c;
  }
  setBlueHeadings(input);
  flxMain->setUpdatesEnabled(redraw);
}

void DocumentForm::FlexRefreshBackColor() { modUI::FlexRefreshBackColor(flxMain); }

void DocumentForm::setBlueHeadings(const QList<int>& columns) {
  QSet<int> sections;
  // Header sections are counted without the fixed columns: with one fixed column, grid column 3 is
  // section 2; with none it is section 3.
  for (int c : columns) sections.insert(c - flxMain->FixedCols());
  QHeaderView* header = flxMain->horizontalHeader();
  // The parent check makes sure that the style found belongs to this header before it is deleted
  // below.
  if (auto* old = dynamic_cast<HeadingStyle*>(header->style()); old && old->parent() == header) {
    if (old->blue() == sections) return;
    // The header is detached first, so it never holds a pointer to the deleted style.
    header->setStyle(nullptr);
    delete old;
  }
  auto* style = new HeadingStyle(sections);
  // QWidget::setStyle does not take ownership, so the header is made the parent and deletes the
  // style with itself.
  style->setParent(header);
  header->setStyle(style);
}

// ---- The partner box ----

void DocumentForm::setPartnerText(const QString& code) {
  // The flag silences the textChanged handler and the change is then run by hand. It thus runs
  // exactly once, even when the new code equals the old one and Qt sends no signal.
  settingPartner_ = true;
  txtPartnerID->setText(code);
  settingPartner_ = false;
  txtPartnerID_Change();
}

QString DocumentForm::partnerName(const QString& code) {
  return setup_.partnerFieldType == modUI::FieldType::SupplierCode ? modDB_ZORIV::GetSupplierName(code)
                                                                    : modDB_ZORIV::GetCustomerName(code);
}

void DocumentForm::txtPartnerID_Change() {
  const QString code = txtPartnerID->text();
  sspPartnerName->setText(partnerName(code));
  if (IsAddNew_) {
    // While adding, the number the document would get now is shown as a preview.
    CurrentPartnerID_ = code;
    const int length = !setup_.fixedPartner.isEmpty() ? int(setup_.fixedPartner.size())
                       : setup_.partnerFieldType == modUI::FieldType::SupplierCode ? modSystem_ZORIV::FixedLengthSupplierID
                                                                                     : modSystem_ZORIV::FixedLengthCustomerID;
    // The number is asked for only once the code is complete. With a code length of 5, four typed
    // characters show an empty number and the fifth brings the preview. It is not reserved: saving
    // passes an empty number and takes the one the store returns.
    sspOrderID->setText(code.size() == length ? modDB_ZORIV::GetNewOrderID(setup_.store.orderType, code) : QString());
  }
  partnerChanged(code);
}

// Returns true only if a partner was picked; after a cancelled picker the box and its preview stay
// as they were.
bool DocumentForm::cmdSelectPartner_Click() {
  if (!IsAddNew_) return false;
  QString code;
  if (!choosePartner(code)) return false;
  setPartnerText(code);
  CurrentPartnerID_ = code;
  return true;
}

// An entry of " ab12 " is kept as AB12 while the box keeps its text. FormSave repeats the step
// because a shortcut can save while the box still has the focus.
void DocumentForm::txtPartnerID_LostFocus() {
  CurrentPartnerID_ = txtPartnerID->text().trimmed().toUpper();
}

bool DocumentForm::choosePartner(QString& code) {
  return setup_.partnerFieldType == modUI::FieldType::SupplierCode ? modUI_ZORIV::SelectSupplier(code, this)
                                                                    : modUI_ZORIV::SelectCustomer(code, this);
}

// Must follow subFormUserModeModify(true), which enables these two controls again.
void DocumentForm::lockPartner() {
  txtPartnerID->setEnabled(false);
  cmdSelectPartner->setEnabled(false);
}

bool DocumentForm::cmdSelectOrderDate_Click() {
  QString picked;
  frmAP_ModCalendar calendar(this);
  calendar.PickDate(picked, QString());
  calendar.Dispose();
  const QDate d = modUI::ReadDate(picked);
  // A closed calendar gives no readable date, so the date already in the box is kept.
  if (!d.isValid()) return false;
  txtOrderDate->setText(modUI::FormatDate(d));
  return true;
}

// ---- Commands ----

void DocumentForm::tlbMain_ButtonClick(const QString& key) {
  // The built-in commands are tried first and registered actions last. Quit closes without asking
  // about the mode, since its button is disabled while a document is being edited.
  guarded("tlbMain_ButtonClick", [&] {
    if (key == QLatin1String("AddNew")) subFormAddNew();
    else if (key == QLatin1String("Modify")) subFormModify();
    else if (key == QLatin1String("Nullify")) subFormDelete();
    else if (key == QLatin1String("Cancel")) subFormCancel();
    else if (key == QLatin1String("Save")) subFormSave();
    else if (key == QLatin1String("Print")) subFormPrint();
    else if (key == QLatin1String("Find")) subFormFind();
    else if (key == QLatin1String("Quit")) closeForm();
    else if (const auto it = buttonActions_.constFind(key); it != buttonActions_.constEnd() && *it) (*it)();
  });
}

// On false the date is not written, and subFormAddNew stops before it has touched the window.
bool DocumentForm::newDocumentDate(QString* date) {
  // Read before the window changes: a server that cannot be reached leaves it as it was.
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return false;
  *date = modMain::GetDefaultOrderDate(setup_.store.orderType);
  modConn::CloseConnection();
  return true;
}

bool DocumentForm::subFormAddNew() {
  QString date;
  if (!newDocumentDate(&date)) return false;
  IsEditing_ = true;
  IsAddNew_ = true;
  // Taken before subFormClear empties CurrentOrderID_; cancelling the new document returns to this
  // number.
  PreviousOrderID_ = CurrentOrderID_;
  QString code = setup_.fixedPartner;
  if (setup_.fixedPartner.isEmpty() && setup_.newStart == NewStart::PartnerPicker) {
    bool chosen = false;
    try {
      chosen = choosePartner(code);
    } catch (...) {
      // The picker could not read: nothing on the window has changed yet.
      IsEditing_ = false;
      IsAddNew_ = false;
      throw;
    }
    if (!chosen) {
      Modal::msgBox(QStringLiteral("使用者已取消"), Modal::Icon::Warning, QStringLiteral("取消新增"));
      // Puts the previous document back and resets both mode flags.
      subFormCancel();
      return false;
    }
  }
  // Clearing comes before the partner is set, as it empties that box as well.
  subFormClear();
  // IsAddNew_ is already true, so this also sets CurrentPartnerID_ and shows the number preview
  // for a complete code.
  setPartnerText(code);
  // Reset before the next call, which enables the commands from this field.
  IsNullified_ = false;
  subFormShowNullify(false);
  subFormUserModeModify(true);
  FlexRefreshBackColor();
  sspOperatorName->setText(modSystem::LoginNameUser);
  txtOrderDate->setText(date);
  startNewDocument();
  return true;
}

// The default start suits a partner that is already settled: it is locked and typing begins in the
// grid.
void DocumentForm::startNewDocument() {
  lockPartner();
  modUI::SetFocusGrid(flxMain, true);
}

// Edits what is on the screen without reading it again. If another workstation has changed the
// document since it was loaded, this comes out at the save, through LoadedVersion_.
void DocumentForm::subFormModify() {
  if (IsEditing_ || IsNullified_) return;
  const QString number = sspOrderID->text();
  // Nothing is shown: there is no document to modify.
  if (number.isEmpty() || CurrentOrderID_.isEmpty()) return;
  IsAddNew_ = false;
  IsEditing_ = true;
  subFormUserModeModify(true);
  // The mode switch has just enabled the partner box; an existing document keeps its partner.
  lockPartner();
  CurrentOrderID_ = number;
  // Cancel reloads this number, which discards the edits.
  PreviousOrderID_ = number;
  modUI::SetFocusGrid(flxMain, true);
}

void DocumentForm::subFormCancel() {
  // Both flags fall before the mode switch, because browseCommands does nothing while IsEditing_
  // is set and the caption reads both.
  IsEditing_ = false;
  IsAddNew_ = false;
  subFormUserModeModify(false);
  const QString previous = PreviousOrderID_;
  // False also covers an empty previous number, as when the first document was being added, and a
  // connection that could not be opened. The window is emptied in those cases too.
  if (!FormLoadRecord(previous)) {
    // No document to return to: what was typed goes, and nothing is left to act on.
    subFormClear();
    sspOperatorName->clear();
    IsNullified_ = false;
    subFormShowNullify(false);
  }
  positionList(previous);
  if (lstMain->isEnabled() && lstMain->isVisible()) lstMain->setFocus(Qt::OtherFocusReason);
  subFormCaption();
}

void DocumentForm::subFormSave() {
  StepRunner run(context("subFormSave"));
  run([this] {
    // What an open cell editor holds goes into its cell first, as Enter would put it.
    if (!commitCellEditor()) return;
    // The order matters: open text first, then the checks, then the database. A false from any of
    // them leaves the window in edit mode with its contents.
    if (!FormSaveCheck()) return;
    if (!FormSave()) return;
    // Kept aside because the list refresh clears CurrentOrderID_ when it finds no documents.
    const QString saved = CurrentOrderID_;
    IsEditing_ = false;
    IsAddNew_ = false;
    subFormUserModeModify(false);
    // Refreshed before showDocument, so that a new document has a row to be positioned on.
    subFormListRefresh();
    // The document as stored, under the number the save drew, is what the window shows when
    // it says so.
    showDocument(saved);
    if (lstMain->isEnabled() && lstMain->isVisible()) lstMain->setFocus(Qt::OtherFocusReason);
    Modal::msgBox(QStringLiteral("儲存成功"), Modal::Icon::Information, QStringLiteral("儲存"));
  });
}

bool DocumentForm::FormSaveCheck() {
  const QString date = txtOrderDate->text().trimmed();
  QString problem;
  if (date.isEmpty()) problem = QStringLiteral("「單據日期」尚未輸入\r\n\r\n請重新輸入");
  // A text that is no real date is never handed to the database.
  else if (!modUI::ReadDate(date).isValid()) problem = QStringLiteral("「單據日期」輸入不正確\r\n\r\n請重新輸入");
  if (!problem.isEmpty()) {
    Modal::msgBox(problem, Modal::Icon::Warning, QStringLiteral("儲存檢查"));
    modUI::SetFocusTextBox(txtOrderDate);
    return false;
  }
  // The lines are checked only when the header has passed, so the user gets one complaint at a
  // time.
  return FormSaveCheckHeader() && FormSaveCheckLines();
}

// Steps to run along with the save, called with the store's step runner and the document's number;
// by default there are none.
bool DocumentForm::FormSaveSteps(StepRunner&, const QString&) { return true; }

DocumentStore DocumentForm::store() const {
  // A copy, so dropping partnerRows below leaves setup_.store as it was configured.
  DocumentStore::Kind kind = setup_.store;
  // Every document of a kind without a partner field has the same partner: none is held.
  if (!setup_.fixedPartner.isEmpty()) kind.partnerRows.reset();
  return DocumentStore(std::move(kind));
}

bool DocumentForm::FormSave() {
  // The code as the checks read it: trimmed and upper-cased, as a code box leaves it.
  CurrentPartnerID_ = txtPartnerID->text().trimmed().toUpper();
  DocumentStore::Document document;
  const bool adding = IsAddNew_;
  // A new document goes in without a number; the one it received comes back in saved.number.
  document.number = adding ? QString() : CurrentOrderID_;
  document.version = LoadedVersion_;
  document.partnerID = CurrentPartnerID_;
  // FormSaveCheck has already turned down a text that is not a real date, so FormSave is to be
  // called after it.
  document.date = modUI::ReadDate(txtOrderDate->text().trimmed());
  document.note = txtNote->text();
  document.userID = modSystem::LoginIdUser;
  if (adding) document.newColumns = newHeaderColumns();
  else document.modifiedColumns = modifiedHeaderColumns();
  // The lines are built on demand with the number as an argument, since that of a new document is
  // not known yet at this point.
  document.lines = [this](const QString& number) { return FormSaveLines(number); };
  document.named = namedLines();
  const DocumentStore::Saved saved =
      store()
          .Save(document, [this] { return context("FormSave"); },
                [this](StepRunner& run, const QString& number, QString*) { return FormSaveSteps(run, number); });
  // The outcome and refusal are kept in fields because the return value says only whether the save
  // succeeded.
  saveOutcome_ = saved.outcome;
  saveRefusal_ = saved.refusal;
  // Told after the transaction has been rolled back: the edits stay on the screen.
  if (saved.outcome == DocumentStore::Outcome::ChangedElsewhere) tellChangedElsewhere(saved.number, true);
  if (saved.outcome == DocumentStore::Outcome::Gone) tellGone(saved.gone);
  if (saved.outcome != DocumentStore::Outcome::Done) return false;
  // Taken over only after success; a failed save leaves CurrentOrderID_ alone, so the user can
  // correct the document and save again.
  CurrentOrderID_ = saved.number;
  return true;
}

QList<DocumentForm::NamedLine> DocumentForm::namedLines() const {
  return setup_.product.code < 0 ? QList<NamedLine>() : linesNaming(setup_.product.code);
}

// Collects the rows that carry a code, each with its grid row, so that tellGone can put the cursor
// on the line whose product or unit no longer exists.
QList<DocumentForm::NamedLine> DocumentForm::linesNaming(int codeColumn) const {
  QList<NamedLine> lines;
  const Setup::ProductColumns& p = setup_.product;
  for (int r = flxMain->FixedRows(); r < flxMain->Rows(); ++r) {
    const QString code = flxMain->TextMatrix(r, codeColumn);
    if (code.isEmpty()) continue;
    // A row can hold a code without being in use: a code that was not found has an empty name.
    // Such a row is listed too, with both flags false.
    const bool shown = rowInUse(r);
    lines << NamedLine{r, code, flxMain->TextMatrix(r, p.unitId).trimmed(), shown,
                       shown && !flxMain->TextMatrix(r, p.unitName).isEmpty()};
  }
  return lines;
}

QString DocumentForm::partnerMissingText(const QString& code) const {
  if (setup_.partnerFieldType == modUI::FieldType::SupplierCode)
    return QStringLiteral("「廠商代碼：") + code + QStringLiteral("」不正確\r\n\r\n請重新輸入");
  return QStringLiteral("資料庫中找不到此「客戶代碼： ") + code + QStringLiteral(" 」\r\n\r\n請重新輸入");
}

void DocumentForm::tellGone(const DocumentStore::Gone& gone) {
  const QString title = QStringLiteral("儲存檢查");
  switch (gone.what) {
    case DocumentStore::Gone::What::Nothing:
      return;
    case DocumentStore::Gone::What::Partner:
      Modal::msgBox(partnerMissingText(gone.code), Modal::Icon::Warning, title);
      // The box is disabled when the partner is locked, and the focus then stays where it is. This
      // case returns early because the others end by moving the focus to the grid.
      if (txtPartnerID->isEnabled()) modUI::SetFocusTextBox(txtPartnerID, true);
      return;
    case DocumentStore::Gone::What::Product:
      modUI_ZORIV::TellProductMissing(gone.code);
      // A window without a product code column shows the line at its name column instead.
      flxMain->setCurrent(gone.row, setup_.product.code >= 0 ? setup_.product.code : setup_.nameColumn);
      break;
    case DocumentStore::Gone::What::Unit:
      Modal::msgBox(QStringLiteral("資料庫中找不到此「計量單位代碼： ") + gone.code + QStringLiteral(" 」"),
                    Modal::Icon::Warning, title);
      flxMain->setCurrent(gone.row, setup_.product.unitName);
      break;
  }
  modUI::SetFocusGrid(flxMain, false);
}

void DocumentForm::tellChangedElsewhere(const QString& number, bool saving) {
  Modal::msgBox(QStringLiteral("單據已在其它工作站修改或作廢\r\n\r\n「單據編號： ") + number +
                    QStringLiteral(" 」已不是本視窗載入時的內容，") +
                    (saving ? QStringLiteral("本單據未儲存\r\n請取消修改後重新載入此單據")
                            : QStringLiteral("本單據未作廢\r\n請確認重新載入的單據內容")),
                Modal::Icon::Warning, saving ? QStringLiteral("儲存") : QStringLiteral("刪除程序"));
}

// The number must be that of the loaded document, because LoadedVersion_ belongs to it. The
// refusal text is filled from the store's result and matters for the Refused outcome; Failed
// stands for everything not named in the switch.
DocumentForm::Nullified DocumentForm::NullifyDocument(const QString& number, QString* refusal) {
  const DocumentStore::Nullified nullified = store()
                                                 .Nullify(number, LoadedVersion_, modSystem::LoginIdUser,
                                                          [this] { return context("subFormDelete"); },
                                                          [this](StepRunner& run, const QString& n, QString* refused) {
                                                            return nullifySteps(run, n, refused);
                                                          });
  if (refusal) *refusal = nullified.refusal;
  switch (nullified.outcome) {
    case DocumentStore::Outcome::Done:
      return Nullified::Done;
    case DocumentStore::Outcome::ChangedElsewhere:
      tellChangedElsewhere(number, false);
      return Nullified::ChangedElsewhere;
    case DocumentStore::Outcome::Refused:
      return Nullified::Refused;
    default:
      return Nullified::Failed;
  }
}

bool DocumentForm::nullifySteps(StepRunner&, const QString&, QString*) { return true; }

void DocumentForm::subFormDelete() {
  StepRunner run(context("subFormDelete"));
  run([this] {
    if (IsEditing_) return;
    const QString number = sspOrderID->text();
    // The same command comes from the toolbar and from the Delete key in the list, so the
    // conditions are tested here and not just through the button's state.
    if (number.isEmpty() || CurrentOrderID_.isEmpty() || IsNullified_) return;
    CurrentOrderID_ = number;
    const QString partnerLine = setup_.fixedPartner.isEmpty()
                                    ? setup_.nullifyPartnerText + sspPartnerName->text() + QStringLiteral("\r\n")
                                    : QString();
    // What cannot be done is said at once, never asked first.
    QString refused;
    {
      // The connection is closed at the end of this block, before any message, so it is not held
      // while the user thinks about the question.
      modConn::Guard guard;
      if (!modConn::OpenConnection()) return;  // the server cannot be reached: told already
      refused = nullifyRefusal(number);
      modConn::CloseConnection();
    }
    if (!refused.isEmpty()) {
      Modal::msgBox(refused, Modal::Icon::Warning, QStringLiteral("刪除程序"));
      return;
    }
    const QString question = QStringLiteral("是否欲作廢以下單據\r\n\r\n單據編號：") + number + QStringLiteral("\r\n") +
                             partnerLine + QStringLiteral("單據日期：") + txtOrderDate->text();
    // Cancel is the default button, so pressing Enter without reading does not void the document.
    if (Modal::msgBox(question, Modal::Icon::Question, QStringLiteral("刪除程序"), Modal::OkCancel, Modal::Cancel) !=
        Modal::Ok) {
      Modal::msgBox(QStringLiteral("刪除失敗\r\n\r\n使用者已取消操作"), Modal::Icon::Warning, QStringLiteral("刪除程序"));
      return;
    }
    QString refusal;
    const Nullified outcome = NullifyDocument(number, &refusal);
    // Told after the transaction has been rolled back.
    if (outcome == Nullified::Refused) Modal::msgBox(refusal, Modal::Icon::Warning, QStringLiteral("刪除程序"));
    // A failure was reported by itself and leaves the window as it was; otherwise the
    // document shows its true state.
    if (outcome == Nullified::Failed) return;
    // Done, Refused and ChangedElsewhere all come here: the document is read again, which also
    // brings in its current row version for the next attempt.
    subFormListRefresh();
    showDocument(number);
    if (outcome == Nullified::Done)
      Modal::msgBox(QStringLiteral("已作廢單據編號 [") + number + QStringLiteral("] "), Modal::Icon::Information,
                    QStringLiteral("刪除程序"));
    subFormCaption();
  });
}

void DocumentForm::subFormFind() {
  frmAP_ModSelectRecord picker(this);
  // Declared after the picker and therefore destroyed before it, so Dispose runs on every way out,
  // including the early return and an exception.
  struct Disposer {
    frmAP_ModSelectRecord& p;
    ~Disposer() { p.Dispose(); }
  } disposer{picker};
  picker.setSelectCommandText(setup_.findSql);
  picker.setCountCommandText(setup_.findCountSql);
  picker.Show();
  if (!picker.Selected()) return;
  const QString number = picker.SelectValue();
  showDocument(number);
}

void DocumentForm::subFormPrint() {
  if (IsEditing_ || IsNullified_ || CurrentOrderID_.isEmpty()) return;
  // Printing is left to the handler; without one the command does nothing.
  if (printHandler_)
    printHandler_({sspOrderID->text(), CurrentPartnerID_, txtOrderDate->text(), sspPartnerName->text()});
}

// Used by Escape, which closes the window only in browse mode. closeForm itself does not ask and
// drops unsaved edits.
void DocumentForm::subFormQuit() {
  if (!IsEditing_) closeForm();
}

void DocumentForm::closeForm() {
  // Tells Form_KeyDown that the key which closed the window is used up and must not go on to a
  // control.
  closing_ = true;
  for (CellEditor* e : cellEditors_) e->hide();
  WindowCore::closeWindow(this);
}

// ---- Loading ----

bool DocumentForm::FormLoadRecord(const QString& OrderID) {
  const QString number = OrderID.trimmed();
  // False means that the document could not be shown in full: no number, no connection, no such
  // record, or a failed step.
  if (number.isEmpty()) return false;
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return false;
  StepRunner run(context("FormLoadRecord"));
  bool found = false;
  if (!run([&] {
        Recordset rs = store().ReadHeader(number);
        found = !rs.atEnd();
        // The window is touched only when the record exists; for an unknown number the previous
        // document stays on the screen unchanged.
        if (found) {
          for (CellEditor* e : cellEditors_) e->hide();
          CellEditorOpen_ = false;
          showHeader(rs);
        }
        rs.close();
      }))
    return false;
  if (!found) return false;
  modConn::CloseConnection();
  // After showHeader, which has just set IsNullified_ for the new document.
  subFormShowNullify(IsNullified_);
  // The header is already showing at this point. If the lines fail to load, the method returns
  // false with the new header in place.
  if (!run([&] { FlexLoadLines(number); })) return false;
  // Mode 1 keeps the cells just loaded and sets headings, widths and alignments on them.
  FlexInitialize(1);
  FlexRefreshBackColor();
  return true;
}

void DocumentForm::showHeader(const Recordset& rs) {
  CurrentOrderID_ = modDB::FieldToString(rs.value(QStringLiteral("OrderID")));
  CurrentPartnerID_ = modDB::FieldToString(rs.value(setup_.store.partnerColumn));
  // The column says whether the document is active, so the value is turned round: Active false
  // means voided.
  IsNullified_ = !modDB::FieldToBoolean(rs.value(QStringLiteral("Active")));
  // Passed to the store by Save and Nullify, where a differing version in the database leads to
  // the ChangedElsewhere outcome.
  LoadedVersion_ = rs.value(QStringLiteral("RowVersion")).toLongLong();
  sspOrderID->setText(CurrentOrderID_);
  // Called after the fields above are set, because it ends in partnerChanged, which then already
  // finds the new document's number, partner and state.
  setPartnerText(CurrentPartnerID_);
  sspOperatorName->setText(modDB_ZORIV::GetUserNameByID(modDB::FieldToString(rs.value(QStringLiteral("IdUserAddNew")))));
  const QVariant date = rs.value(QStringLiteral("OrderDate"));
  txtOrderDate->setText(date.isNull() ? QString() : modUI::FormatDate(modDB::FieldToDate(date).date()));
  txtNote->setText(modDB::FieldToString(rs.value(QStringLiteral("Note"))));
}

void DocumentForm::FlexLoadLines(const QString& number) { LoadedLineCount_ = FlexFillLines(setup_.store.linesSql, {number}); }

// Returns the number of lines read, without the extra empty one: for 5 lines the result is 5
// although the grid gains one more row.
int DocumentForm::FlexFillLines(const QString& sql, const modConn::Params& params, const std::function<void()>& filled) {
  const bool redraw = flxMain->updatesEnabled();
  flxMain->setUpdatesEnabled(false);
  const int rows = flxMain->fillFromQuery(sql, params);
  flxMain->setRows(flxMain->Rows() + 1);  // the empty line to type a new one in
  // Runs while painting is still suspended and before the amounts are worked out, so that it can
  // complete cells they depend on.
  if (filled) filled();
  FlexRefreshAmounts();
  flxMain->setUpdatesEnabled(redraw);
  return rows;
}

// ---- Line amounts ----

std::optional<CattyTael::Fixed> DocumentForm::lineAmount(int) const { return std::nullopt; }

QString DocumentForm::amountText(CattyTael::Fixed amount) const {
  return DocumentAmounts::AmountText(amount, modSystem_ZORIV::RoundLengthAmount);
}

QString DocumentForm::totalText(const QList<std::optional<CattyTael::Fixed>>& amounts) const {
  return DocumentAmounts::TotalText(amounts, modSystem_ZORIV::RoundLengthAmount);
}

// No amount gives an empty cell, which keeps a line that cannot be reckoned apart from one whose
// amount is zero.
void DocumentForm::showAmount(int Row, const std::optional<CattyTael::Fixed>& amount) {
  flxMain->setTextMatrix(Row, setup_.amountColumn, amount ? amountText(*amount) : QString());
}

void DocumentForm::showTotal(const QList<std::optional<CattyTael::Fixed>>& amounts) {
  // A negative totalsRow means the window shows no total; a grid with nothing but its heading has
  // no cell to write it in.
  if (setup_.totalsRow < 0 || flxMain->Rows() <= flxMain->FixedRows()) return;
  flxMain->setTextMatrix(setup_.totalsRow, setup_.amountColumn, totalText(amounts));
}

void DocumentForm::FlexRefreshRowAmount(int Row) {
  if (setup_.amountColumn < 0 || Row < flxMain->FixedRows() || Row >= flxMain->Rows()) return;
  showAmount(Row, lineAmount(Row));
}

// Used after a single cell has changed: it goes through all lines again for the sum but writes
// only the total cell.
void DocumentForm::FlexRefreshSubTotal() {
  if (setup_.amountColumn < 0 || setup_.totalsRow < 0) return;
  QList<std::optional<CattyTael::Fixed>> amounts;
  for (int r = flxMain->FixedRows(); r < flxMain->Rows(); ++r) amounts << lineAmount(r);
  showTotal(amounts);
}

void DocumentForm::FlexRefreshAmounts() {
  if (setup_.amountColumn < 0) return;
  // Each line's amount worked out once, for its cell and for the total.
  QList<std::optional<CattyTael::Fixed>> amounts;
  for (int r = flxMain->FixedRows(); r < flxMain->Rows(); ++r) {
    amounts << lineAmount(r);
    showAmount(r, amounts.last());
  }
  showTotal(amounts);
}

// ---- Keys ----

bool DocumentForm::Form_KeyDown(QKeyEvent* e) {
  // The mode is noted before the command runs, so the return statement can tell whether it
  // changed.
  const bool editing = IsEditing_, adding = IsAddNew_;
  const bool ctrl = WindowCore::ctrlOnly(e);
  // A key counts as taken only if it changed the mode or closed the window. F2 on a voided
  // document changes nothing and goes on to the control; F2 that starts editing does not.
  switch (e->key()) {
    case Qt::Key_Escape:
      if (CellEditorOpen_) return false;  // the editor closes itself
      if (editing) subFormCancel();
      else subFormQuit();
      break;
    case Qt::Key_Insert:
      if (!editing) subFormAddNew();
      break;
    case Qt::Key_F2:
      if (!editing) subFormModify();
      break;
    case Qt::Key_N:
      if (ctrl && !editing) subFormAddNew();
      break;
    case Qt::Key_P:
      if (ctrl && setup_.printShortcut && !editing && !IsNullified_) subFormPrint();
      break;
    case Qt::Key_Q:
      // Leaves the window in the middle of editing, without saving; in browse mode Escape does the
      // closing.
      if (ctrl && editing) closeForm();
      break;
    case Qt::Key_S:
      if (ctrl && editing) subFormSave();
      break;
    default:
      return false;
  }
  // A key that changed the window's mode has done its work: the control never sees it.
  return closing_ || editing != IsEditing_ || adding != IsAddNew_;
}

bool DocumentForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == flxMain && e->type() == QEvent::KeyPress) return flxMain_KeyDown(static_cast<QKeyEvent*>(e));
  if (watched == lstMain && e->type() == QEvent::KeyPress) return lstMain_KeyDown(static_cast<QKeyEvent*>(e));
  if (watched == lstMain->viewport() && e->type() == QEvent::MouseButtonPress) {
    const QModelIndex at = lstMain->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
    // The filter sees the press before the list does, so currentIndex is still the old row.
    // Equality thus means the user clicked the document already shown, and the clicked handler
    // reloads it.
    pressedOnCurrent_ = at.isValid() && at == lstMain->currentIndex();
  }
  // Just noted: the event goes on to the box below, which needs it as well.
  if (watched == txtPartnerID && e->type() == QEvent::FocusOut) txtPartnerID_LostFocus();
  return QWidget::eventFilter(watched, e);
}

bool DocumentForm::flxMain_KeyDown(QKeyEvent* e) {
  const int key = e->key();
  const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  // Letters and digits are recognised by key code and not by text, so a lower-case a arrives in
  // the cell as A whatever the state of Shift.
  const bool letter = plain && key >= Qt::Key_A && key <= Qt::Key_Z;
  const bool digit = plain && key >= Qt::Key_0 && key <= Qt::Key_9;
  const bool typed = plain && !e->text().isEmpty() && e->text().at(0).isPrint();
  // The grid is no search box: typed characters never move its cursor.
  if (!IsEditing_) return typed || key == Qt::Key_Return || key == Qt::Key_Enter;
  const int row = flxMain->Row(), col = flxMain->Col();
  // Without a current data cell there is nothing to edit, but printable keys are still kept from
  // the grid.
  if (row < flxMain->FixedRows() || col < 0) return typed;
  EditRow_ = row;
  EditCol_ = col;
  // Assumed taken; the arrow keys and the unmatched keys at the end correct it.
  bool took = true;
  guarded("flxMain_KeyDown", [&] {
    switch (key) {
      case Qt::Key_Left:
        took = false;
        // Wrapping takes two presses. With 1 as first and 6 as last column, Left in column 1 only
        // arms and still goes to the grid; another Left while in column 1 jumps to column 6. Left
        // in a different column disarms. Right mirrors this from the last column and shares the
        // same flag.
        if (col == setup_.wrapFirstColumn && setup_.wrapLastColumn >= 0) {
          if (WrapArmed_) {
            WrapArmed_ = false;
            flxMain->setCurrent(row, setup_.wrapLastColumn);
            took = true;
          } else {
            WrapArmed_ = true;
          }
        } else {
          WrapArmed_ = false;
        }
        return;
      case Qt::Key_Right:
        took = false;
        if (col == setup_.wrapLastColumn && setup_.wrapFirstColumn >= 0) {
          if (WrapArmed_) {
            WrapArmed_ = false;
            flxMain->setCurrent(row, setup_.wrapFirstColumn);
            took = true;
          } else {
            WrapArmed_ = true;
          }
        } else {
          WrapArmed_ = false;
        }
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        gridEnter(row, col);
        return;
      // Delete and Insert are swallowed even where the window does not allow them, so the grid
      // never acts on them itself.
      case Qt::Key_Delete:
        if (setup_.rowDelete == RowPolicy::Allowed) FlexDeleteRow();
        return;
      case Qt::Key_Insert:
        if (setup_.rowInsert == RowPolicy::Allowed) FlexInsertRow();
        return;
      default:
        break;
    }
    // The key's distance from A gives the letter: D is 3 further on, and A plus 3 is D. Digits
    // work the same way from 0.
    if (letter) gridCharacter(row, col, QChar(u'A' + (key - Qt::Key_A)));
    else if (digit) gridCharacter(row, col, QChar(u'0' + (key - Qt::Key_0)));
    else took = typed;
  });
  return took;
}

void DocumentForm::flxMain_DblClick(int row, int col) {
  // A double click in the heading is ignored, and so is every one in a window set up for keyboard
  // editing alone.
  if (!IsEditing_ || !setup_.mouseEditing || row < flxMain->FixedRows()) return;
  EditRow_ = row;
  EditCol_ = col;
  guarded("flxMain_DblClick", [&] { gridEnter(row, col); });
}

// ---- Grid rows ----

bool DocumentForm::rowInUse(int row) const {
  // The name decides, not the code. The bounds are tested first, so any row number may be passed,
  // including one past the end.
  return row >= flxMain->FixedRows() && row < flxMain->Rows() && !flxMain->TextMatrix(row, setup_.nameColumn).isEmpty();
}

// Keeps an empty line below the one being filled: with 10 rows, work in row 9 makes it 11, and
// work in row 4 changes nothing.
void DocumentForm::GridGrowth(int row) {
  if (row != flxMain->Rows() - 1) return;
  const int r = flxMain->Row(), c = flxMain->Col();
  flxMain->setRows(flxMain->Rows() + 1);
  // The current cell is set again in case the change in row count has moved it.
  if (r >= 0 && c >= 0) flxMain->setCurrent(r, c);
}

void DocumentForm::FlexDeleteRow() {
  const int row = flxMain->Row(), col = flxMain->Col();
  if (row < flxMain->FixedRows()) return;
  if (Modal::msgBox(QStringLiteral("是否欲刪除本列資料？\r\n\r\n刪除本列資料，且以下儲存格資料將往上挪移。"),
                    Modal::Icon::Question, QStringLiteral("刪除資料列"), Modal::OkCancel, Modal::Cancel) != Modal::Ok)
    return;
  const bool redraw = flxMain->updatesEnabled();
  flxMain->setUpdatesEnabled(false);
  const int rows = flxMain->Rows(), cols = flxMain->Cols();
  // Rows move up one place and the grid keeps its size. Deleting row 3 of 8 copies rows 4 to 7
  // into 3 to 6, and row 7 is then blanked.
  for (int r = row; r < rows - 1; ++r)
    for (int c = 0; c < cols; ++c) flxMain->setTextMatrix(r, c, flxMain->TextMatrix(r + 1, c));
  for (int c = 0; c < cols; ++c) flxMain->setTextMatrix(rows - 1, c, QString());
  flxMain->setUpdatesEnabled(redraw);
  flxMain->setCurrent(row, col);
  flxMain->viewport()->update();
  rowsChanged();
}

void DocumentForm::FlexInsertRow() {
  const int row = flxMain->Row(), col = flxMain->Col();
  if (row < flxMain->FixedRows()) return;
  const bool redraw = flxMain->updatesEnabled();
  flxMain->setUpdatesEnabled(false);
  // The grid grows first, so the content of the last row has somewhere to go.
  flxMain->setRows(flxMain->Rows() + 1);
  const int cols = flxMain->Cols();
  // Copied from the bottom up, because going down would overwrite each row before it was read.
  // Inserting at row 3 of 8 moves row 7 to 8 and so on to 3 into 4, then blanks row 3.
  for (int r = flxMain->Rows() - 1; r > row; --r)
    for (int c = 0; c < cols; ++c) flxMain->setTextMatrix(r, c, flxMain->TextMatrix(r - 1, c));
  for (int c = 0; c < cols; ++c) flxMain->setTextMatrix(row, c, QString());
  flxMain->setUpdatesEnabled(redraw);
  flxMain->setCurrent(row, col);
  flxMain->viewport()->update();
  rowsChanged();
}

// ---- Product columns ----

void DocumentForm::FlexEditProductID(int Row, int Col, const QString& Text, bool Typed) {
  GridGrowth(Row);
  FlexEditCell(txtBuffProductID, Row, Col, Text, Typed);
}

void DocumentForm::FlexFillProduct(const QString& ProductID, int Row) {
  const Setup::ProductColumns& p = setup_.product;
  if (Row < flxMain->FixedRows() || Row >= flxMain->Rows()) return;
  const bool found = modDB_ZORIV::CheckProductID(ProductID);
  // The code is written even when no such product exists, so the user sees what was entered; the
  // name and unit are blanked so that nothing of the former product remains.
  flxMain->setTextMatrix(Row, p.code, ProductID);
  if (found) {
    QString unitName;
    const qint16 target = setup_.partnerFieldType == modUI::FieldType::SupplierCode ? modDB_ZORIV::TargetSupplier
                                                                                     : modDB_ZORIV::TargetCustomer;
    // The unit is looked up for this partner as well as the product, so CurrentPartnerID_ must be
    // up to date before lines are filled.
    const qint16 unit = modDB_ZORIV::GetProductUnit(ProductID, target, CurrentPartnerID_, &unitName);
    flxMain->setTextMatrix(Row, p.name, modDB_ZORIV::GetProductName(ProductID));
    flxMain->setTextMatrix(Row, p.unitId, QString::number(unit));
    flxMain->setTextMatrix(Row, p.unitName, unitName);
  } else {
    for (int c : {p.name, p.unitName, p.unitId}) flxMain->setTextMatrix(Row, c, QString());
  }
  productFilled(Row, found);
}

void DocumentForm::FlexSelectProduct(int Row) {
  QString code;
  {
    // The picker lives in its own block and is disposed of before the row is filled and the cursor
    // moved.
    frmAP_ModSelectRecord picker(this);
    struct Disposer {
      frmAP_ModSelectRecord& p;
      ~Disposer() { p.Dispose(); }
    } disposer{picker};
    picker.setSelectCommandText(setup_.product.pickerSql, productPickerParams());
    picker.Show();
    if (picker.Selected()) code = picker.SelectValue();
  }
  // Cancel, or an answer that names no product, leaves the row as it was.
  if (code.isEmpty()) return;
  FlexFillProduct(code, Row);
  // Comes before the cursor moves, since GridGrowth puts back the cell that was current when it
  // was called.
  GridGrowth(Row);
  EditRow_ = Row;
  EditCol_ = setup_.product.next;
  flxMain->setCurrent(Row, setup_.product.next);
}

bool DocumentForm::FlexPickItemNote(int Row, const QString& pickerSql, int noteCol, int noteIdCol) {
  frmAP_ModSelectItem picker(this);
  struct Disposer {
    frmAP_ModSelectItem& p;
    ~Disposer() { p.Dispose(); }
  } disposer{picker};
  picker.setSelectCommandText(pickerSql);
  // With one choice at most, index 0 below is the user's selection.
  picker.setMultiSelect(false);
  picker.Show();
  if (picker.SelectedCount() <= 0) return false;
  // The note's text and its id are written together; setting one alone would leave the row with a
  // text and an id that do not match.
  flxMain->setTextMatrix(Row, noteCol, picker.SelectedName(0));
  flxMain->setTextMatrix(Row, noteIdCol, picker.SelectedValue(0));
  return true;
}

void DocumentForm::txtBuffProductID_Enter() {
  const QString code = txtBuffProductID->text().trimmed();
  if (!modUI_ZORIV::CheckProductID(code)) {
    // The check said why; the code stays for correction.
    modUI::SetFocusTextBox(txtBuffProductID, true);
    return;
  }
  // Closed without moving the focus, which goes to the grid once, at the end, when the row is
  // complete.
  closeCellEditor(txtBuffProductID, false);
  // Written while EditCol_ still names the code column; the next line moves it on.
  flxMain->setTextMatrix(EditRow_, EditCol_, code);
  EditCol_ = setup_.product.next;
  flxMain->setCurrent(EditRow_, EditCol_);
  FlexFillProduct(code, EditRow_);
  modUI::SetFocusGrid(flxMain, false);
}

bool DocumentForm::FlexRowIsCatty(int Row) const {
  // The unit column holds the unit's number as written by the fill or read with the lines.
  bool ok = false;
  const int unit = flxMain->TextMatrix(Row, setup_.product.unitId).trimmed().toInt(&ok);
  // An empty or non-numeric unit cell leaves ok false, so a row without a unit is treated as not
  // using catties.
  return ok && modSystem_ZORIV::IsCattyTaelUnit(qint16(unit));
}

void DocumentForm::FlexEditQty(CellEditor* editor, int Row, int Col, const QString& Text, bool Typed) {
  EditRowIsCatty_ = FlexRowIsCatty(Row);
  // Set before the editor opens, so that it already holds for the first character typed into it.
  editor->setAllowSeparator(EditRowIsCatty_);
  FlexEditCell(editor, Row, Col, Text, Typed);
}

// ---- The cells' roles ----

void DocumentForm::buildColumnEditors() {
  for (int c = 0; c < setup_.columns.size(); ++c) {
    const CellRole& role = setup_.columns.at(c).role;
    // The other cells need no editor of their own: product codes share txtBuffProductID, and the
    // pickers and item notes open dialogs.
    if (role.cell != Cell::Text && role.cell != Cell::Quantity) continue;
    columnEditors_.insert(c, addCellEditor(role.editor, role.fieldType, role.limit, [this, c] { columnEditorEnter(c); }));
  }
}

// InUse asks for a name and Coded for a code. A row with an unknown product code meets Coded but
// not InUse, so the choice decides whether its other cells can be edited.
bool DocumentForm::rowMeets(int row, RowNeed need) const {
  switch (need) {
    case RowNeed::Any:
      return true;
    case RowNeed::InUse:
      return rowInUse(row);
    case RowNeed::Coded:
      return setup_.product.code >= 0 && !flxMain->TextMatrix(row, setup_.product.code).isEmpty();
  }
  return false;
}

void DocumentForm::gridEnter(int row, int col) {
  if (col < 0 || col >= setup_.columns.size()) return;
  // Enter opens the cell with its present text, while a typed character replaces it.
  if (rowMeets(row, setup_.columns.at(col).role.enterOn)) openCell(row, col, flxMain->TextMatrix(row, col), false);
}

void DocumentForm::gridCharacter(int row, int col, QChar c) {
  if (col < 0 || col >= setup_.columns.size()) return;
  const CellRole& role = setup_.columns.at(col).role;
  bool opens = false;
  // Under LettersAnywhere a letter opens the cell on any row, but a digit only where the row meets
  // typedOn. A digit typed into an unsuitable row is therefore ignored while a letter starts an
  // entry.
  switch (role.typing) {
    case Typing::None:
      break;
    case Typing::Digits:
      opens = c.isDigit() && rowMeets(row, role.typedOn);
      break;
    case Typing::Characters:
      opens = rowMeets(row, role.typedOn);
      break;
    case Typing::LettersAnywhere:
      opens = c.isLetter() || rowMeets(row, role.typedOn);
      break;
  }
  if (opens) openCell(row, col, QString(c), true);
}

void DocumentForm::openCell(int row, int col, const QString& text, bool typed) {
  const CellRole& role = setup_.columns.at(col).role;
  switch (role.cell) {
    case Cell::None:
      break;
    case Cell::ProductCode:
      // New products are taken only when readyForLines agrees; otherwise the cell stays closed.
      if (readyForLines()) FlexEditProductID(row, col, text, typed);
      break;
    case Cell::ProductPicker:
      // A typed character does not open the picker, only Enter or a double click.
      if (!typed && readyForLines()) FlexSelectProduct(row);
      break;
    case Cell::Text:
      FlexEditCell(columnEditor(col), row, col, text, typed);
      break;
    case Cell::Quantity:
      FlexEditQty(columnEditor(col), row, col, text, typed);
      break;
    case Cell::ItemNote:
      if (typed) break;
      // A closed picker leaves the note as it was; either way the cursor moves on.
      FlexPickItemNote(row, role.notePickerSql, col, role.noteIdColumn);
      EditRow_ = row;
      EditCol_ = col;
      moveOn(role.next, row, col);
      cellDone(row, col);
      break;
  }
}

void DocumentForm::columnEditorEnter(int col) {
  const CellRole& role = setup_.columns.at(col).role;
  CellEditor* editor = columnEditor(col);
  QString text = editor->text();
  if (role.accept) {
    // The role may rewrite the text or turn it down. When turned down, the editor stays open with
    // what was typed, and commitCellEditor takes that as a reason to stop the save.
    const std::optional<QString> accepted = role.accept(text);
    if (!accepted) {
      modUI::SetFocusTextBox(editor, true);
      return;
    }
    text = *accepted;
  }
  // Kept because moveOn can change EditRow_, while cellDone has to be told the row that was
  // edited.
  const int row = EditRow_;
  // Writes at EditRow_ and EditCol_, so it must come before moveOn changes them.
  FlexWriteEditCell(editor, text);
  moveOn(role.next, row, col);
  if (flxMain->isEnabled() && flxMain->isVisible()) modUI::SetFocusGrid(flxMain, false);
  cellDone(row, col);
}

void DocumentForm::moveOn(const Next& next, int row, int col) {
  // A negative column means staying in the same one.
  const int column = next.column < 0 ? col : next.column;
  if (next.rows == 0) {
    EditCol_ = column;
    flxMain->setCurrent(row, column);
    return;
  }
  // In the last row there is nowhere to go down to, and the cursor stays where it is.
  if (row + next.rows >= flxMain->Rows()) return;
  EditRow_ = row + next.rows;
  // With a step of 1 from row 4, the cursor goes to row 5: to the given column if that row meets
  // the need, for instance holds a product, else to the column named in otherwise.
  EditCol_ = rowMeets(EditRow_, next.unless) ? column : next.otherwise;
  flxMain->setCurrent(EditRow_, EditCol_);
}

// ---- Cell editors ----

CellEditor* DocumentForm::addCellEditor(const QString& name, qint16 fieldType, int limit, std::function<void()> enter) {
  auto* editor = new CellEditor(this, name, fieldType);
  editor->setTypingLimit(limit);
  const QByteArray procedure = (name + QStringLiteral("_KeyDown")).toLatin1();
  // The procedure name is captured by value, so its characters outlive this method. The handler is
  // also what commitCellEditor calls, which makes a save treat open text just as Enter does.
  editor->onEnter = [this, procedure, enter] {
    guarded(procedure.constData(), [&] {
      if (enter) enter();
    });
  };
  // Closes without writing, so the cell keeps its former text.
  editor->onEscape = [this, editor] { closeCellEditor(editor, true); };
  // The flag follows the focus. Form_KeyDown reads it to leave Escape to the editor instead of
  // cancelling the whole document.
  editor->onFocusIn = [this] { CellEditorOpen_ = true; };
  editor->onLeft = [this] { CellEditorOpen_ = false; };
  cellEditors_ << editor;
  return editor;
}

void DocumentForm::FlexEditCell(CellEditor* editor, int row, int col, const QString& text, bool typed) {
  // The edited cell is remembered here because the text is written to it later, whatever the
  // grid's cursor does in between.
  EditRow_ = row;
  EditCol_ = col;
  editor->openOn(flxMain, row, col, text, typed);
  CellEditorOpen_ = true;
}

// Hides without writing; a caller that wants the text kept reads it and writes it itself.
void DocumentForm::closeCellEditor(CellEditor* editor, bool focusGrid) {
  if (editor) editor->hide();
  CellEditorOpen_ = false;
  if (focusGrid) modUI::SetFocusGrid(flxMain, false);
}

void DocumentForm::FlexWriteEditCell(CellEditor* editor, const QString& text) {
  closeCellEditor(editor, false);
  flxMain->setCurrent(EditRow_, EditCol_);
  flxMain->setTextMatrix(EditRow_, EditCol_, text);
  // After the text is in the cell, so that lineAmount reckons with the new value; the total is
  // refreshed last.
  FlexRefreshRowAmount(EditRow_);
  FlexRefreshSubTotal();
}

bool DocumentForm::commitCellEditor() {
  CellEditor* editor = openCellEditor();
  if (!editor) return true;
  if (editor->onEnter) editor->onEnter();
  // An editor that is still visible has refused its text, so the save stops and the user can
  // correct it. With no open editor the result is true.
  return !editor->isVisible();
}
