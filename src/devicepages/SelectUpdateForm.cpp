/*
 * Builds and drives the firmware chooser. It shows a tree of firmware files whose shape depends on
 * the update kind. Choosing a file looks it up in DataManager's catalogues and writes out the
 * update files, manual, help file and notes. onInitType must run before exec(): it replaces the
 * tree model, picks the first file and matches it. Each click on the tree clears the previous
 * choice and matches the clicked item again. isSelected gates the confirm, manual and help
 * buttons, and those last two download through a wait box.
 */
#include "devicepages/SelectUpdateForm.h"
#include "ui_SelectUpdateForm.h"

#include "Common/DataManager.h"
#include "Common/LocalFileName.h"
#include "devicepages/QGifWidgetForm.h"
#include "devicepages/QVideoWidgetForm.h"
#include "shell/FileDialogs.h"
#include "shell/ShowGifWidget.h"
#include "shell/ShowToopTipsForm.h"
#include "shell/WindowLooks.h"
#include "shell/WindowPlacement.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QUrl>

namespace {

// The role that holds a firmware item's file name; roots of models hold none.
constexpr int FileNameRole = Qt::UserRole + 1;

// The values of updateType. 0 lists firmware items at top level. 1 puts the linked receiver's
// files under one root named after its model. 2 puts one root under each receiver catalogue entry.
enum Kind { TransmitterKind = 0, LinkedReceiverKind = 1, AnyReceiverKind = 2 };

// The shown text drops ".bin", while FileNameRole keeps the bare file name that matchCatalogue
// compares; e.g. "/fw/X8.bin" shows "X8" and stores "X8.bin".
QStandardItem* firmwareItem(const QString& path)
{
    auto* item = new QStandardItem(SelectUpdateForm::itemText(path));
    item->setData(QFileInfo(path).fileName(), FileNameRole);
    item->setEditable(false);
    return item;
}

// A click on a child passes the root's text, the model name, to matchCatalogue as the owner. The
// root itself carries no FileNameRole, so a click on it matches nothing.
QStandardItem* modelItem(const QString& name, const QStringList& firmware)
{
    auto* root = new QStandardItem(name);
    root->setEditable(false);
    for (const QString& path : firmware)
        root->appendRow(firmwareItem(path));
    return root;
}

}  // namespace

SelectUpdateForm::SelectUpdateForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::SelectUpdateForm)
{
    ui->setupUi(this);
    makeModalFrameless(this);
    ui->closeBtn->setStyleSheet(WindowLooks::closeButton());
    ui->textBrowserLeft->append(tr("1. 更新前请确认设备硬件是否兼容此版本。"));
    ui->textBrowserLeft->append(tr("2. 更新前请先备份模型数据，防止更新出错造成模型数据损失。"));
    ui->textBrowserLeft->append(tr("3. 建议更新前先下载详细的软件版本更新记录查看后再确定更新。"));
    connect(ui->closeBtn, &QPushButton::clicked, this, &SelectUpdateForm::exitBtn);
    connect(ui->exit, &QPushButton::clicked, this, &SelectUpdateForm::exitBtn);
    connect(ui->sure, &QPushButton::clicked, this, &SelectUpdateForm::sureBtn);
    connect(ui->help, &QPushButton::clicked, this, &SelectUpdateForm::helpBtn);
    connect(ui->down, &QPushButton::clicked, this, &SelectUpdateForm::downBtn);
    // Each single click on the tree runs the match again for the clicked item.
    connect(ui->treeView, &QTreeView::clicked, this, &SelectUpdateForm::OnlineTreeViewDoubleClick);
    ui->treeView->header()->hide();
    ui->treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->treeView->setFocusPolicy(Qt::NoFocus);
}

SelectUpdateForm::~SelectUpdateForm()
{
    delete ui;
}

QString SelectUpdateForm::itemText(const QString& path)
{
    // remove drops every occurrence of ".bin", not only a trailing one.
    return QFileInfo(path).fileName().remove(QStringLiteral(".bin"));
}

void SelectUpdateForm::showEvent(QShowEvent* event)
{
    // Repositioned over the parent on every show, and only when a parent exists.
    if (parentWidget())
        centreOverWidget(this, parentWidget());
    QDialog::showEvent(event);
}

namespace {

// Calls `hit` with every (entry, index) of the catalogue whose entry is named `model` and whose
// firmware file at that index is named `fileName`, in catalogue order.
template <class Entry, class Hit>
bool forEachHit(const QList<Entry>& catalogue, const QString& model, const QString& fileName, Hit hit)
{
    bool found = false;
    for (const Entry& entry : catalogue) {
        if (entry.name != model)
            continue;
        // Compares bare file names, so catalogue paths in different directories with the same name
        // all match.
        for (int l = 0; l < entry.firmwareFiles.size(); ++l) {
            if (QFileInfo(entry.firmwareFiles.at(l)).fileName() == fileName) {
                found = true;
                hit(entry, l);
            }
        }
    }
    return found;
}

}  // namespace

bool SelectUpdateForm::matchCatalogue(const QString& model, const QString& fileName)
{
    // An empty name is what a model root yields; false is returned before any state is written.
    if (fileName.isEmpty())
        return false;
    DataManager* data = DataManager::GetInstance();
    // Every hit overwrites the one before: the last entry in catalogue order decides.
    if (updateType == TransmitterKind) {
        return forEachHit(data->sendorDates, model, fileName, [&](const SendorDate& entry, int l) {
            // Two fixed positions: the internal image first (even when the entry has none, so
            // the flash image is never sent in its place), the flash image when present.
            data->sendorUpdateFiles = QStringList{entry.firmwareFiles.at(l)};
            // value(l) yields an empty string when the entry's list is shorter than its firmware
            // list, so a missing flash, manual, help file or note reads as none.
            if (!entry.flashFiles.value(l).isEmpty())
                data->sendorUpdateFiles << entry.flashFiles.value(l);
            manualFile = entry.manualFiles.value(l);
            helpFile = entry.helpFiles.value(l);
            notesText = entry.notes.value(l);
        });
    }
    // Kinds 1 and 2 both search geterDates. This also records the chosen model, file and version;
    // the forced update later downloads selectedGeterFile alone.
    return forEachHit(data->geterDates, model, fileName, [&](const GeterDate& entry, int l) {
        data->geterUpdateFiles = QStringList{entry.firmwareFiles.at(l)};
        data->selectedGeterModel = model;
        data->selectedGeterFile = entry.firmwareFiles.at(l);
        data->selectedGeterVersion = entry.versions.value(l);
        manualFile = entry.manualFiles.value(l);
        helpFile = entry.helpFiles.value(l);
        notesText = entry.notes.value(l);
    });
}

void SelectUpdateForm::onInitType(int type)
{
    DataManager* data = DataManager::GetInstance();
    updateType = type;
    // The label names the transmitter for kind 0 and the linked receiver for kinds 1 and 2.
    const QString owner = type == TransmitterKind ? data->sendorInfo.model : data->geterInfo.model;
    ui->label->setText(owner + tr("固件列表"));

    auto* model = new QStandardItemModel(ui->treeView);
    QString chosenModel;
    if (type == TransmitterKind) {
        for (const QString& path : qAsConst(data->sendorInfo.firmwareFiles))
            model->appendRow(firmwareItem(path));
        chosenModel = data->sendorInfo.model;
    } else if (type == LinkedReceiverKind) {
        model->appendRow(modelItem(data->geterInfo.model, data->geterInfo.firmwareFiles));
        chosenModel = data->geterInfo.model;
    } else {
        for (const GeterDate& entry : qAsConst(data->geterDates))
            model->appendRow(modelItem(entry.name, entry.firmwareFiles));
        // With an empty catalogue no root exists, so no file is chosen below.
        chosenModel = data->geterDates.isEmpty() ? QString() : data->geterDates.first().name;
    }
    // The old model and selection model are fetched before setModel, which installs a new
    // selection model. They are deleted only afterwards, so the view never points at freed objects
    // and repeated calls leave nothing behind.
    QAbstractItemModel* previous = ui->treeView->model();
    QItemSelectionModel* previousSelection = ui->treeView->selectionModel();
    ui->treeView->setModel(model);
    delete previousSelection;
    delete previous;

    const QStandardItem* root = model->item(0);
    // Kind 0 rows are themselves firmware items, so the first row is the file. Other kinds take
    // the first child of the first root, which is absent for a model without files.
    const QStandardItem* first = !root ? nullptr : type == TransmitterKind ? root : root->child(0);
    // setCurrentIndex below emits no clicked signal, so the first file is matched here directly.
    // isSelected stays false when there is nothing to choose or the file is not in the catalogue.
    isSelected = first && matchCatalogue(chosenModel, first->data(FileNameRole).toString());
    showFileButtons();

    if (type == TransmitterKind) {
        if (first)
            ui->treeView->setCurrentIndex(first->index());
    } else if (root) {
        // The root is expanded so that its first file, made current, is visible.
        ui->treeView->expand(root->index());
        if (first)
            ui->treeView->setCurrentIndex(first->index());
    }
}

void SelectUpdateForm::showFileButtons()
{
    ui->down->setVisible(!manualFile.isEmpty());
    ui->help->setVisible(!helpFile.isEmpty());
}

void SelectUpdateForm::OnlineTreeViewDoubleClick(const QModelIndex& index)
{
    // Clears the previous choice first. A click that matches nothing then leaves no stale manual,
    // help file or notes, and hides both buttons.
    manualFile.clear();
    helpFile.clear();
    notesText.clear();
    ui->treeView->setExpanded(index, !ui->treeView->isExpanded(index));
    isSelected = false;

    const QString text = index.data().toString().remove(QStringLiteral("/n"));
    const QString parentText = index.parent().data().toString().remove(QStringLiteral("/n"));
    qDebug() << "the OnlineTreeViewDoubleClick : " << text << parentText;
    if (!text.isEmpty()) {
        // For receiver kinds the owner is the root's text. A click on a root gives an empty parent
        // text and an empty file name, so it matches nothing.
        const QString owner = updateType == TransmitterKind ? DataManager::GetInstance()->sendorInfo.model
                                                            : parentText;
        isSelected = matchCatalogue(owner, index.data(FileNameRole).toString());
    }
    showFileButtons();
}

bool SelectUpdateForm::requireChoice()
{
    if (isSelected)
        return true;
    ShowToopTipsForm::tell(tr("请先选择固件..."));
    return false;
}

void SelectUpdateForm::sureBtn()
{
    if (!requireChoice())
        return;
    if (!notesText.isEmpty()) {
        bool closeUsed = false;
        // Confirming needs the first button (result 1) with the close button unused; cancelling or
        // closing keeps the chooser open.
        if (ShowToopTipsForm::ask(notesText, tr("确定"), tr("取消"), &closeUsed) != 1 || closeUsed)
            return;
    }
    // exec() then returns 1, which the update page takes as a confirmed choice.
    accept();
}

void SelectUpdateForm::exitBtn()
{
    reject();
}

void SelectUpdateForm::downBtn()
{
    if (!requireChoice())
        return;
    const QString chosen = FileDialogs::saveFileName(this, tr("选择保存路径"),
                                                        localFileName(manualFile), tr("Files (*.)"));
    qDebug() << "path=" << chosen;
    // An empty result means the dialog was cancelled, and nothing is downloaded.
    if (chosen.isEmpty())
        return;
    // Whatever name the user typed, the manual keeps its own name in the folder chosen.
    const QString folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    ShowGifWidget box(this);
    box.onSetInfo(tr("下载文件中"));
    box.initDownFile(folder, manualFile);
    // Blocks until the wait box ends; its result is not used here.
    box.exec();
}

void SelectUpdateForm::helpBtn()
{
    if (!requireChoice())
        return;
    const QString name = localFileName(helpFile);
    ShowGifWidget box(this);
    box.onSetInfo(tr("下载文件中"));
    box.initDownFile(helpFile);
    // The file opens only when the wait box ends with 1 and the local name is not empty. It is
    // then looked for under dirs.fileDir.
    if (box.exec() != 1 || name.isEmpty())
        return;
    const QString local = DataManager::GetInstance()->dirs.fileDir + name;
    // Only the three kinds of help file are opened, each by its own suffix.
    const QString suffix = QFileInfo(name).suffix();
    // Suffixes match only in all lower or all upper case; a mixed-case suffix opens nothing.
    if (suffix == QLatin1String("pdf") || suffix == QLatin1String("PDF")) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(local));
    } else if (suffix == QLatin1String("mp4") || suffix == QLatin1String("MP4")) {
        // The video viewer has no parent and is freed through deleteLater after its modal run. The
        // GIF viewer lives on the stack of this scope.
        auto* viewer = new QVideoWidgetForm(nullptr, local);
        viewer->exec();
        viewer->deleteLater();
    } else if (suffix == QLatin1String("gif") || suffix == QLatin1String("GIF")) {
        QGifWidgetForm viewer(this, local);
        viewer.exec();
    }
}
