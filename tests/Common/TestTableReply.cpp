/*
 * Data-driven checks of two static MySQLManager helpers. parseTableReply reads a JSON reply and
 * appends its scalar values in document order, leaving out msg. The rows expect true only when the
 * top-level status is exactly the text success, and nothing is appended otherwise. formatQuery
 * fills %n placeholders with values that are backslash-escaped and percent-encoded, and quoted
 * where they sit unquoted inside a where condition.
 */
#include "Common/MySQLManager.h"
#include "Common/OrderedJson.h"

#include <QtTest>

// Reading table-API replies and building table-API queries.
class TestTableReply : public QObject
{
    Q_OBJECT

private slots:
    // Values as the server meant them, in the server's order; the verdict is the status alone.
    void parsesReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QStringList>("values");
        // Row values come first in the server's order, then status; msg is never appended, so ok
        // is absent.
        QTest::newRow("worked example")
            << R"({"list":[{"ID":"7","phono":"138","address":"A,B"}],"status":"success","msg":"ok"})"
            << true << QStringList{"7", "138", "A,B", "success"};
        QTest::newRow("no row") << R"({"list":[],"status":"success","msg":"ok"})" << true
                                << QStringList{"success"};
        QTest::newRow("no msg field") << R"({"list":[{"ID":"9"}],"status":"success"})" << true
                                      << QStringList{"9", "success"};
        QTest::newRow("two rows in order")
            << R"({"list":[{"ID":"1"},{"ID":"2"}],"status":"success","msg":"ok"})" << true
            << QStringList{"1", "2", "success"};
        QTest::newRow("server's column order, not sorted")
            << R"({"list":[{"ID":"1","phono":"2","message":"3","VX":"4","Date":"5"}],"status":"success"})"
            << true << QStringList{"1", "2", "3", "4", "5", "success"};
        QTest::newRow("empty value")
            << R"({"list":[{"ID":"4","VX":""}],"status":"success","msg":"ok"})" << true
            << QStringList{"4", "", "success"};
        QTest::newRow("values with colons")
            << R"({"list":[{"time":"12:30","Facebook":"https:\/\/fb.example\/p?id=1","address":"9:00-18:00"}],"status":"success","msg":"ok"})"
            << true << QStringList{"12:30", "https://fb.example/p?id=1", "9:00-18:00", "success"};
        QTest::newRow("a value that looks like two fields")
            << R"({"list":[{"VX":"a, QQ: 5","QQ":"6","address":"x","Date2":"2024.01.02"}],"status":"success"})"
            << true << QStringList{"a, QQ: 5", "6", "x", "2024.01.02", "success"};
        QTest::newRow("escapes undone")
            << "{\"list\":[{\"a\":\"say \\\"hi\\\"\",\"b\":\"c:\\\\dir\\\\\",\"c\":\"\\/\","
               "\"d\":\"\\u00e4\\ud83d\\ude80\\t\"}],\"status\":\"success\"}"
            << true << QStringList{"say \"hi\"", "c:\\dir\\", "/", "ä🚀\t", "success"};
        QTest::newRow("brackets and the word list in a value")
            << R"({"list":[{"a":"{[list:]}","b":"msg"}],"status":"success","msg":"ok"})" << true
            << QStringList{"{[list:]}", "msg", "success"};
        QTest::newRow("chinese and emoji as sent")
            << R"({"list":[{"address":"示例路1号 🚀"}],"status":"success","msg":"ok"})" << true
            << QStringList{"示例路1号 🚀", "success"};
        // Numbers and literals keep their source text: -1.5e3 is not reformatted and null becomes
        // the text null.
        QTest::newRow("numbers and literals as written")
            << R"({"list":[{"ID":7,"n":-1.5e3,"t":true,"z":null}],"status":"success"})" << true
            << QStringList{"7", "-1.5e3", "true", "null", "success"};
        // status comes first because it precedes list in the text. The nested page arrays
        // contribute their scalar 2, and msg is still left out.
        QTest::newRow("other members flattened in place")
            << R"({"status":"success","list":[{"ID":"1"}],"page":{"n":[["2"]]},"msg":"ok"})" << true
            << QStringList{"success", "1", "2"};
        QTest::newRow("white space and byte order mark")
            << QString(QChar(0xFEFF)) + " {\n \"list\" : [ ] ,\r\n\t\"status\" : \"success\" } " << true
            << QStringList{"success"};

        // The verdict.
        QTest::newRow("success only in the message")
            << R"({"list":[{"ID":"5"}],"status":"error","msg":"success"})" << false << QStringList{};
        // The word success anywhere but as the exact value of status does not decide the verdict.
        QTest::newRow("success inside an error message")
            << R"({"status":"error","msg":"not a success: row locked"})" << false << QStringList{};
        QTest::newRow("success as a value of a row")
            << R"({"list":[{"ID":"success"}],"status":"error","msg":"x"})" << false << QStringList{};
        // Even with a row present, a failed verdict appends nothing.
        QTest::newRow("no status") << R"({"list":[{"ID":"5"}],"msg":"success"})" << false << QStringList{};
        QTest::newRow("status is no text") << R"({"status":true,"msg":"ok"})" << false << QStringList{};
        QTest::newRow("status of another case") << R"({"status":"Success"})" << false << QStringList{};
        QTest::newRow("failure") << R"({"status":"error","msg":"bad condition"})" << false << QStringList{};

        // Not a table reply at all.
        QTest::newRow("empty body") << "" << false << QStringList{};
        // The rows below are not valid JSON objects of the expected shape, so the parse fails and
        // appends nothing.
        QTest::newRow("text") << "success" << false << QStringList{};
        QTest::newRow("cut short") << "{\"list\":[{\"ID\":\"5\"}],\"status\":\"success\"" << false << QStringList{};
        QTest::newRow("unterminated text") << "{\"status\":\"success" << false << QStringList{};
        QTest::newRow("trailing text") << R"({"status":"success"} <br>Notice)" << false << QStringList{};
        QTest::newRow("array at the top") << R"([{"status":"success"}])" << false << QStringList{};
        // list must hold objects, and each row value must be a scalar, not an object.
        QTest::newRow("list of texts") << R"({"list":["a","b"],"status":"success"})" << false << QStringList{};
        QTest::newRow("row value nested")
            << R"({"list":[{"ID":{"x":"1"}}],"status":"success"})" << false << QStringList{};
        QTest::newRow("single quotes") << "{'status':'success'}" << false << QStringList{};
        QTest::newRow("raw control character") << "{\"status\":\"success\",\"msg\":\"a\nb\"}" << false
                                               << QStringList{};
        QTest::newRow("bad escape") << R"({"status":"success","msg":"\x41"})" << false << QStringList{};
        QTest::newRow("short unicode escape") << R"({"status":"success","msg":"\u00e"})" << false
                                              << QStringList{};
        // Strict JSON number syntax: a leading zero is refused.
        QTest::newRow("leading zero") << R"({"list":[{"ID":007}],"status":"success"})" << false << QStringList{};
        QTest::newRow("missing comma") << R"({"list":[] "status":"success"})" << false << QStringList{};
        // Deep nesting is refused rather than followed 100000 levels down.
        QTest::newRow("nested past the limit")
            << "{\"status\":\"success\",\"x\":" + QString(100000, '[') + QString(100000, ']') + "}" << false
            << QStringList{};
        // Every value counts: the reply, its list, each row and the status.
        const auto emptyRows = [](int rows) {
            QStringList list;
            for (int i = 0; i < rows; ++i)
                list << "{}";
            return "{\"list\":[" + list.join(',') + "],\"status\":\"success\"}";
        };
        // MaxValues - 3 empty rows plus the reply object, the list and the status make exactly
        // MaxValues values. One row more exceeds the limit, and the whole reply is refused.
        QTest::newRow("as many values as a reply may hold") << emptyRows(OrderedJson::MaxValues - 3) << true
                                                            << QStringList{"success"};
        QTest::newRow("one value more") << emptyRows(OrderedJson::MaxValues - 2) << false << QStringList{};
    }
    void parsesReplies()
    {
        QFETCH(QString, reply);
        QFETCH(bool, success);
        QFETCH(QStringList, values);
        // Prefilled so the comparison proves values are appended after existing content and
        // nothing is cleared.
        QStringList out{"kept"};
        QCOMPARE(MySQLManager::parseTableReply(reply, out), success);
        QCOMPARE(out, QStringList{"kept"} + values);  // appended, never cleared
    }

    void formatsQueries_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("expected");
        const QString lookup = "a=queryTable&where=phono='%1'";
        QTest::newRow("ordinary value unchanged") << lookup << QStringList{"13800000000"}
                                                  << "a=queryTable&where=phono='13800000000'";
        // Each quote gets a backslash before encoding, so ' becomes %5C%27, a space %20 and = %3D.
        QTest::newRow("quote escaped and encoded") << lookup << QStringList{"x' or '1'='1"}
                                                   << "a=queryTable&where=phono='x%5C%27%20or%20%5C%271%5C%27%3D%5C%271'";
        QTest::newRow("backslash escaped") << lookup << QStringList{"a\\"}
                                           << "a=queryTable&where=phono='a%5C%5C'";
        // Separators such as &, =, # and + are encoded so a value cannot add a parameter.
        QTest::newRow("separators encoded") << "ID=%1&Code=%2" << QStringList{"a&b=c", "#+ "}
                                            << "ID=a%26b%3Dc&Code=%23%2B%20";
        QTest::newRow("non-ascii as utf-8") << "address=%1" << QStringList{"路"}
                                            << "address=%E8%B7%AF";
        QTest::newRow("unreserved kept") << "mail=%1" << QStringList{"a.b-c_d~e@x.test"}
                                         << "mail=a.b-c_d~e%40x.test";
        // Inside the where condition an unquoted placeholder is wrapped in quotes (%27), so 0 or
        // 1=1 stays one literal. Date2 lies outside the condition, so its value is only encoded.
        QTest::newRow("unquoted condition value made one literal")
            << "a=modyTable&where=phono=%1&Date2=%2" << QStringList{"0 or 1=1", "0 or 1=1"}
            << "a=modyTable&where=phono=%270%20or%201%3D1%27&Date2=0%20or%201%3D1";
        QTest::newRow("unquoted condition value with a quote")
            << "where=ID=%1" << QStringList{"1'"} << "where=ID=%271%5C%27%27";
        QTest::newRow("second term of a condition") << "where=phono='%1' and Key=%2"
            << QStringList{"138", "1 or 1"} << "where=phono='138' and Key=%271%20or%201%27";
        // Values are filled in one pass: the %2 inside the first value becomes %252 and is not
        // filled with x.
        QTest::newRow("percent digits in a value are not filled again")
            << "a=%1&b=%2" << QStringList{"%2", "x"} << "a=%252&b=x";
        QTest::newRow("ten placeholders")
            << "%1,%2,%3,%4,%5,%6,%7,%8,%9,%10"
            << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"} << "a,b,c,d,e,f,g,h,i,j";
        // Only as many placeholder numbers as there are values are recognised, so with one value
        // %10 reads as %1 followed by 0.
        QTest::newRow("%10 with one value is %1 and 0") << "x=%10" << QStringList{"a"} << "x=a0";
        QTest::newRow("placeholder without value kept") << "x=%3&y=%1" << QStringList{"a"}
                                                        << "x=%3&y=a";
    }
    void formatsQueries()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, values);
        QFETCH(QString, expected);
        QCOMPARE(MySQLManager::formatQuery(pattern, values), expected);
    }
};

QTEST_GUILESS_MAIN(TestTableReply)
#include "TestTableReply.moc"
