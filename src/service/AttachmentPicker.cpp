/*
 * Keeps a form's attachment files and shows them in two places. The AttachmentList holds the paths
 * and builds the summary text for the button. A QListWidget, installed as the hidden combo box's
 * model and drop-down view, holds one AccountItem row per file, in the same order as the list.
 * Files come in through the open dialog or addFile, and each row's remove signal reaches
 * removeAccount. Hovering the summary button opens the drop-down through the event filter.
 */
#include "service/AttachmentPicker.h"

#include "service/AccountItem.h"
#include "shell/FileDialogs.h"
#include "shell/ShowToopTipsForm.h"

#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

AttachmentPicker::AttachmentPicker(QComboBox* box, QPushButton* summary, QWidget* dialogParent)
    : QObject(dialogParent)
    , m_box(box)
    , m_summary(summary)
    , m_dialogParent(dialogParent)
    , attachmentView(new QListWidget)
{
    // The box takes the list over as its model and its drop-down view.
    m_box->setModel(attachmentView->model());
    // After setView the combo box owns the list widget, so attachmentView needs no parent of its
    // own.
    m_box->setView(attachmentView);
    attachmentView->setStyleSheet(QStringLiteral("QLabel{color: white;}"));
    m_box->setEditable(true);
    // An editable but read-only line edit lets showAccount and showSummary write any text into the
    // box while the user cannot type there.
    m_box->lineEdit()->setReadOnly(true);
    m_box->hide();
    m_summary->installEventFilter(this);
}

void AttachmentPicker::onFindFileBtn()
{
    const QString path = FileDialogs::openFileName(m_dialogParent, tr("选择文件"), QStringLiteral("/"));
    qDebug() << "path=" << path;
    if (!path.isEmpty())
        addFile(path);
}

bool AttachmentPicker::addFile(const QString& path)
{
    // A view row is created only on Added, so the list and the view grow in step and row i of the
    // view is always file i of m_attachments.
    switch (m_attachments.add(path)) {
    case AttachmentList::AddResult::Unreadable:
        ShowToopTipsForm::tell(tr("无法读取该文件，请重新选择!"));
        return false;
    case AttachmentList::AddResult::TooLarge:
        ShowToopTipsForm::tell(tr("附件最多上传大小为50M，请注意上传文件大小!"));
        // Nothing was added, but the box's edit text is still cleared and the summary written
        // again.
        showSummary();
        return false;
    case AttachmentList::AddResult::Added:
        break;
    }
    auto* row = new AccountItem;
    row->setAccountNumber(AttachmentList::displayName(path));
    connect(row, &AccountItem::showAccount, this, &AttachmentPicker::showAccount);
    connect(row, qOverload<const QString&>(&AccountItem::removeAccount), this, &AttachmentPicker::removeAccount);
    auto* item = new QListWidgetItem(attachmentView);
    item->setSizeHint(row->sizeHint());
    attachmentView->setItemWidget(item, row);
    showSummary();
    return true;
}

void AttachmentPicker::clear()
{
    attachmentView->clear();
    m_attachments.clear();
    m_box->setEditText(QString());
    m_box->clear();
    m_summary->setText(QString());
}

void AttachmentPicker::showAccount(const QString& account)
{
    m_box->setEditText(account);
    m_box->hidePopup();
}

void AttachmentPicker::removeAccount(const QString&)
{
    m_box->hidePopup();
    // Rows may share a text: the row that was pressed is the one whose file goes.
    for (int row = 0; row < attachmentView->count(); ++row) {
        // sender() is the AccountItem that emitted the signal. Its row index is also its file's
        // index in m_attachments, so both are removed at that index even when two rows show the
        // same name.
        if (attachmentView->itemWidget(attachmentView->item(row)) == sender()) {
            m_attachments.removeAt(row);
            delete attachmentView->takeItem(row);
            break;
        }
    }
    showSummary();
}

bool AttachmentPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_summary && event->type() == QEvent::Enter)
        m_box->showPopup();
    // The base result is returned, so the Enter event still reaches the button as usual.
    return QObject::eventFilter(watched, event);
}

void AttachmentPicker::showSummary()
{
    m_box->setEditText(QString());
    m_summary->setText(m_attachments.summary());
}
