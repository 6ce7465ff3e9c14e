#pragma once

#include <QDialog>
#include <QString>

class CodeSender;
class KVDAFtpTools;
class QTimer;

namespace Ui { class QLoginForm; }

// The modal, frameless login dialog: log-in with a six-digit code sent by SMS (an 11-digit
// mobile number) or by cloud e-mail (an e-mail address); an account the server does not know is
// registered on the fly. It also switches the language, shows the terms, fetches the terms
// files 1000 ms after construction and offers the offline mode.
//
// exec() returns Accepted only after a verified log-in, with "setting.ini" written, the HID link
// closed and the offline flag cleared. The close button ends the process.
class QLoginForm : public QDialog
{
    Q_OBJECT
public:
    explicit QLoginForm(QWidget* parent = nullptr);
    ~QLoginForm() override;

    // The kinds of message on the tip line.
    enum TipsType02 {
        NetworkError = 0,   // "网络异常,请稍后再试!"
        CodeSent = 1,       // "验证码已发送,请查看手机/邮箱!"
        CodeWrong = 2,      // "验证码错误!"
        AccountWrong = 3,   // "请输入正确的邮箱或者手机号"
        TermsUnticked = 4   // "请阅读隐私协议并勾选！"
    };

    // The code sender, so that tests can set the codes' clock.
    CodeSender* codeSender() const { return codes; }

protected:
    void timerEvent(QTimerEvent* event) override;

private slots:
    void onMiniBtnFunction();
    void onCanselBtnFunction();
    void onSendMessagebox();
    void onLoginBtnFunction();
    void onInputUserLabel(QString user);
    void onInputPwdLabel(QString pwd);
    void on_pushButton_clicked();
    void onLanBtnFun();
    void onInitTimeFun();
    void on_modeBtn_clicked();

private:
    void initCode();
    void onCodeSent(bool ok);
    void onShowinforLabel(TipsType02 kind);
    void showTip(const QString& text, bool good = false);
    void retranlateUi();
    void setLoginEnabled(bool enabled);
    void setCodeButtonCounting(bool counting);

    bool englishMode = false;
    QTimer* initTimer = nullptr;
    Ui::QLoginForm* ui;
    QString typedAccount;
    QString typedCode;
    QString loginAccount;
    int countdownTimerId = 0;
    int tipTimerId = 0;
    int tickCount = 0;
    bool codeReady = true;
    CodeSender* codes = nullptr;
    // The terms files come on a transfer of their own, so that they never take the place of the
    // splash's start-up download in the shared queue.
    KVDAFtpTools* termsDownload = nullptr;
};
