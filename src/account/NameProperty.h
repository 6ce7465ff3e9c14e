#pragma once

#include <QObject>
#include <QVariant>

// Buttons that select a page or an entry carry its index in the dynamic property "name";
// -1 when the sender carries none.
inline int nameIndex(const QObject* sender)
{
    const QVariant name = sender ? sender->property("name") : QVariant();
    return name.isValid() ? name.toInt() : -1;
}
