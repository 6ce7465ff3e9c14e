/*
 * Reads the account's row once at construction, using the account stored under system/user in the
 * settings file. Seven columns fill fields, and the last three are kept to be written back
 * unchanged. A save writes the whole ten-column row under a key. A phone or e-mail change first
 * runs the verification dialog, then saves under the old address and switches the account only if
 * that save succeeds. The record state decides whether saving is allowed, and each load or
 * successful save refreshes DataManager's contact list from six of the fields.
 */
#include "account/Widget01Form.h"
#include "ui_Widget01Form.h"

#include "Common/AccountRecord.h"
#include "Common/DataManager.h"
#include "Common/MySQLManager.h"
#include "account/ShowWidgetForm.h"
#include "shell/PlaceholderLook.h"

#include <QSettings>
#include <QTimerEvent>

namespace {

constexpr int TipMs = 3000;
constexpr int RecordColumns = 10;

} // namespace

Widget01Form::Widget01Form(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::Widget01Form)
{
    ui->setupUi(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &Widget01Form::onSureBtn);

    QSettings settings(DataManager::GetInstance()->settingFilePath(), QSettings::IniFormat);
    settings.setIniCodec("GB2312");
    account = settings.value(QStringLiteral("system/user")).toString();

    ui->lineEdit09->setPlaceholderText(tr("示例：张三 18888888888 xx省xx市xx县xx街道"));
    dimPlaceholders(this);
    loadRecord();

    connect(ui->phonoBtn, &QPushButton::clicked, this, &Widget01Form::onChangePhonoBtn);
    connect(ui->messageBtn, &QPushButton::clicked, this, &Widget01Form::onChangMessageBtn);
    // Created once with this page as parent and reused for every change; runChange resets it each
    // time.
    changeDialog = new ShowWidgetForm(this);
    changeDialog->hide();
    connect(changeDialog, &ShowWidgetForm::onSendUser, this, &Widget01Form::onGetUser);
    ui->sucessLabel->hide();
}

Widget01Form::~Widget01Form()
{
    delete ui;
}

void Widget01Form::loadRecord()
{
    QStringList values;
    // An empty account would match every row whose phone or e-mail column is empty.
    const AccountRecord::Lookup found = account.isEmpty() ? AccountRecord::Lookup::Missing
                                                          : AccountRecord::find(account, values);
    DataManager* data = DataManager::GetInstance();
    // A short row is treated as missing, so values.at(9) below is never read out of range.
    if (found != AccountRecord::Lookup::Found || values.size() < RecordColumns) {
        record = found == AccountRecord::Lookup::Failed ? Record::Unknown : Record::Missing;
        data->userContact.clear();
        // A row that is not loaded still publishes a list of ten empty strings.
        for (int i = 0; i < RecordColumns; ++i)
            data->userContact.append(QString());
        return;
    }
    record = Record::Loaded;
    // The field order matches columns 0 to 6, with lineEdit09 taking column 6.
    const QList<QLineEdit*> fields{ui->lineEdit01, ui->lineEdit02, ui->lineEdit03, ui->lineEdit04,
                                   ui->lineEdit05, ui->lineEdit06, ui->lineEdit09};
    for (int i = 0; i < fields.size(); ++i) {
        // A field's limit is for typing: a longer value the row already holds is shown whole, so
        // that a save writes it back as it is and not cut.
        fields[i]->setMaxLength(qMax(fields[i]->maxLength(), values.at(i).size()));
        fields[i]->setText(values.at(i));
    }
    recordDate2 = values.at(7);
    recordKey = values.at(8);
    recordDate = values.at(9);
    // With the cursor at the start, a long number or address shows its beginning rather than its
    // end.
    ui->lineEdit02->setCursorPosition(0);
    ui->lineEdit03->setCursorPosition(0);
    publishContact();
}

void Widget01Form::publishContact()
{
    DataManager* data = DataManager::GetInstance();
    // lineEdit01 is left out, so the published list holds columns 1 to 6 in order.
    data->userContact = QStringList{ui->lineEdit02->text(), ui->lineEdit03->text(), ui->lineEdit04->text(),
                         ui->lineEdit05->text(), ui->lineEdit06->text(), ui->lineEdit09->text()};
}

void Widget01Form::showTip(const QString& text)
{
    // Each tip starts a new timer, and only the latest id clears the line; older timers are just
    // killed when they fire.
    infoTimerId = startTimer(TipMs, Qt::CoarseTimer);
    ui->inforLabel->setText(text);
}

void Widget01Form::timerEvent(QTimerEvent* event)
{
    // Every timer is killed on its first tick, which makes each startTimer call a one-shot.
    killTimer(event->timerId());
    if (event->timerId() != infoTimerId)
        return;
    ui->inforLabel->clear();
    ui->sucessLabel->hide();
}

bool Widget01Form::save(const QString& key)
{
    ui->inforLabel->clear();
    ui->sucessLabel->hide();
    if (!MySQLManager::GetInstance()->connectStatus()) {
        showTip(tr("网络异常,请稍后再试!"));
        return false;
    }
    if (record == Record::Unknown) {
        // The row could not be read: saving the empty fields would wipe it. Read it again.
        loadRecord();
        showTip(tr("网络异常,请稍后再试!"));
        return false;
    }
    const QStringList values{ui->lineEdit01->text(), ui->lineEdit02->text(), ui->lineEdit03->text(),
                             ui->lineEdit04->text(), ui->lineEdit05->text(), ui->lineEdit06->text(),
                             ui->lineEdit09->text(), recordDate2, recordKey, recordDate};
    // Missing means no row was found, so there is nothing to update; only a loaded row is written.
    if (record != Record::Loaded || !AccountRecord::save(key, values)) {
        showTip(tr("保存失败,请稍后再试!"));
        return false;
    }
    DataManager* data = DataManager::GetInstance();
    data->userInfoChanged = true;
    publishContact();
    showTip(tr("保存成功!"));
    ui->sucessLabel->show();
    return true;
}

void Widget01Form::onSureBtn()
{
    save(account);
}

void Widget01Form::onGetUser(QString address)
{
    verifiedAddress = address;
}

void Widget01Form::runChange(bool mail, QLineEdit* field)
{
    // The key is captured before the dialog because a successful save switches account to the new
    // address.
    const QString oldKey = account;
    verifiedAddress.clear();
    changeDialog->onInitWidget(mail);
    // exec() returns 1 only after the dialog emitted onSendUser, which sets verifiedAddress.
    // Clearing it first keeps an address from an earlier change from being used.
    if (changeDialog->exec() != 1 || verifiedAddress.isEmpty())
        return;
    const QString before = field->text();
    // The old text is kept in before so that a failed save can restore it, leaving screen and row
    // in agreement.
    field->setText(verifiedAddress);
    field->setCursorPosition(0);
    // The row is found under the address it still holds; later saves use the verified one.
    if (save(oldKey))
        account = verifiedAddress;
    else
        field->setText(before);
}

void Widget01Form::onChangePhonoBtn()
{
    // lineEdit02 holds the mobile number, written as column 1.
    runChange(false, ui->lineEdit02);
}

void Widget01Form::onChangMessageBtn()
{
    // lineEdit03 holds the e-mail address, written as column 2.
    runChange(true, ui->lineEdit03);
}
