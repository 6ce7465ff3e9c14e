/*
 * Runs the full two-stage start-up download against the local servers inside a temporary home.
 * downLoadFiles fetches the eight server files into fileDir. onDownLoadNext(false) then parses
 * them and fetches every asset they name into systemDir, and each stage emits DownloadFinished
 * once. The two CSV tables are then parsed and checked against the downloaded images. A repeat run
 * expects both stages to signal completion at once, with no transfer.
 */
#include "Common/DataManager.h"
#include "Common/KVDAFtpTools.h"
#include "support/LocalServers.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QtTest>

// The whole start-up download against the sample content of the web double: the eight server
// files, then everything they name, then the product tables.
class TestStartupDownload : public QObject
{
    Q_OBJECT

    const QStringList m_serverFiles{
        "/home/qorvel/NewTavlex AssistantV3.2/7System/SystemFile.ini",
        "/home/qorvel/NewTavlex AssistantV3.2/1Online device/OnlineDevice.ini",
        "/home/qorvel/NewTavlex AssistantV3.2/1Online device/ModelInPut.txt",
        "/home/qorvel/NewTavlex AssistantV3.2/2Promotion-CN/Promotion-CN.ini",
        "/home/qorvel/NewTavlex AssistantV3.2/2Promotion-EN/Promotion-EN.ini",
        "/home/qorvel/NewTavlex AssistantV3.2/4Maintenance Center/Maintenance.ini",
        "/home/qorvel/NewTavlex AssistantV3.2/5FAQ-CN/FAQ-CN.ini",
        "/home/qorvel/NewTavlex AssistantV3.2/5FAQ-EN/FAQ-EN.ini",
    };

    // Waits up to 30 seconds for each further signal. It then demands the exact count, so an extra
    // DownloadFinished from one stage fails the test.
    static bool waitForCompletion(QSignalSpy& spy, int count)
    {
        while (spy.count() < count) {
            if (!spy.wait(30000))
                return false;
        }
        return spy.count() == count;
    }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
    }

    void fetchesEverythingTheFilesName_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("firstPicture");
        QTest::newRow("chinese") << false << "promo-cn-1.png";
        QTest::newRow("english") << true << "promo-en-1.png";
    }
    void fetchesEverythingTheFilesName()
    {
        QFETCH(bool, english);
        QFETCH(QString, firstPicture);
        TempHome home;
        DataManager* data = DataManager::GetInstance();
        data->isOverseas = false;
        data->isEnglish = english;
        data->initFile(false);
        KVDAFtpTools* tools = KVDAFtpTools::GetInstance();
        QSignalSpy finished(tools, &KVDAFtpTools::DownloadFinished);

        tools->downLoadFiles(data->dirs.fileDir, m_serverFiles);
        QVERIFY(waitForCompletion(finished, 1));
        // Local copies are named by the last path segment of the server path.
        for (const QString& path : m_serverFiles)
            QVERIFY2(QFileInfo::exists(data->dirs.fileDir + path.section('/', -1)), qPrintable(path));

        // false runs the download stage after parsing; the stage ends with the second
        // DownloadFinished.
        data->onDownLoadNext(false);
        QVERIFY(waitForCompletion(finished, 2));
        QCOMPARE(data->latestVersion, QString("V3.2.16"));
        QVERIFY(!data->installerPath.isEmpty());
        QVERIFY(!data->faqList.isEmpty());
        QVERIFY(!data->mail.repairMailTo.isEmpty());
        QCOMPARE(data->mainPictures.first().file, firstPicture);

        // Every named asset must arrive under its last path segment and be non-empty.
        QStringList expected{data->snGuideFile, data->serviceFile, "Product_ID_List._Sendor.csv",
                             "Product_ID_List.csv"};
        for (const SendorDate& entry : qAsConst(data->sendorDates))
            expected << entry.photo.section('/', -1);
        for (const MainPictureSet& picture : qAsConst(data->mainPictures))
            expected << picture.file;
        for (const ContactUsCode& image : data->contactCodes + data->contactPhotos)
            expected << image.file;
        for (const QString& name : expected)
            QVERIFY2(QFileInfo(data->dirs.systemDir + name).size() > 0, qPrintable(name));

        data->ParseGeterCSV();
        data->ParseSendorCSV();
        QVERIFY(!data->sendorContents.isEmpty());
        QVERIFY(!data->geterContents.isEmpty());
        // Each product row needs an image named after its model, except RF modules.
        for (const SendorContent& row : qAsConst(data->sendorContents))
            QVERIFY(QFileInfo::exists(data->dirs.systemDir + row.model + ".png") || row.deviceKind == DeviceKindRfModule);

        // A second start finds every file unchanged: both stages complete without a transfer.
        tools->downLoadFiles(data->dirs.fileDir, m_serverFiles);
        // Unchanged files mean the signal is already counted when downLoadFiles returns, with no
        // wait.
        QCOMPARE(finished.count(), 3);
        data->onDownLoadNext(false);
        QCOMPARE(finished.count(), 4);
        // Restores the shared singleton's language for later tests.
        data->isEnglish = false;
    }

    void emptyAssetListStillCompletes()
    {
        TempHome home;
        DataManager* data = DataManager::GetInstance();
        data->initFile(false);
        QSignalSpy finished(KVDAFtpTools::GetInstance(), &KVDAFtpTools::DownloadFinished);
        // An empty asset list must still signal completion, and the signal arrives before the call
        // returns.
        data->onDownLoadNext(false);  // no server files at all: nothing to fetch
        QCOMPARE(finished.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStartupDownload)
#include "TestStartupDownload.moc"
