// Saves a picture of every shell window and every state of the main window's page buttons, so
// that they can be looked at without clicking through the program.
//
//   shell_screens OUTDIR [en]
//
// Run it on a display (Xvfb); "en" installs the English catalogue before the windows are built.
#include "Common/DataManager.h"
#include "InitForm.h"
#include "account/PersoonlyClassForm.h"
#include "shell/LinkWait.h"
#include "shell/MainWidget.h"
#include "shell/ShowGifWidget.h"
#include "shell/ShowToopTipsForm.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

namespace {

// Set once in main from argv[1]; save writes every picture under it.
QString g_outDir;

// Processing pending events first lets the window lay out and paint before it is grabbed.
void save(QWidget* window, const QString& name)
{
    QApplication::processEvents();
    window->grab().save(g_outDir + "/" + name + ".png");
}

// Texts come from the catalogues of the windows that raise these boxes, so an installed English
// translator renders them translated. The pictures named one-button are taken with an empty fourth
// argument.
void shootMessageBoxes()
{
    ShowToopTipsForm update;
    update.onInitWidget(ShowToopTipsForm::tr("提示"), InitForm::tr("检测到有新版本发布，请升级后使用!"),
                        InitForm::tr("确定"), QString());
    update.show();
    save(&update, "messagebox-one-button");

    ShowToopTipsForm offline;
    offline.onInitWidget(ShowToopTipsForm::tr("提示"), InitForm::tr("网络异常/服务器繁忙!"), InitForm::tr("脱机应用"),
                         InitForm::tr("稍后再试"));
    offline.show();
    save(&offline, "messagebox-two-buttons");

    ShowToopTipsForm unverified;
    unverified.onInitWidget(ShowToopTipsForm::tr("提示"),
                            InitForm::tr("新版本安装包未能通过校验，没有启动。安装包位于：%1")
                                .arg("/home/user/TavLex Assistant Files/SEVER A/File/TAVLEX Assistant V3.2.17.run"),
                            InitForm::tr("确定"), QString());
    unverified.show();
    save(&unverified, "messagebox-long-text");

    ShowToopTipsForm failed;
    failed.onInitWidget(ShowToopTipsForm::tr("提示"), ShowGifWidget::tr("文件下载失败，请稍后再试!"),
                        ShowToopTipsForm::tr("确定"), QString());
    failed.show();
    save(&failed, "messagebox-download-failed");

    ShowToopTipsForm busy;
    busy.onInitWidget(ShowToopTipsForm::tr("提示"), LinkWait::tr("遥控器正忙，请稍后再试!"), ShowToopTipsForm::tr("确定"),
                      QString());
    busy.show();
    save(&busy, "messagebox-transmitter-busy");
}

// With overseas set, the main window is pictured once as built. Otherwise each page is selected in
// turn, then the person button is hovered and its menu popped up.
void shootMainWindow(bool overseas)
{
    DataManager::GetInstance()->isOverseas = overseas;
    MainWidget window;
    window.show();
    if (overseas) {
        save(&window, "main-second-server-set");
        return;
    }
    const char* pages[] = {"home", "devices", "repair", "faq", "product"};
    // Relies on eWidget values 0 to 4 following the order of the names in pages.
    for (int page = 0; page < 5; ++page) {
        window.onModifyButton(MainWidget::eWidget(page));
        save(&window, QString("main-%1").arg(pages[page]));
    }
    window.onModifyButton(MainWidget::HomePage);
    auto* person = window.findChild<QPushButton*>("PersonalBtn");
    // A synthetic hover event gives the button its hover look without moving the pointer.
    QEvent enter(QEvent::HoverEnter);
    QApplication::sendEvent(person, &enter);
    save(&window, "main-person-hover");
    person->menu()->popup(window.mapToGlobal(person->geometry().bottomLeft()));
    // Lets the popup show and paint before its menu is grabbed as a window of its own.
    QApplication::processEvents();
    save(person->menu(), "main-person-menu");
    person->menu()->hide();
    delete window.personalCentre;
}

} // namespace

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(img);
    QApplication app(argc, argv);
    // Without OUTDIR nothing is set up and the exit code is 2.
    if (argc < 2) {
        qWarning("usage: shell_screens OUTDIR [en]");
        return 2;
    }
    g_outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_outDir);
    // home lives until main returns, so HOME names an existing folder for every window built. The
    // folder is removed on return.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    DataManager* data = DataManager::GetInstance();
    data->initFile(false);

    QTranslator english;
    // The translator is installed before any window is built so that their texts come out
    // translated; isEnglish is set to match.
    if (argc > 2 && QByteArray(argv[2]) == "en") {
        data->isEnglish = true;
        english.load(":/en.qm");
        QApplication::installTranslator(&english);
    }

    InitForm splash;
    splash.initTimer->stop();  // a picture only: no start-up
    splash.show();
    save(&splash, "splash");
    splash.hide();

    shootMessageBoxes();

    // The wait box gets a 1016 by 626 parent. Its timer is stopped so that only the still picture
    // is taken.
    QWidget owner;
    owner.resize(1016, 626);
    ShowGifWidget wait(&owner);
    wait.timer->stop();
    wait.onSetInfo(InitForm::tr("下载最新安装包中"));
    wait.show();
    save(&wait, "waitbox");
    wait.hide();

    // The overseas run comes last, so isOverseas is left true until exit.
    shootMainWindow(false);
    shootMainWindow(true);
    return 0;
}
