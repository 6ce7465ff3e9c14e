#include "account/QLoginForm.h"
#include "ui_QLoginForm.h"

#include "Common/DataManager.h"

#include <QSettings>
#include <cstdlib>

QLoginForm::QLoginForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::QLoginForm)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    QSettings settings(DataManager::GetInstance()->settingFilePath(), QSettings::IniFormat);
    settings.setIniCodec("GB2312");
    ui->user->setText(settings.value("system/user").toString());
}

QLoginForm::~QLoginForm()
{
    delete ui;
}

void QLoginForm::on_loginBtn_clicked()
{
    const QString account = ui->user->text().trimmed();
    if (account.isEmpty())
        return;
    DataManager* data = DataManager::GetInstance();
    data->onSetSettingFile("system/key", "0");
    data->onSetSettingFile("system/user", account);
    data->onSetSettingFile("system/showPwd", "1");
    data->onSetSettingFile("system/remarks1", data->isEnglish ? "en" : "ch");
    data->isOfflineMode = false;
    accept();
}

void QLoginForm::on_closeBtn_clicked()
{
    std::exit(0);
}
