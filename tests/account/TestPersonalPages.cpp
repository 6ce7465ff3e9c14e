/*
 * Drives the personal centre window, its version page and its contact page by clicking their child
 * widgets, found by object name, and checking what they show or record. The shared DataManager
 * singleton carries state from one test to the next, so init gives each test a new TempHome, runs
 * initFile and clears the contact lists, columns and recorded links. Program ends and restarts are
 * caught by a ProgramEndRecorder, opened links by a LinkRecorder, and message boxes by a
 * MessageBoxAnswerer. The close and log-out tests start a device job first, so that the button is
 * pressed while a job is running.
 */
#include "Common/AppVersion.h"
#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceJobs.h"
#include "account/PersoonlyClassForm.h"
#include "account/Widget03Form.h"
#include "account/Widget04Form.h"
#include "support/HeldIdentification.h"
#include "support/HeldJob.h"
#include "support/LinkRecorder.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ProgramEndRecorder.h"
#include "support/SimLink.h"
#include "support/TempHome.h"
#include "support/TestSpeed.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QtTest>

// The personal centre window with its version and contact pages.
class TestPersonalPages : public QObject
{
    Q_OBJECT

    DataManager* data = DataManager::GetInstance();
    // Its opened list is cleared in init, so each test compares only the links its own clicks
    // opened.
    LinkRecorder links;
    // Created anew in init before initFile runs and dropped in cleanup, so no test sees the files
    // of another.
    std::unique_ptr<TempHome> home;

    // Writes a 40 by 40 white picture into the system directory under the given name. A failed
    // save ends only this helper through QVERIFY, and the calling test goes on.
    void writePicture(const QString& name)
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(image.save(data->dirs.systemDir + name));
    }

private slots:
    void initTestCase()
    {
        // Registers the img resource, whose :/Img paths the pages' style sheets use.
        Q_INIT_RESOURCE(img);
    }
    void init()
    {
        home = std::make_unique<TempHome>();
        data->initFile(false);
        // The contact data lives in the singleton, so values set by one test would otherwise reach
        // the pages built in the next.
        data->contactCodes.clear();
        data->contactPhotos.clear();
        data->contactLeft = ContactColumn();
        data->contactRight = ContactColumn();
        links.opened.clear();
    }
    void cleanup()
    {
        home.reset();
    }

    void versionPageShowsTheProgramVersion()
    {
        Widget03Form page;
        QCOMPARE(page.findChild<QLabel*>("info")->text(), QString("V3.2.16"));
        QCOMPARE(appVersion(), QString("V3.2.16"));
    }

    void personalCentreTabs_data()
    {
        // The index is passed to onSetCurrentWidget, and page is the stack index expected
        // afterwards.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("selectedTab");  // -1: none
        QTest::addColumn<int>("page");
        QTest::newRow("personal data") << 0 << 0 << 0;
        QTest::newRow("system version") << 1 << 1 << 1;
        QTest::newRow("contact") << 2 << 2 << 2;
        // Index 3 lights the log-out tab but leaves the stack on page 1, the page the earlier
        // click on pushButton03 chose; the two rows outside the range light no tab and also leave
        // page 1.
        QTest::newRow("log-out tab keeps the page") << 3 << 3 << 1;
        QTest::newRow("below the range") << -1 << -1 << 1;
        QTest::newRow("above the range") << 4 << -1 << 1;
    }
    void personalCentreTabs()
    {
        QFETCH(int, index);
        QFETCH(int, selectedTab);
        QFETCH(int, page);
        PersoonlyClassForm centre;
        auto* stack = centre.findChild<QStackedWidget*>("stackedWidget");
        const QStringList tabs{"pushButton01", "pushButton03", "pushButton04", "pushButton05"};
        // Built on page 0 with its tab lit, before it is ever shown.
        QCOMPARE(stack->currentIndex(), 0);
        QVERIFY(centre.findChild<QPushButton*>("pushButton01")->styleSheet().startsWith(
            "QPushButton{border-image: url(:/Img/enterBtn.png)"));

        // Moving to page 1 first makes the rows that change no page expect 1 rather than the
        // starting 0.
        centre.findChild<QPushButton*>("pushButton03")->click();
        centre.onSetCurrentWidget(index);
        QCOMPARE(stack->currentIndex(), page);
        for (int i = 0; i < tabs.size(); ++i) {
            // A tab counts as lit when its style sheet begins with the enterBtn border image;
            // exactly the expected tab must be lit, and none when selectedTab is -1.
            const bool lit = centre.findChild<QPushButton*>(tabs.at(i))->styleSheet().startsWith(
                "QPushButton{border-image: url(:/Img/enterBtn.png)");
            QCOMPARE(lit, i == selectedTab);
        }
        QCOMPARE(stack->widget(1)->findChild<QLabel*>("info")->text(), QString("V3.2.16"));

        // The return button must emit ReturnSignal once.
        QSignalSpy back(&centre, &PersoonlyClassForm::ReturnSignal);
        centre.findChild<QPushButton*>("returnBtn")->click();
        QCOMPARE(back.count(), 1);
    }

    void logOutAndClose()
    {
        ProgramEndRecorder ending;
        PersoonlyClassForm centre;
        // Setting the key to 0 first means the 1 read below can only come from the log-out.
        data->onSetSettingFile("system/key", "0");
        centre.findChild<QPushButton*>("pushButton05")->click();
        QSettings settings(data->settingFilePath(), QSettings::IniFormat);
        // Logging out writes key 1, starts one new run of the same executable with the same
        // arguments (without the program name), and quits with code 0.
        QCOMPARE(settings.value("system/key").toString(), QString("1"));
        QCOMPARE(ending.started.size(), 1);
        QCOMPARE(ending.started.first().first, QCoreApplication::applicationFilePath());
        QCOMPARE(ending.started.first().second, QCoreApplication::arguments().mid(1));
        QCOMPARE(ending.quits, QList<int>{0});
        QVERIFY(centre.findChild<QPushButton*>("pushButton05")->styleSheet().startsWith(
            "QPushButton{border-image: url(:/Img/enterBtn.png)"));

        // Closing ends with code 0 and starts nothing.
        centre.findChild<QPushButton*>("canselBtn")->click();
        QCOMPARE(ending.ended, QList<int>{0});
    }

    // Closing and logging out wait for the device job under way (here the home page's reading
    // of a transmitter just plugged in), which takes the transmitter out of its receiver-link
    // mode before the program ends.
    void closeAndLogOutWaitForTheRunningJob_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("close") << "canselBtn";
        QTest::newRow("log out") << "pushButton05";
    }
    void closeAndLogOutWaitForTheRunningJob()
    {
        QFETCH(QString, button);
        SimLink link(10);
        ProgramEndRecorder ending;
        PersoonlyClassForm centre;
        // The identification job is started before the click, so it is still running when the
        // button is pressed.
        HeldIdentification identification(link.tx);
        QVERIFY(identification.start());

        centre.findChild<QPushButton*>(button)->click();
        // Exactly one way out is taken: close ends the program, log-out quits it.
        QCOMPARE(ending.ended.size() + ending.quits.size(), 1);
        QVERIFY(identification.job()->isFinished());
        // The mode is read under the transmitter's mutex, since the job's thread writes it.
        std::lock_guard<std::mutex> lock(link.tx->mutex());
        QCOMPARE(link.tx->mode, std::uint32_t(ModeNormal));
    }

    // A job that still holds the link when the wait's bound is over: the user is told that the
    // transmitter is busy, with a busy cursor until then, and the program stays, logged in.
    void closeAndLogOutTellWhenTheTransmitterStaysBusy_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("close") << "canselBtn";
        QTest::newRow("log out") << "pushButton05";
    }
    void closeAndLogOutTellWhenTheTransmitterStaysBusy()
    {
        QFETCH(QString, button);
        setTestSpeedup(200);  // a short bound
        ProgramEndRecorder ending;
        PersoonlyClassForm centre;
        // With the key at 0, an unchanged 0 afterwards shows that no log-out was written.
        data->onSetSettingFile("system/key", "0");
        MessageBoxAnswerer answerer;
        int cursorInWait = -1;
        {
            // The held job is tracked before it starts, so the wait sees it and it keeps the link
            // past the bound; it is destroyed only when this block closes, after the click has
            // returned.
            HeldJob holder;
            DeviceJobs::track(&holder);
            holder.start();
            // The timer fires inside the click's wait and samples the override cursor;
            // cursorInWait stays -1 if none is set at that moment.
            QTimer::singleShot(20, [&cursorInWait] {
                if (QApplication::overrideCursor())
                    cursorInWait = QApplication::overrideCursor()->shape();
            });
            centre.findChild<QPushButton*>(button)->click();
        }
        QCOMPARE(answerer.texts, QStringList{"遥控器正忙，请稍后再试!"});
        QCOMPARE(cursorInWait, int(Qt::BusyCursor));
        // The busy cursor must be removed again once the user has been told.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(ending.ended.isEmpty());
        QVERIFY(ending.quits.isEmpty());
        QVERIFY(ending.started.isEmpty());
        QSettings settings(data->settingFilePath(), QSettings::IniFormat);
        QCOMPARE(settings.value("system/key").toString(), QString("0"));
    }

    void contactBodyIsCutAt240_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shown");
        // The boundary pair: 240 characters are shown whole, and 241 lose exactly one.
        QTest::newRow("240 shown whole") << 240 << 240;
        QTest::newRow("241 cut to 240") << 241 << 240;
    }
    void contactBodyIsCutAt240()
    {
        QFETCH(int, length);
        QFETCH(int, shown);
        // Set before the page is built, since the page reads it when constructed.
        data->contactContent = QString(length, QChar('x'));
        Widget04Form page;
        QCOMPARE(page.findChild<QTextBrowser*>("textBrowser")->toPlainText().size(), shown);
    }

    void contactTextsAndSlots()
    {
        data->contactTitle = "<b>Contact</b>";
        data->contactLeft = {2, {"left one", "left two"}};
        writePicture("c1.png");
        writePicture("c3.png");
        writePicture("p1.png");
        // Of the five entries, the second has no picture, the fourth has a file URL and the fifth
        // has no link; only the pictures c1 and c3 exist.
        data->contactCodes = {{"first", "https://a.example/1", "", "c1.png"},
                              {"no picture", "https://a.example/2", "", ""},
                              {"third", "https://a.example/3", "", "c3.png"},
                              {"local", "file:///etc/passwd", "", "c1.png"},
                              {"no link", "", "", "c1.png"}};
        // One photo with a picture and a link, followed by two empty entries.
        data->contactPhotos = {{"photo", "https://p.example/1", "", "p1.png"}, {}, {}};
        Widget04Form page;

        // A server title is plain text.
        auto* title = page.findChild<QLabel*>("titleLabel");
        QCOMPARE(title->text(), QString("<b>Contact</b>"));
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(page.findChild<QTextBrowser*>("textBrowserLeft")->toPlainText().trimmed(),
                 QString("left one\nleft two"));
        QCOMPARE(page.findChild<QTextBrowser*>("textBrowserRight")->toPlainText().trimmed(), QString());

        // An entry without a picture file leaves its slot blank and without action.
        auto* second = page.findChild<QPushButton*>("pushButton02");
        QCOMPARE(second->text(), QString());
        QVERIFY(page.findChild<QLabel*>("label02")->pixmap(Qt::ReturnByValue).isNull());
        // Clicking the blank slot must leave label01 showing the first picture.
        second->click();
        QVERIFY(!page.findChild<QLabel*>("label01")->pixmap(Qt::ReturnByValue).isNull());

        page.findChild<QPushButton*>("pushButton03")->click();
        page.findChild<QPushButton*>("pushButton01_2")->click();
        page.findChild<QPushButton*>("pushButton04")->click();  // not a web link
        page.findChild<QPushButton*>("pushButton05")->click();  // no link
        // Only the https links of the third entry and of the photo are opened; the file URL and
        // the empty link open nothing.
        QCOMPARE(links.opened, (QStringList{"https://a.example/3", "https://p.example/1"}));
        QCOMPARE(page.findChild<QPushButton*>("pushButton05")->text(), QString("no link"));
    }
};

QTEST_MAIN(TestPersonalPages)
#include "TestPersonalPages.moc"
