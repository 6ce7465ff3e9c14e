/*
 * Integration tests for KVDAFtpTools attachment uploads, run against the local servers and against
 * StallingFtpServer inside this process. Each test picks a fresh random remote folder name, starts
 * an upload with onCreateFolder (repair root) or onCreateFolderProduct (feedback root), and reads
 * the step and message of UploadFinished through outcome(). Stored files land below
 * LocalServers::ftpRoot(), so each result is checked directly on disk. To use a different server,
 * a test swaps AppConfig's instance or isOverseas, constructs a tool, and restores the original
 * before the upload runs.
 */
#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "Common/KVDAFtpTools.h"
#include "Common/NetworkWait.h"
#include "support/LocalServers.h"
#include "support/LoopbackListener.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace {

// An FTP server that logs anyone in, makes any folder, accepts a STOR and then never reads the
// data connection (whose receive buffer is kept small): a transfer that stalls for good.
class StallingFtpServer : public QObject
{
public:
    StallingFtpServer()
    {
        // Listening on localhost without a port lets the system pick a free one, which port()
        // reports to the test.
        m_control.listen(QHostAddress::LocalHost);
        connect(&m_control, &QTcpServer::newConnection, this, &StallingFtpServer::greet);
    }
    int port() const { return m_control.serverPort(); }
    bool storeSeen() const { return m_storeSeen; }

private:
    void greet()
    {
        QTcpSocket* socket = m_control.nextPendingConnection();
        // The client waits for the 220 greeting before it sends USER.
        socket->write("220 ready\r\n");
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // The loop handles several commands arriving in one read; a partial line stays
            // buffered until the next readyRead.
            while (socket->canReadLine())
                answer(socket, socket->readLine().trimmed());
        });
    }
    void answer(QTcpSocket* socket, const QByteArray& line)
    {
        const QByteArray command = line.left(4).toUpper();
        // Any command not matched below gets "200 ok", so commands such as TYPE go through.
        QByteArray reply = "200 ok";
        if (command == "USER")
            reply = "331 password please";
        else if (command == "PASS")
            reply = "230 logged in";
        else if (command == "PWD")
            reply = "257 \"/\"";
        else if (command == "MKD")
            reply = "257 \"made\"";
        else if (command == "CWD")
            reply = "250 ok";
        else if (command == "EPSV")
            reply = "229 Entering Extended Passive Mode (|||" + QByteArray::number(m_data.port()) + "|)";
        else if (command == "STOR") {
            // This records that the client reached the transfer command; the test checks it to
            // show the stall happened during the put and not earlier.
            m_storeSeen = true;
            reply = "150 go ahead";
        }
        socket->write(reply + "\r\n");
    }

    QTcpServer m_control;
    LoopbackListener m_data{4096};  // never accepted: the kernel holds the data, nobody reads
    bool m_storeSeen = false;
};

} // namespace

// Attachment uploads to the set's FTP server: what is stored, and which step a failure names.
class TestFtpUpload : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    // A new name for each test keeps runs from meeting folders that earlier tests left on the
    // server.
    QString m_folder;

    QString localFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_files.path() + "/" + name);
        // Truncate makes a reused name hold only the new bytes.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return file.fileName();
    }
    static QString remoteFolder(const QString& root, const QString& name)
    {
        // Parts are joined by plain concatenation, so the root constants must carry their own
        // separators.
        return LocalServers::ftpRoot() + root + name;
    }
    static QByteArray remoteBytes(const QString& path)
    {
        QFile file(path);
        // "<missing>" never equals any expected content, so a file that was never stored fails the
        // comparison visibly.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Waits for the outcome of one upload.
    static QPair<UploadStep, QString> outcome(QSignalSpy& spy)
    {
        // The signal may already be in the spy, so the spy is checked before waiting. After 20 s
        // with no signal, the pair returned is (Done, "<no outcome>").
        if (spy.isEmpty() && !spy.wait(20000))
            return {UploadStep::Done, "<no outcome>"};
        // Only the first emission is read: the step in argument 0, the message in argument 1.
        return {spy.first().at(0).value<UploadStep>(), spy.first().at(1).toString()};
    }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        // Set A is chosen so that tools built from now on use set A's FTP values.
        DataManager::GetInstance()->isOverseas = false;
    }
    void init()
    {
        // The name is "F" plus eight characters of a fresh UUID.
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
        // The size, 3 MiB plus 11, leaves a partial last block for any power-of-two block size.
        // The changing pattern means that a dropped or reordered chunk alters the bytes compared
        // later.
        QByteArray scan(3 * 1024 * 1024 + 11, Qt::Uninitialized);
        for (int i = 0; i < scan.size(); ++i)
            scan[i] = char(i * 7 + i / 251);
        const QStringList files{localFile("report.txt", "line one\r\nline two\n"),
                                localFile("照片 1.jpg", QByteArray("\xff\xd8\x00\x01", 4)),
                                localFile("scan.bin", scan)};
        // The repair row owns a separate tool that is deleted at the end of the scope; the
        // feedback row uses the shared instance.
        QScopedPointer<KVDAFtpTools> own(repair ? new KVDAFtpTools : nullptr);
        KVDAFtpTools* tools = repair ? own.data() : KVDAFtpTools::GetInstance();
        QSignalSpy finished(tools, &KVDAFtpTools::UploadFinished);
        QSignalSpy progress(tools, &KVDAFtpTools::sendProgress);
        if (repair)
            tools->onCreateFolder(m_folder, files);
        else
            tools->onCreateFolderProduct(m_folder, files);
        // An emission inside the call would already be in the spy at this point.
        QVERIFY(finished.isEmpty());  // the outcome never arrives inside the call

        const auto result = outcome(finished);
        QCOMPARE(result.first, UploadStep::Done);
        const QString root = repair ? KVDAFtpTools::kRepairAttachmentRoot : KVDAFtpTools::kFeedbackAttachmentRoot;
        const QString folder = remoteFolder(root, m_folder);
        // The CRLF and lone LF must both survive, which an ASCII-mode transfer would rewrite.
        QCOMPARE(remoteBytes(folder + "/report.txt"), QByteArray("line one\r\nline two\n"));  // binary
        QCOMPARE(remoteBytes(folder + "/照片 1.jpg"), QByteArray("\xff\xd8\x00\x01", 4));
        QCOMPARE(remoteBytes(folder + "/scan.bin"), scan);
        QVERIFY(!progress.isEmpty());
        // The last progress value must be 100.
        QCOMPARE(progress.last().first().toInt(), 100);
    }

    void existingFolderStopsBeforeAnyFile()
    {
        const QString folder = remoteFolder(KVDAFtpTools::kFeedbackAttachmentRoot, m_folder);
        // The folder is made beforehand, so the upload must stop at MakeFolder and put nothing
        // into it.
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
        // Each row puts CR, LF or NUL into a name where it would end an FTP command line, making
        // the rest (for example "DELE x") a second command.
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
        // This lists every folder starting with m_folder, so a folder made under a name cut short
        // at the control character is caught as well.
        const QStringList made = QDir(LocalServers::ftpRoot() + KVDAFtpTools::kFeedbackAttachmentRoot)
                                     .entryList({m_folder + "*"}, QDir::Dirs);
        QVERIFY2(made.isEmpty(), qPrintable(made.join(", ")));
    }

    void storesUnderTheGivenRemoteNames()
    {
        const QStringList files{localFile("same.txt", "one"), localFile("other.txt", "two")};
        QSignalSpy finished(KVDAFtpTools::GetInstance(), &KVDAFtpTools::UploadFinished);
        // The third argument gives one remote name per file, in order; the local names must not be
        // used on the server.
        KVDAFtpTools::GetInstance()->onCreateFolderProduct(m_folder, files, {"first 1.txt", "第二.txt"});
        QCOMPARE(outcome(finished).first, UploadStep::Done);
        const QString folder = remoteFolder(KVDAFtpTools::kFeedbackAttachmentRoot, m_folder);
        QCOMPARE(remoteBytes(folder + "/first 1.txt"), QByteArray("one"));
        QCOMPARE(remoteBytes(folder + "/第二.txt"), QByteArray("two"));
        // Exactly two files must exist, so neither local name appears in addition.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    // A remote name is one file in the new folder: no separator, no control character, one name
    // for each file; otherwise nothing is sent.
    void badRemoteNamesAreRefused_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("slash") << QStringList{"../escaped.txt"};
        QTest::newRow("LF") << QStringList{"a\nRMD b.txt"};
        QTest::newRow("CR") << QStringList{"a\rb.txt"};
        // Two names for one file must be refused as well.
        QTest::newRow("one name too many") << QStringList{"a.txt", "b.txt"};
    }
    void badRemoteNamesAreRefused()
    {
        QFETCH(QStringList, names);
        QSignalSpy finished(KVDAFtpTools::GetInstance(), &KVDAFtpTools::UploadFinished);
        KVDAFtpTools::GetInstance()->onCreateFolder(m_folder, {localFile("a.txt", "a")}, names);
        QCOMPARE(outcome(finished).first, UploadStep::BadName);
        QVERIFY(!QFileInfo::exists(remoteFolder(KVDAFtpTools::kRepairAttachmentRoot, m_folder)));
        // "../escaped.txt", taken from the new folder, would land directly in the repair root.
        QVERIFY(!QFileInfo::exists(LocalServers::ftpRoot() + KVDAFtpTools::kRepairAttachmentRoot + "escaped.txt"));
    }

    // Folder names come from account data; none may leave the attachment root.
    void folderNamesStayBelowTheRoot_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reached");  // where the folder would land, from the FTP root
        const QString root = KVDAFtpTools::kFeedbackAttachmentRoot;
        // The "parent twice" row would reach two levels above the feedback root, and the "slash"
        // row would create the folder itself directly under the root.
        QTest::newRow("parent twice") << "../../%1" << root + "../../%1";
        QTest::newRow("slash") << "%1/inner" << root + "%1";
        QTest::newRow("backslash") << "..\\..\\%1" << root + "..\\..\\%1";
        QTest::newRow("dot") << "." << root;
        QTest::newRow("dot dot") << ".." << root + "..";
    }
    void folderNamesStayBelowTheRoot()
    {
        QFETCH(QString, name);
        QFETCH(QString, reached);
        const QString folder = QString(name).replace("%1", m_folder);
        // cleanPath resolves the ".." segments, so landing is the real place on disk.
        const QString landing = QDir::cleanPath(LocalServers::ftpRoot() + "/" + reached.replace("%1", m_folder));
        // Existence is compared with its earlier state rather than required to be false, because
        // the "." and ".." rows land on folders that already exist.
        const bool existedBefore = QFileInfo::exists(landing);
        QSignalSpy finished(KVDAFtpTools::GetInstance(), &KVDAFtpTools::UploadFinished);
        KVDAFtpTools::GetInstance()->onCreateFolderProduct(folder, {localFile("a.txt", "a")});
        QCOMPARE(outcome(finished).first, UploadStep::BadName);
        QCOMPARE(QFileInfo::exists(landing), existedBefore);
        QVERIFY(!QFileInfo::exists(landing + "/a.txt"));
    }

    // A server that takes the file and then reads nothing: the put ends after the stall window
    // and names its step, so the outcome always arrives.
    void stalledTransferFails()
    {
        StallingFtpServer server;
        // The original is copied so that the shared configuration can be restored right after the
        // tool is built.
        const AppConfig original = AppConfig::instance();
        AppConfig stalling = original;
        stalling.setA.ftpHost = "127.0.0.1";
        stalling.setA.ftpPort = server.port();
        AppConfig::setInstance(stalling);
        // The tool is constructed while the stalling configuration is in effect.
        KVDAFtpTools tools;
        AppConfig::setInstance(original);
        // The wait timeout is 1 s when the upload starts; 30000 is set back before the test waits
        // for the outcome.
        NetworkWait::setTimeoutMs(1000);
        // 32 MiB is far more than an unread data connection can hold, so the put has to stall.
        QByteArray big(32 * 1024 * 1024, 'x');
        const QString file = localFile("big.bin", big);
        QSignalSpy finished(&tools, &KVDAFtpTools::UploadFinished);
        tools.onCreateFolderProduct(m_folder, {file});
        NetworkWait::setTimeoutMs(30000);
        const auto result = outcome(finished);
        QCOMPARE(result.first, UploadStep::Put);
        // The message must start with the local file name followed by ": ".
        QVERIFY2(result.second.startsWith("big.bin: "), qPrintable(result.second));
        QVERIFY(server.storeSeen());
    }

    // A server that offers TLS is used with TLS, its certificate checked: the set's makes the
    // folder only for a login inside TLS, and one from an authority that is not trusted is not
    // logged in to. (No file goes along: the set's TLS server cannot take a protected data
    // connection that starts its handshake before the transfer command, as libcurl's does.)
    void serverOfferingTlsIsUsedWithTls_data()
    {
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<bool>("trusted");
        // The trusted row uses the configured authority; the other row uses an unknown one, and
        // the test expects a Connect failure with no folder made.
        QTest::newRow("authority of the configuration") << AppConfig::instance().tlsCaFile << true;
        QTest::newRow("unknown authority") << LocalServers::strangerCaFile() << false;
    }
    void serverOfferingTlsIsUsedWithTls()
    {
        QFETCH(QString, caFile);
        QFETCH(bool, trusted);
        const AppConfig original = AppConfig::instance();
        AppConfig withTls = original;
        // The TLS port is read from the local server settings.
        withTls.setA.ftpPort = LocalServers::value("Ftp/TlsPort").toInt();
        withTls.tlsCaFile = caFile;
        AppConfig::setInstance(withTls);
        KVDAFtpTools tools;
        QSignalSpy finished(&tools, &KVDAFtpTools::UploadFinished);
        // An empty file list means only the login and folder creation are tested.
        tools.onCreateFolderProduct(m_folder, {});
        AppConfig::setInstance(original);

        const auto result = outcome(finished);
        const QString folder = remoteFolder(KVDAFtpTools::kFeedbackAttachmentRoot, m_folder);
        QCOMPARE(result.first, trusted ? UploadStep::Done : UploadStep::Connect);
        QCOMPARE(QFileInfo(folder).isDir(), trusted);
    }

    void setWithoutServerFailsAtOnce()
    {
        // Set B has no FTP server, so a tool built while isOverseas is true must report NoServer.
        DataManager::GetInstance()->isOverseas = true;
        KVDAFtpTools tools;
        DataManager::GetInstance()->isOverseas = false;
        QSignalSpy finished(&tools, &KVDAFtpTools::UploadFinished);
        QElapsedTimer clock;
        clock.start();
        tools.onCreateFolderProduct(m_folder, {localFile("a.txt", "a")});
        QCOMPARE(outcome(finished).first, UploadStep::NoServer);
        // Under one second shows the tool gave up without waiting out any network timeout.
        QVERIFY(clock.elapsed() < 1000);
    }

    void refusedLoginIsReported()
    {
        const AppConfig original = AppConfig::instance();
        AppConfig wrong = original;
        // A wrong password must fail at Login, before any folder is made.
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

// The GUI-less main provides the event loop that QSignalSpy::wait runs on.
QTEST_GUILESS_MAIN(TestFtpUpload)
#include "TestFtpUpload.moc"
