#include "Common/MySQLManager.h"
#include "Common/RegionTest.h"
#include "Common/StartupSettings.h"
#include "support/LocalServers.h"

#include <QTemporaryDir>
#include <QtTest>

// The decision start-up takes from "setting.ini" and the account lookup, and the region verdict.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // Every row looks its remembered account up for real, against the server set's web double,
    // whose sample accounts are "13800000000" (a phone account) and an e-mail account whose
    // phone is empty.
    void route_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("autoLogin");
        QTest::addColumn<bool>("english");

        QTest::newRow("after log-in, known account")
            << QByteArray("[system]\nkey=0\nuser=13800000000\nremarks1=ch\n") << true << false;
        QTest::newRow("after log-in, known e-mail account")
            << QByteArray("[system]\nkey=0\nuser=pilot@tavlex.test\n") << true << false;
        QTest::newRow("after log-in, unknown account")
            << QByteArray("[system]\nkey=0\nuser=13911112222\n") << false << false;
        QTest::newRow("after log-out, known account")
            << QByteArray("[system]\nkey=1\nuser=13800000000\nremarks1=en\n") << false << true;
        QTest::newRow("key missing reads as 0")
            << QByteArray("[system]\nuser=13800000000\nremarks1=en\n") << true << true;
        QTest::newRow("key not a number reads as 0")
            << QByteArray("[system]\nkey=yes\nuser=13800000000\n") << true << false;
        QTest::newRow("key 2 is not 1")
            << QByteArray("[system]\nkey=2\nuser=13800000000\n") << true << false;
        QTest::newRow("upper-case EN is not English")
            << QByteArray("[system]\nkey=0\nuser=13800000000\nremarks1=EN\n") << true << false;
        QTest::newRow("no remembered account")
            << QByteArray("[system]\nkey=0\n") << false << false;
        QTest::newRow("empty remembered account")
            << QByteArray("[system]\nkey=0\nuser=\n") << false << false;
        QTest::newRow("blank remembered account")
            << QByteArray("[system]\nkey=0\nuser=\"  \"\n") << false << false;
    }
    void route()
    {
        REQUIRE_LOCAL_SERVERS();
        QFETCH(QByteArray, ini);
        QFETCH(bool, autoLogin);
        QFETCH(bool, english);

        QTemporaryDir dir;
        QFile file(dir.filePath("setting.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();

        const StartupSettings settings = StartupSettings::read(file.fileName());
        QCOMPARE(settings.english(), english);
        const QStringList account = lookUpRememberedAccount(settings, *MySQLManager::GetInstance());
        const StartupRoute expected = autoLogin ? StartupRoute::AutoLogin : StartupRoute::LoginDialog;
        QCOMPARE(chooseStartupRoute(settings, account), expected);
    }

    // The server does answer an empty phone with a stranger's row: only the start-up's own rule
    // keeps that row from logging anyone in.
    void emptyAccountIsNeverTakenFromALookup()
    {
        REQUIRE_LOCAL_SERVERS();
        // The server itself hands out a stranger's row for an empty phone number...
        QStringList stranger;
        QVERIFY(MySQLManager::GetInstance()->sendTableAction(
            "g=App&m=Diyapp&a=queryTable&tablename=PersonInfo&where=phono='%1'", {""}, &stranger));
        QVERIFY(stranger.size() > 1);
        // ...so the program never asks for one, and an empty account never logs in by a row.
        QStringList looked;
        MySQLManager::GetInstance()->getSelectPersion(looked, "");
        QVERIFY(looked.isEmpty());
        StartupSettings settings;
        QCOMPARE(chooseStartupRoute(settings, stranger), StartupRoute::LoginDialog);
    }

    void missingSettingsFileShowsLogin()
    {
        const StartupSettings settings = StartupSettings::read("/nonexistent/setting.ini");
        QCOMPARE(settings.key, 0);
        QVERIFY(settings.user.isEmpty());
        QCOMPARE(chooseStartupRoute(settings, {}), StartupRoute::LoginDialog);
    }

    void regionVerdict_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("foreign");
        QTest::newRow("reply with TTL=")
            << "Reply from 8.8.4.4: bytes=32 time=40ms TTL=115\r\n" << true;
        QTest::newRow("lower-case ttl=")
            << "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.04 ms\n" << false;
        QTest::newRow("no answer") << "Request timed out.\n" << false;
        QTest::newRow("nothing printed") << "" << false;
    }
    void regionVerdict()
    {
        QFETCH(QString, output);
        QFETCH(bool, foreign);
        QCOMPARE(pingOutputShowsReply(output), foreign);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "TestStartup.moc"
