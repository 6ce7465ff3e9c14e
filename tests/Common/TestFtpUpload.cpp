#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "Common/KVDAFtpTools.h"
#include "support/LocalServers.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// Attachment uploads to the set's FTP server: what is stored, and which step a failure names.
class TestFtpUpload : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    QString m_folder;

    QString localFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_files.path() + "/" + name);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return file.fileName();
    }
    static QString remoteFolder(const QString& root, const QString& name)
    {
        return LocalServers::ftpRoot() + root + name;
    }
    static QByteArray remoteBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Waits for the outcome of one upload.
    static QPair<UploadStep, QString> outcome(QSignalSpy& spy)
    {
        if (spy.isEmpty() && !spy.wait(20000))
            return {UploadStep::Done, "<no outcome>"};
        return {spy.first().at(0).value<UploadStep>(), spy.first().at(1).toString()};
    }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        DataManager::GetInstance()->isOverseas = false;
    }
    void init()
    {
        m_folder = "F" + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    }

    void storesEveryFile_data()
    {
        QTest::addColumn<bool>("repair");
        QTest::newRow("feedback, shared tool") << false;
        QTest::newRow("repair, tool of its own") << true;
    }
    void storesEveryFile()
    {
        QFETCH(bool, repair);
        QByteArray scan(3 * 1024 * 1024 + 11, Qt::Uninitialized);
        for (int i = 0; i < scan.size(); ++i)
            scan[i] = char(i * 7 + i / 251);
        const QStringList files{localFile("report.txt", "line one\r\nline two\n"),
                                localFile("照片 1.jpg", QByteArray("\xff\xd8\x00\x01", 4)),
                                localFile("scan.bin", scan)};
        QScopedPointer<KVDAFtpTools> own(repair ? new KVDAFtpTools : nullptr);
        KVDAFtpTools* tools = repair ? own.data() : KVDAFtpTools::GetInstance();
        QSignalSpy finished(tools, &KVDAFtpTools::UploadFinished);
        QSignalSpy progress(tools, &KVDAFtpTools::sendProgress);
        if (repair)
            tools->onCreateFolder(m_folder, files);
        else
            tools->onCreateFolderProduct(m_folder, files);
        QVERIFY(finished.isEmpty());  // the outcome never arrives inside the call

        const auto result = outcome(finished);
        QCOMPARE(result.first, UploadStep::Done);
        const QString root = repair ? KVDAFtpTools::kRepairAttachmentRoot : KVDAFtpTools::kFeedbackAttachmentRoot;
        const QString folder = remoteFolder(root, m_folder);
        QCOMPARE(remoteBytes(folder + "/report.txt"), QByteArray("line one\r\nline two\n"));  // binary
        QCOMPARE(remoteBytes(folder + "/照片 1.jpg"), QByteArray("\xff\xd8\x00\x01", 4));
        QCOMPARE(remoteBytes(folder + "/scan.bin"), scan);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().first().toInt(), 100);
    }

    void existingFolderStopsBeforeAnyFile()
    {
        const QString folder = remoteFolder(KVDAFtpTools::kFeedbackAttachmentRoot, m_folder);
        QVERIFY(QDir().mkpath(folder));
        QSignalSpy finished(KVDAFtpTools::GetInstance(), &KVDAFtpTools::UploadFinished);
        KVDAFtpTools::GetInstance()->onCreateFolderProduct(m_folder, {localFile("a.txt", "a")});
        QCOMPARE(outcome(finished).first, UploadStep::MakeFolder);
        QVERIFY(QDir(folder).isEmpty());
    }

    void missingLocalFileStopsTheChain()
    {
        const QString missing = m_files.path() + "/gone.txt";
        QSignalSpy finished(KVDAFtpTools::GetInstance(), &KVDAFtpTools::UploadFinished);
        KVDAFtpTools::GetInstance()->onCreateFolderProduct(
            m_folder, {localFile("first.txt", "1"), missing, localFile("third.txt", "3")});
        const auto result = outcome(finished);
        QCOMPARE(result.first, UploadStep::OpenFile);
        QCOMPARE(result.second, missing);
        const QString folder = remoteFolder(KVDAFtpTools::kFeedbackAttachmentRoot, m_folder);
        QCOMPARE(remoteBytes(folder + "/first.txt"), QByteArray("1"));
        QVERIFY(!QFileInfo::exists(folder + "/third.txt"));
    }

    void controlCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("folderSuffix");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("CR LF in the folder") << "\r\nDELE x" << "ok.txt";
        QTest::newRow("LF in a file name") << "" << "a\nRMD b.txt";
        QTest::newRow("NUL in a file name") << "" << QString("a") + QChar(0) + "b.txt";
        QTest::newRow("CR in the folder") << "\rx" << "ok.txt";
    }
    void controlCharactersAreRefused()
    {
        QFETCH(QString, folderSuffix);
        QFETCH(QString, fileName);
        const QString path = m_files.path() + "/" + fileName;  // never opened: refused before
        QSignalSpy finished(KVDAFtpTools::GetInstance(), &KVDAFtpTools::UploadFinished);
        KVDAFtpTools::GetInstance()->onCreateFolderProduct(m_folder + folderSuffix, {path});
        QCOMPARE(outcome(finished).first, UploadStep::BadName);
        const QStringList made = QDir(LocalServers::ftpRoot() + KVDAFtpTools::kFeedbackAttachmentRoot)
                                     .entryList({m_folder + "*"}, QDir::Dirs);
        QVERIFY2(made.isEmpty(), qPrintable(made.join(", ")));
    }

    void setWithoutServerFailsAtOnce()
    {
        DataManager::GetInstance()->isOverseas = true;
        KVDAFtpTools tools;
        DataManager::GetInstance()->isOverseas = false;
        QSignalSpy finished(&tools, &KVDAFtpTools::UploadFinished);
        QElapsedTimer clock;
        clock.start();
        tools.onCreateFolderProduct(m_folder, {localFile("a.txt", "a")});
        QCOMPARE(outcome(finished).first, UploadStep::NoServer);
        QVERIFY(clock.elapsed() < 1000);
    }

    void refusedLoginIsReported()
    {
        const AppConfig original = AppConfig::instance();
        AppConfig wrong = original;
        wrong.setA.ftpPassword = "not-the-password";
        AppConfig::setInstance(wrong);
        KVDAFtpTools tools;
        AppConfig::setInstance(original);
        QSignalSpy finished(&tools, &KVDAFtpTools::UploadFinished);
        tools.onCreateFolderProduct(m_folder, {localFile("a.txt", "a")});
        QCOMPARE(outcome(finished).first, UploadStep::Login);
        QVERIFY(!QFileInfo::exists(remoteFolder(KVDAFtpTools::kFeedbackAttachmentRoot, m_folder)));
    }
};

QTEST_GUILESS_MAIN(TestFtpUpload)
#include "TestFtpUpload.moc"
