/*
 * Tests AccountRecord's find, recordLogin and save against the local server set and the web
 * double, and against servers built here that drop requests. Each test works on its own new
 * account made through ServerAccounts, and reads the PersonInfo row back through LocalServers
 * rather than through AccountRecord. cleanup() restores the API address and the network time-out
 * that several tests change. The cases cover registration, the log-in stamp, whole-row saves, lost
 * or refused exchanges, look-alike keys, letter case and empty keys.
 */
#include "Common/AccountRecord.h"
#include "Common/MySQLManager.h"
#include "Common/NetworkWait.h"
#include "support/LocalServers.h"
#include "support/PrivateWebDouble.h"
#include "support/ServerAccounts.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <functional>

using Login = AccountRecord::Login;
using Lookup = AccountRecord::Lookup;
// Registers Login with the meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(AccountRecord::Login)

namespace {

// A table API that answers the requests `answer` gives a body for and loses the others (the
// connection closes unanswered).
class LossyTableApi : public QTcpServer
{
public:
    // Request lines in the order they arrived, one for each request read, whether answered or
    // dropped.
    QStringList requests;

    explicit LossyTableApi(std::function<QByteArray(const QString& requestLine)> answer)
        : m_answer(std::move(answer))
    {
        // Listens on any free local port; baseUrl() reports the port that was chosen.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, because one newConnection signal can stand for
            // several.
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { respond(socket); });
        });
    }
    QString baseUrl() const { return QString("http://127.0.0.1:%1/index.php?").arg(serverPort()); }

private:
    void respond(QTcpSocket* socket)
    {
        // peek leaves the bytes in the buffer until a whole head is there, so a head split over
        // several readyRead calls is handled once. The look is limited to 64 KiB.
        const QByteArray head = socket->peek(64 * 1024);
        if (!head.contains("\r\n\r\n"))
            return;
        // Empties the buffer once the head is complete.
        socket->readAll();
        const QString line = QString::fromUtf8(head.left(head.indexOf("\r\n")));
        requests.append(line);
        const QByteArray body = m_answer(line);
        // An empty answer means the request is lost: abort closes the connection without any HTTP
        // answer, which the client sees as a network failure.
        if (body.isEmpty()) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        // Deleted once the answer is out, not before.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closes after the write; Content-Length lets the client know where the body ends.
        socket->disconnectFromHost();
    }

    std::function<QByteArray(const QString&)> m_answer;
};

// An empty list with status success, the answer for a lookup that matches no row.
const QByteArray kNoRow = R"({"list":[],"status":"success","msg":"ok"})";

// Phone lookups find nothing; every other request is lost.
QByteArray onlyPhoneLookups(const QString& line)
{
    // A line with "a=queryTable" and "where=phono" gets kNoRow; an e-mail lookup, which uses
    // where=message, and every write are dropped.
    return line.contains("a=queryTable") && line.contains("where=phono") ? kNoRow : QByteArray();
}

} // namespace

// The account row in the web table PersonInfo against the web double: registration, the log-in
// stamp, the full-row save, and network failures that must not pass for "no such account".
class TestAccountRecord : public QObject
{
    Q_OBJECT

    MySQLManager* m_manager = nullptr;
    QString m_baseUrl;

    static QString freshPhone() { return ServerAccounts::uniquePhone("136"); }
    static QString freshMail() { return ServerAccounts::uniqueMail("record"); }
    // Rows of PersonInfo whose ID column equals the given account, read straight from the local
    // server set.
    static QList<QStringList> rowsOf(const QString& id) { return LocalServers::tableRows("PersonInfo", "ID", id); }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        m_manager = MySQLManager::GetInstance();
        // Kept so that cleanup() can point the manager back at the server set after a test has
        // redirected it.
        m_baseUrl = m_manager->apiBaseUrl;
    }
    void cleanup()
    {
        if (m_manager)
            m_manager->apiBaseUrl = m_baseUrl;
        // Restores 30 s after the tests that shorten the time-out to 500 ms.
        NetworkWait::setTimeoutMs(30000);
    }

    void newAccountIsRegistered_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("mail");
        QTest::newRow("phone") << freshPhone() << false;
        QTest::newRow("e-mail") << freshMail() << true;
    }
    void newAccountIsRegistered()
    {
        QFETCH(QString, account);
        QFETCH(bool, mail);
        QStringList values;
        // A new account is missing at first, then registered by its first log-in.
        QCOMPARE(AccountRecord::find(account, values), Lookup::Missing);
        QCOMPARE(AccountRecord::recordLogin(account, QDate(2026, 3, 4)), Login::Registered);

        // Column order is ID, phono, message, VX, QQ, Facebook, address, Date2, Key, Date. A phone
        // account fills phono and a mail account fills message; both date columns get the
        // registration day, and Key gets "1".
        const QStringList expected{account, mail ? "" : account, mail ? account : "", "", "", "", "",
                                   "2026.03.04", "1", "2026.03.04"};
        QCOMPARE(rowsOf(account), QList<QStringList>{expected});
        QCOMPARE(AccountRecord::find(account, values), Lookup::Found);
        // find may return more than ten values, so only the first ten are compared.
        QCOMPARE(values.mid(0, 10), expected);
    }

    void knownAccountOnAnotherDay()
    {
        const QString account = freshMail();
        QCOMPARE(AccountRecord::recordLogin(account, QDate(2026, 3, 4)), Login::Registered);
        // A second log-in on a later day updates the same row instead of adding another.
        QCOMPARE(AccountRecord::recordLogin(account, QDate(2026, 3, 9)), Login::Stamped);
        const QList<QStringList> rows = rowsOf(account);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(7), QString("2026.03.09"));  // Date2: the latest log-in
        QCOMPARE(rows.first().at(9), QString("2026.03.04"));  // Date: the registration
    }

    void lostLookupRegistersNothing_data()
    {
        QTest::addColumn<QString>("network");
        // refused: the port is closed, so the connection is refused. silent: the port listens but
        // never answers, so only the time-out ends the exchange. half: phone lookups get an empty
        // answer and e-mail lookups are lost.
        QTest::newRow("refused") << "refused";
        QTest::newRow("silent server") << "silent";
        QTest::newRow("e-mail lookup lost") << "half";
    }
    void lostLookupRegistersNothing()
    {
        QFETCH(QString, network);
        const QString account = freshPhone();
        // A server that listens but never reads, so requests to it hang until the time-out.
        QTcpServer silent;
        LossyTableApi half(onlyPhoneLookups);
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const quint16 silentPort = silent.serverPort();
        // Closing frees the port so that connections are refused; its number is kept for the URL.
        if (network == "refused")
            silent.close();
        // 500 ms lets the silent case end quickly.
        NetworkWait::setTimeoutMs(500);
        m_manager->apiBaseUrl = network == "half" ? half.baseUrl()
                                                  : QString("http://127.0.0.1:%1/index.php?").arg(silentPort);

        QStringList values{"as passed"};
        // A lost lookup must give Failed, not Missing, and must leave values exactly as passed.
        QCOMPARE(AccountRecord::find(account, values), Lookup::Failed);
        QCOMPARE(values, QStringList{"as passed"});
        QCOMPARE(AccountRecord::recordLogin(account, QDate(2026, 3, 4)), Login::NotRecorded);
        // No insert is ever sent: a registration needs every lookup to have been answered.
        QVERIFY(half.requests.filter("insertTable").isEmpty());
        if (network == "half")
            QVERIFY(!half.requests.filter("where=message").isEmpty());

        // Back on the server set, the earlier attempt has left no row, and the account can still
        // register.
        m_manager->apiBaseUrl = m_baseUrl;
        QCOMPARE(rowsOf(account).size(), 0);
        QCOMPARE(AccountRecord::recordLogin(account, QDate(2026, 3, 5)), Login::Registered);
        QCOMPARE(rowsOf(account).size(), 1);
    }

    void saveWritesTheWholeRow_data()
    {
        QTest::addColumn<bool>("byMail");
        QTest::newRow("keyed by phone") << false;
        QTest::newRow("keyed by e-mail") << true;
    }
    void saveWritesTheWholeRow()
    {
        QFETCH(bool, byMail);
        const QString phone = freshPhone();
        const QString mail = freshMail();
        const QString account = byMail ? mail : phone;
        QCOMPARE(AccountRecord::recordLogin(account, QDate(2026, 3, 4)), Login::Registered);

        // Quotes, percent signs, ampersands, a hash sign, CJK text and an emoji must all come back
        // unchanged.
        const QStringList saved{account, phone, mail, "we'chat", "%1 & %2", "fb=1#x",
                                "张三 18888888888 示例路2号 🚀", "2026.03.04", "1", "2026.03.04"};
        QVERIFY(AccountRecord::save(account, saved));
        QCOMPARE(rowsOf(account), QList<QStringList>{saved});

        // A verified phone change: the save is keyed by the number the row still holds, the
        // next one by the new number.
        QStringList changed = saved;
        changed[1] = freshPhone();
        // Keyed by the old number, which the row still holds at this point.
        QVERIFY(AccountRecord::save(phone, changed));
        changed[6] = "new address";
        // Keyed by the new number, which now finds the same row.
        QVERIFY(AccountRecord::save(changed[1], changed));
        QCOMPARE(rowsOf(account), QList<QStringList>{changed});
    }

    void unconfirmedSaveIsNotSaved()
    {
        const QString account = freshPhone();
        // A one-row answer for lookups by phono; lookups by any other column find nothing.
        const QByteArray row = QString(R"({"list":[{"ID":"%1","phono":"%1","message":"","VX":"","QQ":"",)"
                                       R"("Facebook":"","address":"","Date2":"","Key":"1","Date":""}],)"
                                       R"("status":"success","msg":"ok"})").arg(account).toUtf8();
        // The row is found under its phone number; the writes are never answered.
        LossyTableApi lost([&](const QString& line) {
            // Every request that is not a lookup is dropped, so no write is ever confirmed.
            if (!line.contains("a=queryTable"))
                return QByteArray();
            return line.contains("where=phono") ? row : kNoRow;
        });
        m_manager->apiBaseUrl = lost.baseUrl();
        // The row was found, but the modify request got no answer, so save must report false.
        QVERIFY(!AccountRecord::save(account, {account, account, "", "x", "", "", "", "", "1", ""}));
        QVERIFY(!lost.requests.filter("a=modyTable").isEmpty());  // tried, perhaps retried, unanswered
    }

    // A write the server refuses fails, also when the refusal's message holds the word success.
    void refusedWritesFail_data()
    {
        QTest::addColumn<QString>("switched");
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("save");
        // switched is the request kind the double refuses; known registers the account first; save
        // exercises save() instead of a log-in.
        QTest::newRow("registration") << "insertTable" << false << false;
        QTest::newRow("log-in stamp") << "modyTable" << true << false;
        QTest::newRow("save") << "modyTable" << true << true;
    }
    void refusedWritesFail()
    {
        QFETCH(QString, switched);
        QFETCH(bool, known);
        QFETCH(bool, save);
        PrivateWebDouble web;
        QVERIFY(web.started());
        web.use();
        const QString account = freshPhone();
        if (known)
            QCOMPARE(AccountRecord::recordLogin(account, QDate(2026, 3, 4)), Login::Registered);
        // The row as the double holds it before the refused write, compared again at the end.
        const QList<QStringList> before = web.tableRows("PersonInfo", "phono", account);

        // The double refuses requests of the switched kind with this message until the faults are
        // cleared below.
        web.setTableFaults("PersonInfo", {switched + " not a success: the table is locked"});
        if (save)
            QVERIFY(!AccountRecord::save(account, {account, account, "", "x", "", "", "", "2026.03.04", "1", "2026.03.04"}));
        else
            QCOMPARE(AccountRecord::recordLogin(account, QDate(2026, 3, 9)), Login::NotRecorded);
        web.setTableFaults("PersonInfo", {});
        // The refused write has left the row as it was.
        QCOMPARE(web.tableRows("PersonInfo", "phono", account), before);
    }

    // A row counts as the account only when its own key column holds what was typed: the server
    // compares with case and accents ignored and Unicode case folded, so its lookups also find a
    // look-alike's row.
    void lookAlikeNeverReachesTheRow_data()
    {
        QTest::addColumn<QString>("victimPrefix");  // the victim's e-mail local part; empty: a phone
        QTest::addColumn<QString>("real");          // the victim's text the look-alike replaces
        QTest::addColumn<QString>("replacement");   // its replacement; appended when real is empty
        QTest::newRow("accented e-mail") << "victim" << "example" << "exämple";
        QTest::newRow("e-mail with a trailing blank") << "victim" << "" << " ";
        QTest::newRow("phone with a trailing blank") << "" << "" << " ";
        ServerAccounts::addCaseFoldedLookAlikes();
    }
    void lookAlikeNeverReachesTheRow()
    {
        QFETCH(QString, victimPrefix);
        QFETCH(QString, real);
        QFETCH(QString, replacement);
        const bool mail = !victimPrefix.isEmpty();
        const QString victim = mail ? ServerAccounts::uniqueMail(victimPrefix) : freshPhone();
        QCOMPARE(AccountRecord::recordLogin(victim, QDate(2026, 3, 4)), Login::Registered);
        QStringList row;
        QCOMPARE(AccountRecord::find(victim, row), Lookup::Found);
        // A distinct value in column 3 reveals any overwrite of the victim's row.
        row[3] = "victim's wechat";
        QVERIFY(AccountRecord::save(victim, row));
        const QList<QStringList> before = rowsOf(victim);

        // Replaces the first occurrence of real, so "example" becomes "exämple"; when real is
        // empty, the blank is appended instead.
        const QString lookAlike = real.isEmpty()
            ? victim + replacement
            : QString(victim).replace(victim.indexOf(real), real.size(), replacement);
        QVERIFY(lookAlike != victim);
        QStringList values{"as passed"};
        // The server's lookup matches the victim's row, yet the look-alike must be Missing and
        // values must stay as passed.
        QCOMPARE(AccountRecord::find(lookAlike, values), Lookup::Missing);
        QCOMPARE(values, QStringList{"as passed"});
        // No row of the look-alike's own: the server could not tell it from the victim's.
        QCOMPARE(AccountRecord::recordLogin(lookAlike, QDate(2026, 3, 9)), Login::NotRecorded);
        // A save under the look-alike must fail and leave no trace of its values.
        QVERIFY(!AccountRecord::save(lookAlike, {lookAlike, mail ? "" : lookAlike, mail ? lookAlike : "",
                                                 "attacker", "", "", "", "", "1", ""}));
        QCOMPARE(rowsOf(victim), before);
        QCOMPARE(rowsOf(lookAlike).size(), 0);
        // Searches the whole table for the marker value that this save carried.
        QCOMPARE(LocalServers::tableRows("PersonInfo", "VX", "attacker").size(), 0);
    }

    // The same e-mail address in other letter case is the same mailbox and the same account.
    void emailCaseIsIgnored()
    {
        const QString account = freshMail();
        QCOMPARE(AccountRecord::recordLogin(account, QDate(2026, 3, 4)), Login::Registered);
        QStringList values;
        // The upper-case form finds the row, and the row keeps the ID as it was first written.
        QCOMPARE(AccountRecord::find(account.toUpper(), values), Lookup::Found);
        QCOMPARE(values.value(0), account);
        // A log-in under the upper-case form stamps the same row's Date2.
        QCOMPARE(AccountRecord::recordLogin(account.toUpper(), QDate(2026, 3, 9)), Login::Stamped);
        QCOMPARE(rowsOf(account).value(0).value(7), QString("2026.03.09"));
    }

    void keyCannotWidenASave()
    {
        // A row the server set already holds under a fixed number, used to detect a save that
        // reaches beyond its own key.
        const QStringList before = LocalServers::tableRows("PersonInfo", "phono", "13800000000").value(0);
        QVERIFY(!before.isEmpty());
        const QString account = freshPhone();
        // The key holds quotes and an always-true comparison. Its result is not checked; only that
        // no row changed and none was created.
        AccountRecord::save("x' or '1'='1", {account, "", "", "", "", "", "", "", "", ""});
        QCOMPARE(LocalServers::tableRows("PersonInfo", "phono", "13800000000").value(0), before);
        QCOMPARE(rowsOf(account).size(), 0);
    }

    // An empty key as a condition (phono='') would select every e-mail account's row.
    void emptyAccountTouchesNoRow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void emptyAccountTouchesNoRow()
    {
        QFETCH(QString, key);
        QStringList stranger;
        // Asks the server directly for rows with an empty phono; a result of at least two values
        // shows such a row exists.
        QVERIFY(MySQLManager::GetInstance()->sendPostRequest(stranger, MySQLManager::formatQuery(
            "g=App&m=Diyapp&a=queryTable&tablename=PersonInfo&where=phono='%1'", {""})));
        QVERIFY2(stranger.size() >= 2, "the server set holds an account without a phone number");
        const QList<QStringList> before = LocalServers::tableRows("PersonInfo", "ID", stranger.first());

        QStringList values;
        // Empty and all-blank keys are Missing, and values are left unfilled.
        QCOMPARE(AccountRecord::find(key, values), AccountRecord::Lookup::Missing);
        QVERIFY(values.isEmpty());
        QCOMPARE(AccountRecord::recordLogin(key, QDate(2026, 3, 4)), Login::NotRecorded);
        QVERIFY(!AccountRecord::save(key, {"x", "", "", "", "", "", "", "", "", ""}));
        // The row without a phone number is unchanged by all three calls.
        QCOMPARE(LocalServers::tableRows("PersonInfo", "ID", stranger.first()), before);
    }
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestAccountRecord)
#include "TestAccountRecord.moc"
