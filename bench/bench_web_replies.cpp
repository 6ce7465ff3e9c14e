// Peak memory and time of one web API request (WebReply::fetch, then the table-reply parser)
// against hostile answers of a web double started on 127.0.0.1 for the run: gzip bombs sent
// only to a client that asks for gzip and to any client, a plain answer just under the reply
// bound made of bare zeros (and one just under 8 MiB), a plain answer far over the bound, sent
// with a length and chunked (once more while the window is busy for 500 ms), a trickle, and a
// usual answer labelled "none". Goal: the whole process stays under 400 MB at its peak for every
// answer.
//
//   bench_web_replies
//
// The peak is the process's own high-water mark (VmHWM of /proc/self/status, reset before each
// request), next to its resident size before the request. The body's length is the one the double
// announced (packed, when it packed it); a trickle's floor is the time its pace needs to send that
// body whole.
//
// Exits non-zero when a peak passes the goal, when the process grew by more than a quarter of an
// answer 64 times the reply bound or longer (a chunked answer has no length to refuse it by, so
// only the reader's bound keeps it out of memory; while the window is busy, Qt's network thread
// reads on until the bound stops it), or when an answer ends otherwise than a sound reader ends it
// (a usual answer taken, an overlong or packed one refused).
#include "Common/NetworkWait.h"
#include "Common/TableReply.h"
#include "Common/WebReply.h"
#include "LoopbackPort.h"
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <malloc.h>

#include <cstdio>

namespace {

const qint64 kMiB = 1024 * 1024;
const qint64 kGiB = 1024 * kMiB;
const double kTrickleSecondsPerByte = 0.05;  // the double's trickle pace
const qint64 kGoalKiB = 400 * 1000;          // 400 MB
// An answer this many times the reply bound or longer: a reader that held a quarter of it grew
// with the answer, not with its bound.
const qint64 kFarOverBound = 64;

void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Case
{
    const char* what;
    QString words;       // the double's reply switch for queryTable (webdouble.py)
    qint64 unpacked;     // the answer's size once unpacked; 0: as the double's table gives it
    const char* expected;  // the outcome a sound reader comes to: success, unread or refused
    bool trickle = false;
    int busyMs = 0;  // the window is busy this long as the answer starts to arrive
};

struct Result
{
    bool fetched = false;
    bool parsed = false;
    double seconds = 0;
    qint64 idleKiB = 0;
    qint64 peakKiB = 0;
    qint64 bodyBytes = -1;
    QString encoding;
};

// The double's record of the newest request: the length of the body it sent and how it packed it.
// (A chunked answer's record of the bytes sent follows it; it is no request.)
void readLastRecord(const QString& state, Result& result)
{
    QFile log(state + "/requests.log");
    if (!log.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QJsonObject record = QJsonDocument::fromJson(*line).object();
        if (!record.contains("method"))
            continue;
        result.bodyBytes = record.value("sent_bytes").toVariant().toLongLong();
        result.encoding = record.value("sent_encoding").toString();
        return;
    }
}

QList<Case> cases()
{
    const qint64 bound = WebReply::kMaxBytes;
    return {
        {"usual answer", "", 0, "success"},
        {"usual answer, labelled none", "label=none", 0, "success"},
        {"gzip bomb, packed only when asked", QString("fill=%1 gzip when-asked").arg(kGiB), kGiB, "refused"},
        {"gzip bomb, packed asked or not", QString("fill=%1 gzip").arg(3 * kGiB / 2), 3 * kGiB / 2, "refused"},
        {"bare zeros, 1 byte under the bound", QString("zeros=%1").arg(bound - 1), bound - 1, "unread"},
        {"bare zeros, 1 byte under 8 MiB", QString("zeros=%1").arg(8 * kMiB - 1), 8 * kMiB - 1, "refused"},
        {"plain, far over the bound", QString("fill=%1").arg(kGiB), kGiB, "refused"},
        {"plain, far over, chunked", QString("fill=%1 chunked").arg(200 * kMiB), 200 * kMiB,
         "refused"},
        {"the same, window busy 500 ms", QString("fill=%1 chunked").arg(200 * kMiB), 200 * kMiB,
         "refused", false, 500},
        {"trickle, 1 byte / 50 ms", "fill=1000 trickle", 1000, "refused", true},
    };
}

Result run(const QString& url, const QString& state, const Case& c)
{
    QFile switches(state + "/tables/CodeProduct.reply");
    switches.open(QIODevice::WriteOnly | QIODevice::Truncate);
    switches.write(("queryTable " + c.words).toUtf8());
    switches.close();

    malloc_trim(0);
    Result result;
    result.idleKiB = statusKiB("VmRSS:");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    {
        // A repaint or another timer of the window: Qt's network thread reads on meanwhile, as
        // far as the reader's bound lets it.
        if (c.busyMs)
            QTimer::singleShot(0, [&c] { QThread::msleep(c.busyMs); });
        QString text;
        result.fetched = WebReply::fetch(QNetworkRequest(QUrl(url)), text);
        if (result.fetched) {
            TableReply reply;
            result.parsed = reply.read(text) && reply.succeeded();
        }
    }
    result.seconds = clock.nsecsElapsed() / 1e9;
    settle(300);  // whatever the network thread still does with the answer counts as well
    result.peakKiB = statusKiB("VmHWM:");
    readLastRecord(state, result);
    return result;
}

// One case in a process of its own, so that what an earlier answer left behind (Qt and the C
// library keep some freed memory) never counts for the next one.
int runCase(int index, int port, const QString& state)
{
    const QString url = QString("http://127.0.0.1:%1").arg(port)
        + "/index.php?g=App&m=Diyapp&a=queryTable&tablename=CodeProduct&where=Date%3D%271%27";
    const QList<Case> all = cases();
    // Warm-up: the network stack's one-time allocations stay out of the peak figures.
    run(url, state, all.first());
    const Case& c = all.at(index);
    const Result r = run(url, state, c);
    const char* outcome = !r.fetched ? "refused" : r.parsed ? "success" : "unread";
    const QString floor = c.trickle ? QString::number(r.bodyBytes * kTrickleSecondsPerByte, 'f', 1)
                                    : QStringLiteral("-");
    std::printf("%-36s %11lld %7s %11lld %8s %8.2f %8s %9lld %9.1f\n", c.what,
                c.unpacked ? c.unpacked : r.bodyBytes,
                r.encoding.isEmpty() ? "no" : qPrintable(r.encoding), r.bodyBytes, outcome, r.seconds,
                qPrintable(floor), r.idleKiB, r.peakKiB / 1024.0);
    bool failed = false;
    if (r.peakKiB > kGoalKiB) {
        std::fprintf(stderr, "%s: peak over the goal\n", c.what);
        failed = true;
    }
    const qint64 answerBytes = qMax(c.unpacked, r.bodyBytes);
    if (answerBytes >= kFarOverBound * WebReply::kMaxBytes && (r.peakKiB - r.idleKiB) * 1024 > answerBytes / 4) {
        std::fprintf(stderr, "%s: grew by more than a quarter of the answer\n", c.what);
        failed = true;
    }
    if (QLatin1String(outcome) != QLatin1String(c.expected)) {
        std::fprintf(stderr, "%s: %s, where a sound reader comes to %s\n", c.what, outcome, c.expected);
        failed = true;
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The request's own debug lines would swamp the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == "--case")
        return runCase(args.at(2).toInt(), args.at(3).toInt(), args.at(4));

    const QString doubleScript = QFileInfo(QStringLiteral(__FILE__)).absolutePath()
        + "/../tools/serverset/webdouble.py";
    QTemporaryDir content, state;
    QFile tables(content.path() + "/tables.json");
    tables.open(QIODevice::WriteOnly);
    tables.write(R"({"CodeProduct":{"columns":["ID","Code","Date"],"rows":[["A1B2","000041","1"]]}})");
    tables.close();

    const int port = freePort();
    QProcess web;
    if (!startWebDouble(web, doubleScript, port, content.path(), state.path())) {
        std::fprintf(stderr, "web double did not start\n");
        return 1;
    }

    std::printf("one web API request and its table reply against the web double on 127.0.0.1, each in a "
                "process of its own; reply bound %lld bytes, wait %d ms; goal: peak under %lld MB\n",
                WebReply::kMaxBytes, NetworkWait::timeoutMs(), kGoalKiB / 1000);
    std::printf("%-36s %11s %7s %11s %8s %8s %8s %9s %9s\n", "answer", "unpacked B", "packed", "body B",
                "outcome", "time s", "floor s", "idle KiB", "peak MiB");
    std::fflush(stdout);
    int status = 0;
    for (int i = 0; i < cases().size(); ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(),
                    {"--case", QString::number(i), QString::number(port), state.path()});
        if (!child.waitForFinished(5 * 60 * 1000) || child.exitStatus() != QProcess::NormalExit
            || child.exitCode() != 0)
            status = 1;
    }
    web.terminate();
    web.waitForFinished(5000);
    return status;
}
