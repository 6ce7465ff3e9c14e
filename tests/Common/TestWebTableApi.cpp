#include "Common/KVDAFtpTools.h"
#include "Common/MySQLManager.h"
#include "Common/NetworkWait.h"
#include "Common/WebReply.h"
#include "support/LocalServers.h"
#include "support/PrivateWebDouble.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QtTest>

// The web table API against the web double: what reaches the server, what comes back.
class TestWebTableApi : public QObject
{
    Q_OBJECT

    MySQLManager* m_manager = nullptr;
    QString m_baseUrl;

    static QString uniqueId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(13); }

    // The stored PersonInfo rows whose column `column` holds `value`.
    static QList<QJsonArray> storedRows(const QString& column, const QString& value)
    {
        QFile file(LocalServers::webState() + "/tables/PersonInfo.json");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        const int index = table["columns"].toArray().toVariantList().indexOf(column);
        QList<QJsonArray> rows;
        for (const QJsonValue& row : table["rows"].toArray()) {
            if (row.toArray().at(index).toString() == value)
                rows.append(row.toArray());
        }
        return rows;
    }
    // How many requests the double received whose decoded condition mentions `text`.
    static int requestsNaming(const QString& text)
    {
        QFile file(LocalServers::webState() + "/requests.log");
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        int count = 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            for (const QJsonValue& pair : QJsonDocument::fromJson(line).object()["params"].toArray()) {
                if (pair.toArray().at(0).toString() == "where" && pair.toArray().at(1).toString().contains(text))
                    ++count;
            }
        }
        return count;
    }
    bool insertPerson(const QString& id, const QString& phone, const QString& mail, const QString& address)
    {
        QStringList out;
        return m_manager->sendPostRequest(out, MySQLManager::formatQuery(
            "g=App&m=Diyapp&a=insertTable&tablename=PersonInfo&ID=%1&phono=%2&message=%3&address=%4&Key=%5",
            {id, phone, mail, address, "1"}));
    }

    // A server of the test's own on loopback that answers every request with `head` (the status
    // line) and `body`, then closes.
    static void answerWith(QTcpServer& server, const QByteArray& head, const QByteArray& body)
    {
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&server, head, body] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [=] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write(head + "\r\nContent-Type: application/json\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        });
    }

    // The most the kernel lets a TCP socket buffer of this kind grow to (its third figure).
    static qint64 largestSocketBuffer(const QString& name)
    {
        QFile file("/proc/sys/net/ipv4/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll().simplified().split(' ').value(2).toLongLong() : 0;
    }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        m_manager = MySQLManager::GetInstance();
        m_baseUrl = m_manager->apiBaseUrl;
        QVERIFY(m_baseUrl.startsWith("http://127.0.0.1:"));
    }
    void cleanup()
    {
        if (m_manager)
            m_manager->apiBaseUrl = m_baseUrl;
        NetworkWait::setTimeoutMs(30000);
    }

    // A value goes to the server and comes back as typed: nothing of it is read as query syntax,
    // as a condition or as reply syntax.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("ordinary") << "Road 1";
        QTest::newRow("quote") << "O'Brien's";
        QTest::newRow("double quote") << "say \"hi\"";
        QTest::newRow("ampersand and equals") << "a&tablename=CodeProduct&b=c";
        QTest::newRow("hash") << "#5 back";
        QTest::newRow("plus") << "1+1";
        QTest::newRow("percent text") << "%41%2";
        QTest::newRow("placeholder text") << "%1 %2";
        QTest::newRow("backslash") << "a\\b\\";
        QTest::newRow("slashes") << "https://fb.example/p/1";
        QTest::newRow("colon") << "9:00-18:00";
        QTest::newRow("comma and colon like a field") << "a, QQ: 5";
        QTest::newRow("reply syntax") << "\"}],\"status\":\"success\",\"msg\":\"";
        QTest::newRow("chinese") << "张三 北京路2号";
        QTest::newRow("emoji") << "🚀👍🏻";
        QTest::newRow("condition text") << "x' or '1'='1";
        QTest::newRow("2000 characters") << QString(2000, QChar(0x8DEF));
    }
    void valuesRoundTrip()
    {
        QFETCH(QString, value);
        const QString id = uniqueId();
        const QString text = id + value;  // unique per run; the hostile part stays at the end
        QVERIFY(insertPerson(id, id, "", text));
        const QList<QJsonArray> stored = storedRows("ID", id);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().at(6).toString(), text);

        // The value inside a quoted condition selects exactly its own row.
        QStringList out;
        QVERIFY(m_manager->sendPostRequest(out, MySQLManager::formatQuery(
            "g=App&m=Diyapp&a=queryTable&tablename=PersonInfo&where=address='%1'", {text})));
        QCOMPARE(out.size(), 11);  // ten columns and the status
        QCOMPARE(out.at(0), id);
        QCOMPARE(out.at(6), text);
    }

    void lookupFindsPhoneThenMail()
    {
        const QString phone = "139" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
        const QString mail = uniqueId() + "@pilot.test";
        QVERIFY(insertPerson("by-phone-" + phone, phone, "", "A"));
        QVERIFY(insertPerson("by-mail-" + mail, "", mail, "B"));

        QStringList out;
        m_manager->getSelectPersion(out, phone);
        QCOMPARE(out.value(0), "by-phone-" + phone);
        QCOMPARE(out.value(1), phone);
        QCOMPARE(requestsNaming(phone), 2);  // both requests are sent even when the first finds it

        out.clear();
        m_manager->getSelectPersion(out, mail);
        QCOMPARE(out.value(0), "by-mail-" + mail);
        QCOMPARE(out.value(2), mail);

        out = QStringList{"as passed"};
        m_manager->getSelectPersion(out, "nobody-" + uniqueId());
        QCOMPARE(out, QStringList{"as passed"});
    }

    void typedTextCannotWidenALookup_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("or condition") << "x' or phono='13800000000";
        QTest::newRow("or condition, doubled quote") << "x'' or phono=''13800000000";
        QTest::newRow("extra parameter") << "x'&where=phono<>'";
        QTest::newRow("closing quote and comment") << "13800000000' -- ";
        QTest::newRow("escaped quote") << "\\' or 1=1 #";
    }
    void typedTextCannotWidenALookup()
    {
        QFETCH(QString, account);
        QStringList out{"as passed"};
        m_manager->getSelectPersion(out, account);
        QCOMPARE(out, QStringList{"as passed"});
    }

    void modifiesByUnquotedCondition()
    {
        const QString phone = "137" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
        QVERIFY(insertPerson(phone, phone, "", ""));
        QStringList out;
        QVERIFY(m_manager->sendPostRequest(out, MySQLManager::formatQuery(
            "g=App&m=Diyapp&a=modyTable&tablename=PersonInfo&where=phono=%1&Date2=%2", {phone, "2026.12.12"})));
        QCOMPARE(storedRows("phono", phone).value(0).at(7).toString(), QString("2026.12.12"));
    }

    // An unquoted condition value is one literal too: it cannot widen a lookup or a change.
    void unquotedConditionCannotWiden_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("or condition") << "0 or 1=1";
        QTest::newRow("zero matches every empty phone as a number") << "0";
        QTest::newRow("comment") << "0 or phono<>'' #";
        QTest::newRow("quote") << "' or ''='";
    }
    void unquotedConditionCannotWiden()
    {
        QFETCH(QString, value);
        const QString phone = "136" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
        QVERIFY(insertPerson(phone, phone, "", ""));

        QStringList out;
        QVERIFY(m_manager->sendPostRequest(out, MySQLManager::formatQuery(
            "g=App&m=Diyapp&a=queryTable&tablename=PersonInfo&where=phono=%1", {value})));
        QCOMPARE(out, QStringList{"success"});

        const QString marker = "changed-" + uniqueId();
        out.clear();
        m_manager->sendPostRequest(out, MySQLManager::formatQuery(
            "g=App&m=Diyapp&a=modyTable&tablename=PersonInfo&where=phono=%1&Date2=%2", {value, marker}));
        QCOMPARE(storedRows("Date2", marker).size(), 0);
    }

    // The status line decides, whatever the body says.
    void errorStatusIsAFailure_data()
    {
        QTest::addColumn<QByteArray>("statusLine");
        QTest::addColumn<bool>("success");
        QTest::newRow("200") << QByteArray("HTTP/1.1 200 OK") << true;
        QTest::newRow("500") << QByteArray("HTTP/1.1 500 Internal Server Error") << false;
        QTest::newRow("404") << QByteArray("HTTP/1.1 404 Not Found") << false;
    }
    void errorStatusIsAFailure()
    {
        QFETCH(QByteArray, statusLine);
        QFETCH(bool, success);
        // Readable as a table reply and as file information.
        const QByteArray body =
            R"({"time":"2024-01-02 10:20:30","size":"1","url":"http:\/\/h\/f.ini","status":"success","ok":true})";
        QTcpServer server;
        answerWith(server, statusLine, body);
        m_manager->apiBaseUrl = QString("http://127.0.0.1:%1/index.php?").arg(server.serverPort());
        QStringList out{"as passed"};
        QCOMPARE(m_manager->sendPostRequest(out, "g=App&m=Diyapp&a=queryTable&tablename=PersonInfo"), success);
        QCOMPARE(out.size() > 1, success);

        // File information goes through the same fetch.
        KVDAFtpTools tools;
        tools.fileInfoBaseUrl = m_manager->apiBaseUrl;
        QCOMPARE(tools.getFileInfo("f.ini").size(), success ? 3 : 0);
    }

    // A reply is held in memory whole before it is read: one longer than any table row or file
    // information is refused instead of kept.
    void overlongReplyIsAFailure_data()
    {
        QTest::addColumn<qint64>("bodyBytes");
        QTest::addColumn<bool>("success");
        QTest::newRow("at the bound") << WebReply::kMaxBytes << true;
        QTest::newRow("one byte over") << WebReply::kMaxBytes + 1 << false;
        QTest::newRow("far over") << 8 * WebReply::kMaxBytes << false;
    }
    void overlongReplyIsAFailure()
    {
        QFETCH(qint64, bodyBytes);
        QFETCH(bool, success);
        // A well-formed reply whose one value fills the rest.
        const QByteArray start = "{\"list\":[{\"ID\":\"";
        const QByteArray end = "\"}],\"status\":\"success\",\"msg\":\"ok\"}";
        const QByteArray body = start + QByteArray(int(bodyBytes) - start.size() - end.size(), 'x') + end;
        QTcpServer server;
        answerWith(server, "HTTP/1.1 200 OK", body);
        m_manager->apiBaseUrl = QString("http://127.0.0.1:%1/index.php?").arg(server.serverPort());
        QStringList out{"as passed"};
        QCOMPARE(m_manager->sendPostRequest(out, "g=App&m=Diyapp&a=queryTable&tablename=PersonInfo"), success);
        QCOMPARE(out.size() > 1, success);
    }

    // A reply is asked for unpacked, and one that comes packed all the same is refused: Qt would
    // unpack it whole before any bound could see it. A NUL byte would cut the text short.
    void hostileRepliesAreRefused_data()
    {
        QTest::addColumn<QString>("words");  // the double's reply switch (webdouble.py)
        QTest::addColumn<bool>("success");
        QTest::newRow("usual answer") << "" << true;
        QTest::newRow("packed with gzip only when asked") << "gzip when-asked" << true;
        QTest::newRow("packed with gzip though not asked") << "gzip" << false;
        QTest::newRow("gzip bomb")
            << QString("fill=%1 gzip").arg(64 * WebReply::kMaxBytes) << false;
        // Bytes that would read as a usual answer, but the label says they must be unpacked first.
        QTest::newRow("labelled gzip, sent plain") << "label=gzip" << false;
        QTest::newRow("labelled identity, then gzip") << "label=identity,%20gzip" << false;
        QTest::newRow("labelled with a coding of no standard") << "label=x-packed" << false;
        // "none" is no registered coding, but servers send it to say that they packed nothing.
        QTest::newRow("labelled none") << "label=none" << true;
        QTest::newRow("labelled IDENTITY between blanks") << "label=%20IDENTITY%09" << true;
        QTest::newRow("labelled None between blanks") << "label=%09None%20" << true;
        QTest::newRow("labelled none, then identity") << "label=none,%20identity" << true;
        QTest::newRow("NUL and more text after a success") << "nul" << false;
        QTest::newRow("chunked usual answer") << "chunked" << true;
    }
    void hostileRepliesAreRefused()
    {
        QFETCH(QString, words);
        QFETCH(bool, success);
        PrivateWebDouble web;
        QVERIFY(web.started());
        web.use();
        web.setTableReplies("PersonInfo", {"queryTable " + words});
        QStringList out{"as passed"};
        QCOMPARE(m_manager->sendPostRequest(out, MySQLManager::formatQuery(
                     "g=App&m=Diyapp&a=queryTable&tablename=PersonInfo&where=phono='%1'", {"13800000000"})),
                 success);
        QCOMPARE(out.contains("13800000000"), success);
        const QList<QJsonObject> requests = web.requests();
        QCOMPARE(requests.first()["accept_encoding"].toString(), QString("identity"));
        QCOMPARE(requests.first()["method"].toString(), QString("GET"));
    }

    // An answer without a length has nothing to refuse it by but the bytes read: the reader takes
    // no more from the connection than its bound, so the server can hand over no more than that
    // and what the two ends' socket buffers hold before the reader hangs up. The window is busy
    // for a moment while the answer arrives (a repaint, another timer): Qt's network thread reads
    // on meanwhile, and only the bound stops it.
    void chunkedAnswerIsNotReadPastTheBound()
    {
        const qint64 doubleBlock = 1 << 20;  // the double writes its answers a MiB at a time
        const qint64 limit = WebReply::kMaxBytes + largestSocketBuffer("tcp_rmem")
            + largestSocketBuffer("tcp_wmem") + doubleBlock;
        const qint64 bodyBytes = 2 * limit;
        PrivateWebDouble web;
        QVERIFY(web.started());
        web.use();
        web.setTableReplies("PersonInfo", {QString("queryTable fill=%1 chunked").arg(bodyBytes)});
        QTimer::singleShot(0, [] { QThread::msleep(500); });
        QStringList out{"as passed"};
        QVERIFY(!m_manager->sendPostRequest(out, "g=App&m=Diyapp&a=queryTable&tablename=PersonInfo"));
        QCOMPARE(out, QStringList{"as passed"});

        const auto sent = [&web]() -> qint64 {
            for (const QJsonObject& record : web.requests()) {
                if (record.contains("body_bytes_sent"))
                    return record["body_bytes_sent"].toVariant().toLongLong();
            }
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(sent() >= 0, 20000);
        QVERIFY2(sent() <= limit, qPrintable(QString("%1 bytes sent, at most %2 expected").arg(sent()).arg(limit)));
    }

    void unreachableServerIsAFailure_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("silent server times out") << true;
        QTest::newRow("refused connection") << false;
    }
    void unreachableServerIsAFailure()
    {
        QFETCH(bool, listening);
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const quint16 port = silent.serverPort();
        if (!listening)
            silent.close();
        NetworkWait::setTimeoutMs(300);
        m_manager->apiBaseUrl = QString("http://127.0.0.1:%1/index.php?").arg(port);
        QStringList out{"as passed"};
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!m_manager->sendPostRequest(out, "g=App&m=Diyapp&a=queryTable&tablename=PersonInfo"));
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(out, QStringList{"as passed"});
    }
};

QTEST_GUILESS_MAIN(TestWebTableApi)
#include "TestWebTableApi.moc"
