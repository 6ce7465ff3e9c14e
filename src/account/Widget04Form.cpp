/*
 * Fills the contact page once at construction from DataManager: the title, the body cut to
 * BodyLimit characters, two columns of lines and two rows of picture slots. Each slot's button is
 * tagged with its index, so that one shared click handler per row can find the entry's link in the
 * same list.
 */
#include "account/Widget04Form.h"
#include "ui_Widget04Form.h"

#include "Common/DataManager.h"
#include "account/NameProperty.h"
#include "account/ServerLink.h"
#include "shell/ServerPicture.h"

namespace {

QString columnText(const ContactColumn& column)
{
    QString text;
    // Every line ends with a newline, the last included; an empty column gives empty text.
    for (const QString& line : column.lines)
        text += line + QStringLiteral("\n");
    return text;
}

} // namespace

Widget04Form::Widget04Form(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::Widget04Form)
{
    ui->setupUi(this);
    const DataManager* data = DataManager::GetInstance();
    ui->titleLabel->setText(data->contactTitle);
    ui->textBrowser->append(data->contactContent.left(BodyLimit));
    ui->textBrowserLeft->append(columnText(data->contactLeft));
    ui->textBrowserRight->append(columnText(data->contactRight));

    codeLabels = {ui->label01, ui->label02, ui->label03, ui->label04, ui->label05};
    codeButtons = {ui->pushButton01, ui->pushButton02, ui->pushButton03, ui->pushButton04, ui->pushButton05};
    photoLabels = {ui->label01_2, ui->label02_2, ui->label03_2};
    photoButtons = {ui->pushButton01_2, ui->pushButton02_2, ui->pushButton03_2};
    fillSlots(data->contactCodes, codeLabels, codeButtons, &Widget04Form::onDealBtnFun);
    fillSlots(data->contactPhotos, photoLabels, photoButtons, &Widget04Form::onDealBtnFun01);
}

Widget04Form::~Widget04Form()
{
    delete ui;
}

// One entry per slot, in order; entries beyond the slots (a second parse in one run) have none.
// An entry without a picture file leaves its slot blank and without action.
void Widget04Form::fillSlots(const QList<ContactUsCode>& entries, const QList<QLabel*>& labels,
                             const QList<QPushButton*>& buttons, void (Widget04Form::*slot)())
{
    const QString folder = DataManager::GetInstance()->dirs.systemDir;
    // Bounded by the labels too, so eight entries for five code slots fill only five.
    for (int i = 0; i < entries.size() && i < labels.size(); ++i) {
        const ContactUsCode& entry = entries.at(i);
        if (entry.file.isEmpty())
            continue;
        // The picture is scaled to the label's size at construction, keeping its proportions. A
        // picture that fails to load leaves the label as designed, while the button still gets its
        // caption and action.
        const QPixmap picture = ServerPicture::load(folder + entry.file, labels.at(i)->size(), Qt::KeepAspectRatio);
        if (!picture.isNull())
            labels.at(i)->setPixmap(picture);
        buttons.at(i)->setText(entry.name);
        // The index stored in the name property is what nameIndex reads back in openEntryLink.
        buttons.at(i)->setProperty("name", i);
        connect(buttons.at(i), &QPushButton::clicked, this, slot);
    }
}

void Widget04Form::openEntryLink(QObject* sender, const QList<ContactUsCode>& entries)
{
    const int i = nameIndex(sender);
    // These checks skip a sender without a valid index and an entry without a link.
    if (i >= 0 && i < entries.size() && !entries.at(i).http.isEmpty())
        openServerLink(entries.at(i).http);
}

void Widget04Form::onDealBtnFun()
{
    openEntryLink(sender(), DataManager::GetInstance()->contactCodes);
}

void Widget04Form::onDealBtnFun01()
{
    openEntryLink(sender(), DataManager::GetInstance()->contactPhotos);
}
