/*
 * Runs the splash screen (InitForm) against a private web double that serves a system file naming
 * a version, and optionally an installer path and a SHA-256. It then checks what follows: the
 * update box, the download, and whether the installer is started. Each row writes a fresh
 * installer that is either a shell script or plain text. When run, the script writes its arguments
 * into a marker file in the row's own temporary home. Message boxes are answered by a
 * MessageBoxAnswerer, or, when a row refuses the update box, by an Escape key pressed from a
 * polling timer. Folder openings go to a FolderRecorder in place of the desktop.
 */
#include "Common/DataManager.h"
#include "Common/NetworkState.h"
#include "InitForm.h"
#include "SplashRun.h"
#include "shell/ShowGifWidget.h"
#include "shell/ShowToopTipsForm.h"
#include "support/MessageBoxAnswerer.h"
#include "support/PrivateWebDouble.h"
#include "support/ProgramEndRecorder.h"
#include "support/TempHome.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QtTest>

#include <memory>

// Opens folders in place of the desktop, so a test sees which one the program showed.
class FolderRecorder : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to open, in the order it came, cleared by init for each row.
    QList<QUrl> opened;
public slots:
    // Reached by name: initTestCase registers this object with the slot name "open", so renaming
    // the slot breaks the redirection.
    void open(const QUrl& url) { opened << url; }
};

// The version check at the end of the splash, against a web double whose system file names
// another version and an installer: the update box, the download, and an installer that is
// started only when its SHA-256 matches the published value.
class TestVersionCheck : public QObject
{
    Q_OBJECT

    const QString m_installerPath = "/home/qorvel/NewTavlex AssistantV3.2/7System/test-installer.run";
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<PrivateWebDouble> m_web;
    FolderRecorder m_folders;

    // Lives in the row's temporary home, so a marker left by an earlier row is gone once init
    // makes a new home.
    QString marker() const { return m_home->path() + "/installer-ran"; }

private slots:
    void initTestCase()
    {
        // Registers the resources compiled under the name img, which the splash and its boxes need
        // before any of them is built.
        Q_INIT_RESOURCE(img);
        // From here on, any QDesktopServices::openUrl call with a file URL reaches m_folders.open
        // and no desktop program is started.
        QDesktopServices::setUrlHandler("file", &m_folders, "open");
    }
    void cleanupTestCase()
    {
        // The handler object is a member of this test, so it is unregistered before the test
        // object goes away.
        QDesktopServices::unsetUrlHandler("file");
    }
    void init()
    {
        // A new home for each row, made before DataManager::initFile is called.
        m_home = std::make_unique<TempHome>();
        DataManager::GetInstance()->initFile(false);
        m_web = std::make_unique<PrivateWebDouble>();
        // A double that did not start fails the row here, before anything is served.
        QVERIFY(m_web->started());
        m_web->use();
        // Forced online, so the version check does not depend on the network of the machine
        // running the test.
        NetworkState::setOverride(NetworkState::Override::Online);
        m_folders.opened.clear();
    }
    void cleanup()
    {
        // A main window left from an earlier row would otherwise satisfy the shown<MainWidget>()
        // wait and check of the next one.
        SplashRun::closeMainWindows();
        NetworkState::setOverride(NetworkState::Override::System);
        // The static flag is shared by every ShowGifWidget, so it is set back for the next row.
        ShowGifWidget::dissNet = true;
        // The web double is released before the home that its files may have been downloaded into.
        m_web.reset();
        m_home.reset();
    }

    void versionCheck_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("withPath");
        QTest::addColumn<QString>("checksum");   // "right", "wrong" or "none"
        QTest::addColumn<QString>("installer");  // "script", "not a program" or "server error"
        QTest::addColumn<QString>("answer");     // button of the update box, or "Escape"
        QTest::addColumn<QString>("message");    // what follows the update box; %1 is the file
        QTest::addColumn<bool>("ran");
        QTest::addColumn<bool>("runEnds");       // the event loop is asked to end
        QTest::addColumn<bool>("mainWindow");

        // An empty message means that nothing follows the update box.
        const QString none;
        QTest::newRow("same version") << "V3.2.16" << true << "right" << "script" << "pushButton01"
                                      << none << false << false << true;
        QTest::newRow("newer, verified installer") << "V3.2.17" << true << "right" << "script"
                                                   << "pushButton01" << none << true << true << true;
        QTest::newRow("older, update box closed by its close button")
            << "V3.2.15" << true << "right" << "script" << "closeBtn" << none << true << true << true;
        // Only "V3.2.16" counts as the running version, so a version that differs only in letter
        // case is still treated as an update.
        QTest::newRow("only the case differs") << "v3.2.16" << true << "right" << "script"
                                               << "pushButton01" << none << true << true << true;
        QTest::newRow("no installer path") << "V3.2.17" << false << "right" << "script" << "pushButton01"
                                           << "请选择要更新的文件..." << false << false << true;
        QTest::newRow("update box refused") << "V3.2.17" << true << "right" << "script" << "Escape"
                                            << none << false << false << false;
        QTest::newRow("checksum mismatch") << "V3.2.17" << true << "wrong" << "script" << "pushButton01"
                                           << "新版本安装包未能通过校验，没有启动。安装包位于：%1"
                                           << false << true << true;
        QTest::newRow("no checksum published") << "V3.2.17" << true << "none" << "script" << "pushButton01"
                                               << "新版本安装包未能通过校验，没有启动。安装包位于：%1"
                                               << false << true << true;
        QTest::newRow("installer download fails")
            << "V3.2.17" << true << "right" << "server error" << "pushButton01"
            << "文件下载失败，请稍后再试!" << false << false << true;
        QTest::newRow("installer does not start") << "V3.2.17" << true << "right" << "not a program"
                                                  << "pushButton01" << "新版本安装包无法启动：%1"
                                                  << false << true << true;
    }
    void versionCheck()
    {
        QFETCH(QString, version);
        QFETCH(bool, withPath);
        QFETCH(QString, checksum);
        QFETCH(QString, installer);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QFETCH(bool, ran);
        QFETCH(bool, runEnds);
        QFETCH(bool, mainWindow);

        // The script writes the arguments it was given into the marker file; the plain text cannot
        // be executed, which is how the "installer does not start" row is made.
        const QByteArray program = installer == "not a program"
            ? QByteArray("this is not a program\n")
            : "#!/bin/sh\necho \"$@\" > '" + marker().toUtf8() + "'\n";
        m_web->putFile(m_installerPath, program);
        // The installer stays on the double but is answered with status 500, so only the download
        // fails.
        if (installer == "server error")
            m_web->setFaults(m_installerPath, {"status-500"});
        // An INI section with CRLF line ends, holding the version, and optionally the installer
        // path and its SHA-256 hex.
        QByteArray systemFile = "[Software]\r\nnumMac=" + version.toUtf8() + "\r\n";
        if (withPath)
            systemFile += "pathMac=" + m_installerPath.toUtf8() + "\r\n";
        if (checksum != "none") {
            // For "wrong", the hash is taken over the served bytes with "changed" appended, so it
            // cannot match the file that is downloaded; for "none", the key is left out entirely.
            const QByteArray published = checksum == "right" ? program : program + "changed";
            systemFile += "sha256Mac=" + QCryptographicHash::hash(published, QCryptographicHash::Sha256).toHex() + "\r\n";
        }
        m_web->putFile("/home/qorvel/NewTavlex AssistantV3.2/7System/SystemFile.ini", systemFile);

        // Records how the program asked to end: ended and quits are compared with each row's
        // expectations below.
        ProgramEndRecorder ending;
        ending.reallyStart = true;
        // Escape is what refuses the update box: its close button counts as its first button.
        QStringList seen;
        std::unique_ptr<MessageBoxAnswerer> answerer;
        QTimer escape;
        if (answer == "Escape") {
            // Polled every 5 ms until the update box shows; "refused" is recorded before the key
            // is pressed, so seen lines up with the answerer's texts.
            connect(&escape, &QTimer::timeout, [&] {
                if (auto* box = SplashRun::shown<ShowToopTipsForm>()) {
                    seen << "refused";
                    QTest::keyClick(box, Qt::Key_Escape);
                }
            });
            escape.start(5);
        } else {
            answerer = std::make_unique<MessageBoxAnswerer>(answer);
        }
        InitForm splash;
        splash.show();
        // Waits up to 30 seconds for either the main window or a recorded end, whichever comes
        // first.
        QVERIFY(SplashRun::waitFor([&] { return SplashRun::shown<MainWidget>() || !ending.ended.isEmpty(); }, 30000));

        // Where the downloaded installer lands; the messages that contain %1 are expected to name
        // exactly this path.
        const QString file = DataManager::GetInstance()->dirs.fileDir + "test-installer.run";
        QStringList texts;
        // Any version other than "V3.2.16" brings up the update box; a refused box leaves only
        // "refused" in the list.
        if (version != "V3.2.16")
            texts << (answer == "Escape" ? "refused" : "检测到有新版本发布，请升级后使用!");
        if (!message.isEmpty())
            texts << (message.contains("%1") ? message.arg(file) : message);
        // The expected texts are compared against whichever recorder this row used.
        QCOMPARE(answerer ? answerer->texts : seen, texts);
        // Only a refused update box leaves an entry, and that entry is 0.
        QCOMPARE(ending.ended, answer == "Escape" ? QList<int>{0} : QList<int>{});
        QCOMPARE(!ending.quits.isEmpty(), runEnds);
        QCOMPARE(SplashRun::shown<MainWidget>() != nullptr, mainWindow);
        if (ran) {
            // The script may start late, so the test waits up to 5 seconds for the marker. The
            // marker's contents must equal this program's own arguments joined by spaces.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker()), 5000);
            QFile arguments(marker());
            QVERIFY(arguments.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromLocal8Bit(arguments.readAll()).trimmed(), QCoreApplication::arguments().join(' '));
        } else {
            // Allows 200 ms for a start that should not happen to show up before the marker is
            // checked.
            QTest::qWait(200);
            QVERIFY(!QFileInfo::exists(marker()));
        }
        // Only the two checksum rows expect the file folder to be opened, and then exactly once.
        // Every other row expects no folder to be opened at all.
        const bool unverified = message.startsWith("新版本安装包未能通过校验");
        QCOMPARE(m_folders.opened, unverified ? QList<QUrl>{QUrl::fromLocalFile(DataManager::GetInstance()->dirs.fileDir)}
                                              : QList<QUrl>{});
    }
};

// QTEST_MAIN builds a full application object, which the splash and its widgets need.
QTEST_MAIN(TestVersionCheck)
#include "TestVersionCheck.moc"
