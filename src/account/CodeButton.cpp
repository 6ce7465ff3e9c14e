/*
 * Runs one code button through its ready, held and counting states: the constructor ties the
 * one-second timer to tick and starts ready, hold and sendFinished answer a send, and tick counts
 * down until showReady stops the timer.
 */
#include "account/CodeButton.h"

#include "account/ButtonLooks.h"

#include <QPushButton>

namespace {

constexpr int FirstShown = 59;

} // namespace

CodeButton::CodeButton(QPushButton* button, int lastShown, QObject* parent)
    : QObject(parent)
    , button(button)
    , lastShown(lastShown)
{
    connect(&countdown, &QTimer::timeout, this, &CodeButton::tick);
    reset();
}

void CodeButton::showReady()
{
    countdown.stop();
    ready = true;
    button->setText(tr("获取验证码"));
    button->setStyleSheet(ButtonLooks::codeReady());
}

void CodeButton::reset()
{
    showReady();
    button->setEnabled(true);
}

void CodeButton::hold()
{
    button->setEnabled(false);
    button->setStyleSheet(ButtonLooks::codeCounting());
}

void CodeButton::sendFinished(bool ok)
{
    if (!ok) {
        reset();
        return;
    }
    button->setEnabled(true);
    tickCount = 0;
    countdown.start(1000);
    button->setStyleSheet(ButtonLooks::codeCounting());
}

void CodeButton::tick()
{
    // With lastShown 1 the ticks show 59 down to 1; the sixtieth tick gives 0, which is below 1,
    // and ends the countdown.
    const int left = FirstShown - tickCount++;
    if (left < lastShown) {
        // A resend still on its way keeps the button held.
        showReady();
        return;
    }
    ready = false;
    button->setText(QString::number(left) + tr("s后重发"));
}
