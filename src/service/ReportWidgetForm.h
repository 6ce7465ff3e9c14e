#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace Ui { class ReportWidgetForm; }
class AddProductForm;
class SelectProductForm;
class ShowProgressForm;
class Sms;
struct RepairOutcome;

// The repair declaration: the step strip, one to ten product blocks and the contact block on
// one scrolling surface. Submitting checks every block, then stores and sends the declaration;
// after a success the page starts again with one empty product block.
class ReportWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit ReportWidgetForm(QWidget* parent = nullptr);
    ~ReportWidgetForm() override;

    static const int kMaxProducts = 10;

    const QList<AddProductForm*>& products() const { return productForms; }
    SelectProductForm* contactBlock() const { return contactForm; }
    QWidget* contents() const;

signals:
    void sendInfomation(const QString& info);

public slots:
    void onDealCommitBtn();
    void onCommitBtnFun();
    void onClearItem();
    void deleteProductItem();

private:
    void initProductItem();
    void addProductItem();
    AddProductForm* createProductBlock(int position);
    void placeContactBlock();
    void resizeContents();
    // The first check that fails, as the message for the user; empty when all pass.
    QString firstFailedCheck(const QList<QStringList>& products, const QStringList& contact) const;
    void submit();
    // Which part of a submission failed before the declaration was stored.
    QString failureText(const RepairOutcome& outcome) const;
    // What of a stored declaration did not go out, with its query code.
    QString unsentText(const RepairOutcome& outcome) const;
    void reset();

    int productCount = 0;
    QList<AddProductForm*> productForms;
    SelectProductForm* contactForm = nullptr;
    ShowProgressForm* progressStrip = nullptr;
    QString registerCode;
    Sms* sms;
    // A reset asked for while a submission runs waits until it has returned.
    bool submitting = false;
    bool resetPending = false;
    Ui::ReportWidgetForm* form;
};
