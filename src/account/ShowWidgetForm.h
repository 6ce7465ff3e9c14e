#pragma once

#include <QDialog>
#include <QString>

class CodeSender;
class QTimer;

namespace Ui { class ShowWidgetForm; }

// Proves that the user controls a new mobile number or e-mail address before the personal data
// page stores it: a code goes to the address, and only that code typed back, for that address,
// accepts the dialog (exec() 1) after emitting the address. The close button rejects (0).
class ShowWidgetForm : public QDialog
{
    Q_OBJECT
public:
    explicit ShowWidgetForm(QWidget* parent = nullptr);
    ~ShowWidgetForm() override;

    // Prepares one change: of the e-mail address (mail) or of the mobile number; the address
    // typed must be of that kind.
    void onInitWidget(bool mail);

    CodeSender* codeSender() const { return codes; }

signals:
    void onSendUser(QString user);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_closeBtn_clicked();
    void on_CodeBtn_clicked();
    void on_pushButton_clicked();
    void handleTimeout();
    void clearTimeout();

private:
    void onCodeSent(bool ok);
    void showTip(const QString& text);
    void setCodeButtonReady();

    Ui::ShowWidgetForm* ui;
    QTimer* countdownTimer;
    QTimer* clearTimer;
    CodeSender* codes;
    bool codeReady = true;
    int tickCount = 0;
    bool mailMode = false;
};
