// Reading the first-stage server files into the store and queuing what they name.
#include "Common/DataManager.h"

#include "Common/KVDAFtpTools.h"
#include "Common/LocalFileName.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QSettings>

namespace {

// Above this many entries a count is taken only as far as the file really holds entries, so
// that a hostile count cannot make start-up build millions of empty records; the same holds
// for counts that together, over one file, go beyond kMaxDeclaredPerFile.
const int kMaxDeclaredEntries = 10000;
const int kMaxDeclaredPerFile = 10 * kMaxDeclaredEntries;

// An INI reader with the codec of the server files. Every value is read once at the start, so
// that the many look-ups of a large count cost a hash look-up each.
class ServerIni
{
public:
    explicit ServerIni(const QString& path)
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setIniCodec("GB2312");
        const QStringList keys = settings.allKeys();
        for (const QString& key : keys) {
            // QSettings turns an unquoted value with commas into a list; the file meant one text.
            const QVariant value = settings.value(key);
            m_values.insert(key, value.type() == QVariant::StringList ? value.toStringList().join(',')
                                                                      : value.toString());
            const QString section = key.section('/', 0, 0);
            noteIndexed(section);
            if (key.contains('/'))
                noteIndexed(section + '/' + key.section('/', -1));
        }
    }

    QString text(const QString& key) const { return m_values.value(key); }
    // The number of entries under a count key. A count that is missing, negative or not a
    // number gives none. A count beyond kMaxDeclaredEntries, or one that takes the file's
    // total beyond kMaxDeclaredPerFile, is cut to the highest numbered entry present: sections
    // "<stem>N" for a section stem, keys "<section>/<stem>N" for a key stem (stems with "/").
    int count(const QString& key, const QStringList& stems)
    {
        bool ok = false;
        int n = text(key).trimmed().toInt(&ok);
        if (!ok || n <= 0)
            return 0;
        if (n > kMaxDeclaredEntries || m_granted + n > kMaxDeclaredPerFile) {
            int present = 0;
            for (const QString& stem : stems)
                present = qMax(present, m_highest.value(stem));
            n = qMin(n, present);
        }
        m_granted += n;
        return n;
    }

private:
    // Records name = stem + N (N a positive decimal) under its stem.
    void noteIndexed(const QString& name)
    {
        int digits = 0;
        while (digits < name.size() && name.at(name.size() - 1 - digits).isDigit())
            ++digits;
        bool ok = false;
        const int index = name.right(digits).toInt(&ok);
        if (!digits || !ok || index <= 0)
            return;
        const QString stem = name.left(name.size() - digits);
        m_highest[stem] = qMax(m_highest.value(stem), index);
    }

    QHash<QString, QString> m_values;
    qint64 m_granted = 0;             // entries given out by count() so far
    QHash<QString, int> m_highest;    // stem -> highest index present
};

QString numbered(const char* pattern, int a, int b = 0)
{
    QString key = QString::fromLatin1(pattern).arg(a);
    return b ? key.arg(b) : key;
}

// The keys of one numbered release in a catalogue entry.
const QStringList kDirectKeys{"tips", "down", "help", "bin", "falsh"};
const QStringList kIndirectKeys{"ver", "bin", "down", "help", "tips"};

// Key stems "<section>/<key>" of the numbered keys of one section.
QStringList releaseStems(const QString& section, const QStringList& keys)
{
    QStringList stems;
    for (const QString& key : keys)
        stems.append(section + '/' + key);
    return stems;
}

void readSystemFile(DataManager& store, const QString& fileDir)
{
    const QString path = fileDir + QStringLiteral("/SystemFile.ini");
    qDebug() << "the path =========" << path;
    ServerIni ini(path);
    store.latestVersion = ini.text("Software/numMac");
    store.installerPath = ini.text("Software/pathMac");
    store.installerSha256 = ini.text("Software/sha256Mac");
}

void readMaintenance(DataManager& store, const QString& fileDir)
{
    ServerIni ini(fileDir + QStringLiteral("/Maintenance.ini"));
    const QString snGuide = ini.text("lookSNFile/path");
    store.downloadQueue.append(snGuide);
    store.snGuideFile = localFileName(snGuide);
    const QString service = ini.text("ServiceFile/path");
    store.downloadQueue.append(service);
    store.serviceFile = localFileName(service);
    store.mail.sendUser = ini.text("Email/sendUser");
    store.mail.sendPwd = ini.text("Email/snedPwd");
    for (int i = 1, n = ini.count("Email/num", {"Email/getUser"}); i <= n; ++i)
        store.mail.repairMailTo.append(ini.text(numbered("Email/getUser%1", i)));
    for (int i = 1, n = ini.count("Email/number", {"Email/getMail"}); i <= n; ++i)
        store.mail.feedbackMailTo.append(ini.text(numbered("Email/getMail%1", i)));
    for (int i = 1, n = ini.count("ProductTypeRe/num", {"ProductTypeRe/string"}); i <= n; ++i)
        store.productTypes.append(ini.text(numbered("ProductTypeRe/string%1", i)));
}

void readOnlineDevice(DataManager& store, const QString& fileDir)
{
    ServerIni ini(fileDir + QStringLiteral("/OnlineDevice.ini"));
    store.downloadQueue.append(ini.text("SettingFile/Direct"));
    store.downloadQueue.append(ini.text("SettingFile/indirect"));
    for (int i = 1, n = ini.count("Direct/num", {"Direct"}); i <= n; ++i) {
        SendorDate entry;
        entry.name = ini.text(numbered("Direct%1/name", i));
        entry.photo = ini.text(numbered("Direct%1/photo", i));
        const int releases =
            ini.count(numbered("Direct%1/num", i), releaseStems(numbered("Direct%1", i), kDirectKeys));
        for (int r = 1; r <= releases; ++r) {
            entry.notes.append(ini.text(numbered("Direct%1/tips%2", i, r)));
            entry.manualFiles.append(ini.text(numbered("Direct%1/down%2", i, r)));
            entry.helpFiles.append(ini.text(numbered("Direct%1/help%2", i, r)));
            entry.firmwareFiles.append(ini.text(numbered("Direct%1/bin%2", i, r)));
            entry.flashFiles.append(ini.text(numbered("Direct%1/falsh%2", i, r)));
        }
        store.sendorDates.append(entry);
        store.downloadQueue.append(entry.photo);
    }
    for (int i = 1, n = ini.count("indirect/num", {"indirect"}); i <= n; ++i) {
        GeterDate entry;
        entry.name = ini.text(numbered("indirect%1/name", i));
        const int releases =
            ini.count(numbered("indirect%1/num", i), releaseStems(numbered("indirect%1", i), kIndirectKeys));
        for (int r = 1; r <= releases; ++r) {
            entry.versions.append(ini.text(numbered("indirect%1/ver%2", i, r)));
            entry.firmwareFiles.append(ini.text(numbered("indirect%1/bin%2", i, r)));
            entry.manualFiles.append(ini.text(numbered("indirect%1/down%2", i, r)));
            entry.helpFiles.append(ini.text(numbered("indirect%1/help%2", i, r)));
            entry.notes.append(ini.text(numbered("indirect%1/tips%2", i, r)));
        }
        store.geterDates.append(entry);
    }
}

QList<MainDeviceVideoSet> readLinkButtons(ServerIni& ini, const char* section)
{
    QList<MainDeviceVideoSet> buttons;
    const QString name = QString::fromLatin1(section);
    for (int i = 1, n = ini.count(name + "/num", {name}); i <= n; ++i) {
        MainDeviceVideoSet button;
        button.page = (i - 1) / 5 + 1;
        button.name = ini.text(name + QString::number(i) + "/name");
        button.http = ini.text(name + QString::number(i) + "/http");
        buttons.append(button);
    }
    return buttons;
}

void readContactColumn(ServerIni& ini, const QString& section, ContactColumn& column)
{
    column.num = ini.count(section + "/num", {section});
    column.lines.clear();
    for (int i = 1; i <= column.num; ++i)
        column.lines.append(ini.text(section + QString::number(i) + "/content"));
}

// A picture entry (slideshow picture or contact image): its server path is queued for download.
template <class Picture>
Picture readPicture(const ServerIni& ini, const QString& section, QStringList& queue)
{
    Picture image;
    image.name = ini.text(section + "/name");
    image.http = ini.text(section + "/http");
    image.path = ini.text(section + "/path");
    image.file = localFileName(ini.text(section + "/file"));
    queue.append(image.path);
    return image;
}

void readPromotion(DataManager& store, const QString& fileDir)
{
    ServerIni ini(fileDir + (store.isEnglish ? QStringLiteral("/Promotion-EN.ini")
                                                   : QStringLiteral("/Promotion-CN.ini")));
    for (int i = 1, n = ini.count("MainPictureSet/num", {"MainPictureSet"}); i <= n; ++i)
        store.mainPictures.append(
            readPicture<MainPictureSet>(ini, numbered("MainPictureSet%1", i), store.downloadQueue));
    store.mainInformation = ini.text("MainInformation/connect");
    store.mainDevices = readLinkButtons(ini, "MainDeviceSet");
    store.mainVideos = readLinkButtons(ini, "MainVideoSet");
    store.contactTitle = ini.text("ContactUsSet/title");
    store.contactContent = ini.text("ContactUsSet/content");
    readContactColumn(ini, QStringLiteral("ContactUsSetLeft"), store.contactLeft);
    readContactColumn(ini, QStringLiteral("ContactUsSetRight"), store.contactRight);
    for (int i = 1; i <= 5; ++i)
        store.contactCodes.append(readPicture<ContactUsCode>(ini, numbered("ContactUsSetCode%1", i), store.downloadQueue));
    for (int i = 1; i <= 3; ++i)
        store.contactPhotos.append(readPicture<ContactUsCode>(ini, numbered("ContactUsSetPhoto%1", i), store.downloadQueue));
}

void readFaq(DataManager& store, const QString& fileDir)
{
    ServerIni ini(fileDir + (store.isEnglish ? QStringLiteral("/FAQ-EN.ini")
                                                   : QStringLiteral("/FAQ-CN.ini")));
    for (int i = 1, n = ini.count("TreeInfo/num", {"TreeInfo"}); i <= n; ++i) {
        FQAQuestion section;
        const int questions =
            ini.count(numbered("TreeInfo%1/num", i), releaseStems(numbered("TreeInfo%1", i), {"child", "content"}));
        section.root = ini.text(numbered("TreeInfo%1/root", i));
        for (int q = 1; q <= questions; ++q) {
            section.children.append(ini.text(numbered("TreeInfo%1/child%2", i, q)));
            section.contents.append(ini.text(numbered("TreeInfo%1/content%2", i, q)));
        }
        store.faqList.append(section);
    }
}

void readModelInput(DataManager& store, const QString& fileDir)
{
    QFile file(fileDir + QStringLiteral("/ModelInPut.txt"));
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't open the file!";
        return;
    }
    while (!file.atEnd()) {
        const QStringList parts = QString::fromUtf8(file.readLine()).split(':');
        if (parts.size() != 2)
            continue;
        QString models = parts.at(1);
        models.remove('\n').remove('\r').remove(';');
        store.moduleInputs.append({parts.at(0), models.split(',')});
    }
}

void clearParsedLists(DataManager& store)
{
    store.downloadQueue.clear();
    store.mail.repairMailTo.clear();
    store.mail.feedbackMailTo.clear();
    store.productTypes.clear();
    store.sendorDates.clear();
    store.geterDates.clear();
    store.mainPictures.clear();
    store.mainDevices.clear();
    store.mainVideos.clear();
    store.contactLeft.lines.clear();
    store.contactRight.lines.clear();
    store.contactCodes.clear();
    store.contactPhotos.clear();
    store.faqList.clear();
    store.moduleInputs.clear();
}

} // namespace

void DataManager::onDownLoadNext(bool parseOnly)
{
    // A second parse in one run (offline path, then a late completion) replaces the first.
    clearParsedLists(*this);
    readSystemFile(*this, dirs.fileDir);
    readMaintenance(*this, dirs.fileDir);
    readOnlineDevice(*this, dirs.fileDir);
    readPromotion(*this, dirs.fileDir);
    readFaq(*this, dirs.fileDir);
    readModelInput(*this, dirs.fileDir);
    if (parseOnly)
        return;

    isDirExist(dirs.systemDir);
    downloadQueue.removeAll(QString());
    KVDAFtpTools* tools = KVDAFtpTools::GetInstance();
    if (downloadQueue.isEmpty()) {
        // Nothing to fetch: the asset stage is complete at once, so the splash never waits.
        emit tools->DownloadFinished(0);
        return;
    }
    tools->downLoadFiles(dirs.systemDir, downloadQueue);
}
