/*
 * Runs the contact change dialog. The typed address must match the mode set by onInitWidget, and a
 * code is then sent through CodeSender. Its sendFinished answer starts a one-second countdown that
 * keeps the code button from sending again until the countdown ends. The confirm button asks
 * CodeSender to check the typed code against the typed address, and only an accepted check emits
 * the address and accepts. A second timer clears the tip line three seconds after each tip, and
 * onInitWidget must run before each exec so that the mode, countdown and button start fresh.
 */
#include "account/ShowWidgetForm.h"
#include "ui_ShowWidgetForm.h"

#include "Common/MySQLManager.h"
#include "account/ButtonLooks.h"
#include "account/CodeSender.h"
#include "shell/PlaceholderLook.h"
#include "shell/WindowLooks.h"
#include "shell/WindowPlacement.h"

#include <QTimer>

namespace {

// Milliseconds a tip stays on the line before clearTimeout wipes it.
constexpr int TipMs = 3000;
// The button counts 59 down to 0 and is ready again at the next tick.
constexpr int LastCount = 59;

} // namespace

ShowWidgetForm::ShowWidgetForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ShowWidgetForm)
    , countdownTimer(new QTimer(this))
    , clearTimer(new QTimer(this))
    , codes(new CodeSender(this))
{
    ui->setupUi(this);
    dimPlaceholders(this);
    makeModalFrameless(this);
    ui->closeBtn->setStyleSheet(WindowLooks::closeButton());
    ui->CodeBtn->setText(tr("获取验证码"));
    ui->CodeBtn->setStyleSheet(ButtonLooks::codeReady());
    connect(countdownTimer, &QTimer::timeout, this, &ShowWidgetForm::handleTimeout);
    connect(clearTimer, &QTimer::timeout, this, &ShowWidgetForm::clearTimeout);
    connect(codes, &CodeSender::sendFinished, this, &ShowWidgetForm::onCodeSent);
}

ShowWidgetForm::~ShowWidgetForm()
{
    delete ui;
}

// Over the upper third of the page that runs the dialog.
void ShowWidgetForm::showEvent(QShowEvent* event)
{
    // The page's local point is mapped to screen coordinates because move() on this frameless
    // top-level dialog takes global positions.
    if (QWidget* page = parentWidget())
        move(page->mapToGlobal(QPoint((page->width() - width()) / 2, (page->height() - height()) / 3)));
    QDialog::showEvent(event);
}

void ShowWidgetForm::onInitWidget(bool mail)
{
    mailMode = mail;
    tickCount = 0;
    // A countdown left over from an earlier change is stopped, so the code button is usable at
    // once.
    countdownTimer->stop();
    setCodeButtonReady();
    codes->forget();
    ui->pwd->clear();
    ui->user->clear();
    if (mail) {
        ui->label_3->setText(tr("修改邮箱"));
        ui->user->setPlaceholderText(tr("请输入邮箱"));
    } else {
        ui->label_3->setText(tr("修改手机号"));
        ui->user->setPlaceholderText(tr("请输入手机号码+(86)"));
    }
    ui->pwd->setPlaceholderText(tr("请输入验证码"));
}

void ShowWidgetForm::setCodeButtonReady()
{
    codeReady = true;
    ui->CodeBtn->setEnabled(true);
    ui->CodeBtn->setText(tr("获取验证码"));
    ui->CodeBtn->setStyleSheet(ButtonLooks::codeReady());
}

void ShowWidgetForm::showTip(const QString& text)
{
    clearTimer->start(TipMs);
    ui->inforLabel->setText(text);
}

void ShowWidgetForm::clearTimeout()
{
    ui->inforLabel->clear();
    clearTimer->stop();
}

void ShowWidgetForm::on_CodeBtn_clicked()
{
    ui->inforLabel->clear();
    if (!MySQLManager::GetInstance()->connectStatus()) {
        showTip(tr("网络异常,请稍后再试!"));
        return;
    }
    const QString address = ui->user->text();
    const VerificationCodes::Kind wanted = mailMode ? VerificationCodes::Kind::Mail : VerificationCodes::Kind::Phone;
    // kindOf classifies the typed text, so a phone number in mail mode, or the reverse, is refused
    // like an unrecognised address.
    if (VerificationCodes::kindOf(address) != wanted) {
        showTip(tr("账号错误!"));
        return;
    }
    // The checks above still run during a countdown, so a wrong address shows its tip even while
    // sending is blocked.
    if (!codeReady)
        return;
    // No second code while this one is on its way (an e-mail send waits for the service).
    ui->CodeBtn->setEnabled(false);
    ui->CodeBtn->setStyleSheet(ButtonLooks::codeCounting());
    codes->send(address);
}

void ShowWidgetForm::onCodeSent(bool ok)
{
    // The button is re-enabled either way; on success it keeps the counting look until the
    // countdown ends.
    ui->CodeBtn->setEnabled(true);
    if (!ok) {
        setCodeButtonReady();
        showTip(CodeSender::sendFailedText());
        return;
    }
    tickCount = 0;
    countdownTimer->start(1000);
    ui->CodeBtn->setStyleSheet(ButtonLooks::codeCounting());
    if (mailMode)
        showTip(tr("验证码已发送,请查看手机/邮箱!"));
}

void ShowWidgetForm::handleTimeout()
{
    // Example: the first tick, with tickCount 0, gives left 59 and the sixtieth gives 0. The
    // sixty-first gives -1, which stops the timer and restores the button about 61 seconds after
    // the send.
    const int left = LastCount - tickCount++;
    if (left >= 0) {
        codeReady = false;
        ui->CodeBtn->setText(QString::number(left) + tr("s后重发"));
        return;
    }
    countdownTimer->stop();
    setCodeButtonReady();
}

void ShowWidgetForm::on_pushButton_clicked()
{
    const QString typed = ui->pwd->text();
    const QString address = ui->user->text();
    const VerificationCodes::Check check = codes->check(address, typed);
    // A click with no code asked for and an empty field does nothing, not even a tip.
    if (check == VerificationCodes::Check::NoCode && typed.isEmpty())
        return;  // nothing asked for, nothing typed
    if (check != VerificationCodes::Check::Accepted) {
        showTip(CodeSender::refusalText(check));
        return;
    }
    // The address is emitted before accept(), so a receiver connected to onSendUser already has it
    // when exec() returns 1.
    emit onSendUser(address);
    accept();
}

void ShowWidgetForm::on_closeBtn_clicked()
{
    reject();
}
