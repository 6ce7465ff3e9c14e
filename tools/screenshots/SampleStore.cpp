/*
 * Sets up the shared start of the screenshot programs. The constructor reads OUTDIR and the
 * language, points HOME at the temporary folder, copies the sample files into the store's file and
 * system folders, and parses them. saveWindow writes into the OUTDIR recorded in g_outDir.
 */
#include "SampleStore.h"

#include "Common/DataManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QWidget>

namespace {
QString g_outDir;
} // namespace

SampleRun::SampleRun(int argc, char** argv)
{
    if (argc < 2)
        return;
    m_valid = true;
    m_english = argc > 2 && QByteArray(argv[2]) == "en";
    g_outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_outDir);
    qputenv("HOME", m_home.path().toLocal8Bit());

    DataManager& data = *DataManager::GetInstance();
    data.initFile(false);
    QDirIterator files(QStringLiteral(TAVLEX_SOURCE_DIR "/tools/serverset/content/files"), QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = QFileInfo(path).fileName();
        QFile::copy(path, data.dirs.fileDir + name);
        QFile::copy(path, data.dirs.systemDir + name);
    }
    data.isEnglish = m_english;
    data.onDownLoadNext(true);
    data.ParseSendorCSV();
    data.ParseGeterCSV();
}

void saveWindow(QWidget* window, const QString& name)
{
    // Waiting lets pending paints and queued events run before the grab.
    QTest::qWait(300);
    window->grab().save(g_outDir + "/" + name + ".png");
}
