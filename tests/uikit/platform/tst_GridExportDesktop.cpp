// The export step on a real desktop (an X display with a window manager, as
// tests/scripts/with-desktop.sh gives it): the office shows the workbook in front of the
// program with the closing message over it, the child window that exported stays the active
// one, and an office that cannot show its workbook says so and does not stay behind.
#include "uikit/platform/GridExport.h"

#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "base/run/RunState.h"
#include "sheet/spreadsheet/OfficeObjects.h"
#include "sheet/spreadsheet/OfficeTesting.h"
#include "sheet/spreadsheet/SheetSource.h"
#include "uikit/platform/WidgetSeam.h"

using namespace modVBA_Excel;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

class FixtureGrid : public SheetSource {
public:
  int rowCount() const override { return 3; }
  int columnCount() const override { return 3; }
  int fixedRows() const override { return 1; }
  QString text(int row, int col) const override {
    static const QStringList cells{"產品代碼", "產品名稱", "原始售價", "0001", "高麗菜", "25", "0002", "番茄", "120"};
    return cells.at(row * 3 + col);
  }
  bool isNumber(int row, int col) const override { return row > 0 && col == 2; }
};

// The desktop's active window, as the window manager announces it (0 when none).
quint64 activeWindow() {
  QProcess p;
  p.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
  if (!p.waitForFinished(10000) || p.exitCode() != 0) return 0;
  return p.readAllStandardOutput().trimmed().toULongLong();
}

// Waits, events running, until the check holds; the window manager answers in its own time.
bool eventually(const std::function<bool()>& check, int ms = 20000) {
  for (QDeadlineTimer deadline(ms); !deadline.hasExpired(); QTest::qWait(100))
    if (check()) return true;
  return check();
}

// Closes a window as its close box does.
void closeWindow(quint64 window) {
  QProcess::execute(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(window)});
}

// Processes that carry the pipe of the office started last in their command line.
int officeProcesses() {
  const QByteArray mark = "pipe,name=" + Testing::OfficePipe().toLatin1() + ';';
  int n = 0;
  for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(e));
    if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(mark)) ++n;
  }
  return n;
}

// The program's real message boxes; while one is up, what the desktop shows is noted and the
// box is then answered as a clerk would, by its OK button.
class DesktopSeam : public WidgetSeam {
public:
  struct Seen {
    QString text;
    quint64 boxWindow = 0, transientFor = 0, active = 0;
  };
  QList<Seen> seen;
  int message(const Modal::Message& m) override {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || !box->windowHandle()) return;
      const quint64 own = box->winId();
      // The box has the focus once the window manager has given it.
      if (activeWindow() != own && !eventually([&] { return activeWindow() == own; }, 5000)) return;
      poll.stop();
      Seen s;
      s.text = box->text();
      s.boxWindow = own;
      s.transientFor = box->windowHandle()->transientParent() ? box->windowHandle()->transientParent()->winId() : 0;
      s.active = activeWindow();
      seen << s;
      // The clerk will not keep the workbook: no question of saving comes up when it closes.
      try {
        auto desktop = css::frame::Desktop::create(Testing::LastOffice());
        Reference<css::util::XModifiable> book(desktop->getCurrentComponent(), UNO_QUERY);
        if (book.is()) book->setModified(false);
      } catch (const css::uno::Exception&) {
      }
      box->button(QMessageBox::Ok)->click();
    });
    poll.start(200);
    return WidgetSeam::message(m);
  }
  int errorReport(const QString&, int) override { return 3; }
};

}  // namespace

class tst_GridExportDesktop : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanup();
  void workbookInFrontOfTheProgram();
  void officeWithoutWindows();
  void closingTheWorkbookEndsTheOffice();
  void secondExportWhileTheFirstIsOpen();

private:
  QTemporaryDir home_;
  DesktopSeam seam_;
  GridExport::Result last_;
};

void tst_GridExportDesktop::initTestCase() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    QSKIP("needs a desktop with a window manager: tests/scripts/with-desktop.sh runs this test");
  QVERIFY(home_.isValid());
  // The office's user profile goes into a home of the test's own.
  qputenv("HOME", QFile::encodeName(home_.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".config"))));
  RunState::reset();
  Modal::setSeam(&seam_);
}

// A workbook a case left open is closed, as a clerk closes it, and its office ends with it.
void tst_GridExportDesktop::cleanup() {
  if (!last_.app.isNull() && last_.app.d->systemWindow) closeWindow(last_.app.d->systemWindow);
  eventually([] { return officeProcesses() == 0; });
  last_ = {};
  Testing::EndOffice();
  seam_.seen.clear();
}

void tst_GridExportDesktop::workbookInFrontOfTheProgram() {
  QMainWindow main;
  main.setObjectName(QStringLiteral("frmAP_Main"));
  auto* area = new QMdiArea;
  main.setCentralWidget(area);
  auto* orderForm = new QWidget;
  new QLineEdit(orderForm);
  auto* order = area->addSubWindow(orderForm);
  order->setWindowTitle(QStringLiteral("客戶訂購單"));
  auto* report = new QDialog;  // as a report window is, its criteria box holding the keyboard
  auto* criteria = new QLineEdit(report);
  auto* reportChild = area->addSubWindow(report);
  reportChild->setWindowTitle(QStringLiteral("供應商結帳查詢"));
  auto* noteForm = new QWidget;
  new QLineEdit(noteForm);
  auto* note = area->addSubWindow(noteForm);
  note->setWindowTitle(QStringLiteral("客戶訂購單"));
  main.resize(900, 700);
  main.show();
  order->show();
  reportChild->show();
  note->show();
  area->setActiveSubWindow(note);
  area->setActiveSubWindow(order);
  area->setActiveSubWindow(reportChild);
  QVERIFY(QTest::qWaitForWindowActive(&main));
  criteria->setFocus();
  QVERIFY(eventually([&] { return activeWindow() == main.winId(); }));

  GridExport::Options o;
  o.title = QStringLiteral("匯出測試");
  last_ = GridExport::Run(report, FixtureGrid(), o);

  const quint64 workbook = last_.app.d->systemWindow;
  QVERIFY(workbook != 0);
  // The closing message stood over the workbook, its own dialog, and had the focus.
  QCOMPARE(seam_.seen.size(), 1);
  QCOMPARE(seam_.seen[0].text, QStringLiteral("Excel轉檔列印結束"));
  QCOMPARE(seam_.seen[0].transientFor, workbook);
  QCOMPARE(seam_.seen[0].active, seam_.seen[0].boxWindow);
  // After OK the workbook is in front of the program, and the child window that exported is
  // still the main window's active one.
  QVERIFY2(eventually([&] { return activeWindow() == workbook; }),
           qPrintable(QStringLiteral("active %1, workbook %2, program %3").arg(activeWindow()).arg(workbook).arg(main.winId())));
  QCOMPARE(area->activeSubWindow(), reportChild);
  QVERIFY(main.isEnabled());
  // The clerk closes the workbook and is back in the program, at the window that exported.
  closeWindow(workbook);
  last_ = {};
  QVERIFY(eventually([&] { return activeWindow() == main.winId(); }));
  QVERIFY(eventually([&] { return area->activeSubWindow() == reportChild; }, 2000));
}

// The office's windowless drawing (as its windowless build has only): nothing can be seen, so
// the export says so, announces nothing, and ends the office it started.
void tst_GridExportDesktop::officeWithoutWindows() {
  qputenv("SAL_USE_VCLPLUGIN", "svp");
  QWidget window;
  GridExport::Options o;
  o.title = QStringLiteral("匯出測試");
  last_ = GridExport::Run(&window, FixtureGrid(), o);
  qunsetenv("SAL_USE_VCLPLUGIN");

  QCOMPARE(seam_.seen.size(), 1);
  QVERIFY2(seam_.seen[0].text.endsWith(QStringLiteral("\nShowExcelAndNotify")), qPrintable(seam_.seen[0].text));
  QVERIFY(seam_.seen[0].text.contains(QStringLiteral("無法顯示活頁簿")));
  QVERIFY(!last_.app.d->visible);
  QVERIFY2(eventually([] { return officeProcesses() == 0; }), "the office stayed behind without a window");
}

// The clerk closes the workbook without saving: the office that the export started ends
// with its last window, while the program still runs (an office still listening for the
// program would stay behind without any window).
void tst_GridExportDesktop::closingTheWorkbookEndsTheOffice() {
  QWidget window;
  GridExport::Options o;
  o.title = QStringLiteral("匯出測試");
  last_ = GridExport::Run(&window, FixtureGrid(), o);
  QCOMPARE(seam_.seen.size(), 1);
  const quint64 workbook = last_.app.d->systemWindow;
  QVERIFY(workbook != 0);
  QVERIFY(officeProcesses() > 0);
  closeWindow(workbook);
  QVERIFY2(eventually([] { return officeProcesses() == 0; }), "the office stayed behind without a window");
}

// A second export while the first workbook is still open (kept, as a report window keeps its
// last export): the running office takes the second workbook too, and both sheets are shown.
void tst_GridExportDesktop::secondExportWhileTheFirstIsOpen() {
  QWidget window;
  GridExport::Options o;
  o.title = QStringLiteral("匯出測試");
  const GridExport::Result first = GridExport::Run(&window, FixtureGrid(), o);
  const quint64 firstBook = first.app.d->systemWindow;
  QVERIFY(firstBook != 0);
  const auto closeFirst = qScopeGuard([firstBook] { closeWindow(firstBook); });
  last_ = GridExport::Run(&window, FixtureGrid(), o);
  QCOMPARE(seam_.seen.size(), 2);
  QCOMPARE(seam_.seen[1].text, QStringLiteral("Excel轉檔列印結束"));
  QVERIFY(last_.app.d->systemWindow != 0);
  QVERIFY(last_.app.d->systemWindow != firstBook);
}

QTEST_MAIN(tst_GridExportDesktop)
#include "tst_GridExportDesktop.moc"
