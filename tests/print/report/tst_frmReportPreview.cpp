// The print preview: it opens at the page's width with its whole toolbar in view, zooms by
// Ctrl++ and Ctrl+-, and prints by Ctrl+P after asking for the printer through the modal seam.
#include <QGraphicsView>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "domain/documents/shared/drpOR.h"
#include "print/report/frmReportPreview.h"
#include "support/PdfText.h"
#include "support/TestSeam.h"
#include "uikit/platform/Translations.h"

namespace {

Report::Rows deliveryRows() {
  return Report::Rows({"OrderID", "ProductName", "MeasurementUnitName", "Qty", "MeasurementUnitID", "Price", "Amount",
                       "OrderItemNote", "FinalQty"},
                      {{"Q26C0010201001", "高麗菜", "台斤", 12.5, 5, 30, 375, "", "12/8"}});
}

// The preview shown and active, as a clerk sees it.
bool shown(frmReportPreview& p) {
  p.show();
  return QTest::qWaitForWindowActive(&p);
}

}  // namespace

class tst_frmReportPreview : public QObject {
  Q_OBJECT
private slots:
  // The toolkit's own dialogs speak the program's language, as when the program runs.
  void initTestCase() { QVERIFY(Translations::Install(qApp)); }

  void opensAtPageWidth() {
    frmReportPreview p(drpOR::OutOrder(), deliveryRows());
    QVERIFY(shown(p));
    auto* view = p.findChild<QPrintPreviewWidget*>();
    QVERIFY(view);
    QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
    // Every button of its toolbar in view, none folded away.
    auto* more = p.findChild<QToolBar*>()->findChild<QToolButton*>("qt_toolbar_ext_button");
    QVERIFY(!more || !more->isVisible());
    QCOMPARE(p.windowTitle(), QStringLiteral("Orvella - 出貨單預覽"));
  }

  // The page opens at its top, the firm's name and the heading in view, and the keyboard
  // scrolls it: Page Down and Page Up, with no click into the page first.
  void opensAtThePageTop_data() {
    QTest::addColumn<bool>("maximised");
    QTest::newRow("as it opens") << false;
    QTest::newRow("maximised") << true;
  }
  void opensAtThePageTop() {
    QFETCH(bool, maximised);
    frmReportPreview p(drpOR::OutOrder(), deliveryRows());
    if (maximised) p.setWindowState(p.windowState() | Qt::WindowMaximized);  // as a quotation opens it
    QVERIFY(shown(p));
    auto* page = p.findChild<QPrintPreviewWidget*>()->findChild<QGraphicsView*>();
    QVERIFY(page);
    QScrollBar* bar = page->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > bar->minimum());  // at the page's width the page is taller than the view
    QCOMPARE(bar->value(), bar->minimum());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QVERIFY(bar->value() > bar->minimum());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    QCOMPARE(bar->value(), bar->minimum());
    // Zoomed, the page stays where the user put it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    const int down = bar->value();
    QTest::keyClick(&p, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(bar->value() > bar->minimum());
    QVERIFY(down > bar->minimum());
  }

  void zoomKeys() {
    frmReportPreview p(drpOR::OutOrder(), deliveryRows());
    QVERIFY(shown(p));
    auto* view = p.findChild<QPrintPreviewWidget*>();
    const qreal atWidth = view->zoomFactor();
    QTest::keyClick(&p, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(view->zoomMode(), QPrintPreviewWidget::CustomZoom);
    const qreal larger = view->zoomFactor();
    QVERIFY2(larger > atWidth, qPrintable(QString("%1 → %2").arg(atWidth).arg(larger)));
    QTest::keyClick(&p, Qt::Key_Equal, Qt::ControlModifier);  // the same key without Shift
    QVERIFY(view->zoomFactor() > larger);
    QTest::keyClick(&p, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&p, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&p, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(view->zoomFactor() < atWidth);
  }

  // Ctrl+P asks for the printer; chosen, the pages print on it and the preview closes;
  // cancelled, nothing prints and the preview stays.
  void printKey_data() {
    QTest::addColumn<bool>("chosen");
    QTest::newRow("printer chosen") << true;
    QTest::newRow("cancelled") << false;
  }
  void printKey() {
    QFETCH(bool, chosen);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("printed.pdf");
    TestSeam seam;
    seam.dialogHandlers.enqueue([&](QObject* dialog) {
      auto* d = qobject_cast<QPrintDialog*>(dialog);
      if (!d) return int(QDialog::Rejected);
      d->printer()->setOutputFileName(pdf);
      return int(chosen ? QDialog::Accepted : QDialog::Rejected);
    });
    frmReportPreview p(drpOR::OutOrder(), deliveryRows());
    QVERIFY(shown(p));
    QTest::keyClick(&p, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(seam.dialogs, QStringList{"QPrintDialog"});
    if (chosen) {
      QCOMPARE(p.result(), int(QDialog::Accepted));
      QVERIFY(!p.isVisible());
      const QString text = PdfText::pages(pdf).join('\n');
      QVERIFY2(text.contains(QStringLiteral("送貨單")) && text.contains(QStringLiteral("高麗菜")), qPrintable(text));
    } else {
      QVERIFY(p.isVisible());
      QVERIFY(!QFile::exists(pdf));
    }
  }
};

QTEST_MAIN(tst_frmReportPreview)
#include "tst_frmReportPreview.moc"
