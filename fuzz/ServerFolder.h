// A fresh folder per fuzz input for the files a parser reads from disk. QSettings caches a file
// by its path and time, so each input gets its own folder name.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

class ServerFolder
{
public:
    ServerFolder()
    {
        static QTemporaryDir root;
        static quint64 counter = 0;
        m_path = root.path() + QStringLiteral("/%1/").arg(++counter);
        QDir().mkpath(m_path);
    }
    ~ServerFolder() { QDir(m_path).removeRecursively(); }

    QString path() const { return m_path; }
    void write(const QStringList& names, const QByteArray& bytes) const
    {
        for (const QString& name : names) {
            QFile file(m_path + name);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
    }

private:
    QString m_path;
};

inline void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}
