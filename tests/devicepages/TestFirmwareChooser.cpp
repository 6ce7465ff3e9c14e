/*
 * Drives the firmware chooser (SelectUpdateForm) and its animation and video viewers against
 * catalogue entries written straight into the DataManager singleton. Each test fills sendorDates
 * or geterDates with entries whose paths share one prefix, then opens the chooser with onInitType
 * (0 for transmitters, 2 for receivers). It reads back the update files and choices the chooser
 * leaves in DataManager. init clears those between tests, and initTestCase routes file URLs given
 * to QDesktopServices to openUrl, which records them in m_opened instead of opening them.
 * runAndPress and ModalDriver answer the modal dialogs so that exec() returns, and the download
 * tests serve files through LocalServers.
 */
#include "Common/DataManager.h"
#include "Common/NetworkState.h"
#include "devicepages/QGifWidgetForm.h"
#include "devicepages/QVideoWidgetForm.h"
#include "devicepages/SelectUpdateForm.h"
#include "support/LocalServers.h"
#include "support/ModalDriver.h"
#include "support/TempHome.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// Prefix for every catalogue path; a choice is checked by comparing against Srv plus the file
// name.
const QString Srv = "/home/qorvel/TestFirmwareChooser/";

// An empty version string becomes an empty firmware path rather than the bare prefix, which is how
// a test builds an entry without firmware; flash, notes, manuals and helps pair with versions by
// position.
SendorDate transmitterEntry(const QStringList& versions, const QStringList& flash,
                            const QStringList& notes = {}, const QStringList& manuals = {},
                            const QStringList& helps = {})
{
    SendorDate entry;
    entry.name = "TX8 Pro";
    for (const QString& version : versions)
        entry.firmwareFiles << (version.isEmpty() ? QString() : Srv + version);
    entry.flashFiles = flash;
    entry.notes = notes;
    entry.manualFiles = manuals;
    entry.helpFiles = helps;
    return entry;
}

// Files get the Srv prefix, versions are taken as given, and the two pair by position, e.g.
// RX10Duo_2.2.bin with 2.2.
GeterDate receiverEntry(const QString& name, const QStringList& files, const QStringList& versions)
{
    GeterDate entry;
    entry.name = name;
    for (const QString& file : files)
        entry.firmwareFiles << Srv + file;
    entry.versions = versions;
    return entry;
}

}  // namespace

// The firmware chooser: its tree, the catalogue entry a choice picks (by exact file name), the
// confirmation of notes, the manual saved into the chosen folder and the update help opened by
// its kind.
class TestFirmwareChooser : public QObject
{
    Q_OBJECT

    TempHome m_home;
    // Parent of every chooser, resized once in initTestCase.
    QWidget m_page;
    // File-scheme URLs that the code under test asked QDesktopServices to open, collected by
    // openUrl.
    QList<QUrl> m_opened;

    // Makes the entry the whole transmitter catalogue and the attached transmitter's model and
    // firmware list, which the chooser then lists.
    void useTransmitterCatalogue(const SendorDate& entry)
    {
        DataManager* data = DataManager::GetInstance();
        data->sendorDates = {entry};
        data->sendorInfo.model = entry.name;
        data->sendorInfo.firmwareFiles = entry.firmwareFiles;
    }
    static QTreeView* tree(SelectUpdateForm& chooser) { return chooser.findChild<QTreeView*>("treeView"); }
    // Index of a top-level row, or of one of its children when child is not negative; receivers
    // list versions under a model root.
    static QModelIndex item(SelectUpdateForm& chooser, int row, int child = -1)
    {
        const QModelIndex top = tree(chooser)->model()->index(row, 0);
        return child < 0 ? top : tree(chooser)->model()->index(child, 0, top);
    }
    static bool shown(SelectUpdateForm& chooser, const char* button)
    {
        return !chooser.findChild<QPushButton*>(button)->isHidden();
    }
    // Runs the chooser and presses `button` in it; -1 when the chooser stays open after that.
    static int runAndPress(SelectUpdateForm& chooser, const char* button)
    {
        // The press is queued with a zero timer so it runs once exec() has started its loop; if
        // the click leaves the dialog open, done(-1) ends the loop, and -1 tells that case apart
        // from accept (1) and reject (0).
        QTimer::singleShot(0, &chooser, [&chooser, button] {
            chooser.findChild<QPushButton*>(button)->click();
            if (chooser.isVisible())
                chooser.done(-1);
        });
        return chooser.exec();
    }

public slots:
    // Registered by name as the file-scheme handler, so it must stay a slot for QDesktopServices
    // to invoke.
    void openUrl(const QUrl& url) { m_opened << url; }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
        DataManager::GetInstance()->initFile(false);
        m_page.resize(931, 487);
        QDesktopServices::setUrlHandler("file", this, "openUrl");
        // Forced online for the whole run, so results do not depend on the machine's connection.
        NetworkState::setOverride(NetworkState::Override::Online);
    }
    void init()
    {
        // Clears the choices the chooser writes into the singleton so one test's picks cannot
        // reach the next; each test overwrites the catalogues itself.
        DataManager* data = DataManager::GetInstance();
        data->sendorUpdateFiles.clear();
        data->geterUpdateFiles.clear();
        data->selectedGeterFile.clear();
        m_opened.clear();
    }

    void itemTexts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        // Only a lowercase .bin suffix is stripped, and repeatedly: RX.bin.bin becomes RX, while
        // A.BIN stays whole.
        QTest::newRow("suffix") << "/a/V2.1.bin" << "V2.1";
        QTest::newRow("twice") << "/a/RX.bin.bin" << "RX";
        QTest::newRow("capitals kept") << "/a/A.BIN" << "A.BIN";
    }
    void itemTexts()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QCOMPARE(SelectUpdateForm::itemText(path), text);
    }

    // A version whose text begins another's picks its own image, not the longer one.
    void aChoicePicksItsExactFile()
    {
        // Flash images pair by position: f1 with TX_V1.0, f2 with TX_V1.0.1.
        useTransmitterCatalogue(transmitterEntry({"TX_V1.0.bin", "TX_V1.0.1.bin"},
                                                 {Srv + "f1.bin", Srv + "f2.bin"}));
        SelectUpdateForm chooser(&m_page);
        // A window of its own that blocks the page beneath, not a panel inside it.
        QVERIFY(chooser.isWindow());
        QCOMPARE(chooser.windowModality(), Qt::ApplicationModal);
        // Opening for transmitters selects the first version at once, so sendorUpdateFiles already
        // holds its firmware, then its flash image.
        chooser.onInitType(0);
        QVERIFY(chooser.isSelected);
        QCOMPARE(tree(chooser)->model()->rowCount(), 2);
        QCOMPARE(item(chooser, 0).data().toString(), QString("TX_V1.0"));
        QCOMPARE(DataManager::GetInstance()->sendorUpdateFiles,
                 QStringList({Srv + "TX_V1.0.bin", Srv + "f1.bin"}));
        // Choosing row 1 must switch to TX_V1.0.1 and f2, not keep TX_V1.0 whose name starts the
        // same way.
        chooser.OnlineTreeViewDoubleClick(item(chooser, 1));
        QCOMPARE(DataManager::GetInstance()->sendorUpdateFiles,
                 QStringList({Srv + "TX_V1.0.1.bin", Srv + "f2.bin"}));
        QCOMPARE(runAndPress(chooser, "sure"), 1);
    }

    // The internal image stays first: without one the flash image is not moved into its place.
    void imagePositionsStayFixed_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("flash");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("both") << "a.bin" << "b.bin" << QStringList({Srv + "a.bin", Srv + "b.bin"});
        // An empty flash path is dropped, not kept as an empty second entry.
        QTest::newRow("no flash image") << "a.bin" << "" << QStringList({Srv + "a.bin"});
    }
    void imagePositionsStayFixed()
    {
        QFETCH(QString, firmware);
        QFETCH(QString, flash);
        QFETCH(QStringList, files);
        useTransmitterCatalogue(transmitterEntry({firmware}, {flash.isEmpty() ? QString() : Srv + flash}));
        SelectUpdateForm chooser(&m_page);
        chooser.onInitType(0);
        QCOMPARE(DataManager::GetInstance()->sendorUpdateFiles, files);
    }

    // An entry without firmware offers nothing to choose.
    void anEntryWithoutFirmwareCannotBeChosen()
    {
        // The entry has a flash image but an empty firmware path.
        useTransmitterCatalogue(transmitterEntry({""}, {Srv + "b.bin"}));
        SelectUpdateForm chooser(&m_page);
        chooser.onInitType(0);
        QVERIFY(!chooser.isSelected);
        ModalDriver driver;
        // Pressing sure then shows a box and leaves the chooser open, so runAndPress ends it with
        // -1.
        QCOMPARE(runAndPress(chooser, "sure"), -1);
        QCOMPARE(driver.boxTexts, QStringList{"请先选择固件..."});
        QVERIFY(DataManager::GetInstance()->sendorUpdateFiles.isEmpty());
    }

    void fileButtonsFollowTheChoice()
    {
        // Row 0 has only a help file and row 1 only a manual, so the download and help buttons
        // swap when row 1 is chosen.
        useTransmitterCatalogue(transmitterEntry({"v1.bin", "v2.bin"}, {}, {}, {"", Srv + "m.pdf"},
                                                 {Srv + "h.pdf", ""}));
        SelectUpdateForm chooser(&m_page);
        chooser.onInitType(0);
        QVERIFY(!shown(chooser, "down"));
        QVERIFY(shown(chooser, "help"));
        chooser.OnlineTreeViewDoubleClick(item(chooser, 1));
        QVERIFY(shown(chooser, "down"));
        QVERIFY(!shown(chooser, "help"));
    }

    // Receivers: a click on a model root toggles it and clears the choice; the next opening
    // makes its default choice again.
    void aRootClickClearsTheChoice()
    {
        DataManager* data = DataManager::GetInstance();
        data->geterDates = {receiverEntry("RX6 Mini", {"RX6Mini_1.4.bin"}, {"1.4"}),
                            receiverEntry("RX10 Duo", {"RX10Duo_2.1.bin", "RX10Duo_2.2.bin"}, {"2.1", "2.2"})};
        SelectUpdateForm chooser(&m_page);
        // Opening for receivers picks the first model's first version, expands that model and
        // makes that child the current index.
        chooser.onInitType(2);
        QVERIFY(chooser.isSelected);
        QCOMPARE(data->selectedGeterModel, QString("RX6 Mini"));
        QCOMPARE(data->selectedGeterVersion, QString("1.4"));
        QVERIFY(tree(chooser)->isExpanded(item(chooser, 0)));
        QCOMPARE(tree(chooser)->currentIndex(), item(chooser, 0, 0));

        // Child 1 of root 1 is RX10 Duo's second file, so the file, the version and the update
        // list all switch to 2.2.
        chooser.OnlineTreeViewDoubleClick(item(chooser, 1, 1));
        QCOMPARE(data->selectedGeterFile, Srv + "RX10Duo_2.2.bin");
        QCOMPARE(data->selectedGeterVersion, QString("2.2"));
        QCOMPARE(data->geterUpdateFiles, QStringList{Srv + "RX10Duo_2.2.bin"});

        // Clicking the root itself drops the choice and hides both file buttons; the root ends up
        // expanded.
        chooser.OnlineTreeViewDoubleClick(item(chooser, 1));
        QVERIFY(!chooser.isSelected);
        QVERIFY(tree(chooser)->isExpanded(item(chooser, 1)));
        QVERIFY(!shown(chooser, "down") && !shown(chooser, "help"));

        chooser.onInitType(2);
        QVERIFY(chooser.isSelected);
    }

    void aFirstReceiverWithoutFirmwareIsNotChosen()
    {
        DataManager* data = DataManager::GetInstance();
        // The first model has no files, so no default is picked even though the second has one;
        // the empty root is still expanded.
        data->geterDates = {receiverEntry("RX0", {}, {}), receiverEntry("RX6 Mini", {"a.bin"}, {"1.4"})};
        SelectUpdateForm chooser(&m_page);
        chooser.onInitType(2);
        QVERIFY(!chooser.isSelected);
        QVERIFY(tree(chooser)->isExpanded(item(chooser, 0)));
        QVERIFY(!tree(chooser)->currentIndex().isValid());
    }

    // The chosen row wears one colour across its whole width: the branch area at its left was
    // drawn in the style's own highlight, brighter than the rest of the row.
    void theChosenRowHasOneColour_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("transmitter versions") << 0;
        QTest::newRow("receiver models") << 2;
    }
    void theChosenRowHasOneColour()
    {
        QFETCH(int, kind);
        useTransmitterCatalogue(transmitterEntry({"TX_V1.0.bin", "TX_V1.1.bin"}, {}));
        // Both catalogues are filled so either kind has a current row to draw.
        DataManager::GetInstance()->geterDates = {receiverEntry("RX6 Mini", {"RX6Mini_1.4.bin"}, {"1.4"})};
        SelectUpdateForm chooser(&m_page);
        chooser.onInitType(kind);
        chooser.show();
        // The window must be exposed so that the viewport grab reflects real painting.
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QTreeView* view = tree(chooser);
        const QRect row = view->visualRect(view->currentIndex());
        QVERIFY(row.left() > 0);  // the branch area lies left of the item
        const QImage drawn = view->viewport()->grab().toImage();
        const int y = row.center().y();
        // Samples the middle scanline of the current row: two pixels in from its right edge gives
        // the row colour, and every pixel left of row.left() must match it.
        const QColor item = drawn.pixelColor(row.right() - 2, y);
        QCOMPARE(item.name(), QColor("#1e4777").name());
        for (int x = 0; x < row.left(); ++x)
            QCOMPARE(drawn.pixelColor(x, y).name(), item.name());
    }

    void notesAreConfirmed_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // Confirming the notes box lets the chooser accept with 1; declining or closing the box
        // leaves the chooser open, so runAndPress returns -1.
        QTest::newRow("confirmed") << "pushButton01" << 1;
        QTest::newRow("declined") << "pushButton02" << -1;
        QTest::newRow("box closed") << "closeBtn" << -1;
    }
    void notesAreConfirmed()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        useTransmitterCatalogue(transmitterEntry({"v1.bin"}, {Srv + "f.bin"}, {"Better <b>range</b>"}));
        SelectUpdateForm chooser(&m_page);
        chooser.onInitType(0);
        ModalDriver driver;
        driver.thenBox(button);
        QCOMPARE(runAndPress(chooser, "sure"), result);
        // The notes reach the box unchanged, markup included.
        QCOMPARE(driver.boxTexts, QStringList{"Better <b>range</b>"});
    }

    void cancelRejects()
    {
        useTransmitterCatalogue(transmitterEntry({"v1.bin"}, {}));
        SelectUpdateForm chooser(&m_page);
        chooser.onInitType(0);
        // Exit and the title close button both reject with 0; the same chooser is initialised and
        // run a second time for the latter.
        QCOMPARE(runAndPress(chooser, "exit"), 0);
        chooser.onInitType(0);
        QCOMPARE(runAndPress(chooser, "closeBtn"), 0);
    }

    // Whatever name the user types, the manual goes into the chosen folder under its own name.
    void theManualIsSavedIntoTheChosenFolder()
    {
        REQUIRE_LOCAL_SERVERS();
        const QByteArray manual = "%PDF-1.4 manual";
        const QString server = LocalServers::serve("TestFirmwareChooser/Manual/TX8 Manual.pdf", manual);
        useTransmitterCatalogue(transmitterEntry({"v1.bin"}, {}, {}, {server}));
        QTemporaryDir target;
        SelectUpdateForm chooser(&m_page);
        chooser.onInitType(0);
        ModalDriver driver;
        // The save dialog answers renamed.pdf, yet the served bytes must land as TX8 Manual.pdf
        // and no renamed.pdf may appear.
        driver.thenFile(target.filePath("renamed.pdf"));
        // The chooser stays open after a download, hence -1.
        QCOMPARE(runAndPress(chooser, "down"), -1);
        QFile saved(target.filePath("TX8 Manual.pdf"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), manual);
        QVERIFY(!QFileInfo::exists(target.filePath("renamed.pdf")));
    }

    // Help files are handed on by their exact suffix only.
    void helpOpensByItsSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QString>("viewer");
        // desktop means the file was handed to QDesktopServices: only .pdf and .PDF qualify, while
        // a mixed-case suffix or pdf inside the name does not, and .gif opens in QGifWidgetForm.
        QTest::newRow("pdf") << "guide.pdf" << true << "";
        QTest::newRow("PDF") << "guide.PDF" << true << "";
        QTest::newRow("Pdf stays") << "guide.Pdf" << false << "";
        QTest::newRow("pdf inside the name") << "guide.pdf.exe" << false << "";
        QTest::newRow("animation") << "guide.pdf.gif" << false << "QGifWidgetForm";
    }
    void helpOpensByItsSuffix()
    {
        REQUIRE_LOCAL_SERVERS();
        QFETCH(QString, name);
        QFETCH(bool, desktop);
        QFETCH(QString, viewer);
        QFile picture(":/Img/lastPhono.gif");
        QVERIFY(picture.open(QIODevice::ReadOnly));
        // Every row serves the same GIF bytes, so only the name decides how the help is opened.
        const QString server = LocalServers::serve("TestFirmwareChooser/Help/" + name, picture.readAll());
        useTransmitterCatalogue(transmitterEntry({"v1.bin"}, {}, {}, {}, {server}));
        SelectUpdateForm chooser(&m_page);
        chooser.onInitType(0);
        ModalDriver driver;
        QString opened;
        // If the GIF viewer opens, its class name is recorded and sureBtn closes it so that exec
        // returns.
        driver.then("QGifWidgetForm", [&](QDialog* dialog) {
            opened = dialog->metaObject()->className();
            ModalDriver::press(dialog, "sureBtn");
        });
        QCOMPARE(runAndPress(chooser, "help"), -1);
        // In every case the help is first downloaded into the file directory under its own name.
        QVERIFY(QFileInfo::exists(DataManager::GetInstance()->dirs.fileDir + name));
        QCOMPARE(m_opened.size(), desktop ? 1 : 0);
        if (desktop)
            QCOMPARE(m_opened.first(), QUrl::fromLocalFile(DataManager::GetInstance()->dirs.fileDir + name));
        QCOMPARE(opened, viewer);
    }

    // A help file that could not be fetched is not opened, not even an older copy of it.
    void helpIsOpenedOnlyWhenFetched_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("served with an error") << "status-500";
        QTest::newRow("not on the server") << "absent";
    }
    void helpIsOpenedOnlyWhenFetched()
    {
        REQUIRE_LOCAL_SERVERS();
        QFETCH(QString, fault);
        // The name comes from the data tag, e.g. "served with an error" gives
        // failing-served-with-an-error.pdf, so each row uses its own file.
        const QString name = "failing-" + QString(QTest::currentDataTag()).replace(' ', '-') + ".pdf";
        const QString server = Srv + "Help/" + name;
        // The absent row serves nothing, so the server does not know the path.
        if (fault != "absent") {
            LocalServers::serve("TestFirmwareChooser/Help/" + name, "%PDF-1.4 new");
            LocalServers::setFaults("TestFirmwareChooser/Help/" + name, {fault});
        }
        // A local copy with different content and an old modification time is written first, so
        // opening it would show a fall-back to a stale file.
        QFile older(DataManager::GetInstance()->dirs.fileDir + name);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("%PDF-1.4 older");
        older.flush();
        older.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime);
        older.close();
        useTransmitterCatalogue(transmitterEntry({"v1.bin"}, {}, {}, {}, {server}));
        SelectUpdateForm chooser(&m_page);
        chooser.onInitType(0);
        ModalDriver driver;
        QCOMPARE(runAndPress(chooser, "help"), -1);
        QCOMPARE(driver.boxTexts, QStringList{"文件下载失败，请稍后再试!"});
        QVERIFY(m_opened.isEmpty());
    }

    // The animation plays from the start; play/pause toggles; however the viewer is left, it
    // stops. It lies centred over the chooser.
    void animationViewer()
    {
        SelectUpdateForm chooser(&m_page);
        chooser.move(100, 50);
        QGifWidgetForm viewer(&chooser, ":/Img/lastPhono.gif");
        QVERIFY(viewer.isWindow());
        QCOMPARE(viewer.windowModality(), Qt::ApplicationModal);
        // The viewer is centred over the chooser placed at (100, 50): its position is the
        // chooser's plus half the size difference along each axis.
        QCOMPARE(viewer.pos(), QPoint(100 + (chooser.width() - viewer.width()) / 2,
                                      50 + (chooser.height() - viewer.height()) / 2));
        QMovie* movie = viewer.findChild<QLabel*>("label")->movie();
        QCOMPARE(movie->state(), QMovie::Running);
        auto* start = viewer.findChild<QPushButton*>("start");
        // The button shows the stop icon while the movie plays and the start icon while it is
        // paused.
        QVERIFY(start->styleSheet().contains("stopNormal.png"));
        start->click();
        QVERIFY(viewer.paused());
        QVERIFY(start->styleSheet().contains("startNormal.png"));
        start->click();
        QVERIFY(!viewer.paused());
        QCOMPARE(movie->state(), QMovie::Running);
        QVERIFY(start->styleSheet().contains("stopNormal.png"));
        // Escape is queued to run inside exec; leaving that way must pause the movie.
        QTimer::singleShot(0, &viewer, [&viewer] { QTest::keyClick(&viewer, Qt::Key_Escape); });
        viewer.exec();
        QCOMPARE(movie->state(), QMovie::Paused);
    }

    void videoViewerStartsPlayingEveryTime()
    {
        // Built twice, so the second viewer must also start unpaused after the first one ended
        // paused.
        for (int round = 0; round < 2; ++round) {
            // The test never creates this file, so only the player state is checked, not playback.
            QVideoWidgetForm viewer(nullptr, m_home.path() + "/none.mp4");
            QVERIFY(!viewer.paused());
            auto* start = viewer.findChild<QPushButton*>("start");
            start->click();
            QVERIFY(viewer.paused());
            QTimer::singleShot(0, &viewer, [&viewer] { viewer.findChild<QPushButton*>("sureBtn")->click(); });
            QCOMPARE(viewer.exec(), 1);
        }
    }
};

// Builds a full QApplication, since widgets are shown, grabbed and clicked.
QTEST_MAIN(TestFirmwareChooser)
#include "TestFirmwareChooser.moc"
