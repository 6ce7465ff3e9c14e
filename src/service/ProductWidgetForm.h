#pragma once

#include <QString>
#include <QWidget>

namespace Ui { class ProductWidgetForm; }
class AttachmentPicker;
class QMouseEvent;
struct FeedbackOutcome;

// The product feedback page: model, versions, category, description, attachments and the wished
// reply channel. Submitting uploads the attachments, stores the record and mails the feedback;
// the short status line under the form tells how it went.
class ProductWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit ProductWidgetForm(QWidget* parent = nullptr);
    ~ProductWidgetForm() override;

    AttachmentPicker* attachmentPicker() const { return picker; }
    // The running code of the last submission.
    QString lastCode() const { return code; }

private slots:
    void onSaveBtnFun();
    void currentTextFunction(int index);

protected:
    void timerEvent(QTimerEvent* event) override;
    // The window is not dragged from this page.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Shows text (or, when empty, only restarts the timer) for 3000 ms.
    void showStatus(const QString& text);
    // Which part of a submission failed before the record was stored.
    QString failureText(const FeedbackOutcome& outcome) const;
    void submit();
    void resetForm();

    Ui::ProductWidgetForm* ui;
    AttachmentPicker* picker;
    int infoTimerId = 0;
    QString code;
};
