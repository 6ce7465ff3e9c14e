/*
 * Holds the lazily created shared DataManager and lays out its local files: initFile derives three
 * folders from the desktop path and the server set's folder name, creates any that are missing,
 * then seeds "setting.ini" in the Log folder once.
 */
#include "Common/DataManager.h"

#include "Common/AppConfig.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

DataManager* DataManager::m_dataManager = nullptr;

DataManager* DataManager::GetInstance()
{
    if (!m_dataManager)
        m_dataManager = new DataManager;
    return m_dataManager;
}

QString DataManager::baseFolder(const QString& desktopPath)
{
    QString base = desktopPath;
    // QString::remove drops every occurrence, e.g. "/home/u/Desktop" gives "/home/u".
    return base.remove(QStringLiteral("/Desktop"));
}

void DataManager::initFile(bool)
{
    // The member, set by main() before this call, decides; the argument only mirrors it.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // E.g. with that base and the folder name "SEVER A", the File folder becomes "/home/u/TavLex
    // Assistant Files/SEVER A/File/".
    const QString setFolder = baseFolder(desktop) + QStringLiteral("/TavLex Assistant Files/")
        + AppConfig::instance().serverSet(isOverseas).folderName + QStringLiteral("/");
    dirs.fileDir = setFolder + QStringLiteral("File/");
    dirs.logDir = setFolder + QStringLiteral("Log/");
    dirs.systemDir = setFolder + QStringLiteral("System/");
    onInitFileDir();
    onInitSettingFile();
}

void DataManager::onInitFileDir()
{
    isDirExist(dirs.fileDir);
    isDirExist(dirs.logDir);
    isDirExist(dirs.systemDir);
}

void DataManager::isDirExist(const QString& path)
{
    QDir dir(path);
    if (dir.exists())
        return;
    // mkpath also creates missing parent folders, so each tree path needs only this one call.
    dir.mkpath(path);
    qDebug() << "create Dir!";
}

QString DataManager::settingFilePath() const
{
    return dirs.logDir + QStringLiteral("/setting.ini");
}

void DataManager::onInitSettingFile()
{
    const QString path = settingFilePath();
    if (QFile::exists(path))
        return;  // an existing file is never completed or repaired

    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.close();

    // QSettings writes these defaults to the file when it goes out of scope at the end of this
    // method.
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.setValue("system/key", "1");
    settings.setValue("system/showPwd", "");
    settings.setValue("system/user", "");
    for (int i = 1; i <= 6; ++i)
        settings.setValue(QStringLiteral("system/remarks%1").arg(i), "");
}

void DataManager::onSetSettingFile(const QString& key, const QString& value)
{
    QSettings settings(settingFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
}
