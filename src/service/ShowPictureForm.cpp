/*
 * Shows the success dialog after a repair declaration as a frameless modal box centred over the
 * main window. In English it replaces the left text with a fixed English message. Both of its
 * buttons close it through accept().
 */
#include "service/ShowPictureForm.h"
#include "ui_ShowPictureForm.h"

#include "Common/DataManager.h"
#include "shell/WindowPlacement.h"

namespace {
// This is plain Latin-1 text whose space runs are sized for the 58-column wrap set in the
// constructor.
const char* const kEnglishText =
    "               Successfully submitted!                                     We have sent you a "
    "repair query code on your phone, which                                     can be used to "
    "check the repair progress in the future!                                     Please add "
    "after-sales WeChat to directly communicate                                                 "
    "details such as item shipping!";
}

ShowPictureForm::ShowPictureForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ShowPictureForm)
{
    ui->setupUi(this);
    makeModalFrameless(this);
    centreOverMainWindow(this);
    if (DataManager::GetInstance()->isEnglish) {
        // Its runs of blanks end the lines when a line holds 58 characters, whatever the font.
        ui->textBrowserLeft->setLineWrapMode(QTextEdit::FixedColumnWidth);
        ui->textBrowserLeft->setLineWrapColumnOrWidth(58);
        ui->textBrowserLeft->setPlainText(QString::fromLatin1(kEnglishText));
    }
}

ShowPictureForm::~ShowPictureForm()
{
    delete ui;
}

void ShowPictureForm::on_pushButton01_clicked()
{
    accept();
}

void ShowPictureForm::on_closeBtn_clicked()
{
    accept();
}
