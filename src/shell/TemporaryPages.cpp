// TEMPORARY: the stand-in pages of TemporaryPages.h, one block per class; delete a block when its
// real page lands.
#include "shell/TemporaryPages.h"

#include "shell/ProgramEnd.h"
#include "shell/ShowToopTipsForm.h"
#include "shell/WindowPlacement.h"
#include "UsbManage/USBManager.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A stand-in shows only its class name, so that nobody takes it for the real page.
void nameStandIn(QWidget* page, const char* className)
{
    auto* label = new QLabel(QString::fromLatin1(className) + QStringLiteral(" (stand-in)"), page);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(144, 204, 255); font: 16px;"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
}

} // namespace

// ===== BEGIN stand-in QHomeWidgetForm =======================================================
QHomeWidgetForm::QHomeWidgetForm(QWidget* parent)
    : QWidget(parent)
{
    nameStandIn(this, "QHomeWidgetForm");
}

bool QHomeWidgetForm::onDealHomeBtnFun()
{
    if (USBManager::GetInstance()->isOpened)
        return true;
    emit onSetCurrentIndex(0);
    ShowToopTipsForm box;
    box.onInitWidget(tr("提示"), tr("未检测到联机设备，请将设备连接电脑再试！"), tr("确定"), QString());
    box.exec();
    return false;
}
// ===== END stand-in QHomeWidgetForm ==========================================================

// ===== BEGIN stand-in UpdateWidgetForm and QDevicesWidgetForm ================================
UpdateWidgetForm::UpdateWidgetForm(QWidget* parent)
    : QWidget(parent)
{
}

void UpdateWidgetForm::initWidget()
{
}

QDevicesWidgetForm::QDevicesWidgetForm(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
{
    nameStandIn(this, "QDevicesWidgetForm");
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    updatePage = new UpdateWidgetForm(this);
    m_stack->addWidget(updatePage);
    for (int i = 1; i < 5; ++i)
        m_stack->addWidget(new QWidget(this));
    layout()->addWidget(m_stack);
}

void QDevicesWidgetForm::onSetQDevicesForm(int index)
{
    m_stack->setCurrentIndex(index == 100 ? 0 : index);
}

void QDevicesWidgetForm::onInitWidget()
{
    if (m_stack->currentIndex() == 4)
        m_stack->setCurrentIndex(2);
    if (m_stack->currentIndex() == 3)
        m_stack->setCurrentIndex(1);
}

void QDevicesWidgetForm::onInitBtn(QString, QString, QString)
{
}
// ===== END stand-in UpdateWidgetForm and QDevicesWidgetForm ==================================

// ===== BEGIN stand-in PersoonlyClassForm =====================================================
PersoonlyClassForm::PersoonlyClassForm(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
{
    setWindowFlags(Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("PersoonlyClassForm{background: rgb(17, 58, 108);}"));
    setAttribute(Qt::WA_StyledBackground);
    resize(800, 500);
    nameStandIn(this, "PersoonlyClassForm");
    for (int i = 0; i < 3; ++i)
        m_stack->addWidget(new QWidget(this));
    auto* back = new QPushButton(QStringLiteral("<"), this);
    back->setObjectName(QStringLiteral("returnBtn"));
    connect(back, &QPushButton::clicked, this, &PersoonlyClassForm::ReturnSignal);
    layout()->addWidget(m_stack);
    layout()->addWidget(back);
}

void PersoonlyClassForm::onSetCurrentWidget(int index)
{
    m_stack->setCurrentIndex(index);
}
// ===== END stand-in PersoonlyClassForm =======================================================

// ===== BEGIN stand-in OnLineForm =============================================================
OnLineForm::OnLineForm(QWidget* parent)
    : QDialog(parent)
{
    makeModalFrameless(this);
    setStyleSheet(QStringLiteral("OnLineForm{background: rgb(17, 58, 108);}"));
    resize(800, 500);
    nameStandIn(this, "OnLineForm");
    auto* close = new QPushButton(QStringLiteral("X"), this);
    close->setObjectName(QStringLiteral("canselBtn"));
    connect(close, &QPushButton::clicked, this, &OnLineForm::onCanselBtnFunction);
    layout()->addWidget(close);
}

void OnLineForm::onLanBtnFun(bool)
{
}

void OnLineForm::onCanselBtnFunction()
{
    ProgramEnd::now(0);
}
// ===== END stand-in OnLineForm ===============================================================
