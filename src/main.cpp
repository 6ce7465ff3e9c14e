#include "Common/DataManager.h"
#include "Common/MySQLManager.h"
#include "Common/QtOwnTexts.h"
#include "Common/RegionTest.h"
#include "Common/StartupSettings.h"
#include "InitForm.h"
#include "account/QLoginForm.h"
#include "shell/SharedStandardIcons.h"

#include <QApplication>
#include <QDebug>
#include <QTranslator>

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(img);
    QApplication app(argc, argv);
    SharedStandardIcons::install();

    DataManager* data = DataManager::GetInstance();
    data->isOverseas = isCnip();
    MySQLManager* server = MySQLManager::GetInstance();  // picks its server set from isOverseas
    data->initFile(data->isOverseas);

    const StartupSettings settings = StartupSettings::read(data->settingFilePath());
    if (settings.english())
        data->isEnglish = true;
    QtOwnTexts::follow(data->isEnglish);
    qDebug() << "the system/key :" << settings.key;

    // Built on every start: it reads the settings and fetches its terms files even when unseen.
    auto* login = new QLoginForm;

    const QStringList account = lookUpRememberedAccount(settings, *server);
    if (chooseStartupRoute(settings, account) == StartupRoute::AutoLogin) {
        (new InitForm)->show();
    } else if (login->exec() == QDialog::Accepted) {
        (new InitForm)->show();
    } else {
        // Escape leaves no window open: end the process instead of idling without one.
        delete login;
        return 0;
    }

    auto* translator = new QTranslator;
    if (data->isEnglish)
        translator->load(QStringLiteral(":/en.qm"));
    QApplication::installTranslator(translator);

    qDebug() << "start running!";
    return app.exec();
}
