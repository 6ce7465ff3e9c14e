// TEMPORARY: the stand-in pages of TemporaryPages.h, one block per class; delete a block when its
// real page lands.
#include "shell/TemporaryPages.h"

#include "shell/ShowToopTipsForm.h"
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
