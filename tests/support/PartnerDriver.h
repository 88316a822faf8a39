#pragma once
// Drives the supplier and customer windows as the user does, headless, and checks what the
// two share: the mode a state names, the caption and buttons, a save typed into the code,
// name, tax number and combo boxes, and the refusal of the field check (one message titled
// "儲存檢查", the field focused or its combo box opened, the window still editing).
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QTest>

#include "support/Held.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"
#include "windows/masterdata/partners/frmBF_Partner.h"

namespace PartnerDriver {

// The helpers that check answer whether every check held; callers QVERIFY them.

// Clicks the list entry showing text.
[[nodiscard]] inline bool pick(MasterDataForm& w, const QString& text) {
  for (int r = 0; r < w.lstMain->model()->rowCount(); ++r) {
    const QModelIndex i = w.lstMain->model()->index(r, 0);
    if (i.data().toString() == text) {
      w.lstMain->scrollTo(i);
      QTest::mouseClick(w.lstMain->viewport(), Qt::LeftButton, {}, w.lstMain->visualRect(i).center());
      return true;
    }
  }
  HELD_VERIFY2(false, qPrintable("no list entry " + text));
  return false;
}

// Chooses the item of a key ("" none).
inline void choose(QComboBox* box, const QString& key) { box->setCurrentIndex(key.isEmpty() ? -1 : box->findData(key)); }

inline QStringList items(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

inline QStringList texts(const TestSeam& seam) {
  QStringList out;
  for (const Modal::Message& m : seam.messages) out << m.text;
  return out;
}

// Opens the window in a state: "empty" and "browse" as opened, "add", "modify".
inline void enter(frmBF_Partner& w, const QString& state) {
  w.show();
  QApplication::setActiveWindow(&w);
  if (state == QLatin1String("add")) w.subFormAddNew();
  if (state == QLatin1String("modify")) w.subFormModify();
}

// The caption, Modify and Delete enabled or not, and the field holding the focus ("" any).
[[nodiscard]] inline bool verifyState(const frmBF_Partner& w, const QString& caption, bool modifyAndDelete,
                                     const QString& focus) {
  HELD_COMPARE(w.windowTitle(), caption);
  HELD_COMPARE(w.button(QStringLiteral("Modify"))->isEnabled(), modifyAndDelete);
  HELD_COMPARE(w.button(QStringLiteral("Delete"))->isEnabled(), modifyAndDelete);
  if (!focus.isEmpty()) HELD_COMPARE(QApplication::focusWidget()->objectName(), focus);
  return true;
}

// Adds (typing the code) or modifies the first record: the name, the tax number 24681357 and
// the three combo boxes' keys (payment terms, unit, title), then saves.
inline void save(frmBF_Partner& w, bool adding, const QString& code, const QString& name, const QStringList& combos) {
  w.show();
  QApplication::setActiveWindow(&w);
  adding ? w.subFormAddNew() : w.subFormModify();
  if (adding) w.keyBox()->setText(code);
  w.nameBox()->setText(name);
  w.findChild<QLineEdit*>("txtCompanyVAT")->setText(QStringLiteral("24681357"));
  choose(w.cmbPaymentType, combos.value(0));
  choose(w.cmbMeasurementUnit, combos.value(1));
  choose(w.cmbSelfCompanyTitle, combos.value(2));
  w.subFormSave();
}

// The save was refused by the field check at the field named; nothing typed was lost.
[[nodiscard]] inline bool verifyRefused(const frmBF_Partner& w, const TestSeam& seam, const QString& focus,
                                       const QString& name) {
  HELD_COMPARE(seam.messages.size(), 1);
  HELD_COMPARE(seam.messages[0].title, QStringLiteral("儲存檢查"));
  HELD_COMPARE(seam.messages[0].icon, Modal::Icon::Warning);
  if (auto* combo = w.findChild<QComboBox*>(focus)) {
    HELD_VERIFY(combo->view()->isVisible());  // opened, its list holding the focus
    combo->hidePopup();
  } else {
    HELD_COMPARE(QApplication::focusWidget()->objectName(), focus);
  }
  HELD_VERIFY(w.IsEditing());
  HELD_COMPARE(w.nameBox()->text(), name);
  HELD_COMPARE(w.findChild<QLineEdit*>("txtCompanyVAT")->text(), QStringLiteral("24681357"));
  return true;
}

// Deletes the record of a list entry: a statement of another workstation runs first (none
// when empty), the confirmation is answered, and Delete is pressed in the list.
[[nodiscard]] inline bool deleteListed(MasterDataForm& w, TestSeam& seam, const QString& entry,
                                      const QString& elsewhere, int answer) {
  w.show();
  HELD_VERIFY(pick(w, entry));
  if (!elsewhere.isEmpty()) HELD_VERIFY(TestDb::exec(elsewhere));
  seam.messageAnswers << answer;
  w.lstMain->setFocus();
  QTest::keyClick(w.lstMain, Qt::Key_Delete);
  return true;
}

// The deletion told these texts, all titled "刪除程序" (a confirmation with OK and Cancel,
// Cancel preselected), and the error reports, each naming the database's reason.
[[nodiscard]] inline bool verifyDeletion(const TestSeam& seam, const QStringList& told, int reports,
                                        const QString& reason) {
  HELD_COMPARE(texts(seam), told);
  for (const Modal::Message& m : seam.messages) {
    HELD_COMPARE(m.title, QStringLiteral("刪除程序"));
    if (m.text.startsWith(QStringLiteral("是否欲刪除以下紀錄"))) {
      HELD_COMPARE(m.buttons, int(Modal::OkCancel));
      HELD_COMPARE(m.defaultButton, int(Modal::Cancel));
    }
  }
  HELD_COMPARE(seam.reports.size(), reports);
  for (const QString& r : seam.reports) HELD_VERIFY2(r.contains(reason), qPrintable(r));
  return true;
}

}  // namespace PartnerDriver
