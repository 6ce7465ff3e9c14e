// TEMPORARY: the stand-in pages of TemporaryPages.h, one block per class; delete a block when its
// real page lands.
#include "shell/TemporaryPages.h"

#include "shell/ProgramEnd.h"
#include "shell/WindowPlacement.h"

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
