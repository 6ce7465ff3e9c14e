#pragma once

#include <QStringList>
#include <QWidget>

namespace Ui { class AddProductForm; }
class AttachmentPicker;
class QTimer;

// One product entry of a repair declaration: model, serial number, fault, purchase data and
// attachments. It only collects; the declaration page checks and submits.
class AddProductForm : public QWidget
{
    Q_OBJECT
public:
    explicit AddProductForm(QWidget* parent = nullptr);
    ~AddProductForm() override;

    // Appends the seven ProductFields: model, serial, fault type, description, shop, purchase
    // time, old parts.
    void getContentsQList(QStringList* list) const;
    // Local paths of the accepted attachments, in the order they were added.
    QStringList attachments() const;
    AttachmentPicker* attachmentPicker() const { return picker; }

private slots:
    void onLookBtn();
    void onCurrentIndex(const QString& str);
    void handleTimeout();

private:
    Ui::AddProductForm* ui;
    AttachmentPicker* picker;
    QTimer* timer;
};
