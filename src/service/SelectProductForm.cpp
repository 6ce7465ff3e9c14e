/*
 * Shows the contact block of a repair declaration, prefilled from the account data in DataManager,
 * and turns its buttons into add, delete and commit signals for the page. A 500 ms timer polls
 * DataManager's userInfoChanged flag and refills the fields when it is set. showInfoLable shows
 * the page's messages. A 3 s timer clears an ordinary message and re-enables the commit button. A
 * success message shows the success label instead, and when its timer fires the form emits
 * clearItem.
 */
#include "service/SelectProductForm.h"
#include "ui_SelectProductForm.h"

#include "Common/DataManager.h"
#include "service/ListViews.h"
#include "service/ServiceDocument.h"
#include "shell/PlaceholderLook.h"

#include <QTimerEvent>

SelectProductForm::SelectProductForm(QWidget* parent)
    : QWidget(parent)
    , form(new Ui::SelectProductForm)
{
    form->setupUi(this);
    connect(form->addBtn, &QPushButton::clicked, this, &SelectProductForm::addBtnFun);
    connect(form->pushButton, &QPushButton::clicked, this, &SelectProductForm::onLookSerivesBtn);
    connect(form->commitBtn, &QPushButton::clicked, this, &SelectProductForm::commitBtnFun);
    form->comboBox->setEditText(QString());
    showWidget();
    // This timer runs for the widget's whole life; timerEvent tells it apart from the message
    // timer by its id.
    refreshTimerId = startTimer(500, Qt::CoarseTimer);
    usePlainListView(form->comboBox);
    connect(form->deleteBtn, &QPushButton::clicked, this, &SelectProductForm::deleteBtnFun);
    form->lineEdit7->setPlaceholderText(tr("示例：张三 18888888888 xx省xx市xx县xx街道"));
    dimPlaceholders(this);
    form->deleteBtn->hide();
    form->sucessLabel->hide();
    if (DataManager::GetInstance()->isEnglish)
        form->label_4->setText(QStringLiteral("User name:"));
    form->label->setWordWrap(true);
}

SelectProductForm::~SelectProductForm()
{
    delete form;
}

void SelectProductForm::setHideBtn(bool show)
{
    form->deleteBtn->setVisible(show);
}

// The values are appended in a fixed order: lineEdit1 to lineEdit4, the courier combo, lineEdit7,
// then the check box as text. A caller therefore reads each value by its position.
void SelectProductForm::getContentsQList(QStringList* list) const
{
    *list << form->lineEdit1->text() << form->lineEdit2->text() << form->lineEdit3->text()
          << form->lineEdit4->text() << form->comboBox->currentText() << form->lineEdit7->text()
          << (form->checkBox->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
}

// QStringList::value returns an empty string for a missing index, so a short contact list leaves
// fields empty. Entries 1 and 4 are never shown, and lineEdit1 is always emptied.
void SelectProductForm::showWidget()
{
    const QStringList& contact = DataManager::GetInstance()->userContact;
    form->lineEdit1->clear();
    form->lineEdit2->setText(contact.value(0));
    form->lineEdit3->setText(contact.value(2));
    form->lineEdit4->setText(contact.value(3));
    form->lineEdit7->setText(contact.value(5));
}

void SelectProductForm::addBtnFun()
{
    emit addProduct();
}

void SelectProductForm::deleteBtnFun()
{
    emit deleteProduct();
}

void SelectProductForm::commitBtnFun()
{
    // The button stays disabled until an ordinary message has been shown for its 3 s, so a second
    // click cannot commit again meanwhile.
    form->commitBtn->setEnabled(false);
    emit commitProduct();
}

void SelectProductForm::onLookSerivesBtn()
{
    ServiceDocument::open(DataManager::GetInstance()->serviceFile);
}

void SelectProductForm::showInfoLable(const QString& str)
{
    form->inforLabel->setText(str);
    if (str.contains(tr("提交成功"))) {
        isOK = true;
        form->inforLabel->clear();
        form->sucessLabel->show();
    }
    // Only the newest message counts; its timer replaces the one before.
    if (infoTimerId)
        killTimer(infoTimerId);
    infoTimerId = startTimer(3000, Qt::CoarseTimer);
}

void SelectProductForm::timerEvent(QTimerEvent* event)
{
    // This is an ordinary message: the label still holds text, since only the success case empties
    // it. Its timer ends here and infoTimerId becomes 0, so the success branch below cannot match
    // the same event.
    if (event->timerId() == infoTimerId && !form->inforLabel->text().isEmpty()) {
        form->commitBtn->setEnabled(true);
        form->inforLabel->clear();
        killTimer(infoTimerId);
        infoTimerId = 0;
    }
    if (event->timerId() == infoTimerId && isOK) {
        isOK = false;
        killTimer(infoTimerId);
        infoTimerId = 0;
        form->sucessLabel->hide();
        // The page replaces this block in answer: nothing of it may be read after this.
        emit clearItem();
        return;
    }
    // For the refresh timer, the flag is reset before refilling, so each change causes exactly one
    // refill.
    DataManager* data = DataManager::GetInstance();
    if (event->timerId() == refreshTimerId && data->userInfoChanged) {
        data->userInfoChanged = false;
        showWidget();
    }
}
