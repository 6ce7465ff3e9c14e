#include "devicepages/OutputStartForm.h"
#include "ui_OutputStartForm.h"

#include "UsbManage/PageHandshakes.h"
#include "devicepages/DevicePages.h"
#include "devicepages/ProgressForm.h"

OutputStartForm::OutputStartForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::OutputStartForm)
{
    ui->setupUi(this);
}

OutputStartForm::~OutputStartForm()
{
    delete ui;
}

void OutputStartForm::on_pushButton_clicked()
{
    if (!DevicePages::receiverCheckPasses())
        return;
    if (DevicePages::runJob(isOffline, tr("加载模型数据..."), ProgressModelList) != 1)
        return;
    // Shown also when the mode was not confirmed: the export job sets the mode itself.
    enterExportMode();
    emit nextWidget(3);
}
