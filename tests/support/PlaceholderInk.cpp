#include "support/PlaceholderInk.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cstdlib>

namespace {

// Strength of the drawn placeholder against that of typed text: from this on it looks typed,
// and up to the lower bound it could hardly be read.
constexpr double BrightestPlaceholder = 0.7;
constexpr double DimmestReadable = 0.15;

QImage drawn(QLineEdit* edit)
{
    return edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Sum of the brightness differences between a picture of the field and the bare field.
long long ink(const QImage& picture, const QImage& bare)
{
    long long sum = 0;
    for (int y = 0; y < bare.height(); ++y) {
        for (int x = 0; x < bare.width(); ++x)
            sum += std::abs(qGray(picture.pixel(x, y)) - qGray(bare.pixel(x, y)));
    }
    return sum;
}

// About 1 when the placeholder is drawn like typed text, 0 when it does not show.
double placeholderStrength(QLineEdit* edit)
{
    const QSignalBlocker quiet(edit);
    edit->ensurePolished();
    const QString text = edit->text();
    const QString placeholder = edit->placeholderText();

    edit->setPlaceholderText(QString());
    edit->clear();
    const QImage bare = drawn(edit);
    edit->setPlaceholderText(placeholder);
    const QImage shown = drawn(edit);
    edit->setText(placeholder);
    const QImage typed = drawn(edit);

    edit->setText(text);
    const long long typedInk = ink(typed, bare);
    return typedInk == 0 ? 0.0 : double(ink(shown, bare)) / double(typedInk);
}

} // namespace

QString placeholderFault(QLineEdit* edit)
{
    if (edit->placeholderText().isEmpty())
        return edit->objectName() + ": no placeholder";
    const double strength = placeholderStrength(edit);
    if (strength >= BrightestPlaceholder || strength <= DimmestReadable)
        return QStringLiteral("%1: placeholder drawn at %2 of the strength of typed text")
            .arg(edit->objectName())
            .arg(strength, 0, 'f', 2);
    return QString();
}
