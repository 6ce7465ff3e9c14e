/*
 * Exercises the attachment path of an after-sales form. AttachmentList gathers chosen files,
 * refusing unreadable ones and anything past a total-size cap. AttachmentUpload::remoteNames gives
 * every file a distinct name inside one upload folder. AttachmentUpload::run sends the files
 * through a KVDAFtpTools into a new folder under a tree root. Upload tests need the local servers
 * and read the results straight from the FTP server's root directory on disk. Each upload gets its
 * own folder from uniqueFolder, and a failure comes back as an UploadStep plus a detail string.
 */
#include "Common/AppConfig.h"
#include "Common/KVDAFtpTools.h"
#include "aftersales/AttachmentList.h"
#include "aftersales/AttachmentUpload.h"
#include "support/AfterSales.h"
#include "support/LocalServers.h"

#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <sys/stat.h>

using namespace AfterSales;

namespace {

// A file of the given size without writing its bytes.
QString sparseFile(const QString& path, qint64 size)
{
    // The file's open result is not checked; resize on the freshly opened file sets its length, so
    // even a size at the list's cap needs no bytes written where the filesystem keeps sparse
    // files.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.resize(size);
    return path;
}

QString uniqueFolder()
{
    // The UUID's 128-bit form has no braces or dashes; its first 12 hex digits after "TEST" keep
    // separate runs in separate remote folders.
    return QStringLiteral("TEST") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Ends in a slash so a folder name can be appended directly; the upload test prefixes it with
// LocalServers::ftpRoot() to find the uploaded files on disk.
const QString kRepairRoot = QStringLiteral("/qorvel/NewTavlex AssistantV3.2/4Maintenance Center/attachment/");

} // namespace

// The attachment list of a form, the names files get in the upload folder, and the upload into
// the real FTP server.
class TestAttachmentUpload : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void listAcceptsReadableFilesWithinTheLimit()
    {
        AttachmentList list;
        const QString a = sparseFile(m_dir.filePath("a.bin"), 20 * 1024 * 1024);
        // Sized so that a and b together reach exactly kMaxTotalBytes, e.g. 20 MiB plus the cap
        // minus 20 MiB.
        const QString b = sparseFile(m_dir.filePath("b.bin"), AttachmentList::kMaxTotalBytes - 20 * 1024 * 1024);
        const QString one = sparseFile(m_dir.filePath("one.bin"), 1);
        QCOMPARE(list.add(a), AttachmentList::AddResult::Added);
        QCOMPARE(list.add(b), AttachmentList::AddResult::Added);
        QCOMPARE(list.totalBytes(), AttachmentList::kMaxTotalBytes);
        // One byte past the cap is refused, so the cap itself is inclusive; the refused file
        // leaves the list unchanged, as the next two checks show.
        QCOMPARE(list.add(one), AttachmentList::AddResult::TooLarge);
        QCOMPARE(list.paths(), (QStringList{a, b}));
        // The summary holds base names only, each followed by a semicolon, the last one included.
        QCOMPARE(list.summary(), QString("a.bin;b.bin;"));
    }

    void listRefusesWhatCannotBeRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_dir.filePath("missing.txt");
        // A folder, a character device and a FIFO all exist as paths, yet add must still refuse
        // each of them.
        QTest::newRow("folder") << m_dir.path();
        QTest::newRow("device") << "/dev/null";
        const QString pipe = m_dir.filePath("pipe");
        // If the filesystem cannot create a FIFO, that row is left out instead of failing the
        // test.
        if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0)
            QTest::newRow("pipe without writer") << pipe;
        const QString locked = writeFile(m_dir.filePath("locked.txt"), "x");
        // Owner write without owner read, so an unprivileged user cannot open the file for
        // reading.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        // root reads every file whatever its permissions
        if (!QFile(locked).open(QIODevice::ReadOnly))
            QTest::newRow("no read permission") << locked;
    }
    void listRefusesWhatCannotBeRead()
    {
        QFETCH(QString, path);
        AttachmentList list;
        QCOMPARE(list.add(path), AttachmentList::AddResult::Unreadable);
        // A refused path leaves no entry behind.
        QVERIFY(list.isEmpty());
    }

    void removingAnEntryRemovesOnlyThatFile()
    {
        AttachmentList list;
        const QString a = writeFile(m_dir.filePath("x/a.png"), "a");
        const QString data = writeFile(m_dir.filePath("x/data.png"), "d");
        const QString b = writeFile(m_dir.filePath("x/b.png"), "b");
        // a is added twice, and each copy becomes its own entry.
        for (const QString& path : {a, data, a, b})
            QCOMPARE(list.add(path), AttachmentList::AddResult::Added);
        // Removal works by index: only the first copy of a goes, and data.png, whose name ends in
        // "a.png", stays.
        list.removeAt(0);
        QCOMPARE(list.paths(), (QStringList{data, a, b}));
        list.removeAt(1);
        QCOMPARE(list.paths(), (QStringList{data, b}));
        QCOMPARE(list.summary(), QString("data.png;b.png;"));
    }

    void remoteNamesKeepEveryFile_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("distinct") << QStringList{"/a/x.jpg", "/b/y.pdf"} << QStringList{"x.jpg", "y.pdf"};
        QTest::newRow("same name twice") << QStringList{"/a/x.jpg", "/b/x.jpg", "/c/x.jpg"}
                                         << QStringList{"x.jpg", "x(2).jpg", "x(3).jpg"};
        // The same path chosen twice still yields two remote files.
        QTest::newRow("same file twice") << QStringList{"/a/x.jpg", "/a/x.jpg"} << QStringList{"x.jpg", "x(2).jpg"};
        // Names clash regardless of case; the first keeps its own spelling, and the later one gets
        // the number before its own extension.
        QTest::newRow("case ignored") << QStringList{"/a/Photo.JPG", "/b/photo.jpg"}
                                      << QStringList{"Photo.JPG", "photo(2).jpg"};
        // x(2).jpg is already taken by the first file, so the third file skips to (3).
        QTest::newRow("numbered name taken") << QStringList{"/a/x(2).jpg", "/b/x.jpg", "/c/x.jpg"}
                                             << QStringList{"x(2).jpg", "x.jpg", "x(3).jpg"};
        QTest::newRow("no extension") << QStringList{"/a/README", "/b/README"} << QStringList{"README", "README(2)"};
        // A leading dot does not start an extension, so the number goes at the very end.
        QTest::newRow("hidden file") << QStringList{"/a/.profile", "/b/.profile"}
                                     << QStringList{".profile", ".profile(2)"};
        // Only the last dot starts the extension.
        QTest::newRow("dots inside") << QStringList{"/a/v1.2.bin", "/b/v1.2.bin"}
                                     << QStringList{"v1.2.bin", "v1.2(2).bin"};
    }
    void remoteNamesKeepEveryFile()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, names);
        QCOMPARE(AttachmentUpload::remoteNames(paths), names);
    }

    void uploadStoresEveryFileByteForByte()
    {
        REQUIRE_LOCAL_SERVERS();
        // A non-ASCII name and content of many equal bytes; the trailing "end" makes any
        // truncation show in the comparison.
        const QString chinese = writeFile(m_dir.filePath("one/故障照片.jpg"), QByteArray(70000, '\x5a') + "end");
        // A name with blanks, and CR LF in the content, which any line-ending conversion in the
        // transfer would change.
        const QString blanks = writeFile(m_dir.filePath("two/purchase receipt 2024.pdf"), "%PDF receipt\r\n\0x");
        // Same base name as the first file but in another local folder, so the upload must store
        // it with (2) before the extension.
        const QString sameName = writeFile(m_dir.filePath("three/故障照片.jpg"), "another picture");
        const QString folder = uniqueFolder();
        KVDAFtpTools transfer;
        const UploadOutcome outcome = AttachmentUpload::run(&transfer, AttachmentUpload::Tree::Repair, folder,
                                                            {chinese, blanks, sameName});
        QVERIFY2(outcome.ok(), qPrintable(outcome.detail));
        const QString remote = LocalServers::ftpRoot() + kRepairRoot + folder + "/";
        QCOMPARE(readFile(remote + "故障照片.jpg"), readFile(chinese));
        QCOMPARE(readFile(remote + "purchase receipt 2024.pdf"), readFile(blanks));
        QCOMPARE(readFile(remote + "故障照片(2).jpg"), readFile(sameName));
        // Exactly three files, so nothing else was written into the folder.
        QCOMPARE(QDir(remote).entryList(QDir::Files).size(), 3);
    }

    void uploadTellsTheStepThatFailed()
    {
        REQUIRE_LOCAL_SERVERS();
        const QString file = writeFile(m_dir.filePath("f/report.txt"), "report");
        const QString folder = uniqueFolder();
        KVDAFtpTools first;
        QVERIFY(AttachmentUpload::run(&first, AttachmentUpload::Tree::Repair, folder, {file}).ok());

        // The folder exists now: nothing is mixed into it.
        KVDAFtpTools again;
        // The first run created this folder, so the second run stops at MakeFolder instead of
        // adding files to an existing folder.
        QCOMPARE(AttachmentUpload::run(&again, AttachmentUpload::Tree::Repair, folder, {file}).step,
                 UploadStep::MakeFolder);

        // A file gone since it was chosen is named by its own path.
        const QString gone = m_dir.filePath("f/gone.txt");
        KVDAFtpTools third;
        // gone was never written; the first file is readable, and the run stops at OpenFile with
        // the missing path as its detail.
        const UploadOutcome missing = AttachmentUpload::run(&third, AttachmentUpload::Tree::Repair, uniqueFolder(),
                                                            {file, gone});
        QCOMPARE(missing.step, UploadStep::OpenFile);
        QCOMPARE(missing.detail, gone);

        // The config is restored before the comparison, so a failed QCOMPARE, which returns from
        // the test, cannot leave the closed port in place for later tests.
        const AppConfig saved = AppConfig::instance();
        AppConfig down = saved;
        down.setA.ftpPort = closedPort();
        AppConfig::setInstance(down);
        KVDAFtpTools unreachable;
        const UploadStep step = AttachmentUpload::run(&unreachable, AttachmentUpload::Tree::Repair,
                                                      uniqueFolder(), {file}).step;
        AppConfig::setInstance(saved);
        QCOMPARE(step, UploadStep::Connect);
    }

    void nothingToUploadSucceedsWithoutTheServer()
    {
        KVDAFtpTools transfer;
        // There is no REQUIRE_LOCAL_SERVERS here: an empty list must succeed without any
        // connection, and the folder name is never used.
        QVERIFY(AttachmentUpload::run(&transfer, AttachmentUpload::Tree::Feedback, "unused", {}).ok());
    }
};

QTEST_GUILESS_MAIN(TestAttachmentUpload)
#include "TestAttachmentUpload.moc"
