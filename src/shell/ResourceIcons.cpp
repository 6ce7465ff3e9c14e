/*
 * Keeps one QIcon per picture path in a function-local cache, and swaps a button between two
 * cached icons as the pointer enters and leaves, so hovering reuses the same icon keys instead of
 * building new icons.
 */
#include "shell/ResourceIcons.h"

#include <QEvent>
#include <QHash>
#include <QPushButton>

namespace {

// Parented to the button, so it is deleted with it; it only watches the button's events and lets
// every one through.
class HoverIcons : public QObject
{
public:
    HoverIcons(QPushButton* button, const QIcon& normal, const QIcon& hover)
        : QObject(button), m_button(button), m_normal(normal), m_hover(hover)
    {
        button->installEventFilter(this);
        show();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
            m_pointerOver = true;
            show();
            break;
        case QEvent::Leave:
            m_pointerOver = false;
            show();
            break;
        case QEvent::EnabledChange:
            show();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void show()
    {
        // A disabled button keeps the normal icon even under the pointer; enabling it while
        // hovered switches to the hover icon through EnabledChange.
        const QIcon& wanted = m_pointerOver && m_button->isEnabled() ? m_hover : m_normal;
        // Comparing cache keys skips setIcon when the wanted icon is already shown, as on an
        // EnabledChange while the pointer is outside.
        if (m_button->icon().cacheKey() != wanted.cacheKey())
            m_button->setIcon(wanted);
    }

    QPushButton* m_button;
    QIcon m_normal;
    QIcon m_hover;
    bool m_pointerOver = false;
};

} // namespace

QIcon ResourceIcons::icon(const QString& picture)
{
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(picture);
    if (found == icons.constEnd())
        found = icons.insert(picture, QIcon(picture));
    return found.value();
}

void ResourceIcons::setWithHover(QPushButton* button, const QString& picture, const QString& hoverPicture)
{
    new HoverIcons(button, icon(picture), icon(hoverPicture));
}
