#pragma once

#include "Common/ServerRecords.h"
#include "UsbManage/ModelShowList.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The three local folders of the chosen server set, each ending in "/".
struct PathSet
{
    QString fileDir;    // first-stage server files, terms files, downloads
    QString logDir;     // "setting.ini"
    QString systemDir;  // second-stage files and the product-id tables
};

// Report-mail account and recipients, from the after-sales server file.
struct MailSet
{
    QString sendUser;
    QString sendPwd;
    QStringList repairMailTo;
    QStringList feedbackMailTo;
};

// One text column of the contact page.
struct ContactColumn
{
    int num = 0;
    QStringList lines;
};

// The attached transmitter.
struct SendorInfo
{
    QString progressFlag;
    QString deviceKind;
    QString model;
    QStringList manualFiles;
    QStringList helpFiles;
    QStringList firmwareFiles;
    QStringList flashFiles;
    QString hardwareVersion;
    QString uid;
    QString firmwareVersion;
    QString rfModel;
    QString rfFirmwareVersion;
    QString rfLibraryVersion;
    QString txId;
};

// The receiver linked to the attached transmitter; model is empty when none answered.
struct GeterInfo
{
    QString model;
    QStringList manualFiles;
    QStringList helpFiles;
    QStringList firmwareFiles;
    QString hardwareVersion;
    QString firmwareVersion;
    QString rxId;
};

// The process-wide store through which pages, services and device jobs share state. Its members
// are public and read and written directly; it is created on first use and never destroyed.
class DataManager : public QObject
{
    Q_OBJECT
public:
    static DataManager* GetInstance();

    // Builds the folder tree of the chosen server set and creates "setting.ini" when missing.
    void initFile(bool overseas);
    void onInitFileDir();
    void isDirExist(const QString& path);
    void onInitSettingFile();
    // One complete read-modify-write of "setting.ini" for one key.
    void onSetSettingFile(const QString& key, const QString& value);
    QString settingFilePath() const;

    // Parses the server files in the File folder and, unless parseOnly, queues what they name.
    void onDownLoadNext(bool parseOnly);
    void ParseSendorCSV();
    void ParseGeterCSV();

    // The folder that holds "TavLex Assistant Files": the desktop folder without "/Desktop".
    static QString baseFolder(const QString& desktopPath);

    // Folders and server files.
    PathSet dirs;
    MailSet mail;
    QList<MainPictureSet> mainPictures;
    QString mainInformation;
    QList<MainDeviceVideoSet> mainDevices;
    QList<MainDeviceVideoSet> mainVideos;
    QString contactTitle;
    QString contactContent;
    ContactColumn contactLeft;
    ContactColumn contactRight;
    QList<ContactUsCode> contactCodes;
    QList<ContactUsCode> contactPhotos;
    QList<FQAQuestion> faqList;
    QString latestVersion;
    QString installerPath;
    QString installerSha256;  // published beside the installer; nothing unverified is started
    QStringList downloadQueue;
    QList<SendorDate> sendorDates;
    QList<GeterDate> geterDates;
    QList<SendorContent> sendorContents;

    // Attached device and firmware choice.
    SendorInfo sendorInfo;
    QList<GeterContent> geterContents;
    GeterInfo geterInfo;
    QString selectedGeterModel;
    QString selectedGeterVersion;
    QString selectedGeterFile;

    // User and after-sales data.
    bool userInfoChanged = false;
    QStringList userContact;
    QStringList productTypes;
    QString snGuideFile;
    QString serviceFile;

    // Device jobs and import staging.
    QList<modelShowList> deviceModels;
    QList<modelShowList> exportModels;
    QStringList importNames;
    QString importFilePath;
    QStringList sendorUpdateFiles;
    QStringList geterUpdateFiles;
    bool sendorUpdating = false;
    bool geterUpdating = false;
    int modelSlotCount = 0;
    bool importSameType = true;
    QString rfHardwareVersion;
    QList<ModuleInput> moduleInputs;
    int connectedPid = 0;
    int importProductId = 0;
    int importInfoResult2 = 0;
    int importInfoResult4 = 0;
    char importModelSizeBytes[4] = {0, 0, 0, 0};
    QByteArray importSystemData;
    QByteArray importModelData;
    QList<int> importSlotMap;
    QStringList importModelNames;
    int importModelSize = 0;

    // Run-time flags.
    bool isOverseas = false;
    bool isEnglish = false;
    bool isOfflineMode = false;

private:
    DataManager() = default;
    static DataManager* m_dataManager;
};
