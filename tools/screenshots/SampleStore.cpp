#include "SampleStore.h"

#include "Common/DataManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QWidget>

void fillFromSampleContent(DataManager& data, bool english)
{
    QDirIterator files(QStringLiteral(TAVLEX_SOURCE_DIR "/tools/serverset/content/files"), QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = QFileInfo(path).fileName();
        QFile::copy(path, data.dirs.fileDir + name);
        QFile::copy(path, data.dirs.systemDir + name);
    }
    data.isEnglish = english;
    data.onDownLoadNext(true);
    data.ParseSendorCSV();
    data.ParseGeterCSV();
}

void saveWindow(QWidget* window, const QString& outDir, const QString& name)
{
    QTest::qWait(300);
    window->grab().save(outDir + "/" + name + ".png");
}
