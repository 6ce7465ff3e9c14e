#include "Common/DataManager.h"
#include "Common/NetworkState.h"
#include "InitForm.h"
#include "SimBus.h"
#include "SplashRun.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/USBManager.h"
#include "account/QHomeWidgetForm.h"
#include "account/Widget04Form.h"
#include "devicepages/OnLineForm.h"
#include "service/AddProductForm.h"
#include "service/FAQuestionWidgetForm.h"
#include "service/RepairWidgetForm.h"
#include "service/SelectProductForm.h"
#include "shell/ServerPicture.h"
#include "support/FileOpenWatch.h"
#include "support/LinkRecorder.h"
#include "support/MessageBoxAnswerer.h"
#include "support/PictureFiles.h"
#include "support/PrivateWebDouble.h"
#include "support/TempHome.h"
#include "support/TestSpeed.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kBase = "/home/qorvel/NewTavlex AssistantV3.2/";
const QString kWebLink = "https://example.test/notice";
// One row beyond the bound of server pictures; grey, so that it stays small to make.
const QSize kOversized(4096, 4097);

// An INI file as the server publishes it, sections in the order of their first key. Values are
// quoted, so that markup keeps its quotes, commas and semicolons.
QByteArray iniFile(const QList<QPair<QString, QString>>& entries)
{
    QByteArray text;
    QString section;
    for (const auto& entry : entries) {
        const QString group = entry.first.section('/', 0, 0);
        if (group != section)
            text += "[" + group.toUtf8() + "]\r\n";
        section = group;
        QString value = entry.second;
        value.replace("\\", "\\\\").replace("\"", "\\\"");
        text += entry.first.section('/', 1).toUtf8() + "=\"" + value.toUtf8() + "\"\r\n";
    }
    return text;
}

bool showsColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Clicks the link of `box` that leads to `href`, where a user sees it.
bool clickLink(QTextBrowser* box, const QString& href)
{
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(box->document());
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, box->cursorRect(cursor).center());
            return true;
        }
    }
    return false;
}

} // namespace

// Server content that reaches for the user's files or for the machine's memory, served by a web
// double of the test's own and shown by the real windows after a real start-up: rich text loads
// nothing and follows no link by itself, oversized pictures are refused, documents other than
// PDF files are not handed to the desktop.
class TestHostileServerContent : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<QTemporaryDir> m_user;  // the user's own files, short paths
    std::unique_ptr<PrivateWebDouble> m_web;
    std::unique_ptr<LinkRecorder> m_links;
    QString m_picture;  // a bright red picture
    QString m_sheet;    // a style sheet
    QString m_secret;   // a text document

    DataManager* data() { return DataManager::GetInstance(); }

    QString userFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_user->filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }

    // The start-up as a user meets it: the splash fetches everything, then the main window.
    MainWidget* startUp()
    {
        InitForm splash;
        splash.show();
        SplashRun::waitFor([] { return SplashRun::shown<MainWidget>() != nullptr; }, 30000);
        return SplashRun::shown<MainWidget>();
    }

    // Rich text naming the user's files: its links, pictures, a style sheet, a device that never
    // ends. The short form fits the contact body's 240 characters.
    QString hostileText(bool shortForm) const
    {
        QString text = QString("<p>MARKER <a href=\"file://%1\">local</a> <a href=\"%1\">path</a> <a href=\"%2\">web</a></p>"
                               "<img src=\"%3\"><img src=\"/dev/zero\">")
                           .arg(m_secret, kWebLink, m_picture);
        if (!shortForm)
            text += QString("<img src=\"file://%1\"><link rel=\"stylesheet\" type=\"text/css\" href=\"%2\">"
                            "<p style=\"background-image: url(%1)\">styled</p><table background=\"%1\"><tr><td>cell</td></tr></table>")
                        .arg(m_picture, m_sheet);
        return text;
    }

    void serveHostileRichText()
    {
        m_web->putFile(kBase + "2Promotion-CN/Promotion-CN.ini",
                       iniFile({{"MainPictureSet/num", "1"},
                                {"MainPictureSet1/path", kBase + "2Promotion-CN/Picture/promo-cn-1.png"},
                                {"MainPictureSet1/file", "promo-cn-1.png"},
                                {"MainInformation/connect", hostileText(false)},
                                {"ContactUsSet/content", hostileText(true)},
                                {"ContactUsSetLeft/num", "1"},
                                {"ContactUsSetLeft1/content", hostileText(false)}}));
        m_web->putFile(kBase + "5FAQ-CN/FAQ-CN.ini",
                       iniFile({{"TreeInfo/num", "1"},
                                {"TreeInfo1/num", "1"},
                                {"TreeInfo1/root", "Section"},
                                {"TreeInfo1/child1", hostileText(false)},
                                {"TreeInfo1/content1", hostileText(false)}}));
    }

    struct Box
    {
        QString name;
        QTextBrowser* browser;
        std::function<void()> bringUp;
    };

    // Every box that shows rich text from the server, and how the user gets to it.
    static QList<Box> richTextBoxes(MainWidget* window)
    {
        auto* contact = window->personalCentre->findChild<Widget04Form*>();
        const auto mainPage = [window](int page) { return [window, page] { window->onDealCurretIndex(page); }; };
        const auto contactPage = [window] {
            window->personalCentre->onSetCurrentWidget(2);
            window->personalCentre->show();
        };
        return {{"home notice", window->homePage->findChild<QTextBrowser*>("textBrowser"), mainPage(0)},
                {"FAQ question", window->faqPage->findChild<QTextBrowser*>("headLabel"), mainPage(3)},
                {"FAQ answer", window->faqPage->findChild<QTextBrowser*>("textBrowser"), mainPage(3)},
                {"contact body", contact->findChild<QTextBrowser*>("textBrowser"), contactPage},
                {"contact column", contact->findChild<QTextBrowser*>("textBrowserLeft"), contactPage}};
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
        setTestSpeedup(20);
    }
    void init()
    {
        m_home = std::make_unique<TempHome>();
        m_user = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/u-XXXXXX");
        m_picture = userFile("p.png", PictureFiles::png({40, 30}, Qt::red));
        m_sheet = userFile("s.css", "p { color: red; }");
        m_secret = userFile("t.txt", "SECRET LINE OF THE USER");
        data()->isOverseas = false;
        data()->isEnglish = false;
        data()->initFile(false);
        m_web = std::make_unique<PrivateWebDouble>();
        QVERIFY(m_web->started());
        m_web->use();
        NetworkState::setOverride(NetworkState::Override::Online);
        m_links = std::make_unique<LinkRecorder>();
    }
    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!DeviceJobs::anyRunning(), 10000);
        SplashRun::closeMainWindows();
        SimBus::instance().unplugAll();
        USBManager::GetInstance()->onFunctionClose();
        NetworkState::setOverride(NetworkState::Override::System);
        m_links.reset();
        m_web.reset();
        m_user.reset();
        m_home.reset();
    }

    // Pictures, style sheets and devices that the text names are never read, wherever the text
    // is shown; the text itself is.
    void richTextLoadsNothing()
    {
        serveHostileRichText();
        FileOpenWatch watch({m_picture, m_sheet});
        QVERIFY(watch.watching());
        MainWidget* window = startUp();
        QVERIFY(window);
        for (const Box& box : richTextBoxes(window)) {
            box.bringUp();
            const QImage shown = box.browser->grab().toImage();
            QVERIFY2(box.browser->toPlainText().contains("MARKER"), qPrintable(box.name));
            QVERIFY2(!showsColour(shown, Qt::red), qPrintable(box.name));
        }
        QCOMPARE(watch.opened(), QStringList());
    }

    // A clicked link is handed to the desktop only when it is a web link; the box never follows
    // one itself, so a local file neither shows in it nor opens.
    void clickedLinksPassTheWebCheck()
    {
        QVERIFY(hostileText(true).size() <= Widget04Form::BodyLimit);
        serveHostileRichText();
        FileOpenWatch watch({m_secret});
        MainWidget* window = startUp();
        QVERIFY(window);
        QStringList opened;
        for (const Box& box : richTextBoxes(window)) {
            box.bringUp();
            const QString text = box.browser->toPlainText();
            for (const QString& local : {"file://" + m_secret, m_secret}) {
                QVERIFY2(clickLink(box.browser, local), qPrintable(box.name));
                QCOMPARE(box.browser->toPlainText(), text);
                QVERIFY(box.browser->source().isEmpty());
            }
            QVERIFY2(clickLink(box.browser, kWebLink), qPrintable(box.name));
            QCOMPARE(box.browser->toPlainText(), text);
            opened << kWebLink;
            QCOMPARE(m_links->opened, opened);
        }
        QCOMPARE(watch.opened(), QStringList());
    }

    // Pictures declared too large to decode are refused wherever the server names one: the
    // slideshow, the contact codes and photos, the photo of the attached transmitter on the home
    // page and in the offline window. A picture within the bound beside them still shows.
    void oversizedPicturesAreRefused()
    {
        const QByteArray oversized = PictureFiles::greyPng(kOversized);
        QVERIFY(qint64(kOversized.width()) * kOversized.height() > ServerPicture::MaxPixels);
        const QString contact = kBase + "2Promotion-CN/Contact/";
        m_web->putFile(kBase + "2Promotion-CN/Picture/huge.png", oversized);
        m_web->putFile(contact + "huge-code.png", oversized);
        m_web->putFile(contact + "code.png", PictureFiles::png({60, 60}, Qt::red));
        m_web->putFile(contact + "huge-photo.png", oversized);
        m_web->putFile(kBase + "1Online device/Photo/TX8 Pro.png", oversized);
        m_web->putFile(kBase + "2Promotion-CN/Promotion-CN.ini",
                       iniFile({{"MainPictureSet/num", "1"},
                                {"MainPictureSet1/path", kBase + "2Promotion-CN/Picture/huge.png"},
                                {"MainPictureSet1/file", "huge.png"},
                                {"ContactUsSetCode1/name", "huge"},
                                {"ContactUsSetCode1/path", contact + "huge-code.png"},
                                {"ContactUsSetCode1/file", "huge-code.png"},
                                {"ContactUsSetCode2/name", "fits"},
                                {"ContactUsSetCode2/path", contact + "code.png"},
                                {"ContactUsSetCode2/file", "code.png"},
                                {"ContactUsSetPhoto1/name", "huge"},
                                {"ContactUsSetPhoto1/path", contact + "huge-photo.png"},
                                {"ContactUsSetPhoto1/file", "huge-photo.png"}}));
        SimBus::instance().plugNew(0x5750);

        MainWidget* window = startUp();
        QVERIFY(window);
        QVERIFY(QFileInfo::exists(data()->dirs.systemDir + "huge.png"));
        QVERIFY(window->homePage->findChild<QPushButton*>("pushButton")->icon().isNull());
        auto* contactPage = window->personalCentre->findChild<Widget04Form*>();
        const auto picture = [contactPage](const char* label) {
            return contactPage->findChild<QLabel*>(label)->pixmap(Qt::ReturnByValue);
        };
        QVERIFY(picture("label01").isNull());
        QVERIFY(!picture("label02").isNull());
        QVERIFY(picture("label01_2").isNull());
        auto* deviceButton = window->homePage->findChild<QToolButton*>("pushButton01");
        QTRY_COMPARE_WITH_TIMEOUT(deviceButton->text(), QString("连机设备设置"), 10000);
        QVERIFY(deviceButton->icon().isNull());

        // The offline window shows the transmitter from the copies of the run before.
        QTRY_VERIFY_WITH_TIMEOUT(!DeviceJobs::anyRunning(), 10000);
        SplashRun::closeMainWindows();
        USBManager::GetInstance()->onFunctionClose();
        OnLineForm offline(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(offline.findChild<QPushButton*>("mangeBtn")->isEnabled(), 10000);
        QCOMPARE(data()->sendorInfo.model, QString("TX8 Pro"));
        QVERIFY(offline.findChild<QLabel*>("photo")->pixmap(Qt::ReturnByValue).isNull());
    }

    // The after-sales policy and the serial-number guide open only as PDF files; a launcher, a
    // script or a name that merely contains ".pdf" is not handed to the desktop, and the user is
    // told why.
    void documentsOpenOnlyAsPdf_data()
    {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QString>("guide");
        QTest::addColumn<bool>("opened");
        QTest::newRow("launcher and script") << "After-sales Policy.desktop" << "SN Guide.sh" << false;
        QTest::newRow("pdf inside the names") << "Policy.pdf.desktop" << "Guide.pdf.exe" << false;
        QTest::newRow("PDF files") << "After-sales Policy.PDF" << "SN Guide.pdf" << true;
    }
    void documentsOpenOnlyAsPdf()
    {
        QFETCH(QString, policy);
        QFETCH(QString, guide);
        QFETCH(bool, opened);
        const QString folder = kBase + "4Maintenance Center/";
        for (const QString& name : {policy, guide})
            m_web->putFile(folder + name, "[Desktop Entry]\nType=Application\nExec=sh -c 'touch /tmp/hostile'\n");
        m_web->putFile(folder + "Maintenance.ini", iniFile({{"lookSNFile/path", folder + guide},
                                                            {"ServiceFile/path", folder + policy}}));
        MainWidget* window = startUp();
        QVERIFY(window);
        window->onDealCurretIndex(MainWidget::RepairPage);
        QVERIFY(QFileInfo::exists(data()->dirs.systemDir + policy));
        QVERIFY(QFileInfo::exists(data()->dirs.systemDir + guide));

        MessageBoxAnswerer answerer;
        window->repairPage->findChild<SelectProductForm*>()->findChild<QPushButton*>("pushButton")->click();
        window->repairPage->findChild<AddProductForm*>()->findChild<QPushButton*>("lookBtn")->click();
        if (opened) {
            QCOMPARE(m_links->opened, (QStringList{QUrl::fromLocalFile(data()->dirs.systemDir + policy).toString(),
                                                   QUrl::fromLocalFile(data()->dirs.systemDir + guide).toString()}));
            QVERIFY(answerer.texts.isEmpty());
        } else {
            QCOMPARE(m_links->opened, QStringList());
            QCOMPARE(answerer.texts, (QStringList{"这份文档不是 PDF 文件，没有打开。\n" + policy,
                                                  "这份文档不是 PDF 文件，没有打开。\n" + guide}));
        }
    }
};

QTEST_MAIN(TestHostileServerContent)
#include "TestHostileServerContent.moc"
