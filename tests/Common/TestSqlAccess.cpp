#include "Common/MySQLManager.h"
#include "support/LocalServers.h"
#include "support/LoopbackListener.h"

#include <QElapsedTimer>
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A TCP server on its own thread that accepts connections and closes them at once: a database
// host that cannot be opened, which counts how often it was tried.
class ClosingServer
{
public:
    ClosingServer()
    {
        m_thread = std::thread([this] {
            for (;;) {
                const int client = ::accept(m_listener.socket(), nullptr, nullptr);
                if (client < 0 || m_stopping)
                    break;
                ++m_accepted;
                ::close(client);
            }
        });
    }
    ~ClosingServer()
    {
        m_stopping = true;
        m_listener.shutdown();
        m_thread.join();
    }
    int port() const { return m_listener.port(); }
    int accepted() const { return m_accepted; }

private:
    LoopbackListener m_listener;
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

// SQL statements on the set's MariaDB server through the Qt MySQL driver.
class TestSqlAccess : public QObject
{
    Q_OBJECT

    MySQLManager* m_manager = nullptr;
    SqlSettings m_settings;

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        m_manager = MySQLManager::GetInstance();
        m_settings = m_manager->sqlSettings;
        QCOMPARE(m_settings.driverType, QString("QMYSQL"));
    }
    void cleanup()
    {
        if (m_manager)
            m_manager->sqlSettings = m_settings;
    }

    void boundValuesKeepOutsideText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << "O'Brien";
        QTest::newRow("statement in a value") << "x'); DROP TABLE RepairTabel; -- ";
        QTest::newRow("backslash") << "a\\'b\\";
        QTest::newRow("chinese") << "张三 示例路1号";
        QTest::newRow("four-byte characters") << "修好了 👍🏻 𠀋";
        QTest::newRow("empty") << "";
    }
    void boundValuesKeepOutsideText()
    {
        QFETCH(QString, text);
        const QString id = newId();
        QVERIFY(m_manager->execSql("INSERT INTO RepairTabel (Id, UserName, Phone) VALUES (?, ?, ?)",
                                   QVariantList{id, text, "13800000000"}));
        QSqlQuery query;
        QVERIFY(m_manager->execSql("SELECT UserName, Phone FROM RepairTabel WHERE Id = ? AND UserName = ?",
                                   QVariantList{id, text}, query));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), text);
        QCOMPARE(query.value(1).toString(), QString("13800000000"));
        QVERIFY(!query.next());
    }

    void plainStatements()
    {
        const QString id = newId();
        QVERIFY(m_manager->execSql(QString("INSERT INTO RepairTabel (Id, Phone) VALUES ('%1', '1')").arg(id)));
        QSqlQuery query;
        QVERIFY(m_manager->execSql(QString("SELECT Id FROM RepairTabel WHERE Id = '%1'").arg(id), query));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), id);

        // A failing statement returns false and leaves the caller's query as it was.
        const QString before = query.lastQuery();
        QVERIFY(!m_manager->execSql("SELECT nothing FROM NoSuchTable", query));
        QCOMPARE(query.lastQuery(), before);
        QVERIFY(!m_manager->execSql("SELECT ? FROM NoSuchTable", QVariantList{1}, query));
        QCOMPARE(query.lastQuery(), before);
    }

    void unreachableServerTriedThreeTimes()
    {
        ClosingServer server;
        m_manager->sqlSettings.hostName = "127.0.0.1";
        m_manager->sqlSettings.port = server.port();
        QVERIFY(!m_manager->execSql("SELECT 1"));
        QCOMPARE(server.accepted(), 3);
    }

    // A statement that outlasts the read time-out fails and the log says why; the query left
    // untouched. (SLEEP returns 0 after its six seconds: without the time-out it succeeds.)
    void statementTimeoutIsAFailure()
    {
        m_manager->sqlSettings.readTimeoutSeconds = 1;
        QSqlQuery query;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("query.exec false: .*SLEEP.* timed out"));
        QVERIFY(!m_manager->execSql("SELECT SLEEP(6)", query));
        QVERIFY(!query.isActive());
    }

    // A host that accepts and never answers: every open attempt ends at the connect time-out.
    void silentServerTimesOut()
    {
        const LoopbackListener server;  // accepts in the kernel, never says a word
        m_manager->sqlSettings.hostName = "127.0.0.1";
        m_manager->sqlSettings.port = server.port();
        m_manager->sqlSettings.connectTimeoutSeconds = 1;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!m_manager->execSql("SELECT 1"));
        QVERIFY(clock.elapsed() < 20000);
    }

    void driverMissingFailsInTheOpenStep()
    {
        m_manager->sqlSettings.driverType = "QMYPostImgSQL";
        QSqlQuery query;
        QVERIFY(!m_manager->execSql("SELECT 1", query));
        QVERIFY(!m_manager->execSql("SELECT ?", QVariantList{1}));
    }
};

QTEST_GUILESS_MAIN(TestSqlAccess)
#include "TestSqlAccess.moc"
