/*
 * Tests DataManager's start-up file layout through the process-wide singleton. For each test, init
 * makes a fresh TempHome and resets isOverseas. The tests check that initFile builds only the
 * chosen set's File, Log and System folders plus a setting.ini holding key=1 and eight empty
 * system keys. They also check that an existing setting.ini is left byte for byte, that
 * onSetSettingFile changes single keys, and how baseFolder removes Desktop path segments. The
 * instance is shared, so any field a test changes carries over into later tests unless init resets
 * it.
 */
#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

// The folder tree and "setting.ini" that start-up builds in the user's home folder.
class TestDataManager : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home.reset(new TempHome);
        // GetInstance() is expected to return the same object every time, and the pointer is not
        // owned here. That is why isOverseas is reset on each call.
        m_data = DataManager::GetInstance();
        m_data->isOverseas = false;
    }
    void cleanup() { m_home.reset(); }

    void firstStartBuildsTreeAndDefaults_data()
    {
        QTest::addColumn<bool>("overseas");
        QTest::addColumn<QString>("setFolder");
        QTest::newRow("set A") << false << "SEVER A";
        QTest::newRow("set B") << true << "SEVER B";
    }
    void firstStartBuildsTreeAndDefaults()
    {
        QFETCH(bool, overseas);
        QFETCH(QString, setFolder);
        m_data->isOverseas = overseas;
        // isOverseas is set both on the instance and as the argument, so the tree depends only on
        // the row.
        m_data->initFile(overseas);

        // For the "set B" row the expected File folder is <home>/TavLex Assistant Files/SEVER
        // B/File/.
        const QString root = m_home->path() + "/TavLex Assistant Files/" + setFolder + "/";
        QCOMPARE(m_data->dirs.fileDir, root + "File/");
        QCOMPARE(m_data->dirs.logDir, root + "Log/");
        QCOMPARE(m_data->dirs.systemDir, root + "System/");
        for (const QString& dir : {m_data->dirs.fileDir, m_data->dirs.logDir, m_data->dirs.systemDir})
            QVERIFY2(QDir(dir).exists(), qPrintable(dir));

        QSettings settings(m_data->settingFilePath(), QSettings::IniFormat);
        QCOMPARE(settings.value("system/key").toString(), QString("1"));
        // These eight keys plus system/key make the nine keys counted in
        // settingWriteKeepsOtherKeys.
        const QStringList emptyKeys = {"showPwd", "user", "remarks1", "remarks2", "remarks3",
                                       "remarks4", "remarks5", "remarks6"};
        for (const QString& key : emptyKeys) {
            QVERIFY2(settings.contains("system/" + key), qPrintable(key));
            QCOMPARE(settings.value("system/" + key).toString(), QString());
        }
        // The other set's tree is neither made nor touched.
        const QString other = overseas ? "SEVER A" : "SEVER B";
        QVERIFY(!QDir(m_home->path() + "/TavLex Assistant Files/" + other).exists());
    }

    void existingSettingsFileIsNeverRepaired()
    {
        const QString logDir = m_home->path() + "/TavLex Assistant Files/SEVER A/Log/";
        QDir().mkpath(logDir);
        QFile file(logDir + "setting.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The prepared file has only system/user, without key or the other defaults, so any
        // attempt by initFile to add or rewrite keys would change the bytes compared below.
        file.write("[system]\nuser=13800000000\n");
        file.close();

        m_data->initFile(false);

        QFile reread(logDir + "setting.ini");
        QVERIFY(reread.open(QIODevice::ReadOnly));
        QCOMPARE(reread.readAll(), QByteArray("[system]\nuser=13800000000\n"));
    }

    void settingWriteKeepsOtherKeys()
    {
        m_data->initFile(false);
        // Two separate writes are made, so the second must not drop the first.
        m_data->onSetSettingFile("system/user", "someone@example.com");
        m_data->onSetSettingFile("system/key", "0");

        QSettings settings(m_data->settingFilePath(), QSettings::IniFormat);
        settings.setIniCodec("GB2312");
        QCOMPARE(settings.value("system/key").toString(), QString("0"));
        QCOMPARE(settings.value("system/user").toString(), QString("someone@example.com"));
        QVERIFY(settings.contains("system/remarks6"));
        // Nine keys are key, showPwd, user and remarks1 to remarks6; the two writes above may
        // neither add a key nor remove one.
        QCOMPARE(settings.allKeys().size(), 9);
    }

    void baseFolderDropsEveryDesktopSegment_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("base");
        QTest::newRow("ordinary") << "/home/ann/Desktop" << "/home/ann";
        // Every "Desktop" segment is removed, not only the last one: "/home/Desktop/ann/Desktop"
        // becomes "/home/ann". The next row shows that lowercase "desktop" is not matched.
        QTest::newRow("twice") << "/home/Desktop/ann/Desktop" << "/home/ann";
        QTest::newRow("case matters") << "/home/ann/desktop" << "/home/ann/desktop";
        QTest::newRow("no desktop") << "/home/ann" << "/home/ann";
    }
    void baseFolderDropsEveryDesktopSegment()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, base);
        QCOMPARE(DataManager::baseFolder(desktop), base);
    }

    void initialValuesOfFlags()
    {
        // Read before anything writes them, so their starting values are behaviour.
        QVERIFY(m_data->importSameType);
        // Earlier tests in this class change only isOverseas on the shared instance, so these
        // flags still hold their first values here.
        QVERIFY(!m_data->isEnglish);
        QVERIFY(!m_data->isOfflineMode);
        QVERIFY(!m_data->sendorUpdating);
        QVERIFY(!m_data->geterUpdating);
    }

private:
    QScopedPointer<TempHome> m_home;
    DataManager* m_data = nullptr;
};

QTEST_GUILESS_MAIN(TestDataManager)
#include "TestDataManager.moc"
