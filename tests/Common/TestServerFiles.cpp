/*
 * Writes hand-made server files into the DataManager singleton's file directory and checks what
 * onDownLoadNext(true) parses from them, with no download stage. Before each test, init points the
 * singleton at a new temporary directory. writeFullSet then writes the complete set, and each test
 * compares the parsed members against values traced from that text. The rows cover every file, the
 * CN or EN choice, parsing twice, absent files, malformed counts and very large counts. The
 * singleton outlives each test, so any test that changes isEnglish sets it back.
 */
#include "Common/DataManager.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

// Parsing the first-stage server files into the store (without the download stage).
class TestServerFiles : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;
    // Process-wide singleton shared by every test; only its directories and isEnglish are reset in
    // init, so the parse itself must replace earlier results.
    DataManager* m_data = nullptr;

    // Server INI files come in GB2312.
    void writeIni(const QString& name, const QString& text)
    {
        // The path is plain concatenation, so fileDir must end in a slash, as init makes it.
        QFile file(m_data->dirs.fileDir + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Chinese values reach the parser in the server's encoding. If the open above fails,
        // QVERIFY returns from this helper and the test fails.
        file.write(QTextCodec::codecForName("GB2312")->fromUnicode(text));
    }
    void writeRaw(const QString& name, const QByteArray& bytes)
    {
        // Bytes go out exactly as given, so the mixed CRLF and LF line endings of ModelInPut.txt
        // reach the parser unchanged.
        QFile file(m_data->dirs.fileDir + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The set carries deliberate gaps that readsEveryFile checks: a missing bin2, a device with
    // num=0, a count of 3 with entries 1 and 3 only, file names of .. and ../../, a quoted value
    // holding a comma, and malformed model lines.
    void writeFullSet()
    {
        writeIni("SystemFile.ini", "[Software]\nnumMac=V3.2.17\npathMac=/home/qorvel/x/Setup V3.2.17.pkg\n"
                                   "sha256Mac=00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n");
        // The parser reads the password from the key snedPwd into mail.sendPwd. num counts the
        // getUser keys (two repair recipients) and number counts the getMail keys (one feedback
        // recipient).
        writeIni("Maintenance.ini",
                 "[lookSNFile]\npath=/home/qorvel/m/SN Guide.pdf\n"
                 "[ServiceFile]\npath=/home/qorvel/m/Policy.pdf\n"
                 "[Email]\nsendUser=service@x.test\nsnedPwd=pw\nnum=2\ngetUser1=r1@x.test\ngetUser2=r2@x.test\n"
                 "number=1\ngetMail1=f1@x.test\n"
                 "[ProductTypeRe]\nnum=2\nstring1=TX8 Pro\nstring2=其他型号\n");
        // Direct1 declares two releases but has no bin2, so its second firmware entry is empty
        // while falsh2 still fills flashFiles. Direct2 has num=0 and yields an empty firmware
        // list.
        writeIni("OnlineDevice.ini",
                 "[SettingFile]\nDirect=/home/qorvel/d/Product_ID_List._Sendor.csv\n"
                 "indirect=/home/qorvel/d/Product_ID_List.csv\n"
                 "[Direct]\nnum=2\n"
                 "[Direct1]\nname=TX8 Pro\nphoto=/home/qorvel/d/TX8 Pro.png\nnum=2\n"
                 "tips1=修复按键问题\ndown1=m1.pdf\nhelp1=h1.pdf\nbin1=b1.bin\nfalsh1=f1.bin\n"
                 "tips2=t2\ndown2=m2.pdf\nhelp2=h2.pdf\nfalsh2=f2.bin\n"
                 "[Direct2]\nname=TX12\nphoto=\nnum=0\n"
                 "[indirect]\nnum=1\n"
                 "[indirect1]\nname=RX6\nnum=1\nver1=1.4\nbin1=r.bin\ndown1=rm.pdf\nhelp1=rh.pdf\ntips1=rt\n");
        // The file value ../../promo2.png of MainPictureSet2 is expected to come out as
        // promo2.png.
        QString promotion = "[MainPictureSet]\nnum=2\n"
                            "[MainPictureSet1]\nname=新品\nhttp=http://p/1\npath=/home/qorvel/p/promo1.png\nfile=promo1.png\n"
                            "[MainPictureSet2]\nname=二\nhttp=\npath=/home/qorvel/p/promo2.png\nfile=../../promo2.png\n"
                            "[MainInformation]\nconnect=欢迎使用\n"
                            "[MainDeviceSet]\nnum=7\n";
        // Seven device links are written; the parser pages them five to a page, giving pages
        // 1,1,1,1,1,2,2.
        for (int i = 1; i <= 7; ++i)
            promotion += QString("[MainDeviceSet%1]\nname=Dev%1\nhttp=http://d/%1\n").arg(i);
        promotion += "[MainVideoSet]\nnum=1\n[MainVideoSet1]\nname=Vid\nhttp=http://v/1\n"
                     "[ContactUsSet]\ntitle=联系我们\ncontent=\"Hours: Mon, Fri\"\n"
                     "[ContactUsSetLeft]\nnum=3\n[ContactUsSetLeft1]\ncontent=L1\n[ContactUsSetLeft3]\ncontent=L3\n"
                     "[ContactUsSetRight]\nnum=1\n[ContactUsSetRight1]\ncontent=Mail: a, b\n"
                     "[ContactUsSetCode2]\nname=Code2\nhttp=http://c/2\npath=/home/qorvel/c/code2.png\nfile=..\n"
                     "[ContactUsSetPhoto1]\nname=Photo1\npath=/home/qorvel/c/photo1.png\nfile=photo1.png\n";
        writeIni("Promotion-CN.ini", promotion);
        // The EN file holds only an information text and one picture; languageSelectsFiles uses it
        // to tell which file was read.
        writeIni("Promotion-EN.ini", "[MainInformation]\nconnect=Welcome\n[MainPictureSet]\nnum=1\n"
                                     "[MainPictureSet1]\nname=New\npath=/home/qorvel/p/en1.png\nfile=en1.png\n");
        // TreeInfo1 has two children but only content1, so the second content is empty. TreeInfo2
        // declares no children.
        writeIni("FAQ-CN.ini", "[TreeInfo]\nnum=2\n[TreeInfo1]\nnum=2\nroot=连接\nchild1=问一\ncontent1=答一\nchild2=问二\n"
                               "[TreeInfo2]\nnum=0\nroot=空\n");
        writeIni("FAQ-EN.ini", "[TreeInfo]\nnum=1\n[TreeInfo1]\nnum=1\nroot=Connection\nchild1=Q\ncontent1=A\n");
        // Lines with no colon or with two colons are dropped and the trailing semicolon is
        // removed. The empty item between the commas of TX12 stays as an empty model, leaving two
        // entries.
        writeRaw("ModelInPut.txt", "TX8 Pro:TX8 Pro,TX12;\r\nBad:line:two\nNoColon\nTX12:A,,C;\n");
    }

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous directory, so no file carries over from one
        // test to the next.
        m_dir.reset(new QTemporaryDir);
        m_data = DataManager::GetInstance();
        m_data->isEnglish = false;
        // Only fileDir is created. systemDir stays absent, so missingFilesLeaveMembersEmpty can
        // show that no download stage ran.
        m_data->dirs.fileDir = m_dir->path() + "/File/";
        m_data->dirs.systemDir = m_dir->path() + "/System/";
        QDir().mkpath(m_data->dirs.fileDir);
    }

    void readsEveryFile()
    {
        writeFullSet();
        // true asks for the parse alone; nothing queued is fetched.
        m_data->onDownLoadNext(true);
        DataManager& d = *m_data;

        QCOMPARE(d.latestVersion, QString("V3.2.17"));
        QCOMPARE(d.installerPath, QString("/home/qorvel/x/Setup V3.2.17.pkg"));
        QCOMPARE(d.installerSha256, QString("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"));

        QCOMPARE(d.mail.sendUser, QString("service@x.test"));
        QCOMPARE(d.mail.sendPwd, QString("pw"));
        QCOMPARE(d.mail.repairMailTo, (QStringList{"r1@x.test", "r2@x.test"}));
        QCOMPARE(d.mail.feedbackMailTo, QStringList{"f1@x.test"});
        QCOMPARE(d.productTypes, (QStringList{"TX8 Pro", "其他型号"}));
        QCOMPARE(d.snGuideFile, QString("SN Guide.pdf"));
        QCOMPARE(d.serviceFile, QString("Policy.pdf"));

        QCOMPARE(d.sendorDates.size(), 2);
        QCOMPARE(d.sendorDates[0].name, QString("TX8 Pro"));
        QCOMPARE(d.sendorDates[0].notes, (QStringList{"修复按键问题", "t2"}));
        QCOMPARE(d.sendorDates[0].firmwareFiles, (QStringList{"b1.bin", ""}));  // bin2 missing
        QCOMPARE(d.sendorDates[0].flashFiles, (QStringList{"f1.bin", "f2.bin"}));
        QVERIFY(d.sendorDates[1].firmwareFiles.isEmpty());
        QCOMPARE(d.geterDates.size(), 1);
        QCOMPARE(d.geterDates[0].versions, QStringList{"1.4"});
        QCOMPARE(d.geterDates[0].notes, QStringList{"rt"});

        QCOMPARE(d.mainPictures.size(), 2);
        QCOMPARE(d.mainPictures[0].name, QString("新品"));
        QCOMPARE(d.mainPictures[1].file, QString("promo2.png"));  // reduced to its last segment
        QCOMPARE(d.mainInformation, QString("欢迎使用"));
        // Five links fill page 1, so the sixth and seventh land on page 2.
        QList<int> pages;
        for (const MainDeviceVideoSet& b : qAsConst(d.mainDevices))
            pages << b.page;
        QCOMPARE(pages, (QList<int>{1, 1, 1, 1, 1, 2, 2}));
        QCOMPARE(d.mainVideos.size(), 1);
        QCOMPARE(d.contactTitle, QString("联系我们"));
        QCOMPARE(d.contactContent, QString("Hours: Mon, Fri"));
        QCOMPARE(d.contactLeft.num, 3);
        QCOMPARE(d.contactLeft.lines, (QStringList{"L1", "", "L3"}));
        QCOMPARE(d.contactRight.lines, QStringList{"Mail: a,b"});  // unquoted commas kept as one text
        // Five code slots and three photo slots exist whatever the file defines, so slot 0 is
        // present with an empty name.
        QCOMPARE(d.contactCodes.size(), 5);
        QCOMPARE(d.contactCodes[1].name, QString("Code2"));
        QCOMPARE(d.contactCodes[1].file, QString());  // ".." refused
        QCOMPARE(d.contactCodes[0].name, QString());
        QCOMPARE(d.contactPhotos.size(), 3);
        QCOMPARE(d.contactPhotos[0].file, QString("photo1.png"));

        QCOMPARE(d.faqList.size(), 2);
        QCOMPARE(d.faqList[0].root, QString("连接"));
        QCOMPARE(d.faqList[0].children, (QStringList{"问一", "问二"}));
        QCOMPARE(d.faqList[0].contents, (QStringList{"答一", ""}));
        QVERIFY(d.faqList[1].children.isEmpty());

        QCOMPARE(d.moduleInputs.size(), 2);
        QCOMPARE(d.moduleInputs[0].model, QString("TX8 Pro"));
        QCOMPARE(d.moduleInputs[0].compatibleModels, (QStringList{"TX8 Pro", "TX12"}));
        QCOMPARE(d.moduleInputs[1].compatibleModels, (QStringList{"A", "", "C"}));

        // Only parsing was asked for: nothing queued for download is started, but the queue
        // lists what the files name, in order.
        QCOMPARE(d.downloadQueue.first(), QString("/home/qorvel/m/SN Guide.pdf"));
        QVERIFY(d.downloadQueue.contains("/home/qorvel/d/TX8 Pro.png"));
        QVERIFY(d.downloadQueue.contains("/home/qorvel/c/photo1.png"));
    }

    void languageSelectsFiles_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("information");
        QTest::addColumn<QString>("firstRoot");
        QTest::newRow("chinese") << false << "欢迎使用" << "连接";
        QTest::newRow("english") << true << "Welcome" << "Connection";
    }
    // Each row parses the same full set and picks the CN or EN promotion and FAQ files by
    // isEnglish alone.
    void languageSelectsFiles()
    {
        QFETCH(bool, english);
        QFETCH(QString, information);
        QFETCH(QString, firstRoot);
        writeFullSet();
        m_data->isEnglish = english;
        m_data->onDownLoadNext(true);
        QCOMPARE(m_data->mainInformation, information);
        QCOMPARE(m_data->faqList.first().root, firstRoot);
        // Restores the shared singleton's language for the tests that follow.
        m_data->isEnglish = false;
    }

    // A second parse must replace, not append: every size matches the one from a single parse.
    void secondParseReplacesTheFirst()
    {
        writeFullSet();
        m_data->onDownLoadNext(true);
        m_data->onDownLoadNext(true);
        QCOMPARE(m_data->sendorDates.size(), 2);
        QCOMPARE(m_data->mail.repairMailTo.size(), 2);
        QCOMPARE(m_data->productTypes.size(), 2);
        QCOMPARE(m_data->mainPictures.size(), 2);
        QCOMPARE(m_data->mainDevices.size(), 7);
        QCOMPARE(m_data->contactLeft.lines.size(), 3);
        QCOMPARE(m_data->contactCodes.size(), 5);
        QCOMPARE(m_data->contactPhotos.size(), 3);
        QCOMPARE(m_data->faqList.size(), 2);
        QCOMPARE(m_data->moduleInputs.size(), 2);
    }

    // With an empty fileDir nothing is read. Lists and texts stay empty, but contactCodes and
    // contactPhotos keep their fixed five and three slots with empty paths.
    void missingFilesLeaveMembersEmpty()
    {
        m_data->onDownLoadNext(true);
        QVERIFY(m_data->latestVersion.isEmpty());
        QVERIFY(m_data->sendorDates.isEmpty());
        QVERIFY(m_data->mainPictures.isEmpty());
        QVERIFY(m_data->faqList.isEmpty());
        QVERIFY(m_data->moduleInputs.isEmpty());
        QCOMPARE(m_data->contactCodes.size(), 5);
        QCOMPARE(m_data->contactPhotos.size(), 3);
        QVERIFY(m_data->contactCodes.first().path.isEmpty());
        QVERIFY(!QDir(m_data->dirs.systemDir).exists());  // parse only: no download stage
    }

    // Only string1 and string3 are present. A count up to the limit gives one slot per number with
    // gaps empty, and so does a count beyond both entries. Zero, negative, non-numeric or absent
    // gives nothing. A count above 10000 is cut back to the highest numbered entry present, 3.
    void countsOutOfShape_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("larger than the entries") << "4" << QStringList{"a", "", "c", ""};
        QTest::newRow("zero") << "0" << QStringList{};
        QTest::newRow("negative") << "-2" << QStringList{};
        QTest::newRow("not a number") << "many" << QStringList{};
        QTest::newRow("missing") << "" << QStringList{};
        QTest::newRow("huge, cut to the entries present") << "2000000000" << QStringList{"a", "", "c"};
        QTest::newRow("just above the limit, cut") << "10001" << QStringList{"a", "", "c"};
    }
    void countsOutOfShape()
    {
        QFETCH(QString, count);
        QFETCH(QStringList, expected);
        // For the missing row %1 expands to nothing, so the file has no num line at all.
        writeIni("Maintenance.ini", QString("[ProductTypeRe]\n%1string1=a\nstring3=c\n")
                                        .arg(count.isEmpty() ? QString() : "num=" + count + "\n"));
        m_data->onDownLoadNext(true);
        QCOMPARE(m_data->productTypes, expected);
    }

    // Counts up to the limit keep their empty entries; many large counts together are cut to
    // what the file holds, so that a small hostile file cannot build twenty million records.
    void largeCountsStayBounded()
    {
        // 2000 devices each claiming 10000 releases would be twenty million firmware slots; every
        // device defines only bin2.
        QString online = "[Direct]\nnum=2000\n";
        for (int i = 1; i <= 2000; ++i)
            online += QString("[Direct%1]\nname=M%1\nnum=10000\nbin2=b\n").arg(i);
        online += "[indirect]\nnum=1\n[indirect1]\nname=R\nnum=10000\n";
        writeIni("OnlineDevice.ini", online);
        writeIni("FAQ-CN.ini", "[TreeInfo]\nnum=1\n[TreeInfo1]\nnum=10000\nroot=r\n");
        m_data->onDownLoadNext(true);

        QCOMPARE(m_data->sendorDates.size(), 2000);
        // The first device keeps all 10000 slots, which is within the per-entry limit.
        QCOMPARE(m_data->sendorDates.first().firmwareFiles.size(), 10000);
        // The last device is cut back to its highest present index, 2, so a budget across devices
        // keeps the total below 200000.
        QCOMPARE(m_data->sendorDates.last().firmwareFiles, (QStringList{"", "b"}));
        qint64 releases = 0;
        for (const SendorDate& entry : qAsConst(m_data->sendorDates))
            releases += entry.firmwareFiles.size();
        QVERIFY(releases < 200000);
        QCOMPARE(m_data->geterDates.first().versions.size(), 0);  // nothing of it present
        QCOMPARE(m_data->faqList.first().children.size(), 10000);  // within the limit: kept
    }
};

// No GUI application object is needed. The moc include follows because this QObject class is
// defined in the .cpp.
QTEST_GUILESS_MAIN(TestServerFiles)
#include "TestServerFiles.moc"
