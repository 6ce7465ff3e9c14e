/*
 * Lays out the row as a label and a borderless delete icon button. It turns the button's click,
 * and a left press followed by a release on the row, into signals that carry the label's text.
 */
#include "service/AccountItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

AccountItem::AccountItem(QWidget* parent)
    : QWidget(parent)
    , accountLabel(new QLabel(this))
    , deleteButton(new QPushButton(this))
{
    // Plain text, so the name is shown literally and never read as rich text.
    accountLabel->setTextFormat(Qt::PlainText);
    const QPixmap picture(QStringLiteral(":/Img/delete.png"));
    deleteButton->setIcon(picture);
    deleteButton->setIconSize(picture.size());
    deleteButton->setStyleSheet(QStringLiteral("background:transparent; border:none;"));
    deleteButton->setCursor(Qt::PointingHandCursor);
    // qOverload<> picks the parameterless slot, since the signal shares its name.
    connect(deleteButton, &QPushButton::clicked, this, qOverload<>(&AccountItem::removeAccount));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(accountLabel);
    layout->addStretch();
    layout->addWidget(deleteButton);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    setMinimumWidth(30);
}

void AccountItem::setAccountNumber(const QString& text)
{
    accountLabel->setText(text);
}

QString AccountItem::getAccountNumber() const
{
    return accountLabel->text();
}

void AccountItem::removeAccount()
{
    emit removeAccount(accountLabel->text());
}

void AccountItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed = true;
}

// Emits only after a left press on this row, and clears the flag, so each press yields at most one
// showAccount.
void AccountItem::mouseReleaseEvent(QMouseEvent*)
{
    if (!pressed)
        return;
    pressed = false;
    emit showAccount(accountLabel->text());
}
