#include "shell/PlaceholderLook.h"

#include <QEvent>
#include <QLineEdit>

namespace {

// The placeholder keeps the hue of typed text at less than half its strength.
constexpr double PlaceholderOpacity = 0.45;

// Follows the palette of one line edit (its parent) and dims the placeholder after every change.
class PlaceholderDimmer : public QObject
{
public:
    explicit PlaceholderDimmer(QLineEdit* edit)
        : QObject(edit)
        , m_edit(edit)
    {
        edit->installEventFilter(this);
        dim();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && event->type() == QEvent::PaletteChange)
            dim();
        return false;
    }

private:
    void dim()
    {
        QPalette palette = m_edit->palette();
        bool changed = false;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QColor placeholder = palette.color(group, QPalette::Text);
            placeholder.setAlphaF(placeholder.alphaF() * PlaceholderOpacity);
            if (palette.color(group, QPalette::PlaceholderText) != placeholder) {
                palette.setColor(group, QPalette::PlaceholderText, placeholder);
                changed = true;
            }
        }
        // Setting the palette sends another change, which then finds nothing left to do.
        if (changed)
            m_edit->setPalette(palette);
    }

    QLineEdit* m_edit;
};

} // namespace

void dimPlaceholders(QWidget* window)
{
    const auto edits = window->findChildren<QLineEdit*>();
    for (QLineEdit* edit : edits)
        new PlaceholderDimmer(edit);
}
