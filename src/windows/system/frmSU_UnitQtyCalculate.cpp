/*
 * Lays out a fixed-size window in code, fills both unit lists from one database query and shows
 * what UnitQtyCalculation makes of the typed text. Calculate is the path from input to output: it
 * reads the boxes and lists, runs two guarded steps and writes the labels only when the second one
 * has delivered. F5 and Esc reach Form_KeyDown either through the event filter on the child
 * widgets or through the window's own key handler. The constructor's order matters: widgets first,
 * then the filter, then the lists, then the defaults that are looked up in them.
 */
#include "windows/system/frmSU_UnitQtyCalculate.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>

#include "domain/calculator/UnitQtyCalculation.h"
#include "data/database/modConn.h"
#include "data/database/modDB.h"
#include "data/database/StepRunner.h"
#include "uikit/input/modUI.h"
#include "uikit/platform/Twips.h"
#include "base/run/RunState.h"

namespace {

// Twips. The value column starts at 1680, 12 before the caption column ends (120 + 1572 = 1692),
// so the frames overlap slightly. Its right edge, 1680 + 2412 = 4092, is also that of the
// right-hand button.
constexpr int kCaptionLeft = 120, kCaptionWidth = 1572, kValueLeft = 1680, kValueWidth = 2412;

}  // namespace

// Qt::Window makes this a top-level window even with a parent, which still owns it and deletes it.
frmSU_UnitQtyCalculate::frmSU_UnitQtyCalculate(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmSU_UnitQtyCalculate"));
  setWindowTitle(QStringLiteral("單位數量轉換計算"));
  setFixedSize(Twips::px(4284), Twips::px(6996));

  // Only the two catty captions are given a name and kept in members, because they are hidden and
  // shown later.
  auto caption = [this](const QString& text, int top, const char* name = nullptr) {
    auto* l = new QLabel(text, this);
    if (name) l->setObjectName(QString::fromLatin1(name));
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(Twips::rect(kCaptionLeft, top, kCaptionWidth, 372));
    return l;
  };
  auto display = [this](const char* name, int top) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(Twips::rect(kValueLeft, top, kValueWidth, 372));
    return l;
  };
  auto unitList = [this](const char* name, int top) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(Twips::rect(kValueLeft, top, kValueWidth, 384));
    return c;
  };
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(12);
  auto edit = [this, &arial](const char* name, int top) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(Twips::rect(kValueLeft, top, kValueWidth, 372));
    e->setAlignment(Qt::AlignRight);
    e->setMaxLength(32);
    modUI::SetTypingLimit(e, 0);  // no control characters
    e->setFont(arial);
    return e;
  };
  // Spans both columns: 1680 + 2412 - 120 = 3972 twips.
  auto rule = [this](int top) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(Twips::rect(kCaptionLeft, top, kValueLeft + kValueWidth - kCaptionLeft, 30));
  };

  rule(600);
  caption(QStringLiteral("原始單位"), 720);
  cmbUnitFrom = unitList("cmbUnitFrom", 720);
  caption(QStringLiteral("原始單價"), 1200);
  txtPriceFrom = edit("txtPriceFrom", 1200);
  caption(QStringLiteral("原始數量"), 1680);
  txtQtyFrom = edit("txtQtyFrom", 1680);
  sspQtyCathyFromLabel = caption(QStringLiteral("台斤數量"), 2160, "sspQtyCathyFromLabel");
  sspQtyCathyFrom = display("sspQtyCathyFrom", 2160);
  rule(3000);
  caption(QStringLiteral("轉換後單位"), 3120);
  cmbUnitTo = unitList("cmbUnitTo", 3120);
  caption(QStringLiteral("轉換後單價"), 3600);
  sspPriceTo = display("sspPriceTo", 3600);
  caption(QStringLiteral("轉換後數量"), 4080);
  sspQtyTo = display("sspQtyTo", 4080);
  sspQtyCathyToLabel = caption(QStringLiteral("台斤數量"), 4560, "sspQtyCathyToLabel");
  sspQtyCathyTo = display("sspQtyCathyTo", 4560);
  caption(QStringLiteral("轉換後小計"), 5040);
  sspAmountTo = display("sspAmountTo", 5040);
  // The catty rows stay hidden until a calculation reports a catty unit on their side; choosing a
  // unit alone does not show them.
  for (QWidget* w : std::initializer_list<QWidget*>{sspQtyCathyFromLabel, sspQtyCathyFrom, sspQtyCathyToLabel, sspQtyCathyTo})
    w->hide();

  cmdCalculate = new QPushButton(QStringLiteral("計算(F5)"), this);
  cmdCalculate->setObjectName(QStringLiteral("cmdCalculate"));
  cmdCalculate->setGeometry(Twips::rect(120, 5880, 1812, 972));
  cmdExit = new QPushButton(QStringLiteral("離開(Esc)"), this);
  cmdExit->setObjectName(QStringLiteral("cmdExit"));
  cmdExit->setGeometry(Twips::rect(2280, 5880, 1812, 972));
  connect(cmdCalculate, &QPushButton::clicked, this, &frmSU_UnitQtyCalculate::Calculate);
  connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

  // Whole prices: digits and the minus sign. The quantity takes every key, so that
  // catty/tael text with its separator can be typed.
  modUI::Attach(txtPriceFrom, modUI::FieldType::Price, modUI::TextBoxBehaviour::GotFocus | modUI::TextBoxBehaviour::KeyPress);
  modUI::Attach(txtQtyFrom, modUI::FieldType::Quantity, modUI::TextBoxBehaviour::GotFocus);

  // The window sees F5 and Esc before its controls.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  // The lists must be filled before the defaults are set, since findData on an empty list finds
  // nothing.
  LoadUnitLists();
  SetDefaults();

  // Centred on the window it was opened from (the main window), else on the screen.
  QWidget* owner = parent ? parent->window() : nullptr;
  // Without a parent, a visible main window is looked for; if there were several, the last in the
  // list would win.
  if (!owner)
    for (QWidget* t : QApplication::topLevelWidgets())
      if (qobject_cast<QMainWindow*>(t) && t->isVisible()) owner = t;
  // setFixedSize has already given the window its final size, so rect() is right although nothing
  // has been shown yet.
  if (owner) move(owner->geometry().center() - rect().center());
  else if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

// Both lists are emptied before the connection is tried, so a failed open leaves no units to
// choose. Each entry shows the name and carries the id as text.
void frmSU_UnitQtyCalculate::LoadUnitLists() {
  cmbUnitFrom->clear();
  cmbUnitTo->clear();
  // Covers the early returns below; only the normal end closes the connection itself.
  modConn::Guard guard;
  if (!modConn::OpenConnection()) return;
  StepRunner run(PaddedContext(QStringLiteral("LoadUnitLists")));
  if (!run([&] {
        // A unit whose withdrawal flag is Null is not withdrawn.
        Recordset rs = modConn::OpenRecordset(
            QStringLiteral("SELECT MeasurementUnitID, MeasurementUnitName FROM BC_MeasurementUnit "
                           "WHERE (COALESCE(InActive, 0) <> 1) AND (SystemWeightUnit = 1) ORDER BY SortOrder, MeasurementUnitID "));
        for (; !rs.atEnd(); rs.moveNext()) {
          const QString id = modDB::FieldToString(rs.value(0));
          const QString name = modDB::FieldToString(rs.value(1));
          cmbUnitFrom->addItem(name, id);
          cmbUnitTo->addItem(name, id);
        }
        rs.close();
      }))
    return;
  modConn::CloseConnection();
}

void frmSU_UnitQtyCalculate::SetDefaults() {
  // The ids were stored as text, so the catty id is compared as text too. If that unit is not in
  // the list, findData gives -1, nothing is selected and Calculate reads the unit as 0.
  const QString catty = QString::number(modSystem_ZORIV::CattyUnitID);
  cmbUnitFrom->setCurrentIndex(cmbUnitFrom->findData(catty));
  cmbUnitTo->setCurrentIndex(cmbUnitTo->findData(catty));
  txtPriceFrom->setText(QStringLiteral("1"));
  txtQtyFrom->setText(QStringLiteral("1"));
}

void frmSU_UnitQtyCalculate::Calculate() {
  UnitQtyCalculation::Input in;
  in.fromUnit = cmbUnitFrom->currentData().toString().toInt();  // no choice: 0
  in.toUnit = cmbUnitTo->currentData().toString().toInt();
  in.priceText = txtPriceFrom->text();
  in.qtyText = txtQtyFrom->text();

  // Stays empty unless the first step assigns it, and is handed on as it is.
  std::optional<double> factor;
  StepRunner run(PaddedContext(QStringLiteral("Calculate")));
  if (!run([&] { factor = UnitQtyCalculation::TransformFactor(in.fromUnit, in.toUnit); })) return;
  UnitQtyCalculation::Result r;
  // A step the user passes over also lets run return true, but r would then hold only its
  // defaults. The skipped() check keeps those off the labels, so the earlier results remain.
  if (!run([&] { r = UnitQtyCalculation::Calculate(in, factor); }) || run.skipped()) return;

  sspQtyCathyFromLabel->setVisible(r.sourceIsCatty);
  sspQtyCathyFrom->setVisible(r.sourceIsCatty);
  if (r.sourceIsCatty) sspQtyCathyFrom->setText(r.qtyCattyFrom);
  // The input was read before this, so the reset changes only what the box shows and what the next
  // calculation takes.
  if (r.qtyTextReset) txtQtyFrom->setText(QStringLiteral("0"));
  // Price and amount are optional: an empty one leaves its label untouched, while the quantity
  // below is written each time.
  if (r.priceTo) sspPriceTo->setText(*r.priceTo);
  if (r.amountTo) sspAmountTo->setText(*r.amountTo);
  sspQtyCathyToLabel->setVisible(r.targetIsCatty);
  sspQtyCathyTo->setVisible(r.targetIsCatty);
  if (r.targetIsCatty) sspQtyCathyTo->setText(r.qtyCattyTo);
  sspQtyTo->setText(r.qtyTo);
}

// Returns true when the key has been used up. Modifiers are not looked at, so Shift+F5 calculates
// as well.
bool frmSU_UnitQtyCalculate::Form_KeyDown(QKeyEvent* e) {
  if (e->key() == Qt::Key_F5) {
    Calculate();
    return true;
  }
  if (e->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  return false;
}

// Returning true keeps the key from the control. For a click, the focus arrives first and the box
// is remembered; the press then places the cursor, and the release selects the text unless a drag
// already has.
bool frmSU_UnitQtyCalculate::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && Form_KeyDown(static_cast<QKeyEvent*>(event))) return true;
  // A click into a box selects its text as Tab does, so that what is typed replaces it; the
  // click itself would otherwise put the cursor where it landed. A drag keeps its selection.
  if (watched == txtPriceFrom || watched == txtQtyFrom) {
    auto* box = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
      clickedInto_ = box;
    else if (event->type() == QEvent::MouseButtonRelease && clickedInto_ == box) {
      // Forgotten after one release, so a second click in the box, which brings no new focus, can
      // place the cursor.
      clickedInto_ = nullptr;
      if (!box->hasSelectedText()) box->selectAll();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Serves keys that arrive while the window itself has the focus, since the filter sits only on its
// children.
void frmSU_UnitQtyCalculate::keyPressEvent(QKeyEvent* e) {
  if (!Form_KeyDown(e)) QWidget::keyPressEvent(e);
}
