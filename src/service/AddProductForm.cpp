/*
 * Builds one product entry's inputs. These are a model combo filled from DataManager's product
 * types with completion, an attachment picker wired to its select button, and a description
 * limited in length. A half-second timer polls the model text and shows label_25 only for a fixed
 * set of model names. The declaration page reads the entry through getContentsQList and
 * attachments.
 */
#include "service/AddProductForm.h"
#include "ui_AddProductForm.h"

#include "Common/DataManager.h"
#include "service/AttachmentPicker.h"
#include "service/ListViews.h"
#include "service/ServiceDocument.h"

#include <QCompleter>
#include <QTimer>

AddProductForm::AddProductForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::AddProductForm)
{
    ui->setupUi(this);
    ui->comboBox01->setCurrentIndex(-1);
    ui->comboBox02->setCurrentIndex(0);
    // An empty first entry, ahead of the product types.
    ui->comboBox01->addItem(QString());
    ui->comboBox01->addItems(DataManager::GetInstance()->productTypes);
    ui->comboBox02->setEditText(QString());

    // The completer shares the combo's own model, so typing completes from the same product types.
    auto* completer = new QCompleter(ui->comboBox01->model(), this);
    ui->comboBox01->setCompleter(completer);
    styleCompleterPopup(completer);
    connect(ui->lookBtn, &QPushButton::clicked, this, &AddProductForm::onLookBtn);

    picker = new AttachmentPicker(ui->fileCombox, ui->showFiles, this);
    connect(ui->selectFile, &QPushButton::clicked, picker, &AttachmentPicker::onFindFileBtn);

    // The description keeps at most five blocks; extra ones are removed from the top.
    ui->textEdit->document()->setMaximumBlockCount(5);
    for (QComboBox* box : {ui->comboBox01, ui->comboBox02, ui->comboBox3_2, ui->comboBox5})
        usePlainListView(box);
    ui->label_25->hide();

    // Polls every 500 ms instead of reacting to a signal, so typed and picked models both update
    // the label.
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AddProductForm::handleTimeout);
    timer->start(500);
}

AddProductForm::~AddProductForm()
{
    delete ui;
}

void AddProductForm::getContentsQList(QStringList* list) const
{
    *list << ui->comboBox01->currentText() << ui->lineEdit1->text() << ui->comboBox02->currentText()
          << ui->textEdit->toPlainText() << ui->lineEdit2->text() << ui->comboBox3_2->currentText()
          << ui->comboBox5->currentText();
}

QStringList AddProductForm::attachments() const
{
    return picker->attachments().paths();
}

void AddProductForm::onLookBtn()
{
    ServiceDocument::open(DataManager::GetInstance()->snGuideFile);
}

void AddProductForm::handleTimeout()
{
    const QString model = ui->comboBox01->currentText();
    // An empty model leaves label_25 as it was.
    if (!model.isEmpty())
        onCurrentIndex(model);
}

void AddProductForm::onCurrentIndex(const QString& str)
{
    // Exact, case-sensitive names: any other text, including a prefix of one of these, hides the
    // label.
    static const QStringList withSerialMark = {
        QStringLiteral("KV30"), QStringLiteral("KV30 Lite"), QStringLiteral("KV30 EV"), QStringLiteral("VY7"),
        QStringLiteral("VY7 Lite"), QStringLiteral("VY7 Pro"), QStringLiteral("KQ-H5Q"), QStringLiteral("KQ-VU2")};
    ui->label_25->setVisible(withSerialMark.contains(str));
}
