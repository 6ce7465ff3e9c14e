/*
 * Runs against the real MariaDB. declarationFor builds a declaration of three products and a
 * contact, storeRows writes one row per product, repairRows reads rows back by column value, and
 * RepairStatus::query finds them by phone or by register code. Each test uses a fresh phone from
 * uniquePhone and a fresh code, so rows left by earlier runs never match. initTestCase keeps the
 * MySQLManager settings, and cleanup restores them after every test, because one test points them
 * at a closed port.
 */
#include "Common/MySQLManager.h"
#include "aftersales/RepairDeclaration.h"
#include "aftersales/RepairStatus.h"
#include "support/AfterSales.h"
#include "support/LocalServers.h"
#include "support/LogCapture.h"
#include "support/ServerAccounts.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QtTest>

using namespace AfterSales;
using ServerAccounts::uniquePhone;

namespace {

QString uniqueCode()
{
    // bounded excludes its upper limit, so the code always has nine digits, from 100000000 to
    // 999999998.
    return QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(100000000, 999999999));
}

RepairDeclaration declarationFor(const QString& phone, const QString& code)
{
    RepairDeclaration declaration;
    // Each product block is seven fields followed by attachment paths; the first two blocks both
    // hold an x.jpg, which the reference test relies on.
    declaration.products.append({{"TX8 Pro", "12345678", "显示屏问题", "屏幕不亮", "示例店", "一年以内", "否"},
                                 {"/home/u/x.jpg", "/home/u/y.pdf"}});
    declaration.products.append({{"RX6 Mini", "", "其它问题", "", "另一家店", "一年以上", "是"}, {"/other/x.jpg"}});
    // A third product with no attachments, whose reference string must be empty.
    declaration.products.append({{"TX12 Lite", "", "电池问题", "", "店", "无购买凭证", "否"}, {}});
    declaration.contact = QStringList{"张三", phone, "wx-zhang", "10001", "顺丰（到付）", "张三 示例路1号", "true"};
    declaration.registerCode = code;
    // The upload folder name is the register code behind a fixed prefix.
    declaration.findCode = "TH20260105" + code;
    return declaration;
}

} // namespace

// The rows of a repair declaration in the real MariaDB by position, and the status query that
// reads them back by phone or by the code sent by SMS.
class TestRepairRecord : public QObject
{
    Q_OBJECT

    SqlSettings m_settings;

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        // Copied only after the servers are confirmed, so cleanup always has real settings to put
        // back.
        m_settings = MySQLManager::GetInstance()->sqlSettings;
    }
    void cleanup()
    {
        MySQLManager::GetInstance()->sqlSettings = m_settings;
    }

    void attachmentReferencesNameTheUploadFolder()
    {
        const RepairDeclaration declaration = declarationFor("13900001111", "000123");
        // Each reference is folder, slash, remote name and a semicolon, with the last one
        // included.
        QCOMPARE(declaration.attachmentReferences(0),
                 QString("TH20260105000123/x.jpg;TH20260105000123/y.pdf;"));
        // The second block's x.jpg went into the same folder under another name.
        QCOMPARE(declaration.attachmentReferences(1), QString("TH20260105000123/x(2).jpg;"));
        // No attachments give an empty string, not a lone semicolon.
        QCOMPARE(declaration.attachmentReferences(2), QString());
    }

    void rowsAreStoredByPosition()
    {
        const QString phone = uniquePhone("13");
        const QString code = uniqueCode();
        const RepairDeclaration declaration = declarationFor(phone, code);
        QVERIFY(declaration.storeRows());
        // Rows are found by the register code; the column named FindCode holds that code, while
        // the prefixed folder name is stored in another column.
        const QList<QStringList> rows = repairRows("FindCode", code);
        QCOMPARE(rows.size(), 3);
        const QStringList& first = rows.at(1);  // ordered by model: RX6, TX12, TX8
        const QStringList& tx8 = rows.at(2);
        // Every row has kColumnCount columns.
        QCOMPARE(tx8.size(), RepairDeclaration::kColumnCount);
        // Column 0 is 36 characters of lowercase hex and dashes, the text form of a UUID; the last
        // check shows it differs between rows of one declaration.
        QVERIFY(QRegularExpression("^[0-9a-f-]{36}$").match(tx8.at(0)).hasMatch());
        // Column 1 holds the time as yyyy.MM.dd hh:mm:ss.
        QVERIFY(QRegularExpression("^\\d{4}\\.\\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2}$").match(tx8.at(1)).hasMatch());
        // Starts at column 2: contact name and phone, four product fields, folder name,
        // references, three more product fields, fourteen empty columns, the initial status and
        // progress texts, then the contact's messaging ids, courier, address and the code.
        const QStringList expected = {
            "", "张三", phone, "TX8 Pro", "12345678", "显示屏问题", "屏幕不亮", "TH20260105" + code,
            "TH20260105" + code + "/x.jpg;TH20260105" + code + "/y.pdf;", "示例店", "一年以内", "否",
            "", "", "", "", "", "", "", "", "", "", "", "", "", "",
            "申报待确认", "待售后确认处理", "", "wx-zhang", "10001", "顺丰（到付）", "张三 示例路1号", "", code};
        QCOMPARE(tx8.mid(2), expected);
        QCOMPARE(first.at(5), QString("TX12 Lite"));
        // Column 10 is where the serial goes, and that product has none.
        QCOMPARE(first.at(10), QString());
        QVERIFY(tx8.at(0) != first.at(0));
    }

    // What a user types lands in the database exactly as typed, in every field.
    void typedTextIsStoredAsTyped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quote") << "O'Brien's \"shop\"";
        QTest::newRow("statement") << "x'); DROP TABLE RepairTabel; -- ";
        QTest::newRow("backslash") << "C:\\path\\ \\' \\";
        QTest::newRow("placeholder") << "%1 %2 %36 ?";
        QTest::newRow("ampersand") << "A & B &amp;";
        QTest::newRow("emoji") << "坏了😀👍";
        QTest::newRow("markup") << "<b>x</b><script>alert(1)</script>";
        QTest::newRow("2000 characters") << QString(2000, QChar(0x6c49));
    }
    void typedTextIsStoredAsTyped()
    {
        QFETCH(QString, value);
        const QString code = uniqueCode();
        RepairDeclaration declaration = declarationFor(uniquePhone("13"), code);
        // Keeping only the first product gives a single row to check.
        declaration.products = declaration.products.mid(0, 1);
        for (int field : {0, 1, 2, 3, 4, 5, 6})
            declaration.products[0].fields[field] = value;
        // The phone at index 1 is left alone, so the row stays tied to its unique phone.
        for (int field : {0, 2, 3, 4, 5})
            declaration.contact[field] = value;
        QVERIFY(declaration.storeRows());
        const QList<QStringList> rows = repairRows("FindCode", code);
        QCOMPARE(rows.size(), 1);
        // The layout from rowsAreStoredByPosition: contact 0 lands in column 3, product fields 0
        // to 3 in columns 5 to 8 and 4 to 6 in 11 to 13, and contact 2 to 5 in columns 31 to 34.
        for (int column : {3, 5, 6, 7, 8, 11, 12, 13, 31, 32, 33, 34})
            QCOMPARE(rows[0].at(column), value);
    }

    void statusQueryFindsRowsByPhoneAndByCode()
    {
        const QString phone = uniquePhone("13");
        const QString code = uniqueCode();
        QVERIFY(declarationFor(phone, code).storeRows());
        // The after-sales desk ships one product: a tracking number and a new state.
        QVERIFY(MySQLManager::GetInstance()->execSql(
            "update RepairTabel set TrackingNo=?, Status=?, Progress=? where FindCode=? and Model=?",
            {"SF1234567890", "已发货", "维修完成", code, "RX6 Mini"}));

        // Both lookups must return the same three rows.
        for (const QString& text : {phone, code}) {
            QList<TableFormt> rows;
            QVERIFY(RepairStatus::query(text, rows));
            QCOMPARE(rows.size(), 3);
            QStringList numbers, models;
            for (const TableFormt& row : rows) {
                numbers << row.number;
                models << row.model;
                if (row.model == "RX6 Mini") {
                    QCOMPARE(row.status, QString("已发货"));
                    QCOMPARE(row.progress, QString("维修完成"));
                    QCOMPARE(row.courier, QString("顺丰（到付）"));
                    QCOMPARE(row.trackingNo, QString("SF1234567890"));
                } else {
                    QCOMPARE(row.status, QString("申报待确认"));
                    QCOMPARE(row.progress, QString("待售后确认处理"));
                    // A courier is named only once something was shipped.
                    QCOMPARE(row.courier, QString(""));
                    QCOMPARE(row.trackingNo, QString(""));
                }
            }
            // The number field counts the rows from 1 in the order they are returned.
            QCOMPARE(numbers, (QStringList{"1", "2", "3"}));
            QCOMPARE(models.size(), 3);
        }
        QList<TableFormt> none;
        QVERIFY(RepairStatus::query("TH20260105" + code, none));  // the folder code finds nothing
        QVERIFY(none.isEmpty());
        // Quotes in the search text are only part of what is searched for, so nothing matches.
        QVERIFY(RepairStatus::query(phone + "' or '1'='1", none));
        QVERIFY(none.isEmpty());
    }

    // Every statement goes through the program's one SQL connection: registering a connection
    // per statement replaced the previous one with a warning at every query.
    void statementsShareOneConnection()
    {
        const QString phone = uniquePhone("13");
        LogCapture log;
        QVERIFY(declarationFor(phone, uniqueCode()).storeRows());
        for (int i = 0; i < 3; ++i) {
            QList<TableFormt> rows;
            QVERIFY(RepairStatus::query(phone, rows));
            QCOMPARE(rows.size(), 3);
        }
        QVERIFY2(!log.text().contains("duplicate connection name"), qPrintable(log.text()));
        // After a store and three queries, exactly one connection name is registered.
        QCOMPARE(QSqlDatabase::connectionNames().size(), 1);
    }

    void unreachableDatabaseIsReported()
    {
        // cleanup puts the original port back after this test.
        MySQLManager::GetInstance()->sqlSettings.port = closedPort();
        QList<TableFormt> rows;
        // A query that cannot reach the database returns false, not an empty success.
        QVERIFY(!RepairStatus::query("13900001111", rows));
        QVERIFY(!declarationFor(uniquePhone("13"), uniqueCode()).storeRows());
    }
};

QTEST_GUILESS_MAIN(TestRepairRecord)
#include "TestRepairRecord.moc"
