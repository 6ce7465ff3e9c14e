#pragma once

#include <QString>
#include <QStringList>

// The files attached to one repair product or one feedback, in the order they were added. The
// same file may be attached twice; each entry is removed on its own.
class AttachmentList
{
public:
    // Combined size of all attachments of one list.
    static constexpr qint64 kMaxTotalBytes = 52428800;

    enum class AddResult {
        Added,
        Unreadable,  // not a regular file that can be opened for reading; it is not kept
        TooLarge,    // the total would exceed kMaxTotalBytes; it is not kept
    };

    AddResult add(const QString& path);
    void removeAt(int index);
    void clear() { m_paths.clear(); }

    const QStringList& paths() const { return m_paths; }
    bool isEmpty() const { return m_paths.isEmpty(); }
    int size() const { return m_paths.size(); }

    // Sum of the sizes of all attached files as they are now; an unreadable file counts 0.
    qint64 totalBytes() const;
    // Every display name in order, without separator ("a.png;b.pdf;").
    QString summary() const;

    // The file name after the last "/" followed by ";".
    static QString displayName(const QString& path);
    static QString fileName(const QString& path);

private:
    QStringList m_paths;
};
