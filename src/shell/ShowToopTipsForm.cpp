/*
 * Each box is built frameless and modal and centred over the main window, then filled by
 * onInitWidget(); ask() and tell() build a box on the stack, run it to its end and copy out
 * closeBtnUsed before the box is destroyed.
 */
#include "shell/ShowToopTipsForm.h"
#include "ui_ShowToopTipsForm.h"

#include "shell/WindowLooks.h"
#include "shell/WindowPlacement.h"

#include <QCloseEvent>

ShowToopTipsForm::ShowToopTipsForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ShowToopTipsForm)
{
    ui->setupUi(this);
    makeModalFrameless(this);
    ui->closeBtn->setStyleSheet(WindowLooks::closeButton());
    centreOverMainWindow(this);
}

ShowToopTipsForm::~ShowToopTipsForm()
{
    delete ui;
}

void ShowToopTipsForm::onInitWidget(const QString& title, const QString& text, const QString& okText,
                                    const QString& cancelText)
{
    // onInitWidget() may be called again on the same box; every field is set anew each time.
    ui->textBrowserLeft->clear();
    ui->title->setText(title);
    // Plain text: messages may carry names or replies from a device or a server.
    ui->textBrowserLeft->setPlainText(text);
    ui->pushButton01->setText(okText);
    // With an empty okText only the second button, the close button, Escape or a close can end the
    // box.
    ui->pushButton01->setVisible(!okText.isEmpty());
    ui->pushButton02->setText(cancelText);
    ui->pushButton02->setVisible(!cancelText.isEmpty());
}

int ShowToopTipsForm::ask(const QString& text, const QString& okText, const QString& cancelText,
                          bool* closeUsed)
{
    ShowToopTipsForm box;
    box.onInitWidget(tr("提示"), text, okText, cancelText);
    const int result = box.exec();
    if (closeUsed)
        *closeUsed = box.closeBtnUsed;
    return result;
}

void ShowToopTipsForm::tell(const QString& text)
{
    ask(text, tr("确定"), QString());
}

void ShowToopTipsForm::closeEvent(QCloseEvent* event)
{
    // Accepting the event lets the close go on and hide the box.
    event->accept();
}

void ShowToopTipsForm::on_pushButton01_clicked()
{
    accept();
}

void ShowToopTipsForm::on_pushButton02_clicked()
{
    reject();
}

void ShowToopTipsForm::on_closeBtn_clicked()
{
    closeBtnUsed = true;
    // Returns the same result as the first button; only closeBtnUsed tells the two apart, which is
    // why ask() reads it right after exec().
    accept();
}
