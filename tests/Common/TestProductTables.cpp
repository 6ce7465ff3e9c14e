/*
 * Checks how the DataManager singleton reads the transmitter and receiver product tables from its
 * system folder. Each test points that folder at a temporary directory, writes a table there,
 * calls the parse method and compares the stored rows as string lists. A parse replaces the stored
 * list, so reading twice gives each row once. A missing table clears what an earlier read left.
 */
#include "Common/DataManager.h"

#include <QTemporaryDir>
#include <QtTest>

// Reading the transmitter and receiver product-id tables.
class TestProductTables : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DataManager* m_data = nullptr;

    // The table goes into whatever system folder init has set, so init must run first; Truncate
    // makes each write replace the previous test's table.
    void writeTable(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_data->dirs.systemDir + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Flattens a row into its fields in table order, so rows compare as plain string lists and a
    // mismatch shows which field differs.
    static QStringList columns(const SendorContent& r)
    {
        return {r.model, r.productId, r.fileFlag, r.exportFlag, r.importFlag, r.progressFlag, r.deviceKind};
    }
    // The receiver row has nine fields, two more than the transmitter row.
    static QStringList columns(const GeterContent& r)
    {
        return {r.model, r.productId, r.infoValue, r.column3, r.column4, r.column5, r.column6,
                r.column7, r.column8};
    }

private slots:
    // DataManager is one shared instance, so its system folder is pointed at this test's temporary
    // directory. Both tables are removed because the directory lives as long as the test object
    // and would otherwise keep a table from an earlier test.
    void init()
    {
        m_data = DataManager::GetInstance();
        m_data->dirs.systemDir = m_dir.path() + "/";
        QFile::remove(m_data->dirs.systemDir + "Product_ID_List._Sendor.csv");
        QFile::remove(m_data->dirs.systemDir + "Product_ID_List.csv");
    }

    void readsTransmitterRows_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QList<QStringList>>("rows");
        const QByteArray header = "Model,PID,File,Export,Import,Progress,Kind\n";
        // The first line is taken as the header and never becomes a row, so a header-only file and
        // an empty file both give no rows.
        QTest::newRow("header only") << header << QList<QStringList>{};
        QTest::newRow("empty file") << QByteArray() << QList<QStringList>{};
        QTest::newRow("ordinary rows") << header + "TX8 Pro,5A01,1,1,1,0,1\nRFM,0x00a1b2c3,0,0,0,1,3\n"
            << QList<QStringList>{{"TX8 Pro", "5A01", "1", "1", "1", "0", "1"},
                                  {"RFM", "0x00a1b2c3", "0", "0", "0", "1", "3"}};
        QTest::newRow("back-quoted id kept as read") << header + "TX8,`5A01`,1,1,1,0,1\n"
            << QList<QStringList>{{"TX8", "`5A01`", "1", "1", "1", "0", "1"}};
        // An END row in the id column does not end the table: the row is skipped and row B after
        // it is still read.
        QTest::newRow("END row skipped, rows after it read")
            << header + "A,1,1,1,1,0,1\n,END,,,,,\nB,2,1,0,0,0,1\n"
            << QList<QStringList>{{"A", "1", "1", "1", "1", "0", "1"}, {"B", "2", "1", "0", "0", "0", "1"}};
        QTest::newRow("END in column 1 with a model") << header + "X,END,1,1,1,1,1\n" << QList<QStringList>{};
        // The blank line, the line without a comma and the row with an empty id are each dropped;
        // only D is kept.
        QTest::newRow("blank lines and rows without id skipped")
            << header + "\nNoComma\nC,,1,1,1,1,1\nD,4,1,1,1,1,1\n"
            << QList<QStringList>{{"D", "4", "1", "1", "1", "1", "1"}};
        // Fields are not trimmed, so the leading blank stays part of the id.
        QTest::newRow("blank after comma kept") << header + "E, 5A01,1,1,1,0,1\n"
            << QList<QStringList>{{"E", " 5A01", "1", "1", "1", "0", "1"}};
        // A row with fewer than seven fields is padded with empty strings rather than dropped.
        QTest::newRow("short row padded") << header + "F,5A03,1\n"
            << QList<QStringList>{{"F", "5A03", "1", "", "", "", ""}};
        // The carriage return before each newline must not end up in the last field.
        QTest::newRow("windows line ends") << header + "G,5A04,1,1,1,0,1\r\nH,5A05,0,0,0,0,1\r\n"
            << QList<QStringList>{{"G", "5A04", "1", "1", "1", "0", "1"}, {"H", "5A05", "0", "0", "0", "0", "1"}};
        QTest::newRow("utf-8 model name") << header + QByteArray("遥控器,5A06,1,1,1,0,1\n")
            << QList<QStringList>{{"遥控器", "5A06", "1", "1", "1", "0", "1"}};
    }
    void readsTransmitterRows()
    {
        QFETCH(QByteArray, table);
        QFETCH(QList<QStringList>, rows);
        writeTable("Product_ID_List._Sendor.csv", table);
        // The second pass catches a parse that appends to the earlier rows instead of replacing
        // them.
        for (int pass = 0; pass < 2; ++pass) {  // a second read gives the same rows, once
            m_data->ParseSendorCSV();
            QList<QStringList> read;
            for (const SendorContent& r : qAsConst(m_data->sendorContents))
                read.append(columns(r));
            QCOMPARE(read, rows);
        }
    }

    void readsReceiverRows()
    {
        // RX10 carries a tenth field, "extra", that is dropped, and the closing ",END" line is
        // skipped, which leaves two rows.
        writeTable("Product_ID_List.csv",
                   "Model,Type,Info,3,4,5,6,7,8\nRX6,0x1206,0x10,,,,,,\nRX10,4618,0x22,a,b,c,d,e,f,extra\n,END\n");
        m_data->ParseGeterCSV();
        // Parsing twice still gives two rows, so the receiver list is replaced as well.
        m_data->ParseGeterCSV();
        QCOMPARE(m_data->geterContents.size(), 2);
        QCOMPARE(columns(m_data->geterContents.at(0)),
                 (QStringList{"RX6", "0x1206", "0x10", "", "", "", "", "", ""}));
        QCOMPARE(columns(m_data->geterContents.at(1)),
                 (QStringList{"RX10", "4618", "0x22", "a", "b", "c", "d", "e", "f"}));
    }

    void missingTableEmptiesTheList()
    {
        // Stale entries are set first, so an empty list afterwards proves the parse cleared them
        // when no table exists.
        m_data->sendorContents = {SendorContent{"old", "1", "", "", "", "", ""}};
        m_data->geterContents = {GeterContent{"old", "1", "", "", "", "", "", "", ""}};
        m_data->ParseSendorCSV();
        m_data->ParseGeterCSV();
        QVERIFY(m_data->sendorContents.isEmpty());
        QVERIFY(m_data->geterContents.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProductTables)
#include "TestProductTables.moc"
