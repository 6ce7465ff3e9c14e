// Saves a picture of every window of the log-in, the home page and the personal centre, filled
// with the web double's sample content and with the simulated transmitter attached, so that they
// can be looked at without clicking through the program.
//
//   account_screens OUTDIR [en]
//
// Run it on a display (Xvfb); "en" switches the login dialog, and with it every later window, to
// English. Without a server set the personal data page stays empty.
#include "Common/DataManager.h"
#include "SampleStore.h"
#include "SimBus.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/ProtocolClock.h"
#include "account/InforForm.h"
#include "account/PersoonlyClassForm.h"
#include "account/QHomeWidgetForm.h"
#include "account/QLoginForm.h"
#include "account/ShowWidgetForm.h"
#include "account/Widget01Form.h"
#include "shell/WindowBackground.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString g_outDir;

void save(QWidget* window, const QString& name)
{
    saveWindow(window, g_outDir, name);
}

void shootLogin(DataManager& data, bool english)
{
    data.isEnglish = english;  // the dialog switches itself, and the rest of the run follows
    QLoginForm login;
    login.findChild<QLineEdit*>("user")->setText(QStringLiteral("13800000000"));
    login.show();
    save(&login, "login");

    InforForm terms;
    QSettings file(data.dirs.fileDir + (english ? "Login-EN.ini" : "Login-CN.ini"), QSettings::IniFormat);
    file.setIniCodec("GB2312");
    terms.termsText = file.value("Tips01/string").toString();
    terms.onInitWidget(terms.termsText);
    terms.show();
    save(&terms, "terms");
}

void shootHomePage()
{
    QWidget frame;
    frame.resize(1016, 581);
    setWindowBackground(&frame, QStringLiteral(":/Img/BackgroudImage.jpg"));
    auto* home = new QHomeWidgetForm(&frame);
    home->move(28, 20);
    frame.show();
    save(&frame, "home-no-device");
    SimBus::instance().plugNew(0x5750);
    // Found when the device read starts; pictured once it has ended.
    if (QTest::qWaitFor([] { return DeviceJobs::anyRunning(); }, 5000))
        DeviceJobs::waitUntilIdle(20000);
    save(&frame, "home-device");
    SimBus::instance().unplugAll();
}

void shootPersonalCentre()
{
    PersoonlyClassForm centre;
    centre.show();
    const char* pages[] = {"centre-personal-data", "centre-version", "centre-contact"};
    for (int page = 0; page < 3; ++page) {
        centre.onSetCurrentWidget(page);
        save(&centre, pages[page]);
    }
    ShowWidgetForm* change = centre.findChild<Widget01Form*>()->contactChangeDialog();
    change->onInitWidget(false);
    change->show();
    save(change, "contact-change-phone");
    change->onInitWidget(true);
    save(change, "contact-change-mail");
}

} // namespace

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(img);
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    g_outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_outDir);
    const bool english = argc > 2 && QByteArray(argv[2]) == "en";

    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    DataManager& data = *DataManager::GetInstance();
    data.initFile(false);
    fillFromSampleContent(data, english);
    data.isEnglish = false;

    shootLogin(data, english);
    shootHomePage();
    shootPersonalCentre();
    return 0;
}
