// The database tool: the file it makes holds the administrator's password hash, so only its
// owner may read or write it, whatever the caller's file-creation mask lets others do.
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class tst_orvella_newdb : public QObject {
  Q_OBJECT
private slots:
  void fileIsTheOwnersOnly() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("firm.db"));
    const mode_t previous = ::umask(S_IWGRP | S_IWOTH);  // the usual mask: everyone may read
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVELLA_ADMIN_PASSWORD"), QStringLiteral("secret1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(ORVELLA_NEWDB),
               {QStringLiteral("--sqlite"), path, QStringLiteral("--admin-id"), QStringLiteral("ADMIN")});
    const bool finished = tool.waitForFinished(120000);
    ::umask(previous);
    QVERIFY(finished);
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    const QFileInfo made(path);
    QVERIFY(made.exists());
    QCOMPARE(made.permissions() & others, QFile::Permissions());
    QVERIFY(made.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner));
  }
};

QTEST_GUILESS_MAIN(tst_orvella_newdb)
#include "tst_orvella_newdb.moc"
