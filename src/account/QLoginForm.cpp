/*
 * Runs the login dialog: the user types a phone number or e-mail, asks CodeSender for a
 * verification code, ticks the terms box and logs in, and accept() then hands over to the caller.
 * One QObject timer id drives the 60 s resend countdown and another clears the tip line after 5 s,
 * both through timerEvent. A one-shot timer downloads the terms files a second after start. The
 * language button swaps the installed translator and retranslates the texts, and the offline
 * button opens the devices window without logging in.
 */
#include "account/QLoginForm.h"
#include "ui_QLoginForm.h"

#include "Common/AccountRecord.h"
#include "Common/DataManager.h"
#include "Common/KVDAFtpTools.h"
#include "Common/QtOwnTexts.h"
#include "Common/MySQLManager.h"
#include "UsbManage/USBManager.h"
#include "account/ButtonLooks.h"
#include "account/CodeSender.h"
#include "account/InforForm.h"
#include "devicepages/OnLineForm.h"
#include "shell/PlaceholderLook.h"
#include "shell/ProgramEnd.h"
#include "shell/WindowBackground.h"
#include "shell/WindowDrag.h"
#include "shell/WindowLooks.h"
#include "shell/WindowPlacement.h"

#include <QApplication>
#include <QDate>
#include <QDebug>
#include <QFile>
#include <QSettings>
#include <QTimer>
#include <QTimerEvent>
#include <QTranslator>

namespace {

// The translator of the language switch; it outlives the dialog and serves every later window.
QTranslator* loginTranslator = nullptr;

// A tip stays this long before timerEvent clears it.
constexpr int TipMs = 5000;
// Seconds before another code can be asked for.
constexpr int CountdownSeconds = 60;
// The button text names the language the next click switches to.
const QString EnglishName = QStringLiteral("English");
const QString ChineseName = QStringLiteral("中文简体");

// Looks for the enabled and disabled login button, set together with setEnabled in
// setLoginEnabled.
const QString LoginEnabledLook = QStringLiteral(
    "QPushButton{border-image: url(:/Img/LoginCan.png); color: rgb(28, 99, 164); font: 16px \"Microsoft YaHei UI\";}"
    "QPushButton:hover{border-image: url(:/Img/LoginBtnHos.png); color: white;}");
const QString LoginDisabledLook = QStringLiteral(
    "QPushButton{border-image: url(:/Img/LoginCanNot.png); color: #19518A; font: 16px \"Microsoft YaHei UI\";}");

// A terms text. Unquoted commas make QSettings read a list, though the file meant one text.
QString termsValue(const QSettings& file, const QString& key)
{
    // Joining with commas gives the list back as one text; a plain value is returned as it is.
    const QVariant value = file.value(key);
    return value.type() == QVariant::StringList ? value.toStringList().join(',') : value.toString();
}

} // namespace

QLoginForm::QLoginForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::QLoginForm)
{
    makeModalFrameless(this);
    ui->setupUi(this);
    // The drag helper is parented to the dialog and lives as long as it does.
    new WindowDrag(this);

    ui->labelOne->setPixmap(QPixmap(QStringLiteral(":/Img/user.png")));
    ui->user->setPlaceholderText(tr("(+86)手机号/邮箱号"));
    ui->pwdLine->setPlaceholderText(tr("请输入验证码"));
    dimPlaceholders(this);
    ui->user->setFocus();

    initCode();
    // Sending is asynchronous; sendFinished brings the result to onCodeSent.
    codes = new CodeSender(this);
    connect(codes, &CodeSender::sendFinished, this, &QLoginForm::onCodeSent);

    setWindowBackground(this, QStringLiteral(":/Img/newGroundBack.png"));

    ui->minBtn->setStyleSheet(WindowLooks::minimiseButton());
    ui->closeBtn->setStyleSheet(WindowLooks::closeButton());
    connect(ui->minBtn, &QPushButton::clicked, this, &QLoginForm::onMiniBtnFunction);
    connect(ui->closeBtn, &QPushButton::clicked, this, &QLoginForm::onCanselBtnFunction);
    // Login stays disabled until both fields hold text.
    setLoginEnabled(false);

    connect(ui->CodeBtn, &QPushButton::clicked, this, &QLoginForm::onSendMessagebox);
    connect(ui->loginBtn, &QPushButton::clicked, this, &QLoginForm::onLoginBtnFunction);
    connect(ui->user, &QLineEdit::textChanged, this, &QLoginForm::onInputUserLabel);
    connect(ui->pwdLine, &QLineEdit::textChanged, this, &QLoginForm::onInputPwdLabel);
    connect(ui->LanBtn, &QPushButton::clicked, this, &QLoginForm::onLanBtnFun);

    DataManager* data = DataManager::GetInstance();
    // Read with the GB2312 codec, like the other ini files here.
    QSettings settings(data->settingFilePath(), QSettings::IniFormat);
    settings.setIniCodec("GB2312");
    // The signal is already connected, so this also runs onInputUserLabel, which clears the code
    // field and sets the login button.
    ui->user->setText(settings.value(QStringLiteral("system/user")).toString());

    initTimer = new QTimer(this);
    connect(initTimer, &QTimer::timeout, this, &QLoginForm::onInitTimeFun);
    // Fires once: onInitTimeFun stops it and starts the terms download one second after the dialog
    // is built.
    initTimer->start(1000);

    const QString marker = data->dirs.fileDir + QStringLiteral("/TEST.txt");
    // The marker file makes the terms dialog open at start once; removing it keeps later starts
    // from doing so.
    if (QFile::exists(marker)) {
        on_pushButton_clicked();
        QFile::remove(marker);
    }

    ui->picture->setPixmap(QPixmap(QStringLiteral(":/Img/chinese.png")));
    // One pass through the language switch installs the translator and retranslates when
    // DataManager holds English.
    if (data->isEnglish)
        onLanBtnFun();
}

QLoginForm::~QLoginForm()
{
    delete ui;
}

// ---- code button ---------------------------------------------------------------------------

void QLoginForm::setCodeButtonCounting(bool counting)
{
    ui->CodeBtn->setStyleSheet(counting ? ButtonLooks::codeCounting() : ButtonLooks::codeReady());
}

void QLoginForm::initCode()
{
    // Resets the code button to ready, with its text, its look and no countdown timer; used at
    // start, after a failed send and when the countdown ends.
    codeReady = true;
    ui->CodeBtn->setText(tr("获取验证码"));
    if (countdownTimerId)
        killTimer(countdownTimerId);
    countdownTimerId = 0;
    setCodeButtonCounting(false);
}

void QLoginForm::onSendMessagebox()
{
    const QString account = ui->user->text();
    if (VerificationCodes::kindOf(account) == VerificationCodes::Kind::Invalid) {
        onShowinforLabel(AccountWrong);
        return;
    }
    if (!MySQLManager::GetInstance()->connectStatus()) {
        onShowinforLabel(NetworkError);
        return;
    }
    // During the countdown codeReady is false and the click does nothing; the account and network
    // checks come first, so their tips still show.
    if (!codeReady)
        return;
    // No second code while this one is on its way (an e-mail send waits for the service).
    ui->CodeBtn->setEnabled(false);
    setCodeButtonCounting(true);
    codes->send(account);
}

void QLoginForm::onCodeSent(bool ok)
{
    // A failed send resets the button at once so the user can ask again; success starts the
    // countdown from zero and replaces any older countdown timer.
    ui->CodeBtn->setEnabled(true);
    if (!ok) {
        initCode();
        showTip(CodeSender::sendFailedText());
        return;
    }
    tickCount = 0;
    if (countdownTimerId)
        killTimer(countdownTimerId);
    countdownTimerId = startTimer(1000, Qt::CoarseTimer);
    setCodeButtonCounting(true);
    onShowinforLabel(CodeSent);
}

void QLoginForm::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == countdownTimerId) {
        // Trace: the first tick has n 0 and shows 59s, the 59th shows 1s, and the 60th gives left
        // 0 and resets the button, about 60 s after the send.
        const int n = tickCount++;
        const int left = CountdownSeconds - 1 - n;
        if (left < 1) {
            initCode();
        } else {
            codeReady = false;
            ui->CodeBtn->setText(QString::number(left) + tr("s后重发"));
        }
    } else if (event->timerId() == tipTimerId) {
        // The tip timer keeps firing until it finds text to clear, then it is killed.
        if (!ui->inforLabel->text().isEmpty()) {
            ui->inforLabel->clear();
            killTimer(tipTimerId);
            tipTimerId = 0;
        }
    }
}

// ---- tip line and fields -------------------------------------------------------------------

void QLoginForm::showTip(const QString& text, bool good)
{
    // Good tips are blue and others red; each tip restarts the 5 s timer, so the latest one gets
    // its full time.
    ui->inforLabel->setStyleSheet(QStringLiteral("font: 13px \"Microsoft YaHei UI\"; color: %1;")
                                      .arg(good ? QStringLiteral("rgb(78, 211, 245)") : QStringLiteral("rgb(255, 0, 0)")));
    ui->inforLabel->setText(text);
    if (tipTimerId)
        killTimer(tipTimerId);
    tipTimerId = startTimer(TipMs, Qt::CoarseTimer);
}

void QLoginForm::onShowinforLabel(TipsType02 kind)
{
    switch (kind) {
    case CodeSent:
        showTip(tr("验证码已发送,请查看手机/邮箱!"), true);
        return;
    case CodeWrong:
        showTip(tr("验证码错误!"));
        return;
    case AccountWrong:
        showTip(tr("请输入正确的邮箱或者手机号"));
        return;
    case TermsUnticked:
        showTip(tr("请阅读隐私协议并勾选！"));
        return;
    case NetworkError:
        // A network error, like any value not listed, falls through to the network text.
        break;
    }
    showTip(tr("网络异常,请稍后再试!"));
}

void QLoginForm::setLoginEnabled(bool enabled)
{
    ui->loginBtn->setStyleSheet(enabled ? LoginEnabledLook : LoginDisabledLook);
    ui->loginBtn->setEnabled(enabled);
}

void QLoginForm::onInputUserLabel(QString user)
{
    ui->inforLabel->clear();
    // Changing the account empties the code field, whose textChanged then runs onInputPwdLabel
    // too.
    ui->pwdLine->clear();
    typedAccount = user;
    // Enabled only while both fields are non-empty.
    setLoginEnabled(!ui->user->text().isEmpty() && !ui->pwdLine->text().isEmpty());
}

void QLoginForm::onInputPwdLabel(QString pwd)
{
    ui->inforLabel->clear();
    typedCode = pwd;
    setLoginEnabled(!ui->user->text().isEmpty() && !ui->pwdLine->text().isEmpty());
}

// ---- log-in --------------------------------------------------------------------------------

void QLoginForm::onLoginBtnFunction()
{
    // Checks run in this order: server connection, terms box, account form, then the code against
    // this account; the first failure shows its tip and stops.
    loginAccount = ui->user->text();
    if (!MySQLManager::GetInstance()->connectStatus()) {
        onShowinforLabel(NetworkError);
        return;
    }
    if (!ui->checkBox->isChecked()) {
        onShowinforLabel(TermsUnticked);
        return;
    }
    // The account's form is checked before it reaches any lookup.
    if (VerificationCodes::kindOf(loginAccount) == VerificationCodes::Kind::Invalid) {
        onShowinforLabel(AccountWrong);
        return;
    }
    const VerificationCodes::Check check = codes->check(loginAccount, ui->pwdLine->text());
    if (check != VerificationCodes::Check::Accepted) {
        showTip(CodeSender::refusalText(check));
        return;
    }

    // A login the server did not record still goes on; only a debug line is written.
    const AccountRecord::Login recorded = AccountRecord::recordLogin(loginAccount, QDate::currentDate());
    if (recorded == AccountRecord::Login::NotRecorded)
        qDebug() << "log-in not recorded on the server; it is tried again at the next log-in";

    DataManager* data = DataManager::GetInstance();
    // The account and language are saved for the next start, and the USB link is closed and
    // offline mode cleared before accept() ends the dialog.
    data->onSetSettingFile(QStringLiteral("system/key"), QStringLiteral("0"));
    data->onSetSettingFile(QStringLiteral("system/user"), loginAccount);
    data->onSetSettingFile(QStringLiteral("system/showPwd"), QStringLiteral("1"));
    USBManager::GetInstance()->onFunctionClose();
    data->isOfflineMode = false;
    data->onSetSettingFile(QStringLiteral("system/remarks1"), data->isEnglish ? QStringLiteral("en") : QStringLiteral("ch"));
    accept();
}

// ---- language, terms, start download, offline mode -----------------------------------------

void QLoginForm::onLanBtnFun()
{
    // The old translator is removed and deleted before a new one is made, so at most one from this
    // switch is installed.
    if (loginTranslator) {
        QApplication::removeTranslator(loginTranslator);
        delete loginTranslator;
    }
    loginTranslator = new QTranslator;
    DataManager* data = DataManager::GetInstance();
    // A set englishMode means the dialog goes back to Chinese: the translator is loaded but not
    // installed, so tr() gives the source texts.
    if (englishMode) {
        ui->LanBtn->setText(EnglishName);
        englishMode = false;
        data->isEnglish = false;
        loginTranslator->load(QStringLiteral(":/en.qm"));
    } else {
        // Switching to English installs the translator loaded from en.qm.
        ui->LanBtn->setText(ChineseName);
        englishMode = true;
        data->isEnglish = true;
        loginTranslator->load(QStringLiteral(":/en.qm"));
        QApplication::installTranslator(loginTranslator);
    }
    QtOwnTexts::follow(data->isEnglish);
    // Texts set in code are set again in the new language.
    retranlateUi();
}

void QLoginForm::retranlateUi()
{
    ui->label->setText(tr("验证码登录"));
    ui->loginBtn->setText(tr("登 录"));
    ui->CodeBtn->setText(tr("获取验证码"));
    ui->user->setPlaceholderText(tr("(+86)手机号/邮箱号"));
    ui->pwdLine->setPlaceholderText(tr("请输入验证码"));
    ui->pushButton->setText(tr("我已阅读并同意《隐私政策》,《服务条款》"));
    ui->modeBtn->setText(tr("离线模式"));
    ui->inforLabel_2->setText(tr("未注册账号登录将自动注册"));
    // The language picture follows englishMode.
    ui->picture->setPixmap(QPixmap(englishMode ? QStringLiteral(":/Img/english.png")
                                               : QStringLiteral(":/Img/chinese.png")));
}

void QLoginForm::on_pushButton_clicked()
{
    DataManager* data = DataManager::GetInstance();
    // Saves the language choice, then reads that language's terms and privacy texts from the
    // downloaded ini file.
    data->onSetSettingFile(QStringLiteral("system/remarks1"), data->isEnglish ? QStringLiteral("en") : QStringLiteral("ch"));
    QSettings terms(data->dirs.fileDir + (data->isEnglish ? QStringLiteral("/Login-EN.ini") : QStringLiteral("/Login-CN.ini")),
                    QSettings::IniFormat);
    terms.setIniCodec("GB2312");

    InforForm dialog;
    dialog.termsText = termsValue(terms, QStringLiteral("Tips01/string"));
    dialog.privacyText = termsValue(terms, QStringLiteral("Tips02/string"));
    dialog.onInitWidget(dialog.termsText);
    // The box is ticked only when the terms dialog ends with 1, and unticked otherwise.
    ui->checkBox->setChecked(dialog.exec() == 1);
}

void QLoginForm::onInitTimeFun()
{
    // Stopping at once makes this a one-shot call; the downloader is made on first use and kept.
    initTimer->stop();
    if (!termsDownload)
        termsDownload = new KVDAFtpTools(this);
    termsDownload->downLoadFiles(DataManager::GetInstance()->dirs.fileDir,
                                 {QStringLiteral("/home/qorvel/NewTavlex AssistantV3.2/Login-CN.ini"),
                                  QStringLiteral("/home/qorvel/NewTavlex AssistantV3.2/Login-EN.ini")});
}

void QLoginForm::on_modeBtn_clicked()
{
    DataManager* data = DataManager::GetInstance();
    // Prepares DataManager and parses both device CSV lists, then opens the devices window modally
    // over the login dialog, which stays open.
    data->onDownLoadNext(true);
    data->ParseGeterCSV();
    data->ParseSendorCSV();
    OnLineForm online(nullptr);
    online.onLanBtnFun(!englishMode);
    online.exec();
}

// ---- window --------------------------------------------------------------------------------

void QLoginForm::onMiniBtnFunction()
{
    setWindowState(Qt::WindowMinimized);
}

void QLoginForm::onCanselBtnFunction()
{
    // The close button ends the program through ProgramEnd instead of rejecting the dialog.
    ProgramEnd::now(0);
}
