/*
 * Checks the running code's next-value rule and its draw against a local HTTP server that answers
 * like the table API. Each draw test builds a ScriptedTableApi with an ordered list of JSON
 * replies and points the MySQLManager singleton's apiBaseUrl at it. It then calls
 * RunningCode::draw() and inspects the decoded query of every recorded request, in order. The base
 * URL is shared global state, so initTestCase saves it and cleanup puts it back after every test
 * function. One test uses PrivateWebDouble instead, whose counter row persists between draws and
 * whose writes can be made to fail.
 */
#include "Common/MySQLManager.h"
#include "Common/NetworkWait.h"
#include "aftersales/RunningCode.h"
#include "support/AfterSales.h"
#include "support/PrivateWebDouble.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtTest>

namespace {

// A double of the maker's table API that answers each request with the next scripted reply
// and records what it was asked, so that the counter's requests can be checked one by one.
class ScriptedTableApi : public QObject
{
public:
    explicit ScriptedTableApi(const QStringList& replies)
        : m_replies(replies)
    {
        // With no port given the system picks a free one; baseUrl reads it back, so each double
        // gets its own port.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several queued sockets, so this loops until
            // nextPendingConnection returns null.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }
    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1/index.php?").arg(m_server.serverPort());
    }
    // Each request as action and its decoded parameters ("a", "Code", ...).
    QList<QUrlQuery> requests;

private:
    void answer(QTcpSocket* socket)
    {
        // A request can arrive over several readyRead signals, so bytes pile up until the blank
        // line that ends the header block; every parameter checked here travels in the URL, so no
        // body is read.
        m_pending += socket->readAll();
        if (!m_pending.contains("\r\n\r\n"))
            return;
        // The request line is "METHOD target HTTP/1.1", so the second space-separated field is the
        // path with its query, e.g. /index.php?a=queryTable&....
        const QByteArray target = m_pending.split(' ').value(1);
        // The buffer is shared by every socket and is emptied here so the next request starts from
        // nothing.
        m_pending.clear();
        // FullyDecoded turns percent escapes back into characters, so checks can compare plain
        // text such as Date='1'.
        requests.append(QUrlQuery(QUrl::fromEncoded(target).query(QUrl::FullyDecoded)));
        // Replies are used up in order; once the script runs out, an extra request gets a 200 with
        // an empty body.
        const QByteArray body = m_replies.isEmpty() ? QByteArray() : m_replies.takeFirst().toUtf8();
        // Content-Length counts the UTF-8 bytes, not the QString length; Connection: close and the
        // disconnect below mark where the reply ends.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QStringList m_replies;
    QByteArray m_pending;
};

// Bare success reply, used for inserts and write-backs.
const QString kOk = QStringLiteral("{\"status\":\"success\",\"msg\":\"ok\"}");
// A successful query that found no counter row, which makes draw create one.
const QString kNoRow = QStringLiteral("{\"list\":[],\"status\":\"success\",\"msg\":\"ok\"}");
// An error status that makes whichever step receives it fail.
const QString kRefused = QStringLiteral("{\"status\":\"error\",\"msg\":\"refused\"}");

QString counterRow(const QString& code)
{
    // A successful query holding one row whose Code is the given counter; counterRow("000041") is
    // a row that draw should advance to 000042.
    return QStringLiteral("{\"list\":[{\"ID\":\"A1B2\",\"Code\":\"%1\",\"Date\":\"1\"}],\"status\":\"success\",\"msg\":\"ok\"}")
        .arg(code);
}

} // namespace

// The shared running code: the next value, the requests that read, create and write back the
// counter row, and a draw that fails instead of making a code up.
class TestRunningCode : public QObject
{
    Q_OBJECT

    QString m_savedBase;

private slots:
    void initTestCase()
    {
        m_savedBase = MySQLManager::GetInstance()->apiBaseUrl;
        NetworkWait::setTimeoutMs(5000);
    }
    void cleanup()
    {
        // Each draw test points the singleton at its own short-lived server, so the saved URL is
        // restored after every test function.
        MySQLManager::GetInstance()->apiBaseUrl = m_savedBase;
    }

    void following_data()
    {
        // The counter is incremented and zero-padded to at least six digits: 000041 gives 000042,
        // 7 gives 000008, and 999999 grows to 1000000.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::newRow("leading zeros kept") << "000041" << "000042";
        QTest::newRow("six digits are a minimum") << "999999" << "1000000";
        QTest::newRow("short") << "7" << "000008";
        QTest::newRow("zero") << "000000" << "000001";
        QTest::newRow("largest 32-bit value") << "2147483646" << "2147483647";
        // 2147483647 is the largest 32-bit signed value, so its successor would overflow and
        // following yields an empty string instead.
        QTest::newRow("past the 32-bit range") << "2147483647" << "";
        // Only digits are accepted: letters, a sign, a leading blank or nothing at all also yield
        // the empty string.
        QTest::newRow("letters") << "00a001" << "";
        QTest::newRow("sign") << "-5" << "";
        QTest::newRow("blank") << " 12" << "";
        QTest::newRow("empty") << "" << "";
    }
    void following()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QCOMPARE(RunningCode::following(current), next);
    }

    // The counter is read by its column's name, wherever the server puts it.
    void drawAdvancesTheCounterRow_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("usual reply") << counterRow("000041");
        QTest::newRow("another member before the row")
            << R"({"count":"1","list":[{"ID":"A1B2","Code":"000041","Date":"1"}],"status":"success","msg":"ok"})";
        QTest::newRow("columns in another order")
            << R"({"list":[{"Code":"000041","ID":"A1B2","Date":"1"}],"status":"success","msg":"ok"})";
    }
    void drawAdvancesTheCounterRow()
    {
        QFETCH(QString, reply);
        // Two replies: the row that queryTable reads, then success for the modyTable write-back.
        ScriptedTableApi api({reply, kOk});
        MySQLManager::GetInstance()->apiBaseUrl = api.baseUrl();
        // 000041 from the row plus one gives 000042.
        QCOMPARE(RunningCode::draw(), QString("000042"));
        QCOMPARE(api.requests.size(), 2);
        QCOMPARE(api.requests[0].queryItemValue("a"), QString("queryTable"));
        QCOMPARE(api.requests[0].queryItemValue("tablename"), QString("CodeProduct"));
        // The counter lives in the row whose Date is '1', and the write-back targets that same row
        // with the same where clause.
        QCOMPARE(api.requests[0].queryItemValue("where"), QString("Date='1'"));
        QCOMPARE(api.requests[1].queryItemValue("a"), QString("modyTable"));
        QCOMPARE(api.requests[1].queryItemValue("where"), QString("Date='1'"));
        QCOMPARE(api.requests[1].queryItemValue("Code"), QString("000042"));
    }

    void drawCreatesTheCounterRowWhenThereIsNone()
    {
        // Three replies: an empty query, then success for the insert and for the write-back.
        ScriptedTableApi api({kNoRow, kOk, kOk});
        MySQLManager::GetInstance()->apiBaseUrl = api.baseUrl();
        // With no row the counter starts from zero, so the first code drawn is 000001.
        QCOMPARE(RunningCode::draw(), QString("000001"));
        QCOMPARE(api.requests.size(), 3);
        const QUrlQuery& create = api.requests[1];
        QCOMPARE(create.queryItemValue("a"), QString("insertTable"));
        QCOMPARE(create.queryItemValue("Code"), QString("000001"));
        QCOMPARE(create.queryItemValue("Date"), QString("1"));
        // The new row's ID must be an uppercase 8-4-4-4-12 hexadecimal string without braces.
        QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(create.queryItemValue("ID")).hasMatch());
        QCOMPARE(api.requests[2].queryItemValue("a"), QString("modyTable"));
        QCOMPARE(api.requests[2].queryItemValue("Code"), QString("000001"));
    }

    // No code is made up and the shared counter is never written over after a failed step.
    void failedStepsDrawNothing_data()
    {
        QTest::addColumn<QStringList>("replies");
        // How many requests the server must see before draw gives up, so a failed step is never
        // followed by a write.
        QTest::addColumn<int>("requests");
        QTest::newRow("read refused") << QStringList{kRefused} << 1;
        QTest::newRow("counter is not a number") << QStringList{counterRow("12ab56")} << 1;
        QTest::newRow("row without a counter")
            << QStringList{R"({"list":[{"ID":"A1B2","Date":"1"}],"status":"success","msg":"ok"})"} << 1;
        // An empty read and a refused insert stop at two requests, so no write-back follows.
        QTest::newRow("counter row cannot be made") << QStringList{kNoRow, kRefused} << 2;
        QTest::newRow("write-back refused") << QStringList{counterRow("000041"), kRefused} << 2;
    }
    void failedStepsDrawNothing()
    {
        QFETCH(QStringList, replies);
        QFETCH(int, requests);
        ScriptedTableApi api(replies);
        MySQLManager::GetInstance()->apiBaseUrl = api.baseUrl();
        // An empty string is how draw reports failure.
        QCOMPARE(RunningCode::draw(), QString());
        QCOMPARE(api.requests.size(), requests);
    }

    // While the server refuses the counter's write-back, no code is handed out, also when the
    // refusal's message holds the word success: two submissions would share one code.
    void refusedWriteBackHandsOutNoCode()
    {
        PrivateWebDouble web;
        QVERIFY(web.started());
        web.use();
        // The double's counter row persists between draws, so the first draw creates it at 000001.
        QCOMPARE(RunningCode::draw(), QString("000001"));
        web.setTableFaults("CodeProduct", {"modyTable not a success: the counter is locked"});
        QCOMPARE(RunningCode::draw(), QString());
        QCOMPARE(RunningCode::draw(), QString());
        web.setTableFaults("CodeProduct", {});
        // After the faults are cleared the next code is 000002, so neither refused draw advanced
        // the counter.
        QCOMPARE(RunningCode::draw(), QString("000002"));
    }

    void unreachableServerDrawsNothing()
    {
        // A base URL that no server answers; draw must still return an empty string once the wait
        // ends.
        MySQLManager::GetInstance()->apiBaseUrl = AfterSales::unreachableApiBase();
        QCOMPARE(RunningCode::draw(), QString());
    }
};

// Builds a QCoreApplication without widgets; its event loop is enough for the sockets and waits.
QTEST_GUILESS_MAIN(TestRunningCode)
#include "TestRunningCode.moc"
