#include "service/ComboWheel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace {

class WheelToScrolling : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::Wheel || box->hasFocus())
            return false;
        // The turn scrolls the surface the box lies on; the box keeps its choice.
        for (QWidget* up = box->parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
                QApplication::sendEvent(area->verticalScrollBar(), event);
                break;
            }
        }
        return true;
    }
};

} // namespace

void leaveWheelToScrolling(QWidget* block)
{
    auto* filter = new WheelToScrolling(block);
    const auto boxes = block->findChildren<QComboBox*>();
    for (QComboBox* box : boxes) {
        // A wheel turn must not give the box the focus either.
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(filter);
    }
}
