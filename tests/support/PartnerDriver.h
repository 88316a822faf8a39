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

#include "masterdata/partners/frmBF_Partner.h"
#include "support/TestDb.h"
#include "support/TestSeam.h"

namespace PartnerDriver {

// Clicks the list entry showing text.
inline void pick(MasterDataForm& w, const QString& text) {
  for (int r = 0; r < w.lstMain->model()->rowCount(); ++r) {
    const QModelIndex i = w.lstMain->model()->index(r, 0);
    if (i.data().toString() == text) {
      w.lstMain->scrollTo(i);
      QTest::mouseClick(w.lstMain->viewport(), Qt::LeftButton, {}, w.lstMain->visualRect(i).center());
      return;
    }
  }
  QFAIL(qPrintable("no list entry " + text));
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
inline void verifyState(const frmBF_Partner& w, const QString& caption, bool modifyAndDelete, const QString& focus) {
  QCOMPARE(w.windowTitle(), caption);
  QCOMPARE(w.button(QStringLiteral("Modify"))->isEnabled(), modifyAndDelete);
  QCOMPARE(w.button(QStringLiteral("Delete"))->isEnabled(), modifyAndDelete);
  if (!focus.isEmpty()) QCOMPARE(QApplication::focusWidget()->objectName(), focus);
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
inline void verifyRefused(const frmBF_Partner& w, const TestSeam& seam, const QString& focus, const QString& name) {
  QCOMPARE(seam.messages.size(), 1);
  QCOMPARE(seam.messages[0].title, QStringLiteral("儲存檢查"));
  QCOMPARE(seam.messages[0].icon, Modal::Icon::Warning);
  if (auto* combo = w.findChild<QComboBox*>(focus)) {
    QVERIFY(combo->view()->isVisible());  // opened, its list holding the focus
    combo->hidePopup();
  } else {
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
  }
  QVERIFY(w.IsEditing());
  QCOMPARE(w.nameBox()->text(), name);
  QCOMPARE(w.findChild<QLineEdit*>("txtCompanyVAT")->text(), QStringLiteral("24681357"));
}

// Deletes the record of a list entry: a statement of another workstation runs first (none
// when empty), the confirmation is answered, and Delete is pressed in the list.
inline void deleteListed(MasterDataForm& w, TestSeam& seam, const QString& entry, const QString& elsewhere, int answer) {
  w.show();
  pick(w, entry);
  if (!elsewhere.isEmpty()) QVERIFY(TestDb::exec(elsewhere));
  seam.messageAnswers << answer;
  w.lstMain->setFocus();
  QTest::keyClick(w.lstMain, Qt::Key_Delete);
}

// The deletion told these texts, all titled "刪除程序" (a confirmation with OK and Cancel,
// Cancel preselected), and the error reports, each naming the database's reason.
inline void verifyDeletion(const TestSeam& seam, const QStringList& told, int reports, const QString& reason) {
  QCOMPARE(texts(seam), told);
  for (const Modal::Message& m : seam.messages) {
    QCOMPARE(m.title, QStringLiteral("刪除程序"));
    if (m.text.startsWith(QStringLiteral("是否欲刪除以下紀錄"))) {
      QCOMPARE(m.buttons, int(Modal::OkCancel));
      QCOMPARE(m.defaultButton, int(Modal::Cancel));
    }
  }
  QCOMPARE(seam.reports.size(), reports);
  for (const QString& r : seam.reports) QVERIFY2(r.contains(reason), qPrintable(r));
}

}  // namespace PartnerDriver
