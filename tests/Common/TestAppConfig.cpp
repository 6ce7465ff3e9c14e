/*
 * Tests how AppConfig finds its file and reads it. Each test starts with a fresh TempHome and with
 * TAVLEX_ASSISTANT_CONFIG unset. lookupOrder puts files in the environment path, the user folder
 * and the program folder, and checks which one locate() returns. readsEveryServerSetValue checks
 * that fromFile fills both server sets and the Region, Smtp and Tls sections, and keeps defaults
 * for keys the file leaves out. The last test checks that the example ini and the loader's
 * keysRead list hold exactly the same keys.
 */
#include "Common/AppConfig.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

// Where the deployment values come from, and that every server-set value is read from the file.
class TestAppConfig : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home.reset(new TempHome);
        // Clearing the variable here stops one row's environment file from still winning in the
        // next row.
        qunsetenv("TAVLEX_ASSISTANT_CONFIG");
    }
    void cleanup()
    {
        // The file beside the executable lies outside the temporary home, so it has to be deleted
        // here; otherwise the "none" row, which runs after "then beside program", would still find
        // it.
        QFile::remove(besideProgram());
        m_home.reset();
    }

    void lookupOrder_data()
    {
        QTest::addColumn<bool>("inEnvironment");
        QTest::addColumn<bool>("inUserFolder");
        QTest::addColumn<bool>("besideExecutable");
        QTest::addColumn<QString>("winner");
        // Each row turns on a source only together with every source below it in priority, so the
        // winner shows precedence. With all three present the environment file must win, and with
        // none present locate() is expected to return an empty string.
        QTest::newRow("environment first") << true << true << true << "environment";
        QTest::newRow("then user folder") << false << true << true << "user";
        QTest::newRow("then beside program") << false << false << true << "beside";
        QTest::newRow("none") << false << false << false << "";
    }
    void lookupOrder()
    {
        QFETCH(bool, inEnvironment);
        QFETCH(bool, inUserFolder);
        QFETCH(bool, besideExecutable);
        QFETCH(QString, winner);

        const QString environmentFile = m_home->path() + "/elsewhere.ini";
        const QString userFile = m_home->path() + "/.config/tavlex-assistant.ini";
        // The folder is made in every row so that write() to the user file can open it; the
        // environment file sits directly in the home folder.
        QDir().mkpath(m_home->path() + "/.config");
        if (inEnvironment) {
            // Empty files are enough here, because only the path that locate() returns is
            // compared.
            write(environmentFile, "");
            qputenv("TAVLEX_ASSISTANT_CONFIG", environmentFile.toLocal8Bit());
        }
        if (inUserFolder)
            write(userFile, "");
        if (besideExecutable)
            write(besideProgram(), "");

        // The "" entry maps the "none" row to an empty path; QMap::value would also return an
        // empty QString for a key that is missing.
        const QMap<QString, QString> expected = {
            {"environment", environmentFile}, {"user", userFile}, {"beside", besideProgram()}, {"", ""}};
        QCOMPARE(AppConfig::locate(), expected.value(winner));
    }

    void readsEveryServerSetValue()
    {
        const QString path = m_home->path() + "/config.ini";
        // ServerSetB gets only its API URL, so every other value checked for set B has to come
        // from the loader's defaults.
        write(path,
              "[ServerSetA]\nApiBaseUrl=http://127.0.0.1:8082/index.php?\nSqlHost=127.0.0.1\n"
              "SqlPort=3307\nSqlUser=u\nSqlPassword=p w\nSqlDatabase=d\nFtpHost=127.0.0.1\n"
              "FtpPort=2121\nFtpUser=f\nFtpPassword=fp\n"
              "[ServerSetB]\nApiBaseUrl=http://127.0.0.1:8080/index.php?\n"
              "[Region]\nPingHost=example.net\n[Smtp]\nHost=mail.test\nPort=2525\n"
              "[Tls]\nCaFile=/etc/test-ca.pem\n");
        const AppConfig config = AppConfig::fromFile(path);

        const ServerSet& a = config.serverSet(false);
        QCOMPARE(a.apiBaseUrl, QString("http://127.0.0.1:8082/index.php?"));
        // The expected value is apiBaseUrl with a fixed query suffix appended, for example the
        // 8082 base followed by g=App...&filepath=.
        QCOMPARE(a.fileInfoBaseUrl(),
                 QString("http://127.0.0.1:8082/index.php?g=App&m=Diyapp&a=kqfiledown&filepath="));
        QCOMPARE(a.sql.driverType, QString("QMYSQL"));   // default kept when the file is silent
        QCOMPARE(a.sql.port, 3307);
        // "p w" checks that an unquoted value with a space in it survives INI parsing whole.
        QCOMPARE(a.sql.password, QString("p w"));
        QCOMPARE(a.ftpPort, 2121);
        QVERIFY(a.hasFtp());
        QCOMPARE(a.folderName, QString("SEVER A"));

        const ServerSet& b = config.serverSet(true);
        // Set B's default driver type differs from set A's, so each set keeps its own defaults.
        QCOMPARE(b.sql.driverType, QString("QMYPostImgSQL"));
        // The file gives set B no Ftp keys, so hasFtp() must be false for it.
        QVERIFY(!b.hasFtp());
        QCOMPARE(b.folderName, QString("SEVER B"));
        QCOMPARE(config.regionTestHost, QString("example.net"));
        QCOMPARE(config.smtp.port, 2525);
        QCOMPARE(config.tlsCaFile, QString("/etc/test-ca.pem"));
    }

    // The example lists every key the program looks for, and nothing it never reads.
    void exampleFileHoldsEveryKeyTheProgramReads()
    {
        // TAVLEX_SOURCE_DIR has to expand to a string literal, because it is joined to the path at
        // compile time.
        const QString path = TAVLEX_SOURCE_DIR "/config/tavlex-assistant.example.ini";
        const AppConfig config = AppConfig::fromFile(path);
        // Checking the size first stops an empty keysRead list from passing both loops below
        // without testing anything.
        QVERIFY(config.keysRead.size() > 20);
        QSettings example(path, QSettings::IniFormat);
        // Checking both directions means a key the program reads but the example lacks fails here,
        // and a stale key in the example fails in the second loop.
        for (const QString& key : config.keysRead)
            QVERIFY2(example.contains(key), qPrintable(key));
        for (const QString& key : example.allKeys())
            QVERIFY2(config.keysRead.contains(key), qPrintable(key));
    }

private:
    static QString besideProgram()
    {
        return QCoreApplication::applicationDirPath() + "/tavlex-assistant.ini";
    }
    // If QVERIFY fails, it returns only from this helper. The failure is recorded, but the calling
    // test goes on.
    static void write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QScopedPointer<TempHome> m_home;
};

// The GUI-less main still creates a QCoreApplication, which applicationDirPath() in
// besideProgram() needs.
QTEST_GUILESS_MAIN(TestAppConfig)
#include "TestAppConfig.moc"
