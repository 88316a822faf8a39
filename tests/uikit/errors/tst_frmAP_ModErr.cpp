// The error dialog and the report text.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "base/errors/ErrorReport.h"
#include "uikit/errors/frmAP_ModErr.h"
#include "uikit/platform/Twips.h"

// The slots compose a report from a DbError or set a plain text, then drive the real dialog by
// keys and clicks. The user's answer is read from ErrReturn once the dialog has closed.
class tst_frmAP_ModErr : public QObject {
  Q_OBJECT
private slots:
  void reportText() {
    const DbError e(-2147217900, QStringLiteral("無效的資料表"), QStringLiteral("Orvella.SQLite.1"));
    const QString ctx = QStringLiteral("例外程序　　　　：FormSave\r\n\r\n");
    // Number, description and source each take a line ended by CR LF, and the context follows
    // unchanged. No fault was set on this error, so no plain-words line comes first.
    QCOMPARE(modSystem::ComposeErrorReport(&e, ctx),
             QStringLiteral("例外編號　　　　：-2147217900\r\n例外描述　　　　：無效的資料表\r\n"
                            "例外來源　　　　：Orvella.SQLite.1\r\n") + ctx);
    QCOMPARE(modSystem::ComposeErrorReport(nullptr, ctx), ctx);  // no error: the context alone
  }

  // A fault the engine's code names is told in plain words at the top of the dialog; the
  // details keep the engine's own text.
  void faultInPlainWords() {
    DbError e(-2147217900, QStringLiteral("server closed the connection unexpectedly"), QStringLiteral("Orvella.PostgreSQL.1"));
    // The constructor takes no fault; it is set apart, before the report is composed.
    e.fault = DbError::Fault::Lost;
    const QString report = modSystem::ComposeErrorReport(&e, QStringLiteral("例外程序　　　　：FormSave\r\n\r\n"));
    const QString message = QStringLiteral("無法連線至資料庫伺服器，請確認伺服器已開啟且網路連線正常後再試一次");
    // The message must end its line directly before the number line, or the dialog could not tell
    // it from the details.
    QVERIFY(report.startsWith(modSystem::kFaultLine + message + QStringLiteral("\r\n例外編號")));
    QVERIFY(report.contains(QStringLiteral("server closed the connection unexpectedly")));
    frmAP_ModErr dlg;
    dlg.setReportText(report);
    auto* heading = dlg.findChild<QLabel*>("lblHeading");
    QVERIFY(heading);
    // The heading holds the message alone, without the kFaultLine label that precedes it in the
    // report.
    QCOMPARE(heading->text(), message);
    QVERIFY(dlg.reportText().contains(QStringLiteral("server closed the connection unexpectedly")));
  }

  // The answers are 3 for leave, 4 for retry and 5 for ignore. Enter gives the default answer, so
  // the same key yields 5 or 3, while closing by the window box gives 3 even where the default is
  // ignore.
  void answers_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("defaultAnswer");
    QTest::addColumn<int>("expected");
    QTest::newRow("enter at once") << "enter" << modSystem::ErrReturnIgnore << 5;
    QTest::newRow("enter inside a save") << "enter" << modSystem::ErrReturnExit << 3;
    QTest::newRow("window box") << "close" << modSystem::ErrReturnIgnore << 3;
    QTest::newRow("esc does nothing, then retry") << "esc+retry" << modSystem::ErrReturnIgnore << 4;
    QTest::newRow("ignore") << "cmdIgnore" << modSystem::ErrReturnIgnore << 5;
    QTest::newRow("retry") << "cmdRetry" << modSystem::ErrReturnIgnore << 4;
    QTest::newRow("leave") << "cmdExit" << modSystem::ErrReturnIgnore << 3;
  }
  void answers() {
    QFETCH(QString, action);
    QFETCH(int, defaultAnswer);
    QFETCH(int, expected);
    frmAP_ModErr dlg;
    dlg.setReportText("text");
    dlg.setDefaultAnswer(defaultAnswer);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    if (action == "enter") {
      // The key goes to the widget that has the focus, as a user's key would, so the default
      // answer has to be reachable without a click.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else if (action == "close") {
      dlg.close();
    } else if (action == "esc+retry") {
      QTest::keyClick(&dlg, Qt::Key_Escape);
      QVERIFY(dlg.isVisible());
      QTest::mouseClick(dlg.cmdRetry, Qt::LeftButton);
    } else {
      // Here the action is the object name of the button to press.
      QTest::mouseClick(dlg.findChild<QPushButton*>(action), Qt::LeftButton);
    }
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.ErrReturn(), expected);
  }

  void detailsAndCopy() {
    frmAP_ModErr dlg;
    const QString text = QStringLiteral("例外編號　　　　：1\r\n例外程序　　　　：FormSave\r\n\r\n");
    dlg.setReportText(text);
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("程式例外"));
    QCOMPARE(dlg.height(), Twips::px(3384));
    QVERIFY(!dlg.txtErr->isVisible());
    // The copy takes the whole text while the details are hidden.
    QTest::mouseClick(dlg.cmdCopyInformation, Qt::LeftButton);
    // The box gives its line breaks back as a bare LF while the text set above has CR LF, so the
    // clipboard is compared with the box and not with that text.
    QCOMPARE(QApplication::clipboard()->text(), dlg.txtErr->toPlainText());
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("FormSave")));
    QTest::mouseClick(dlg.cmdInformation, Qt::LeftButton);
    // Opening the details adds 2400 twips, 5784 less 3384, and the second click takes them off
    // again.
    QCOMPARE(dlg.height(), Twips::px(5784));
    QVERIFY(dlg.txtErr->isVisible());
    QTest::mouseClick(dlg.cmdInformation, Qt::LeftButton);
    QCOMPARE(dlg.height(), Twips::px(3384));
    QVERIFY(!dlg.txtErr->isVisible());
  }
};

QTEST_MAIN(tst_frmAP_ModErr)
#include "tst_frmAP_ModErr.moc"
