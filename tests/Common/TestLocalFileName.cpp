/*
 * Checks that localFileName reduces a name given by the server to its last path segment, splitting
 * on both slash and backslash, and returns an empty name when that segment is empty, "." or "..".
 */
#include "Common/LocalFileName.h"

#include <QtTest>

// Local names taken from server data never leave the program's folders.
class TestLocalFileName : public QObject
{
    Q_OBJECT

private slots:
    void reducesToLastSegment_data()
    {
        QTest::addColumn<QString>("serverValue");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain name") << "Picture1.png" << "Picture1.png";
        QTest::newRow("server path") << "/home/qorvel/NewTavlex AssistantV3.2/7System/SystemFile.ini"
                                     << "SystemFile.ini";
        QTest::newRow("climbing path") << "../../.bashrc" << ".bashrc";
        QTest::newRow("absolute path") << "/etc/passwd" << "passwd";
        QTest::newRow("backslashes") << "..\\..\\evil.exe" << "evil.exe";
        QTest::newRow("chinese name") << "/a/说明书.pdf" << "说明书.pdf";
        QTest::newRow("empty") << "" << "";
        // An empty result is the refusal: a name ending in a separator, "." or ".." yields no file
        // name at all rather than a parent folder.
        QTest::newRow("trailing slash") << "/home/qorvel/folder/" << "";
        QTest::newRow("dot") << "/a/." << "";
        QTest::newRow("dot dot") << ".." << "";
        QTest::newRow("ends in dot dot") << "/a/b/.." << "";
    }
    void reducesToLastSegment()
    {
        QFETCH(QString, serverValue);
        QFETCH(QString, expected);
        QCOMPARE(localFileName(serverValue), expected);
    }
};

QTEST_GUILESS_MAIN(TestLocalFileName)
#include "TestLocalFileName.moc"
