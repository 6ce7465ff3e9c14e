#include "Common/DataManager.h"
#include "Common/KVDAFtpTools.h"
#include "Common/NetworkState.h"
#include "Common/NetworkWait.h"
#include "InitForm.h"
#include "SplashRun.h"
#include "shell/ShowGifWidget.h"
#include "support/MessageBoxAnswerer.h"
#include "support/PrivateWebDouble.h"
#include "support/ProgramEndRecorder.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

// The splash's two stages against a web double of the test's own: both stages end in the main
// window, other downloads of the shared service are not taken for a stage, and a server that
// stops answering or a network reported down ends in the offline offer or the main window, never
// in a splash that waits.
class TestSplash : public QObject
{
    Q_OBJECT

    const QString m_base = "/home/qorvel/NewTavlex AssistantV3.2/";
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<PrivateWebDouble> m_web;

    DataManager* data() { return DataManager::GetInstance(); }

    // Every asset the parsed server files name, as it lies in the System folder.
    QStringList namedAssets()
    {
        QStringList names;
        for (const QString& path : qAsConst(data()->downloadQueue))
            names << path.section('/', -1);
        return names;
    }

    bool everythingFetched()
    {
        for (const QString& path : InitForm::serverFiles()) {
            if (!QFileInfo::exists(data()->dirs.fileDir + path.section('/', -1)))
                return false;
        }
        for (const QString& name : namedAssets()) {
            if (!QFileInfo::exists(data()->dirs.systemDir + name))
                return false;
        }
        return !namedAssets().isEmpty();
    }

    // One splash from construction to the main window.
    bool runToMainWindow()
    {
        InitForm splash;
        splash.show();
        if (!SplashRun::waitFor([] { return SplashRun::shown<MainWidget>() != nullptr; }, 30000))
            return false;
        const bool done = !splash.isVisible() && !splash.watchdogTimer->isActive();
        SplashRun::closeMainWindows();
        return done;
    }

    static int countRequests(const QList<QJsonObject>& requests, const QString& method, const QString& pathStart)
    {
        return int(std::count_if(requests.begin(), requests.end(), [&](const QJsonObject& r) {
            return r.value("method").toString() == method && r.value("path").toString().startsWith(pathStart);
        }));
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
    }
    void init()
    {
        m_home = std::make_unique<TempHome>();
        data()->isOverseas = false;
        data()->initFile(false);
        m_web = std::make_unique<PrivateWebDouble>();
        QVERIFY(m_web->started());
        m_web->use();
        NetworkState::setOverride(NetworkState::Override::Online);
    }
    void cleanup()
    {
        SplashRun::closeMainWindows();
        NetworkState::setOverride(NetworkState::Override::System);
        NetworkWait::setTimeoutMs(30000);
        ShowGifWidget::dissNet = true;
        m_web.reset();
        m_home.reset();
    }

    void bothStagesOpenTheMainWindow_data()
    {
        QTest::addColumn<bool>("earlierRun");
        QTest::newRow("fresh folder") << false;
        QTest::newRow("every file unchanged") << true;
    }
    void bothStagesOpenTheMainWindow()
    {
        QFETCH(bool, earlierRun);
        if (earlierRun)
            QVERIFY(runToMainWindow());
        const int before = m_web->requests().size();
        InitForm splash;
        splash.show();
        QTRY_VERIFY_WITH_TIMEOUT(SplashRun::shown<MainWidget>(), 30000);
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.watchdogTimer->isActive());
        QVERIFY(everythingFetched());
        QCOMPARE(data()->latestVersion, QString("V3.2.16"));
        QVERIFY(!data()->sendorContents.isEmpty());

        const QList<QJsonObject> run = m_web->requests().mid(before);
        const int files = InitForm::serverFiles().size() + namedAssets().size();
        QCOMPARE(countRequests(run, "GET", "/index.php"), files);
        if (earlierRun) {
            QCOMPARE(countRequests(run, "HEAD", "/download/"), 0);
            QCOMPARE(countRequests(run, "GET", "/download/"), 0);
        } else {
            QCOMPARE(countRequests(run, "HEAD", "/download/"), files);
        }
    }

    // Another part of the program starts its own list on the shared service while a stage runs
    // (the login dialog fetches its terms this way): that list replaces the splash's, and its
    // end is not the stage's. The splash fetches its stage again and opens the main window only
    // with everything in place.
    void anotherListIsNotTakenForAStage_data()
    {
        QTest::addColumn<bool>("duringAssets");
        QTest::newRow("during the server files") << false;
        QTest::newRow("during the assets") << true;
    }
    void anotherListIsNotTakenForAStage()
    {
        QFETCH(bool, duringAssets);
        KVDAFtpTools* tool = KVDAFtpTools::GetInstance();
        const QString stageDir = duringAssets ? data()->dirs.systemDir : data()->dirs.fileDir;
        const quint64 before = tool->queueNumber();
        InitForm splash;
        splash.show();
        QTRY_VERIFY_WITH_TIMEOUT(tool->queueNumber() > before && tool->localDir == stageDir, 30000);
        QVERIFY(!SplashRun::shown<MainWidget>());

        const QString other = m_base + "1Online device/Manual/TX8 Pro Manual.pdf";
        tool->downLoadFiles(data()->dirs.fileDir, {other});
        QTRY_VERIFY_WITH_TIMEOUT(SplashRun::shown<MainWidget>(), 30000);
        QVERIFY(QFileInfo::exists(data()->dirs.fileDir + "TX8 Pro Manual.pdf"));
        QVERIFY(everythingFetched());
        QVERIFY(!data()->faqList.isEmpty());
    }

    void emptyAssetListEndsTheStage()
    {
        for (const char* file : {"4Maintenance Center/Maintenance.ini", "1Online device/OnlineDevice.ini",
                                 "2Promotion-CN/Promotion-CN.ini", "2Promotion-EN/Promotion-EN.ini"})
            m_web->putFile(m_base + file, "[Empty]\r\n");
        InitForm splash;
        splash.show();
        QTRY_VERIFY_WITH_TIMEOUT(SplashRun::shown<MainWidget>(), 30000);
        QVERIFY(data()->downloadQueue.isEmpty());
        QVERIFY(QDir(data()->dirs.systemDir).isEmpty());
    }

    // A server file names a document the server does not have: only that one is missing; the
    // product tables and pictures after it are fetched and read.
    void aMissingAssetCostsOnlyItself()
    {
        const QString maintenance = m_base + "4Maintenance Center/Maintenance.ini";
        QFile sample(TAVLEX_SOURCE_DIR "/tools/serverset/content/files/NewTavlex AssistantV3.2/"
                     "4Maintenance Center/Maintenance.ini");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QByteArray text = sample.readAll();
        QVERIFY(text.contains("SN Guide.pdf"));
        m_web->putFile(maintenance, text.replace("SN Guide.pdf", "Missing Guide.pdf"));

        InitForm splash;
        splash.show();
        QTRY_VERIFY_WITH_TIMEOUT(SplashRun::shown<MainWidget>(), 30000);
        QStringList absent;
        for (const QString& name : namedAssets()) {
            if (!QFileInfo::exists(data()->dirs.systemDir + name))
                absent << name;
        }
        QCOMPARE(absent, QStringList{"Missing Guide.pdf"});
        QVERIFY(!data()->sendorContents.isEmpty());
        QVERIFY(!data()->geterContents.isEmpty());
    }

    // A server that stops answering ends in the offline offer (server files) or in the main
    // window with the copies of an earlier run (an asset, or a file whose download fails).
    void serverThatStopsAnswering_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("earlierRun");
        QTest::addColumn<bool>("offlineOffer");

        const QString systemFile = "7System/SystemFile.ini";
        QTest::newRow("server file information unanswered, fresh folder")
            << "silent-info" << systemFile << false << true;
        QTest::newRow("server file information unanswered, earlier copies")
            << "silent-info" << "5FAQ-EN/FAQ-EN.ini" << true << true;
        QTest::newRow("port that accepts and never answers")
            << "silent port" << QString() << true << true;
        QTest::newRow("server file size unanswered")
            << "silent-head" << "5FAQ-EN/FAQ-EN.ini" << false << false;
        QTest::newRow("asset information unanswered, earlier copies")
            << "silent-info" << "4Maintenance Center/SN Guide.pdf" << true << false;
    }
    void serverThatStopsAnswering()
    {
        QFETCH(QString, fault);
        QFETCH(QString, file);
        QFETCH(bool, earlierRun);
        QFETCH(bool, offlineOffer);
        if (earlierRun)
            QVERIFY(runToMainWindow());

        NetworkWait::setTimeoutMs(1500);
        QTcpServer silent;
        QList<QTcpSocket*> held;
        if (fault == "silent port") {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            connect(&silent, &QTcpServer::newConnection, [&] { held << silent.nextPendingConnection(); });
            KVDAFtpTools::GetInstance()->fileInfoBaseUrl =
                QString("http://127.0.0.1:%1/index.php?g=App&m=Diyapp&a=kqfiledown&filepath=").arg(silent.serverPort());
        } else {
            m_web->setFaults(m_base + file, {fault});
        }
        if (earlierRun)
            data()->faqList.clear();  // what the copies give must come from the parse below

        ProgramEndRecorder ending;
        MessageBoxAnswerer answerer("pushButton01");
        bool splashHidden = false;
        bool copiesParsed = false;
        SplashRun::OfflineWindowCloser offline([&] {
            splashHidden = !SplashRun::shown<InitForm>();
            copiesParsed = !data()->faqList.isEmpty();
        });
        InitForm splash;
        splash.show();
        if (offlineOffer) {
            QTRY_COMPARE_WITH_TIMEOUT(offline.seen, 1, 30000);
            QCOMPARE(answerer.texts, QStringList{"网络异常/服务器繁忙!"});
            QVERIFY(splashHidden);
            QCOMPARE(copiesParsed, earlierRun);
            QTest::qWait(200);
            QVERIFY(!SplashRun::shown<MainWidget>());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(SplashRun::shown<MainWidget>(), 30000);
            QVERIFY(answerer.texts.isEmpty());
            QCOMPARE(offline.seen, 0);
            QVERIFY(!data()->faqList.isEmpty());
        }
        QVERIFY(ending.ended.isEmpty());
    }

    // The system reports the network down: the first watchdog tick after the server-file stage
    // started makes the offer, also while the first file's information is still awaited; "try
    // later" ends the process, "offline use" opens the offline window, whose log-in button starts
    // the program anew (nothing else is left on screen).
    void networkReportedDown_data()
    {
        QTest::addColumn<QString>("silentFile");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("offlineWindow");
        const QString second = "1Online device/OnlineDevice.ini";
        QTest::newRow("offline use") << second << "pushButton01" << true;
        QTest::newRow("close button counts as offline use") << second << "closeBtn" << true;
        QTest::newRow("try later") << second << "pushButton02" << false;
        QTest::newRow("first file unanswered, offline use") << "7System/SystemFile.ini" << "pushButton01" << true;
    }
    void networkReportedDown()
    {
        QFETCH(QString, silentFile);
        QFETCH(QString, button);
        QFETCH(bool, offlineWindow);
        // The silent file keeps the stage busy past the first watchdog tick.
        m_web->setFaults(m_base + silentFile, {"silent-info"});
        NetworkWait::setTimeoutMs(3000);
        NetworkState::setOverride(NetworkState::Override::Offline);
        QSignalSpy stopped(KVDAFtpTools::GetInstance(), &KVDAFtpTools::DownloadStopped);
        ProgramEndRecorder ending;
        MessageBoxAnswerer answerer(button);
        int stoppedAtOffer = -1;
        SplashRun::OfflineWindowCloser offline([&] {
            stoppedAtOffer = stopped.count();
            SplashRun::shown<OnLineForm>()->findChild<QPushButton*>("lineBtn")->click();
        });
        InitForm splash;
        splash.show();
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts, QStringList{"网络异常/服务器繁忙!"}, 10000);
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.watchdogTimer->isActive());
        if (offlineWindow) {
            QTRY_COMPARE_WITH_TIMEOUT(offline.seen, 1, 5000);
            QCOMPARE(stoppedAtOffer, 0);  // offered while the silent file was still awaited
            QVERIFY(ending.ended.isEmpty());
            QCOMPARE(ending.started.size(), 1);
            QCOMPARE(ending.started.first().first, QCoreApplication::applicationFilePath());
            QCOMPARE(ending.quits, QList<int>{0});
        } else {
            QCOMPARE(ending.ended, QList<int>{0});
            QCOMPARE(offline.seen, 0);
            QVERIFY(ending.started.isEmpty());
        }
    }

    void closeButtonEndsTheProcess()
    {
        ProgramEndRecorder ending;
        InitForm splash;
        splash.show();
        splash.findChild<QPushButton*>("closeBtn")->click();
        QCOMPARE(ending.ended, QList<int>{0});
    }
};

QTEST_MAIN(TestSplash)
#include "TestSplash.moc"
