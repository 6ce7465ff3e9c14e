/*
 * Collects one product feedback, checks its required fields and hands a ProductFeedback to
 * FeedbackSubmission::run. The AttachmentPicker, bound to fileCombox and showFiles, supplies the
 * attachment paths. Every message goes through showStatus, whose single timer clears the status
 * line and hides the success label after 3000 ms. A failure before the record is stored leaves the
 * form as it is; once the record is stored the form is reset. Choosing a contact way fills the
 * contact field from the user's stored contacts.
 */
#include "service/ProductWidgetForm.h"
#include "ui_ProductWidgetForm.h"

#include "Common/DataManager.h"
#include "Common/MySQLManager.h"
#include "aftersales/FeedbackSubmission.h"
#include "service/AttachmentPicker.h"
#include "service/ListViews.h"
#include "shell/WindowDrag.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QTimerEvent>

ProductWidgetForm::ProductWidgetForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ProductWidgetForm)
{
    ui->setupUi(this);
    connect(ui->saveBtn, &QPushButton::clicked, this, &ProductWidgetForm::onSaveBtnFun);
    connect(ui->comboBox03, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ProductWidgetForm::currentTextFunction);

    setAutoFillBackground(true);
    QPalette background = palette();
    // The background is scaled to the widget's size at construction time; it is not scaled again
    // when the widget is resized later.
    background.setBrush(QPalette::Window, QPixmap(QStringLiteral(":/Img/AddProductWidget.png"))
                                              .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    setPalette(background);

    picker = new AttachmentPicker(ui->fileCombox, ui->showFiles, this);
    connect(ui->pushButton, &QPushButton::clicked, picker, &AttachmentPicker::onFindFileBtn);
    ui->comboBox01->setEditText(QString());
    for (QComboBox* box : {ui->comboBox01, ui->comboBox02, ui->comboBox03})
        usePlainListView(box);
    // The description keeps at most 5 blocks (paragraphs); once there are more, the document drops
    // the oldest blocks from the top.
    ui->textEdit->document()->setMaximumBlockCount(5);
    ui->sucessLabel->hide();
}

ProductWidgetForm::~ProductWidgetForm()
{
    delete ui;
}

void ProductWidgetForm::showStatus(const QString& text)
{
    // Only one timer runs at a time. A new message kills the running one, so an older timer cannot
    // clear the new text early.
    if (infoTimerId)
        killTimer(infoTimerId);
    infoTimerId = startTimer(3000);
    ui->inforLabel->setText(text);
}

void ProductWidgetForm::timerEvent(QTimerEvent* event)
{
    // Timers other than the status timer are ignored here.
    if (event->timerId() != infoTimerId)
        return;
    ui->inforLabel->clear();
    killTimer(infoTimerId);
    infoTimerId = 0;
    ui->sucessLabel->hide();
}

void ProductWidgetForm::onSaveBtnFun()
{
    ui->inforLabel->clear();
    if (!MySQLManager::GetInstance()->connectStatus())
        return showStatus(tr("网络异常,请稍后再试!"));
    if (ui->comboBox01->currentText().isEmpty())
        return showStatus(tr("请选择型号!"));
    if (ui->comboBox02->currentText().isEmpty())
        return showStatus(tr("请选择反馈问题类别!"));
    if (ui->textEdit->toPlainText().isEmpty())
        return showStatus(tr("请填写问题描述!"));
    // The servers are asked in local event loops: no second submission meanwhile.
    ui->saveBtn->setEnabled(false);
    submit();
    // Because submit returns only after its event loops end, the button is enabled again only
    // after the whole submission has finished.
    ui->saveBtn->setEnabled(true);
}

void ProductWidgetForm::submit()
{
    const QStringList& account = DataManager::GetInstance()->userContact;
    ProductFeedback feedback;
    feedback.model = ui->comboBox01->currentText();
    feedback.hardwareVersion = ui->lineEdit01->text();
    feedback.firmwareVersion = ui->lineEdit02->text();
    feedback.otherVersion = ui->lineEdit03->text();
    feedback.category = ui->comboBox02->currentText();
    feedback.description = ui->textEdit->toPlainText();
    feedback.contactWay = ui->comboBox03->currentText();
    feedback.contactValue = ui->lineEdit04->text();
    // value() yields empty strings when userContact has fewer entries.
    feedback.accountPhone = account.value(0);
    feedback.accountMail = account.value(1);
    feedback.attachments = picker->attachments().paths();

    const FeedbackOutcome outcome = FeedbackSubmission::run(feedback);
    // The code is copied whatever the outcome, so lastCode reports the latest attempt.
    code = feedback.code;
    if (!outcome.stored()) {
        // Nothing typed is lost: the form stays as it is.
        showStatus(failureText(outcome));
        return;
    }
    // A stored record is the feedback: the form starts again so that it is not stored twice.
    if (outcome.succeeded()) {
        ui->sucessLabel->show();
        // An empty text clears the status line and starts the timer that hides the success label
        // after 3000 ms.
        showStatus(QString());
    } else {
        showStatus(tr("反馈已保存，但通知邮件发送失败，请联系客服!"));
    }
    resetForm();
}

QString ProductWidgetForm::failureText(const FeedbackOutcome& outcome) const
{
    // Record and None both fall through to the general save-failure message.
    switch (outcome.stoppedAt) {
    case FeedbackOutcome::Stop::Code:
        return tr("获取反馈编号失败，反馈未提交，请稍后再试!");
    case FeedbackOutcome::Stop::Upload:
        return tr("附件上传失败，反馈未提交，请稍后再试!");
    case FeedbackOutcome::Stop::Record:
    case FeedbackOutcome::Stop::None:
        break;
    }
    return tr("反馈保存失败，反馈未提交，请稍后再试!");
}

void ProductWidgetForm::resetForm()
{
    ui->comboBox01->setEditText(QString());
    ui->lineEdit01->clear();
    ui->lineEdit02->clear();
    ui->lineEdit03->clear();
    ui->comboBox02->setEditText(QString());
    ui->textEdit->clear();
    ui->comboBox03->setEditText(QString());
    ui->lineEdit04->clear();
    picker->clear();
}

void ProductWidgetForm::currentTextFunction(int index)
{
    // Index 0 fills nothing; index n takes userContact[n-1]. For example, index 1 gives
    // userContact[0], the same entry submit sends as accountPhone. An index beyond the list gives
    // an empty field.
    if (index > 0)
        ui->lineEdit04->setText(DataManager::GetInstance()->userContact.value(index - 1));
}

void ProductWidgetForm::mousePressEvent(QMouseEvent*)
{
}

void ProductWidgetForm::mouseMoveEvent(QMouseEvent*)
{
}

void ProductWidgetForm::mouseReleaseEvent(QMouseEvent* event)
{
    settleArrowCursor();
    QWidget::mouseReleaseEvent(event);
}
