/*
 * Builds the FAQ page from DataManager's faqList. Each section becomes a top-level tree item with
 * its questions as children, and the tree shows them through a TableViewSortFilterModelBase proxy
 * that the search filters. Clicking a question finds its answer by the section's title and the
 * question's position in that section, then shows it with the question as heading. At start the
 * first question of the first section is shown and selected. The search button applies the typed
 * text as a pattern, and emptying the field drops the filter again.
 */
#include "service/FAQuestionWidgetForm.h"
#include "ui_FAQuestionWidgetForm.h"

#include "Common/DataManager.h"
#include "aftersales/TableViewSortFilterModelBase.h"
#include "shell/WindowDrag.h"

#include <QDebug>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextDocument>

namespace {
QRegularExpression searchExpression(const QString& text)
{
    // The text is used as the pattern as it stands, so characters such as . or ( keep their
    // regular-expression meaning; an empty pattern matches every row.
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption);
}

// An item of the tree; the narrow column cuts long texts, so the whole text shows as its tooltip
// (as escaped rich text, which wraps, and in which the server's text stays text).
QStandardItem* treeItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setToolTip(Qt::convertFromPlainText(text));
    return item;
}
} // namespace

FAQuestionWidgetForm::FAQuestionWidgetForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::FAQuestionWidgetForm)
{
    ui->setupUi(this);
    // The model is parented to the tree view, so it is deleted along with it.
    auto* model = new QStandardItemModel(ui->treeView);
    const QList<FQAQuestion>& sections = DataManager::GetInstance()->faqList;
    for (const FQAQuestion& section : sections) {
        QStandardItem* root = treeItem(section.root);
        for (const QString& question : section.children)
            root->appendRow(treeItem(question));
        model->appendRow(root);
    }
    if (!sections.isEmpty() && !sections.first().children.isEmpty()) {
        ui->headLabel->setText(sections.first().children.first());
        // value(0) yields an empty answer when the section has questions but no contents.
        ui->textBrowser->append(sections.first().contents.value(0));
    }

    proxyModel = new TableViewSortFilterModelBase(this);
    proxyModel->setSourceModel(model);
    ui->treeView->setModel(proxyModel);
    ui->treeView->setHeaderHidden(true);
    // The slot runs on single clicks.
    connect(ui->treeView, &QTreeView::clicked, this, &FAQuestionWidgetForm::OnlineTreeViewDoubleClick);
    connect(ui->lineEdit, &QLineEdit::textChanged, this, &FAQuestionWidgetForm::onInitTree);
    ui->treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->treeView->verticalScrollBar()->setStyleSheet(
        QStringLiteral("background-image: url(:/Img/VerticalCalibrationbaBackgroudImage.png);"));
    ui->treeView->setFocusPolicy(Qt::NoFocus);

    if (!sections.isEmpty()) {
        // With no filter set yet, proxy row 0 is the first section.
        const QModelIndex first = proxyModel->index(0, 0);
        ui->treeView->expand(first);
        if (proxyModel->rowCount(first) > 0)
            ui->treeView->setCurrentIndex(proxyModel->index(0, 0, first));
    }
}

FAQuestionWidgetForm::~FAQuestionWidgetForm()
{
    delete ui;
}

void FAQuestionWidgetForm::OnlineTreeViewDoubleClick(const QModelIndex& index)
{
    const QString text = index.data().toString();
    const QString parentText = index.parent().data().toString();
    qDebug() << "the onLineTreeViewDoubleClick : " << QStringLiteral("当前选中：%1\n").arg(text)
             << QStringLiteral("父级：%1\n").arg(parentText);
    // Every click toggles expansion. Section items have no parent text, so for them the method
    // stops after the toggle.
    ui->treeView->setExpanded(index, !ui->treeView->isExpanded(index));
    if (parentText.isEmpty())
        return;

    ui->headLabel->clear();
    ui->headLabel->setText(text);
    ui->textBrowser->clear();
    for (const FQAQuestion& section : qAsConst(DataManager::GetInstance()->faqList)) {
        if (section.root != parentText)
            continue;
        // Matching is by text: the first section with that title and its first question with that
        // text supply the answer, and contents must be in the same order as children.
        const int question = section.children.indexOf(text);
        if (question >= 0) {
            ui->textBrowser->append(section.contents.value(question));
            return;
        }
    }
}

void FAQuestionWidgetForm::on_pushButton_clicked()
{
    proxyModel->setFilterRegularExpression(searchExpression(ui->lineEdit->text()));
    // Expanding all sections shows the questions that match under their sections.
    ui->treeView->expandAll();
}

void FAQuestionWidgetForm::onInitTree(const QString&)
{
    // textChanged fires on every keystroke, but only an emptied field resets the filter; typed
    // text waits for the search button.
    if (!ui->lineEdit->text().isEmpty())
        return;
    proxyModel->setFilterRegularExpression(searchExpression(QString()));
    ui->treeView->expandAll();
}

void FAQuestionWidgetForm::mousePressEvent(QMouseEvent*)
{
}

void FAQuestionWidgetForm::mouseMoveEvent(QMouseEvent*)
{
}

void FAQuestionWidgetForm::mouseReleaseEvent(QMouseEvent* event)
{
    settleArrowCursor();
    QWidget::mouseReleaseEvent(event);
}
