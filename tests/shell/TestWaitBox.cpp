#include "Common/DataManager.h"
#include "Common/KVDAFtpTools.h"
#include "Common/NetworkState.h"
#include "Common/NetworkWait.h"
#include "shell/ShowGifWidget.h"
#include "support/LocalServers.h"
#include "support/MessageBoxAnswerer.h"
#include "support/PrivateWebDouble.h"
#include "support/TempHome.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The wait box against the web double: it closes accepted when its own list is done with every
// file in place, fails with a message when a file of it could not be fetched, returns 0 when
// cancelled or given no file, is not ended by another caller's list, and reports a network loss
// once before restarting its list.
class TestWaitBox : public QObject
{
    Q_OBJECT

    const QString m_systemFile = "/home/qorvel/NewTavlex AssistantV3.2/7System/SystemFile.ini";
    const QString m_faqFile = "/home/qorvel/NewTavlex AssistantV3.2/5FAQ-CN/FAQ-CN.ini";
    QWidget m_owner;

    // A fresh home folder and a web double of the test's own.
    struct Fixture
    {
        TempHome home;
        PrivateWebDouble web;
        Fixture()
        {
            DataManager::GetInstance()->initFile(false);
            web.use();
        }
    };

    static int runWithin(ShowGifWidget& box, int limitMs)
    {
        QTimer::singleShot(limitMs, &box, [&box] { box.done(-1); });
        return box.exec();
    }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        Q_INIT_RESOURCE(img);
        m_owner.resize(800, 600);
    }
    void cleanup()
    {
        NetworkWait::setTimeoutMs(30000);
        NetworkState::setOverride(NetworkState::Override::System);
        ShowGifWidget::dissNet = true;
    }

    void acceptsWhenTheListIsDone_data()
    {
        QTest::addColumn<bool>("alreadyPresent");
        QTest::newRow("fresh folder") << false;
        QTest::newRow("every file unchanged") << true;
    }
    void acceptsWhenTheListIsDone()
    {
        QFETCH(bool, alreadyPresent);
        TempHome home;
        DataManager* data = DataManager::GetInstance();
        data->initFile(false);
        if (alreadyPresent) {
            ShowGifWidget first(&m_owner);
            first.initDownFile(QStringList{m_systemFile, m_faqFile});
            QCOMPARE(runWithin(first, 20000), 1);
        }
        ShowGifWidget box(&m_owner);
        box.initDownFile(QStringList{m_systemFile, m_faqFile});
        QCOMPARE(runWithin(box, 20000), 1);
        QVERIFY(QFileInfo::exists(data->dirs.fileDir + "SystemFile.ini"));
        QVERIFY(QFileInfo::exists(data->dirs.fileDir + "FAQ-CN.ini"));
    }

    // Whatever keeps one file of the list from arriving, the box fails and says so; an older
    // copy of that file in the folder does not count as fetched.
    void failsWhenAFileOfItsListFails_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("server error") << "status-500";
        QTest::newRow("file the server does not have") << "absent";
        QTest::newRow("information unanswered") << "silent-info";
    }
    void failsWhenAFileOfItsListFails()
    {
        QFETCH(QString, fault);
        Fixture fixture;
        QVERIFY(fixture.web.started());
        PrivateWebDouble& web = fixture.web;
        DataManager* data = DataManager::GetInstance();
        NetworkWait::setTimeoutMs(1000);
        const QString broken = "/home/qorvel/NewTavlex AssistantV3.2/1Online device/Firmware/broken_flash.bin";
        if (fault != "absent") {
            web.putFile(broken, QByteArray(5000, 'n'));
            web.setFaults(broken, {fault});
        }
        QFile older(data->dirs.fileDir + "broken_flash.bin");
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older copy");
        older.flush();
        older.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime);
        older.close();

        MessageBoxAnswerer answerer;
        ShowGifWidget box(&m_owner);
        box.initDownFile(QStringList{m_systemFile, broken});
        QCOMPARE(runWithin(box, 20000), 0);
        QCOMPARE(answerer.texts, QStringList{"文件下载失败，请稍后再试!"});
        QVERIFY(QFileInfo::exists(data->dirs.fileDir + "SystemFile.ini"));
    }

    // Another caller's list replaces the box's own while the box waits (as the login dialog's
    // terms do): its end does not end the box, which fetches its own list again and closes only
    // with its file in place.
    void anotherListDoesNotEndTheBox()
    {
        Fixture fixture;
        QVERIFY(fixture.web.started());
        PrivateWebDouble& web = fixture.web;
        DataManager* data = DataManager::GetInstance();
        const QString slow = "/home/qorvel/NewTavlex AssistantV3.2/1Online device/Firmware/slow.bin";
        web.putFile(slow, QByteArray(4000, 's'));
        web.setFaults(slow, {"silent"});
        ShowGifWidget box(&m_owner);
        box.initDownFile(slow);
        QTimer::singleShot(0, &box, [&] {
            web.setFaults(slow, {});
            ShowGifWidget other(&m_owner);
            other.initDownFile(m_faqFile);
            QCOMPARE(runWithin(other, 20000), 1);
        });
        QCOMPARE(runWithin(box, 20000), 1);
        QCOMPARE(QFileInfo(data->dirs.fileDir + "slow.bin").size(), 4000);
    }

    // The box is ended by its own list once, however often it was used before, and a list of
    // another box never ends it.
    void aBoxListensOnlyWhileItWaits()
    {
        TempHome home;
        DataManager::GetInstance()->initFile(false);
        ShowGifWidget box(&m_owner);
        for (int use = 0; use < 20; ++use) {
            box.initDownFile(QStringList{m_systemFile});
            QCOMPARE(runWithin(box, 20000), 1);
        }
        QSignalSpy ends(&box, &QDialog::finished);
        ShowGifWidget other(&m_owner);
        other.initDownFile(QStringList{m_faqFile});
        QCOMPARE(runWithin(other, 20000), 1);
        QCoreApplication::processEvents();
        QCOMPARE(ends.count(), 0);

        box.initDownFile(QStringList{m_systemFile});
        QCOMPARE(runWithin(box, 20000), 1);
        QCoreApplication::processEvents();
        QCOMPARE(ends.count(), 1);
    }

    void aFolderAndNoFileIsRefusedAtOnce()
    {
        TempHome home;
        DataManager::GetInstance()->initFile(false);
        MessageBoxAnswerer answerer;
        ShowGifWidget box(&m_owner);
        box.initDownFile(home.path(), QString());
        QCOMPARE(answerer.texts, QStringList{"请选择要更新的文件..."});
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runWithin(box, 5000), 0);
        QVERIFY(clock.elapsed() < 2000);
    }

    // A box ended while its list starts (the start asks the server in a loop that runs timers and
    // clicks, which may close it, as a refill of its page does) returns that end at once.
    void anEndBeforeItIsShownIsWhatItReturns()
    {
        Fixture fixture;
        QVERIFY(fixture.web.started());
        fixture.web.setLatencyMs(600);
        ShowGifWidget box(&m_owner);
        QTimer::singleShot(100, &box, [&box] { box.reject(); });
        box.initDownFile(m_systemFile);
        QVERIFY(!box.isVisible());
        QCOMPARE(runWithin(box, 5000), 0);
    }

    // Cancelled while its file is still on the way (from a server a second away), the box
    // returns 0 and ignores the end of the list when it comes.
    void cancelLeavesTheDownloadAndNoLongerListens()
    {
        Fixture fixture;
        QVERIFY(fixture.web.started());
        fixture.web.setLatencyMs(1000);
        QSignalSpy finished(KVDAFtpTools::GetInstance(), &KVDAFtpTools::DownloadFinished);
        ShowGifWidget box(&m_owner);
        box.initDownFile(m_systemFile);
        QTimer::singleShot(0, &box, [&box] { box.findChild<QPushButton*>("pushButton")->click(); });
        QCOMPARE(box.exec(), 0);
        QVERIFY(finished.isEmpty());  // cancelled before the file came
        QVERIFY(finished.wait(20000));
        QCoreApplication::processEvents();
        QCOMPARE(box.result(), 0);
        QVERIFY(QFileInfo::exists(DataManager::GetInstance()->dirs.fileDir + "SystemFile.ini"));
    }

    // One loss is told once by all boxes together; the recovery restarts the list, into the
    // File folder whatever folder the box started with.
    void networkLossIsToldOnceAndTheListRestarts()
    {
        TempHome home;
        DataManager* data = DataManager::GetInstance();
        data->initFile(false);
        const QString otherDir = home.path() + "/elsewhere/";
        QDir().mkpath(otherDir);
        MessageBoxAnswerer answerer;

        NetworkState::setOverride(NetworkState::Override::Offline);
        ShowGifWidget one(&m_owner);
        ShowGifWidget two(&m_owner);
        one.fileList << m_faqFile;  // never started: only the recovery fetches it
        // Each box looks at the network three times over: the loss is told once all the same.
        QSignalSpy looksOne(one.timer, &QTimer::timeout);
        QSignalSpy looksTwo(two.timer, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(looksOne.size() >= 3 && looksTwo.size() >= 3, 20000);
        QCOMPARE(answerer.texts, QStringList{"网络异常，请保证网络是否正常!"});
        QVERIFY(!ShowGifWidget::dissNet);

        two.timer->stop();
        NetworkState::setOverride(NetworkState::Override::Online);
        QTRY_VERIFY_WITH_TIMEOUT(ShowGifWidget::dissNet, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(data->dirs.fileDir + "FAQ-CN.ini"), 20000);
        QVERIFY(!QFileInfo::exists(otherDir + "FAQ-CN.ini"));

        NetworkState::setOverride(NetworkState::Override::Offline);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 2, 3000);
    }
};

QTEST_MAIN(TestWaitBox)
#include "TestWaitBox.moc"
