#pragma once

#include "aftersales/AttachmentList.h"

#include <QObject>

class QComboBox;
class QListWidget;
class QPushButton;

// The attachment list of a form: a hidden combo box whose drop-down view lists one removable
// row per file, and a button in its place that shows the file names. Files are added one at a
// time (together at most 50 MiB); each row's delete button removes exactly its own file.
class AttachmentPicker : public QObject
{
    Q_OBJECT
public:
    // box: the hidden list box; summary: the button that lies over it.
    AttachmentPicker(QComboBox* box, QPushButton* summary, QWidget* dialogParent);

    const AttachmentList& attachments() const { return m_attachments; }
    // Adds one file, or tells the user why it is refused. True when it was added.
    bool addFile(const QString& path);
    void clear();

public slots:
    // Asks for one file with the open dialog, starting at "/".
    void onFindFileBtn();
    void showAccount(const QString& account);
    void removeAccount(const QString& account);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSummary();

    QComboBox* m_box;
    QPushButton* m_summary;
    QWidget* m_dialogParent;
    QListWidget* attachmentView;
    AttachmentList m_attachments;
};
