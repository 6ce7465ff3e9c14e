#pragma once

#include <QStringList>
#include <QWidget>

namespace Ui { class SelectProductForm; }

// The contact block of the repair declaration: the declarant's contact data, consignee, courier
// and policy check, the page's add, delete and submit buttons, and the message line.
class SelectProductForm : public QWidget
{
    Q_OBJECT
public:
    explicit SelectProductForm(QWidget* parent = nullptr);
    ~SelectProductForm() override;

    // true shows the delete button, false hides it.
    void setHideBtn(bool show);
    // Appends the seven ContactFields: user name, phone, WeChat, QQ, courier, consignee and
    // "true"/"false" for the accepted policy.
    void getContentsQList(QStringList* list) const;
    // Refills user name (empty), phone, WeChat, QQ and consignee from the account.
    void showWidget();

signals:
    void addProduct();
    void commitProduct();
    void clearItem();
    void deleteProduct();

public slots:
    void addBtnFun();
    void onLookSerivesBtn();
    void commitBtnFun();
    void showInfoLable(const QString& str);
    void deleteBtnFun();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // A success message is pending; its timer then asks for the block to be replaced.
    bool isOK = false;
    int infoTimerId = 0;
    int refreshTimerId = 0;
    Ui::SelectProductForm* form;
};
