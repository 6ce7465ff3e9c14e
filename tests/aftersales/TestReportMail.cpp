/*
 * Covers the repair report mail. mailHtml lays out the product and contact lines in order and
 * escapes typed text. reportMail wraps that HTML into an SmtpMessage, and SmtpMail::send delivers
 * it to the local SMTP server, whose stored copy recordedMail returns. ClearTextSmtpServer answers
 * like a server that offers no STARTTLS, so the tests can check that no AUTH or MAIL command
 * reaches a clear-text connection. Failures come back as an SmtpStep with a detail, and each case
 * checks the step it expects.
 */
#include "Common/AppConfig.h"
#include "aftersales/RepairDeclaration.h"
#include "aftersales/SmtpMail.h"
#include "support/AfterSales.h"
#include "support/LocalServers.h"
#include "support/LoopbackListener.h"
#include "support/ServerAccounts.h"

#include <QMutex>
#include <QtTest>

#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

using namespace AfterSales;
using ServerAccounts::uniqueMail;

namespace {

SmtpAccount serverAccount()
{
    // Host, port and CA file come from AppConfig, and the login from the local servers' settings;
    // tests change one member on a copy.
    const AppConfig& config = AppConfig::instance();
    return {config.smtp.host, config.smtp.port, LocalServers::value("Smtp/User"),
            LocalServers::value("Smtp/Password"), config.tlsCaFile};
}

// An SMTP server that offers no STARTTLS and takes any login and any mail: what a client meets
// when the offer was taken out of the server's greeting on the way. Serves one connection on its
// own thread (the client blocks the test's thread) and records the commands it received.
class ClearTextSmtpServer
{
public:
    ClearTextSmtpServer()
        : m_thread([this] { serve(); })
    {
    }
    // finish may run twice, once explicitly and once here; the joinable check keeps the second
    // join from throwing.
    ~ClearTextSmtpServer() { finish(); }
    int port() const { return m_listener.port(); }

    // Ends the server and returns the commands of the connection it served.
    QList<QByteArray> finish()
    {
        m_listener.shutdown();
        if (m_thread.joinable())
            m_thread.join();
        // Read only after the join, so the list needs no lock.
        return m_commands;
    }

private:
    void serve()
    {
        const int client = ::accept(m_listener.socket(), nullptr, nullptr);
        // A failed accept, such as after shutdown when no client came, ends the thread with no
        // commands recorded.
        if (client < 0)
            return;
        // With a ten-second receive timeout, a client that stops sending makes recv fail and ends
        // the loop, so the thread cannot wait forever.
        const timeval limit{10, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        say(client, "220 mail ready");
        QByteArray pending;
        bool inData = false;
        char buffer[1024];
        // Reads until the client closes, an error occurs or the timeout passes.
        for (ssize_t n; (n = ::recv(client, buffer, sizeof buffer, 0)) > 0;) {
            pending.append(buffer, int(n));
            // Commands end at CR LF, and a partial line waits in pending for the next read: "EHL"
            // followed by "O x\r\n" gives one line.
            for (int end; (end = pending.indexOf("\r\n")) >= 0;) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 2);
                if (inData) {
                    // Lines inside DATA are message body and are not recorded; a line holding only
                    // "." ends the body.
                    inData = line != ".";
                    if (!inData)
                        say(client, "250 queued");
                    continue;
                }
                m_commands.append(line);
                // The reply depends on the first four characters, uppercased, so "ehlo" counts as
                // EHLO; MAIL and RCPT fall through to "250 ok".
                const QByteArray verb = line.left(4).toUpper();
                if (verb == "EHLO")
                    say(client, "250-localhost\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME");
                else if (verb == "AUTH")
                    say(client, "235 accepted");
                else if (verb == "DATA") {
                    inData = true;
                    say(client, "354 go ahead");
                } else if (verb == "QUIT")
                    say(client, "221 bye");
                else
                    say(client, "250 ok");
            }
        }
        ::close(client);
    }
    static void say(int client, const QByteArray& reply)
    {
        const QByteArray line = reply + "\r\n";
        (void)::send(client, line.constData(), size_t(line.size()), MSG_NOSIGNAL);
    }

    LoopbackListener m_listener;
    QList<QByteArray> m_commands;  // written by the server thread until finish() has joined it
    std::thread m_thread;
};

QString headerOf(const QByteArray& mail, const QByteArray& name)
{
    // Scans every line of the mail, body included, and returns the first match; trimmed drops the
    // CR left by splitting on LF.
    for (const QByteArray& line : mail.split('\n')) {
        if (line.startsWith(name + ": "))
            return QString::fromUtf8(line.mid(name.size() + 2).trimmed());
    }
    return QString();
}

RepairDeclaration sampleDeclaration()
{
    RepairDeclaration declaration;
    declaration.products.append({{"TX8 Pro", "12345678", "显示屏问题", "屏幕不亮", "示例店", "一年以内", "否"},
                                 {"/tmp/x.jpg", "/tmp/y.pdf"}});
    declaration.products.append({{"RX6 Mini", "", "其它问题", "", "另一家店", "一年以上", "是"}, {}});
    declaration.contact = QStringList{"张三", "13900001111", "wx-zhang", "10001", "顺丰（到付）", "张三 13900001111 示例路1号", "true"};
    declaration.accountMail = "pilot@tavlex.test";
    declaration.registerCode = "000123";
    declaration.findCode = "TH20260105000124";
    return declaration;
}

} // namespace

// The repair report mail: its lines and their values, typed text kept as text, and the real
// SMTP server accepting it over TLS or refusing it at the step that failed.
class TestReportMail : public QObject
{
    Q_OBJECT

private slots:
    void linesCarryTheirValues()
    {
        const QString html = sampleDeclaration().mailHtml();
        // The second product has no attachments, so its folder line is empty and its closing tag
        // follows the label at once.
        const QStringList lines = {
            "送修产品信息:", "产品型号: TX8 Pro", "产品序列号: 12345678", "产品故障类型: 显示屏问题",
            "产品故障现象描述: 屏幕不亮", "产品购买店铺名称: 示例店", "产品型购买时间: 一年以内",
            "产品如有更换配件，需要退回旧的维修物料: 否", "产品附件文件夹: TH20260105000124",
            "产品型号: RX6 Mini", "产品附件文件夹: </p>",
            "送修人联系方式:", "用户名: 张三", "手机: 13900001111", "微信: wx-zhang", "QQ: 10001",
            "邮箱: pilot@tavlex.test", "收货人信息:", "收件快递: 顺丰（到付）", "详细地址: 张三 13900001111 示例路1号"};
        // Each line is searched for after the end of the previous match, so the test checks the
        // order as well as the presence of every line.
        int from = 0;
        for (const QString& line : lines) {
            const int at = html.indexOf(line, from);
            QVERIFY2(at >= 0, qPrintable("missing in order: " + line));
            from = at + line.size();
        }
    }

    void typedTextIsMailedAsText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("markup") << "<b>bold</b><script>alert(1)</script>";
        QTest::newRow("ampersand and quotes") << "A & B \"q\" 'a' &amp;";
        QTest::newRow("placeholder") << "%1 %2 %10";
        QTest::newRow("emoji and backslash") << "坏了😀 \\n \\";
        QTest::newRow("line breaks and blanks") << "first\n  second\n\nthird  ";
        QTest::newRow("long") << QString(2000, QChar(0x6c49));
    }
    void typedTextIsMailedAsText()
    {
        QFETCH(QString, value);
        RepairDeclaration declaration = sampleDeclaration();
        declaration.products[0].fields[RepairDeclaration::Description] = value;
        declaration.contact[RepairDeclaration::Consignee] = value;
        const QString html = declaration.mailHtml();
        // The value must appear exactly as toHtmlEscaped gives it, followed directly by the
        // closing tag, so blanks and line breaks reach the mail unchanged.
        QVERIFY(html.contains("产品故障现象描述: " + value.toHtmlEscaped() + "</p>"));
        QVERIFY(html.contains("详细地址: " + value.toHtmlEscaped() + "</p>"));
        QVERIFY(!html.contains("<script>"));
    }

    void serverReceivesTheMail()
    {
        REQUIRE_LOCAL_SERVERS();
        const QString first = uniqueMail("desk");
        const QString second = uniqueMail("desk");
        const RepairDeclaration declaration = sampleDeclaration();
        // Two recipients; the stored mail is looked up by the first one.
        const SmtpMessage message = declaration.reportMail(LocalServers::value("Smtp/User"), {first, second});
        const SmtpOutcome outcome = SmtpMail::send(serverAccount(), message);
        QVERIFY2(outcome.ok(), qPrintable(outcome.detail));

        const QByteArray mail = recordedMail(first);
        QVERIFY(!mail.isEmpty());
        // The server's envelope header lists both recipients, joined by a comma and a blank.
        QCOMPARE(headerOf(mail, "X-Envelope-To"), first + ", " + second);
        QCOMPARE(headerOf(mail, "X-Envelope-From"), LocalServers::value("Smtp/User"));
        // The subject is UTF-8 in base64 encoded-word form.
        QCOMPARE(headerOf(mail, "Subject"), "=?UTF-8?B?" + QString::fromLatin1(QString("TavLex科技").toUtf8().toBase64()) + "?=");
        QCOMPARE(mailHtml(mail), declaration.mailHtml());
    }

    // The login goes out only inside TLS with a trusted certificate; anything else is a failure
    // to connect that names its cause, and neither the account nor the mail is sent.
    void loginGoesOnlyOverTls_data()
    {
        QTest::addColumn<bool>("offersTls");
        QTest::addColumn<QString>("caFile");
        // Trusted CA, but the port is changed below to the clear-text server.
        QTest::newRow("no STARTTLS in the greeting") << false << AppConfig::instance().tlsCaFile;
        // The real server offers TLS, but the account trusts a different authority.
        QTest::newRow("certificate of an unknown authority") << true << LocalServers::strangerCaFile();
        // An empty CA file: the local server's certificate must be refused in this case too.
        QTest::newRow("system authorities only") << true << QString();
    }
    void loginGoesOnlyOverTls()
    {
        REQUIRE_LOCAL_SERVERS();
        QFETCH(bool, offersTls);
        QFETCH(QString, caFile);
        // Built in every row, but only the first row connects to it; in the others finish ends a
        // server that never got a client.
        ClearTextSmtpServer clearText;
        SmtpAccount account = serverAccount();
        account.caFile = caFile;
        if (!offersTls)
            account.port = clearText.port();
        const QString desk = uniqueMail("desk");

        const SmtpOutcome outcome =
            SmtpMail::send(account, sampleDeclaration().reportMail(LocalServers::value("Smtp/User"), {desk}));
        // finish joins the server thread before its commands are read.
        const QList<QByteArray> commands = clearText.finish();
        // Every row fails at Connect, before any login.
        QCOMPARE(outcome.step, SmtpStep::Connect);
        QVERIFY(!outcome.detail.isEmpty());
        QVERIFY(recordedMail(desk).isEmpty());
        // The TLS rows never reach the clear-text server, so its commands are checked only in the
        // first row.
        if (offersTls)
            return;
        // EHLO arrived, so the client did connect and stopped once it read the greeting.
        QVERIFY2(commands.value(0).startsWith("EHLO"), commands.value(0).constData());
        for (const QByteArray& command : commands)
            QVERIFY2(!command.startsWith("AUTH") && !command.startsWith("MAIL"), command.constData());
    }

    void failuresNameTheirStep()
    {
        REQUIRE_LOCAL_SERVERS();
        const SmtpMessage message = sampleDeclaration().reportMail(LocalServers::value("Smtp/User"), {uniqueMail("desk")});

        SmtpAccount wrongPassword = serverAccount();
        wrongPassword.password = "not-the-password";
        // The server rejects the login, and the failure is reported at the Login step.
        QCOMPARE(SmtpMail::send(wrongPassword, message).step, SmtpStep::Login);

        SmtpAccount closed = serverAccount();
        closed.port = closedPort();
        QCOMPARE(SmtpMail::send(closed, message).step, SmtpStep::Connect);

        SmtpMessage nobody = message;
        nobody.to.clear();
        // An empty recipient list is reported as NoRecipient.
        QCOMPARE(SmtpMail::send(serverAccount(), nobody).step, SmtpStep::NoRecipient);

        SmtpMessage injected = message;
        // The CR LF inside the address would start a second recipient command, and the address is
        // refused as BadAddress.
        injected.to = QStringList{"a@tavlex.test>\r\nRCPT TO:<b@tavlex.test"};
        QCOMPARE(SmtpMail::send(serverAccount(), injected).step, SmtpStep::BadAddress);
    }
};

QTEST_GUILESS_MAIN(TestReportMail)
#include "TestReportMail.moc"
