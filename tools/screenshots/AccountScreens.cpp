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
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

void shootLogin(DataManager& data, bool english)
{
    data.isEnglish = english;  // the dialog switches itself, and the rest of the run follows
    QLoginForm login;
    login.findChild<QLineEdit*>("user")->setText(QStringLiteral("13800000000"));
    login.show();
    saveWindow(&login, "login");

    InforForm terms;
    QSettings file(data.dirs.fileDir + (english ? "Login-EN.ini" : "Login-CN.ini"), QSettings::IniFormat);
    file.setIniCodec("GB2312");
    terms.termsText = file.value("Tips01/string").toString();
    terms.onInitWidget(terms.termsText);
    terms.show();
    saveWindow(&terms, "terms");
}

void shootHomePage()
{
    QWidget frame;
    frame.resize(1016, 581);
    setWindowBackground(&frame, QStringLiteral(":/Img/BackgroudImage.jpg"));
    auto* home = new QHomeWidgetForm(&frame);
    home->move(28, 20);
    frame.show();
    saveWindow(&frame, "home-no-device");
    SimBus::instance().plugNew(0x5750);
    // Found when the device read starts; pictured once it has ended.
    if (QTest::qWaitFor([] { return DeviceJobs::anyRunning(); }, 5000)
        && !QTest::qWaitFor([] { return !DeviceJobs::anyRunning(); }, 20000))
        qWarning("the device read did not end");
    saveWindow(&frame, "home-device");
    SimBus::instance().unplugAll();
}

void shootPersonalCentre()
{
    PersoonlyClassForm centre;
    centre.show();
    const char* pages[] = {"centre-personal-data", "centre-version", "centre-contact"};
    for (int page = 0; page < 3; ++page) {
        centre.onSetCurrentWidget(page);
        saveWindow(&centre, pages[page]);
    }
    ShowWidgetForm* change = centre.findChild<Widget01Form*>()->contactChangeDialog();
    change->onInitWidget(false);
    change->show();
    saveWindow(change, "contact-change-phone");
    change->onInitWidget(true);
    saveWindow(change, "contact-change-mail");
}

} // namespace

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(img);
    QApplication app(argc, argv);
    const SampleRun run(argc, argv);
    if (!run.valid())
        return 2;
    DataManager& data = *DataManager::GetInstance();
    data.isEnglish = false;

    shootLogin(data, run.english());
    shootHomePage();
    shootPersonalCentre();
    return 0;
}
