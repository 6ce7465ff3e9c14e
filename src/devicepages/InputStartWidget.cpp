#include "devicepages/InputStartWidget.h"
#include "ui_InputStartWidget.h"

#include "UsbManage/ImportStaging.h"
#include "devicepages/DevicePages.h"
#include "devicepages/ProgressForm.h"
#include "shell/FileDialogs.h"

#include <QDebug>

InputStartWidget::InputStartWidget(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::InputStartWidget)
{
    ui->setupUi(this);
}

InputStartWidget::~InputStartWidget()
{
    delete ui;
}

void InputStartWidget::on_pushButton_clicked()
{
    if (!DevicePages::receiverCheckPasses())
        return;
    const QString path = FileDialogs::openFileName(this, tr("选择文件路径"), QString(),
                                                      QStringLiteral("Model File(*.kqmdl)"));
    qDebug() << "filename : " << path;
    if (path.isEmpty())
        return;
    const int result = DevicePages::runJob(isOffline, tr("打开模型文件..."), ProgressModelFileLoad, path);
    if (result == DevicePages::JobNotStarted)
        return;  // nothing was read: what is staged stays
    if (result == 1) {
        emit nextWidget(4);
        return;
    }
    // A file that failed its check, or that the user declined, must not be imported later.
    ImportStaging::clear();
}
