#include "shell/LinkWait.h"

#include "UsbManage/DeviceJobs.h"
#include "UsbManage/ProtocolClock.h"
#include "shell/ShowToopTipsForm.h"

#include <QApplication>
#include <QDebug>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

int g_depth = 0;

bool isUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // The window system's close request; the program's own close() goes through.
        return event->spontaneous();
    default:
        return false;
    }
}

// Drops the user's input to every window that was open when the wait began, also once it is
// hidden and shown again, minimised and restored, or exposed: a Show event does not tell a new
// window. A window that opens during the wait still takes input, so that a box nothing should
// have opened can be closed and the wait can end.
class InputGate : public QObject
{
public:
    InputGate()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                m_shut.append(window);
        }
        qApp->installEventFilter(this);
    }
    ~InputGate() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return isUserInput(event) && !openedDuringWait(watched);
    }

private:
    bool openedDuringWait(QObject* receiver) const
    {
        const QWidget* window = nullptr;
        if (receiver->isWidgetType())
            window = static_cast<QWidget*>(receiver)->window();
        else if (receiver->isWindowType())
            window = windowOf(static_cast<QWindow*>(receiver));
        if (!window)
            return false;  // not aimed at a window: nothing a box needs
        for (const QPointer<QWidget>& shut : m_shut) {
            if (shut == window)
                return false;
        }
        return true;
    }

    static const QWidget* windowOf(const QWindow* handle)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() == handle)
                return window;
        }
        return nullptr;
    }

    QList<QPointer<QWidget>> m_shut;
};

} // namespace

bool LinkWait::untilFree()
{
    if (!DeviceJobs::anyRunning())
        return true;
    {
        ++g_depth;
        InputGate gate;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        bool ended = false;  // the last job may end before the loop runs
        DeviceJobs::whenIdle(&loop, [&loop, &ended] {
            ended = true;
            loop.quit();
        });
        limit.start(ProtocolClock::realTimeoutMs(LimitMs));
        if (!ended)
            loop.exec();
        QApplication::restoreOverrideCursor();
        --g_depth;
    }
    if (!DeviceJobs::anyRunning())
        return true;
    qDebug() << "a device job still holds the link after" << LimitMs << "ms; the transmitter is left alone";
    ShowToopTipsForm::tell(tr("遥控器正忙，请稍后再试!"));
    return false;
}

bool LinkWait::active()
{
    return g_depth > 0;
}
