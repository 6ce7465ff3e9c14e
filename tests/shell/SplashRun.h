#pragma once

#include "InitForm.h"
#include "account/PersoonlyClassForm.h"
#include "devicepages/OnLineForm.h"
#include "shell/MainWidget.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include <functional>

// Helpers of the splash and version-check tests: what the splash opened, and clearing it away.
namespace SplashRun {

// Delivers events until `condition` holds, at most `limitMs`; returns whether it holds.
inline bool waitFor(const std::function<bool()>& condition, int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

template <class Window>
Window* shown()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* found = qobject_cast<Window*>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// The main window and the personal centre live until the process ends in the program; a test
// removes them so that the next one starts without.
inline void closeMainWindows()
{
    QList<MainWidget*> mains;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* main = qobject_cast<MainWidget*>(window))
            mains << main;
    }
    for (MainWidget* main : mains) {
        delete main->personalCentre;
        delete main;
    }
}

// Closes the offline window as soon as it shows: its exec() runs inside the splash, so a test
// can only see it from a timer. `onShown` looks at the state at that moment.
class OfflineWindowCloser : public QObject
{
public:
    explicit OfflineWindowCloser(std::function<void()> onShown = {})
        : m_onShown(std::move(onShown))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (OnLineForm* window = shown<OnLineForm>()) {
                ++seen;
                if (m_onShown)
                    m_onShown();
                window->reject();
            }
        });
        m_poll.start(5);
    }

    int seen = 0;

private:
    std::function<void()> m_onShown;
    QTimer m_poll;
};

} // namespace SplashRun
