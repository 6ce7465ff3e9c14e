#pragma once

#include <QObject>
#include <QTimer>

class QPushButton;

// The code button of a form that sends verification codes. Ready: "获取验证码" in the ready look.
// Held while a send is on its way (no second code meanwhile). After a sent code it counts down
// once a second from 59, showing the seconds left followed by "s后重发", and is ready again at
// the tick after the one that showed lastShown. From its first tick it is not ready.
class CodeButton : public QObject
{
    Q_OBJECT
public:
    CodeButton(QPushButton* button, int lastShown, QObject* parent);

    bool isReady() const { return ready; }
    // Ready and pressable, with no countdown running.
    void reset();
    // A send is on its way: the button takes no press until sendFinished().
    void hold();
    // The outcome of the send: the countdown starts when it went out, the button is ready again
    // when it failed.
    void sendFinished(bool ok);

private:
    void tick();
    void showReady();

    QPushButton* button;
    QTimer countdown;
    const int lastShown;
    int tickCount = 0;
    bool ready = true;
};
