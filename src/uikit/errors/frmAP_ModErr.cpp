/*
 * Shows an error report in a modal dialog and ends with one of three answers: ignore, retry or
 * leave. The button clicks go through answer(), which stores the value and finishes the dialog
 * with it, while closing the window goes through reject() and returns the value already stored.
 * The report text lives in one read-only box, which is hidden at first and serves the details
 * view, the copy button and reportText() alike.
 */
#include "uikit/errors/frmAP_ModErr.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "base/errors/ErrorReport.h"
#include "uikit/platform/Twips.h"

using Twips::px;


// The stored answer starts as leave, so a dialog closed before any answer button is clicked
// reports leave and not ignore.
frmAP_ModErr::frmAP_ModErr(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      errReturn_(modSystem::ErrReturnExit) {
  setObjectName("frmAP_ModErr");
  setWindowTitle(QStringLiteral("程式例外"));
  setModal(true);

  auto* heading = new QLabel(QStringLiteral("程式發生可處理的不明例外狀況"), this);
  heading->setObjectName("lblHeading");
  QFont bold = heading->font();
  bold.setBold(true);
  bold.setPointSize(12);
  heading->setFont(bold);
  heading->setGeometry(Twips::rect(240, 240, 3900, 360));

  auto* line = new QFrame(this);
  line->setObjectName("linHeading");
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(px(240), px(600) - 1, px(5520 - 240), 2);

  cmdInformation = new QPushButton(QStringLiteral("詳細資料(&D)"), this);
  cmdInformation->setObjectName("cmdInformation");
  cmdInformation->setGeometry(Twips::rect(4200, 720, 1332, 372));
  cmdCopyInformation = new QPushButton(QStringLiteral("複製詳細資料"), this);
  cmdCopyInformation->setObjectName("cmdCopyInformation");
  cmdCopyInformation->setToolTip(QStringLiteral("複製詳細資料內的資訊至剪貼簿"));
  cmdCopyInformation->setGeometry(Twips::rect(4200, 1200, 1332, 372));

  const struct { const char16_t* text; int top; } lines[] = {
      {u"您可選擇以下三種的處理動作", 1200},
      {u"忽略：　　　忽略此例外，並繼續執行", 1440},
      {u"重試：　　　重新嘗試剛才發生例外的步驟", 1680},
      {u"離開此程序：結束剛才發生例外的步驟", 1920},
  };
  for (const auto& l : lines) {
    auto* lbl = new QLabel(QString::fromUtf16(l.text), this);
    lbl->setGeometry(Twips::rect(240, l.top, 3900, 240));
  }

  cmdIgnore = new QPushButton(QStringLiteral("忽略(&I)"), this);
  cmdIgnore->setObjectName("cmdIgnore");
  cmdIgnore->setGeometry(Twips::rect(240, 2400, 1452, 492));
  cmdRetry = new QPushButton(QStringLiteral("重試(&R)"), this);
  cmdRetry->setObjectName("cmdRetry");
  cmdRetry->setGeometry(Twips::rect(2160, 2400, 1452, 492));
  cmdExit = new QPushButton(QStringLiteral("離開此程序(&X)"), this);
  cmdExit->setObjectName("cmdExit");
  cmdExit->setGeometry(Twips::rect(4080, 2400, 1452, 492));

  txtErr = new QPlainTextEdit(this);
  txtErr->setObjectName("txtErr");
  txtErr->setReadOnly(true);
  txtErr->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtErr->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  txtErr->setGeometry(Twips::rect(240, 3120, 5292, 2052));
  QPalette pal = txtErr->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::Window));
  txtErr->setPalette(pal);

  // The pairs form a chain, each starting where the last one ended. Without them Tab would follow
  // creation order and reach the details buttons before the three answers.
  setTabOrder(cmdIgnore, cmdRetry);
  setTabOrder(cmdRetry, cmdExit);
  setTabOrder(cmdExit, cmdInformation);
  setTabOrder(cmdInformation, txtErr);
  setTabOrder(txtErr, cmdCopyInformation);

  connect(cmdIgnore, &QPushButton::clicked, this, [this] { answer(modSystem::ErrReturnIgnore); });
  connect(cmdRetry, &QPushButton::clicked, this, [this] { answer(modSystem::ErrReturnRetry); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { answer(modSystem::ErrReturnExit); });
  connect(cmdInformation, &QPushButton::clicked, this, [this] { SetDetailsVisible(!detailsVisible_); });
  // Copying works with the details folded away too, since hiding the box keeps its text.
  connect(cmdCopyInformation, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(txtErr->toPlainText()); });

  setDefaultAnswer(modSystem::ErrReturnIgnore);
  // This fixes the dialog's size, so it has to come before the centring below, which subtracts the
  // centre of the current rectangle.
  SetDetailsVisible(false);
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - QWidget::rect().center());
}

void frmAP_ModErr::setReportText(const QString& text) {
  txtErr->setPlainText(text);
  // A fault the engine's code names is told in plain words above the answers.
  if (!text.startsWith(modSystem::kFaultLine)) return;
  // The message runs from the end of the marker to the first line break, or to the end of the text
  // if there is none: marker + "Disk full\r\nmore" gives "Disk full". The box keeps the whole
  // report.
  const QString message = text.mid(modSystem::kFaultLine.size()).section(QStringLiteral("\r\n"), 0, 0);
  auto* heading = findChild<QLabel*>("lblHeading");
  // The taller heading spans 160 to 1160 twips, across the rule at 600 but still clear of the
  // first choice line at 1200.
  if (auto* line = findChild<QFrame*>("linHeading")) line->hide();
  QFont f = heading->font();
  f.setPointSize(10);
  heading->setFont(f);
  heading->setWordWrap(true);
  heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  heading->setGeometry(Twips::rect(240, 160, 3900, 1000));
  heading->setText(message);
}
QString frmAP_ModErr::reportText() const { return txtErr->toPlainText(); }

// Picks the button that Enter presses; any value other than retry or leave selects ignore. It does
// not touch errReturn_, so closing the window still answers leave even when ignore is the default.
void frmAP_ModErr::setDefaultAnswer(int answer) {
  QPushButton* b = answer == modSystem::ErrReturnRetry ? cmdRetry
                 : answer == modSystem::ErrReturnExit  ? cmdExit
                                                       : cmdIgnore;
  for (QPushButton* o : {cmdIgnore, cmdRetry, cmdExit}) {
    // With auto-default off, moving the focus among these three does not carry the default along
    // with it.
    o->setAutoDefault(false);
    o->setDefault(o == b);
  }
  b->setFocus();
}

void frmAP_ModErr::SetDetailsVisible(bool visible) {
  detailsVisible_ = visible;
  // Shrinking alone would not hide the box: the folded height of 3384 twips still reaches below
  // its top edge at 3120.
  txtErr->setVisible(visible);
  setFixedSize(px(5772), px(visible ? 5784 : 3384));
}

void frmAP_ModErr::answer(int value) {
  errReturn_ = value;
  done(value);
}

// QDialog's own handler would turn Esc into reject() and so end the dialog with the stored answer.
// Other keys are passed on, which keeps Enter working for the default button.
void frmAP_ModErr::keyPressEvent(QKeyEvent* e) {
  // No cancel button: Esc does nothing.
  if (e->key() == Qt::Key_Escape) { e->accept(); return; }
  QDialog::keyPressEvent(e);
}

// Overridden because QDialog's version would finish with its Rejected code, which is not taken
// from the stored answer.
void frmAP_ModErr::reject() {
  // Closed from the window box: the answer stays as it is (leave).
  done(errReturn_);
}
