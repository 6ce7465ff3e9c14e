// Start-up time and idle cost of the shipped program itself (build/src/tavlex-assistant, the real
// hidapi on its hidraw backend), started as a user starts it: automatic log-in, a web double on
// 127.0.0.1 with the sample content, offscreen.
//   - time from process start to the main window shown, all server files unchanged, minus the
//     splash's mandated 1000 ms delay: on loopback, and with the server 50 ms away next to the
//     floor that the protocol's round trips set (runs alternate between the two, so that the
//     machine's load weighs on both alike);
//   - CPU time of the running main window without a transmitter, over windows of 60 s;
//   - CPU cost of one network-state check (the splash's watchdog and every wait box ask it).
//
//   bench_shell [idle seconds, default 60] [runs, default 7] [idle windows, default 3]
#include "Common/NetworkState.h"
#include "support/PrivateWebDouble.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

const int kSplashDelayMs = 1000;
const int kLatencyMs = 50;
const char kShownLine[] = "main window shown";

// What an automatic start asks of the server when every file is unchanged: one request each,
// in sequence, over one kept-alive connection. The protocol's numbers; the double's log is only
// held against them.
const int kAccountLookups = 2;   // the remembered account, by phone and by e-mail
const int kTermsFiles = 2;       // the login dialog's terms, Chinese and English
const int kServerFiles = 8;      // the splash's first stage
// The splash's second stage, the files the sample server files name: 2 maintenance documents,
// 2 product tables, 2 transmitter photos, 3 promotion pictures, 5 contact codes, 3 contact photos.
const int kAssetFiles = 17;
const int kPersonalLookups = 2;  // the personal centre's account record, by phone and by e-mail
const int kRequests = kAccountLookups + kTermsFiles + kServerFiles + kAssetFiles + kPersonalLookups;
const int kConnections = 1;
const int kRoundTrips = kRequests + kConnections;

// The first-stage files, as the splash names them.
const QStringList kFirstStage = {
    "NewTavlex AssistantV3.2/7System/SystemFile.ini",
    "NewTavlex AssistantV3.2/1Online device/OnlineDevice.ini",
    "NewTavlex AssistantV3.2/1Online device/ModelInPut.txt",
    "NewTavlex AssistantV3.2/2Promotion-CN/Promotion-CN.ini",
    "NewTavlex AssistantV3.2/2Promotion-EN/Promotion-EN.ini",
    "NewTavlex AssistantV3.2/4Maintenance Center/Maintenance.ini",
    "NewTavlex AssistantV3.2/5FAQ-CN/FAQ-CN.ini",
    "NewTavlex AssistantV3.2/5FAQ-EN/FAQ-EN.ini",
};

// The program with its own home folder (remembered account, so it logs in automatically) and a
// configuration that points at the web double.
class Program
{
public:
    explicit Program(const PrivateWebDouble& web)
    {
        const QString logDir = m_home.path() + "/TavLex Assistant Files/SEVER A/Log";
        QDir().mkpath(logDir);
        writeFile(logDir + "/setting.ini", "[system]\nkey=0\nuser=13800000000\nshowPwd=1\nremarks1=ch\n");
        const QString config = m_home.path() + "/tavlex-assistant.ini";
        writeFile(config, QString("[ServerSetA]\nApiBaseUrl=%1\n[ServerSetB]\nApiBaseUrl=%1\n"
                                  "[Region]\nPingHost=127.0.0.1\n").arg(web.apiBaseUrl()).toUtf8());
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("HOME", m_home.path());
        m_environment.insert("XDG_CONFIG_HOME", m_home.path() + "/.config");
        m_environment.remove("XDG_DESKTOP_DIR");
        m_environment.insert("TAVLEX_ASSISTANT_CONFIG", config);
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
        m_path = QCoreApplication::applicationDirPath() + "/../src/tavlex-assistant";
    }

    QString path() const { return QDir::cleanPath(m_path); }

    // Starts the program; milliseconds until its main window was shown, -1 when it was not
    // within 60 s. The program stays running until stop().
    qint64 startToMainWindow()
    {
        m_process.setProcessEnvironment(m_environment);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        QByteArray log;
        QEventLoop loop;
        qint64 shownAfter = -1;
        QElapsedTimer clock;
        const auto reading = QObject::connect(&m_process, &QProcess::readyReadStandardError, [&] {
            log += m_process.readAllStandardError();
            if (shownAfter < 0 && log.contains(kShownLine)) {
                shownAfter = clock.elapsed();
                loop.quit();
            }
        });
        const auto ended = QObject::connect(&m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                                            &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        clock.start();
        m_process.start(m_path, QStringList());
        loop.exec();
        QObject::disconnect(reading);
        QObject::disconnect(ended);
        return shownAfter;
    }

    void stop()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // User and system CPU time of the running program (all its threads), in milliseconds.
    double cpuMs() const
    {
        const QList<QByteArray> fields = statFields(QString("/proc/%1/stat").arg(m_process.processId()));
        // After the name: state is field 3, utime field 14, stime field 15.
        const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
        return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }

    // How often the main thread has been woken so far.
    qint64 mainThreadWakeUps() const
    {
        QFile stat(QString("/proc/%1/schedstat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        return stat.readAll().trimmed().split(' ').value(2).toLongLong();
    }

private:
    static QList<QByteArray> statFields(const QString& path)
    {
        QFile stat(path);
        if (!stat.open(QIODevice::ReadOnly))
            return {};
        const QByteArray text = stat.readAll();
        return text.mid(text.lastIndexOf(')') + 2).split(' ');
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QString m_path;
    QProcess m_process;
};

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// What the double saw of one start.
struct Seen
{
    int requests = 0;
    int connections = 0;
    int firstStageRequests = 0;
};

Seen seenSince(const PrivateWebDouble& web, int before)
{
    Seen seen;
    QSet<int> connections;
    for (const QJsonObject& request : web.requests().mid(before)) {
        if (request.value("path").toString() != "/index.php")
            continue;
        ++seen.requests;
        connections.insert(request.value("connection").toInt());
        const QString file = QUrlQuery(request.value("query").toString()).queryItemValue("filepath", QUrl::FullyDecoded);
        seen.firstStageRequests += kFirstStage.contains(file) ? 1 : 0;
    }
    seen.connections = connections.size();
    return seen;
}

struct StartUps
{
    QVector<double> loopbackMs;
    QVector<double> distantMs;
    Seen distant;
    bool ok = true;
};

// Alternating starts on loopback and with the server kLatencyMs away.
StartUps measureStartUps(Program& program, PrivateWebDouble& web, int runs)
{
    StartUps result;
    for (int run = 0; run < 2 * runs && result.ok; ++run) {
        const bool distant = run % 2 == 1;
        web.setLatencyMs(distant ? kLatencyMs : 0);
        const int before = web.requests().size();
        const qint64 ms = program.startToMainWindow();
        program.stop();
        result.ok = ms >= 0;
        (distant ? result.distantMs : result.loopbackMs) << ms;
        if (distant)
            result.distant = seenSince(web, before);
    }
    web.setLatencyMs(0);
    return result;
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

double loadAverage()
{
    QFile load("/proc/loadavg");
    load.open(QIODevice::ReadOnly);
    return load.readAll().split(' ').value(0).toDouble();
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 7;
    const int idleWindows = argc > 3 ? QByteArray(argv[3]).toInt() : 3;

    PrivateWebDouble web;
    if (!web.started()) {
        std::fprintf(stderr, "web double did not start\n");
        return 1;
    }
    Program program(web);
    std::printf("program: %s (real hidapi, hidraw backend; /dev/hidraw* on this machine: %d)\n",
                qPrintable(program.path()),
                int(QDir("/dev").entryList({"hidraw*"}, QDir::System).size()));
    // The first start fetches every file; the measured ones find them all unchanged.
    if (program.startToMainWindow() < 0) {
        std::fprintf(stderr, "the main window did not open\n");
        return 1;
    }
    program.stop();

    std::printf("\nstart-up, process start to main window shown, all files unchanged, median of %d "
                "(load average %.1f)\n", runs, loadAverage());
    const StartUps startUps = measureStartUps(program, web, runs);
    if (!startUps.ok) {
        std::fprintf(stderr, "the main window did not open\n");
        return 1;
    }
    const double loopback = median(startUps.loopbackMs);
    const double distant = median(startUps.distantMs);
    std::printf("  loopback:    %6.0f ms, beyond the %d ms splash delay %6.0f ms      goal <= 300 ms\n",
                loopback, kSplashDelayMs, loopback - kSplashDelayMs);
    std::printf("  %d ms away:  %6.0f ms, beyond the loopback start     %6.0f ms      floor %d ms\n",
                kLatencyMs, distant, distant - loopback, kRoundTrips * kLatencyMs);
    std::printf("               floor: %d requests (%d account lookups, %d terms files, %d first-stage "
                "files, %d assets, %d personal lookups) + %d connection, one round trip each\n",
                kRequests, kAccountLookups, kTermsFiles, kServerFiles, kAssetFiles, kPersonalLookups,
                kConnections);
    std::printf("               %.2f round trips per request beyond the loopback start      goal <= 1 "
                "per unchanged first-stage file\n",
                (distant - loopback) / kLatencyMs / kRoundTrips);
    const Seen& seen = startUps.distant;
    std::printf("               the server saw %d requests on %d connections (protocol: %d on %d); "
                "%d requests for the %d first-stage files (%.2f per file)\n",
                seen.requests, seen.connections, kRequests, kConnections, seen.firstStageRequests,
                kServerFiles, double(seen.firstStageRequests) / kServerFiles);

    if (program.startToMainWindow() < 0)
        return 1;
    wait(2000);
    std::printf("\nidle main window without a transmitter, %d windows of %d s (load average %.1f)\n",
                idleWindows, idleSeconds, loadAverage());
    QVector<double> shares;
    for (int window = 0; window < idleWindows; ++window) {
        const double cpuBefore = program.cpuMs();
        const qint64 wakeUpsBefore = program.mainThreadWakeUps();
        wait(idleSeconds * 1000);
        const double cpuUsed = program.cpuMs() - cpuBefore;
        const double share = cpuUsed / (idleSeconds * 10.0);
        shares << share;
        std::printf("  window %d: %5.0f ms CPU = %.3f %% of one core, main thread woken %.1f times a second\n",
                    window + 1, cpuUsed, share,
                    double(program.mainThreadWakeUps() - wakeUpsBefore) / idleSeconds);
    }
    program.stop();
    std::printf("  median:  %.3f %% of one core      goal < 0.5 %%\n", median(shares));

    const int checks = 200;
    NetworkState::isOnline();  // the first check loads the system's network plugins
    const double start = processCpuMs();
    for (int i = 0; i < checks; ++i)
        NetworkState::isOnline();
    const double perCheck = (processCpuMs() - start) / checks;
    std::printf("\none network-state check: %.3f ms CPU; the firmware page's wait box makes two a second "
                "= %.4f %% of one core (part of the idle figure)\n", perCheck, 2 * perCheck / 10.0);
    return 0;
}
