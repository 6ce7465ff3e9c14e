#include "aftersales/AttachmentList.h"

#include <QFile>
#include <QFileInfo>

namespace {
// The size of a regular file that can be opened for reading, else -1. Pipes and devices are no
// attachments (opening a pipe would wait for a writer).
qint64 readableSize(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return -1;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.size() : -1;
}
} // namespace

AttachmentList::AddResult AttachmentList::add(const QString& path)
{
    const qint64 size = readableSize(path);
    if (size < 0)
        return AddResult::Unreadable;
    if (totalBytes() + size > kMaxTotalBytes)
        return AddResult::TooLarge;
    m_paths.append(path);
    return AddResult::Added;
}

void AttachmentList::removeAt(int index)
{
    if (index >= 0 && index < m_paths.size())
        m_paths.removeAt(index);
}

qint64 AttachmentList::totalBytes() const
{
    qint64 total = 0;
    for (const QString& path : m_paths)
        total += qMax<qint64>(0, readableSize(path));
    return total;
}

QString AttachmentList::summary() const
{
    QString text;
    for (const QString& path : m_paths)
        text += displayName(path);
    return text;
}

QString AttachmentList::fileName(const QString& path)
{
    return path.section(QLatin1Char('/'), -1);
}

QString AttachmentList::displayName(const QString& path)
{
    return fileName(path) + QLatin1Char(';');
}
