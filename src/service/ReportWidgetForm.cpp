/*
 * Lays out the repair declaration by hand on the scroll area's contents widget: the progress strip
 * at the top, the product blocks stacked under it and the contact block below them. The surface is
 * resized after every change. The contact block drives the page through its add, delete, commit
 * and clear signals. A commit gathers each block's fields and attachments into a
 * RepairDeclaration, checks them, calls RepairSubmission::run and reports back through
 * sendInfomation or a tooltip. A reset rebuilds every block except the strip, and it waits while a
 * submission is still running.
 */
#include "service/ReportWidgetForm.h"
#include "ui_ReportWidgetForm.h"

#include "Common/DataManager.h"
#include "Common/MySQLManager.h"
#include "aftersales/RepairSubmission.h"
#include "service/AddProductForm.h"
#include "service/ComboWheel.h"
#include "service/SelectProductForm.h"
#include "service/ShowPictureForm.h"
#include "service/ShowProgressForm.h"
#include "shell/ShowToopTipsForm.h"
#include "sms/Sms.h"
#include "sms/VerificationCodes.h"

#include <QPixmap>
#include <QScrollBar>

namespace {
// These are pixel sizes for the blocks on the surface: x offset, width, strip, product and contact
// heights, and the surface width.
const int kLeft = 20;
const int kBlockWidth = 880;
const int kStripHeight = 70;
const int kProductHeight = 510;
const int kContactHeight = 490;
const int kContentWidth = 921;

int contentHeight(int products)
{
    // The height adds 20 px below the contact block. For example, one product gives 70 + 490 + 20
    // + 510 = 1090, and ten products give 5680.
    return kStripHeight + kContactHeight + 20 + kProductHeight * products;
}
} // namespace

ReportWidgetForm::ReportWidgetForm(QWidget* parent)
    : QWidget(parent)
    , sms(new Sms(this))
    , form(new Ui::ReportWidgetForm)
{
    form->setupUi(this);
    // The page sizes its surface itself, block by block.
    form->scrollArea->setWidgetResizable(false);
    form->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    initProductItem();
}

ReportWidgetForm::~ReportWidgetForm()
{
    delete form;
}

QWidget* ReportWidgetForm::contents() const
{
    return form->scrollAreaWidgetContents;
}

AddProductForm* ReportWidgetForm::createProductBlock(int position)
{
    auto* block = new AddProductForm(contents());
    leaveWheelToScrolling(block);
    // A block at position p starts at y = 70 + 510·p; for example, position 2 starts at 1090.
    block->setGeometry(kLeft, kStripHeight + kProductHeight * position, kBlockWidth, kProductHeight);
    block->show();
    productForms.append(block);
    return block;
}

void ReportWidgetForm::placeContactBlock()
{
    // The contact block sits right under the last product; with three products it starts at y = 70
    // + 1530 = 1600.
    contactForm->setGeometry(kLeft, kStripHeight + kProductHeight * productForms.size(), kBlockWidth, kContactHeight);
    contactForm->show();
}

void ReportWidgetForm::resizeContents()
{
    QWidget* surface = contents();
    surface->resize(kContentWidth, contentHeight(productForms.size()));
    QPalette palette = surface->palette();
    // The background is scaled again on each call because the surface's height has just changed.
    palette.setBrush(QPalette::Window, QPixmap(QStringLiteral(":/Img/backWidget.png"))
                                           .scaled(surface->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    surface->setPalette(palette);
    surface->setAutoFillBackground(true);
}

void ReportWidgetForm::initProductItem()
{
    // The strip is created only once; a reset keeps it and rebuilds only the product and contact
    // blocks.
    if (!progressStrip) {
        progressStrip = new ShowProgressForm(contents());
        progressStrip->setGeometry(kLeft, 0, kBlockWidth, kStripHeight);
        progressStrip->show();
    }
    createProductBlock(productCount);
    contactForm = new SelectProductForm(contents());
    leaveWheelToScrolling(contactForm);
    placeContactBlock();
    connect(contactForm, &SelectProductForm::addProduct, this, &ReportWidgetForm::onDealCommitBtn);
    connect(contactForm, &SelectProductForm::deleteProduct, this, &ReportWidgetForm::deleteProductItem);
    connect(contactForm, &SelectProductForm::commitProduct, this, &ReportWidgetForm::onCommitBtnFun);
    connect(this, &ReportWidgetForm::sendInfomation, contactForm, &SelectProductForm::showInfoLable);
    connect(contactForm, &SelectProductForm::clearItem, this, &ReportWidgetForm::onClearItem);
    resizeContents();
    // productCount follows productForms.size() after each change; addProductItem compares this
    // count with the limit.
    productCount = productForms.size();
}

void ReportWidgetForm::onDealCommitBtn()
{
    addProductItem();
}

void ReportWidgetForm::addProductItem()
{
    // At kMaxProducts (10) blocks, the user is told and no block is added.
    if (productCount >= kMaxProducts) {
        ShowToopTipsForm::tell(tr("仅支持添加10个产品，更多产品请再次申报或联系客服!"));
        return;
    }
    createProductBlock(productCount);
    // setHideBtn receives true once there is more than one product block.
    contactForm->setHideBtn(productForms.size() > 1);
    placeContactBlock();
    resizeContents();
    productCount = productForms.size();
}

void ReportWidgetForm::deleteProductItem()
{
    // The last remaining block is never removed, so there is always at least one block.
    if (productForms.size() <= 1)
        return;
    // The most recently added block is always the one removed.
    delete productForms.takeLast();
    productCount = productForms.size();
    contactForm->setHideBtn(productForms.size() > 1);
    placeContactBlock();
    resizeContents();
}

void ReportWidgetForm::onClearItem()
{
    // A reset requested during submit would delete blocks that submit is still using, so it only
    // sets the flag, and onCommitBtnFun resets after submit returns.
    if (submitting)
        resetPending = true;
    else
        reset();
}

void ReportWidgetForm::reset()
{
    resetPending = false;
    productCount = 0;
    // The contact block asked for this from its own timer handler: release it later.
    for (AddProductForm* block : qAsConst(productForms)) {
        block->hide();
        block->deleteLater();
    }
    productForms.clear();
    // Connections are cut in both directions, so the old contact block neither signals the page
    // nor receives sendInfomation before it is deleted. initProductItem then connects the new one.
    disconnect(contactForm);
    contactForm->disconnect(this);
    contactForm->hide();
    contactForm->deleteLater();
    contactForm = nullptr;
    initProductItem();
    // The new, shorter surface is shown from its top.
    form->scrollArea->verticalScrollBar()->setValue(0);
}

QString ReportWidgetForm::firstFailedCheck(const QList<QStringList>& products, const QStringList& contact) const
{
    // Only these models need a QR serial number.
    static const QStringList withSerial = {QStringLiteral("KV30"), QStringLiteral("KV30 Lite"),
                                           QStringLiteral("KV30 EV"), QStringLiteral("VY7"),
                                           QStringLiteral("VY7 Lite"), QStringLiteral("VY7 Pro")};
    // Blocks are checked in order and the first failure in any of them is returned; for example, a
    // missing model in block 1 is reported before a missing fault type in block 2.
    for (const QStringList& p : products) {
        if (p.value(RepairDeclaration::Model).isEmpty())
            return tr("请选择型号!");
        if (withSerial.contains(p.value(RepairDeclaration::Model))) {
            const QString serial = p.value(RepairDeclaration::Serial);
            if (serial.isEmpty())
                return tr("请填写二维码序列号!");
            // Only lengths 8 and 11 pass; a 10-character serial is refused.
            if (serial.size() != 8 && serial.size() != 11)
                return tr("请填写8或者11位二维码序列号!");
        }
        if (p.value(RepairDeclaration::FaultType).isEmpty())
            return tr("请选择故障类型!");
        if (p.value(RepairDeclaration::Shop).isEmpty())
            return tr("请填写购买店铺名称!");
        if (p.value(RepairDeclaration::PurchaseTime).isEmpty())
            return tr("请填写购买时间!");
    }
    if (contact.value(RepairDeclaration::UserName).isEmpty())
        return tr("请填写用户名!");
    // The repair code goes to this number by SMS, which takes 11 digits and nothing else.
    if (VerificationCodes::kindOf(contact.value(RepairDeclaration::Phone)) != VerificationCodes::Kind::Phone)
        return tr("请填写正确的手机号!");
    if (contact.value(RepairDeclaration::WeChat).isEmpty())
        return tr("请填写微信!");
    if (contact.value(RepairDeclaration::Consignee).isEmpty())
        return tr("请填写收货人信息");
    // Only the exact text "false" counts as not accepted.
    if (contact.value(RepairDeclaration::PolicyAccepted) == QLatin1String("false"))
        return tr("请查看TavLex售后服务协议!");
    return QString();
}

void ReportWidgetForm::onCommitBtnFun()
{
    // The flag stays set across the local event loops inside submit, so any clearItem request that
    // arrives meanwhile is deferred.
    submitting = true;
    submit();
    submitting = false;
    if (resetPending)
        reset();
}

void ReportWidgetForm::submit()
{
    if (!MySQLManager::GetInstance()->connectStatus()) {
        emit sendInfomation(tr("网络异常,请稍后再试!"));
        return;
    }
    RepairDeclaration declaration;
    QList<QStringList> fields;
    for (AddProductForm* block : qAsConst(productForms)) {
        RepairProduct product;
        // The field lists are also collected separately, because firstFailedCheck works on field
        // lists alone.
        block->getContentsQList(&product.fields);
        product.attachments = block->attachments();
        fields.append(product.fields);
        declaration.products.append(product);
    }
    contactForm->getContentsQList(&declaration.contact);
    const QString failure = firstFailedCheck(fields, declaration.contact);
    if (!failure.isEmpty()) {
        emit sendInfomation(failure);
        return;
    }
    declaration.accountMail = DataManager::GetInstance()->userContact.value(1);

    const RepairOutcome outcome = RepairSubmission::run(declaration, sms);
    // The code is copied before the outcome is examined, so unsentText can quote it.
    registerCode = declaration.registerCode;
    if (!outcome.stored()) {
        // Nothing typed is lost: the blocks stay as they are.
        emit sendInfomation(failureText(outcome));
        return;
    }
    if (!outcome.succeeded()) {
        // A stored declaration is done: the user is given its query code, and the page starts
        // again so that the same declaration is not stored a second time.
        ShowToopTipsForm::tell(unsentText(outcome));
        // Setting the flag makes onCommitBtnFun reset the page once submit returns.
        resetPending = true;
        return;
    }
    emit sendInfomation(tr("提交成功!"));
    // The confirmation dialog is modal; submit returns only after it closes.
    ShowPictureForm confirmation;
    confirmation.exec();
}

QString ReportWidgetForm::failureText(const RepairOutcome& outcome) const
{
    // Rows and None both fall through to the general save-failure message.
    switch (outcome.stoppedAt) {
    case RepairOutcome::Stop::Code:
        return tr("获取申报编号失败，申报未提交，请稍后再试!");
    case RepairOutcome::Stop::Upload:
        return tr("附件上传失败，申报未提交，请稍后再试!");
    case RepairOutcome::Stop::Rows:
    case RepairOutcome::Stop::None:
        break;
    }
    return tr("申报保存失败，申报未提交，请稍后再试!");
}

QString ReportWidgetForm::unsentText(const RepairOutcome& outcome) const
{
    // The case where both mail and SMS failed is checked first; otherwise it would be reported as
    // a mail failure only.
    if (!outcome.mail.ok() && !outcome.smsSent)
        return tr("申报已保存，但报修邮件和短信均发送失败，查询码：%1").arg(registerCode);
    if (!outcome.mail.ok())
        return tr("申报已保存，但报修邮件发送失败，请联系客服!查询码：%1").arg(registerCode);
    return tr("申报已保存，但短信发送失败，查询码：%1").arg(registerCode);
}
