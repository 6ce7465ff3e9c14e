// Start-up time and idle cost of the program itself, started as a user starts it (automatic
// log-in, a web double on 127.0.0.1 with the sample content, offscreen):
//   - time from process start to the main window shown, all server files unchanged, minus the
//     splash's mandated 1000 ms delay, on loopback and with the server 50 ms away, next to the
//     floor the requests' round trips set;
//   - CPU time of the running main window without a transmitter over a period (default 60 s);
//   - CPU cost of one network-state check (the splash's watchdog and every wait box ask it each
//     second).
//
//   bench_shell [idle seconds, default 60] [runs, default 5]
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

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

const int kSplashDelayMs = 1000;
const int kLatencyMs = 50;
const char kShownLine[] = "main window shown";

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

    // User and system CPU time of the running program, in milliseconds.
    double cpuMs() const
    {
        QFile stat(QString("/proc/%1/stat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // After the name: state is field 3, utime field 14, stime field 15.
        const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
        return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }

private:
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

// Median start-up time of `runs` starts; the requests and new connections of the last one.
struct StartUp
{
    double medianMs = -1;
    int requests = 0;
    int connections = 0;
};

StartUp measureStartUp(Program& program, PrivateWebDouble& web, int runs)
{
    StartUp result;
    QVector<double> times;
    for (int run = 0; run < runs; ++run) {
        const int before = web.requests().size();
        const qint64 ms = program.startToMainWindow();
        program.stop();
        if (ms < 0) {
            std::fprintf(stderr, "the main window did not open\n");
            return result;
        }
        times << ms;
        const QList<QJsonObject> seen = web.requests().mid(before);
        QSet<int> connections;
        result.requests = 0;
        for (const QJsonObject& request : seen) {
            result.requests += request.value("path").toString() == "/index.php" ? 1 : 0;
            connections.insert(request.value("connection").toInt());
        }
        result.connections = connections.size();
    }
    result.medianMs = median(times);
    return result;
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;

    PrivateWebDouble web;
    if (!web.started()) {
        std::fprintf(stderr, "web double did not start\n");
        return 1;
    }
    Program program(web);
    // The first start fetches every file; the measured ones find them all unchanged.
    if (program.startToMainWindow() < 0) {
        std::fprintf(stderr, "the main window did not open\n");
        return 1;
    }
    program.stop();

    std::printf("start-up, process start to main window shown, all files unchanged, median of %d\n", runs);
    const StartUp loopback = measureStartUp(program, web, runs);
    std::printf("  loopback:      %6.0f ms, beyond the %d ms splash delay %6.0f ms   goal <= 300 ms\n",
                loopback.medianMs, kSplashDelayMs, loopback.medianMs - kSplashDelayMs);

    web.setLatencyMs(kLatencyMs);
    const StartUp distant = measureStartUp(program, web, runs);
    const int roundTrips = distant.requests + distant.connections;
    std::printf("  %d ms away:    %6.0f ms, beyond the delay %6.0f ms   floor %d ms "
                "(%d requests + %d new connections, one round trip each)\n",
                kLatencyMs, distant.medianMs, distant.medianMs - kSplashDelayMs, roundTrips * kLatencyMs,
                distant.requests, distant.connections);
    // What the loopback start costs beyond the delay (process start, parsing, windows) is not
    // a round trip.
    const double perRequest = (distant.medianMs - loopback.medianMs) / qMax(1, roundTrips);
    std::printf("                 %.2f round trips per request beyond the loopback start (%.1f ms "
                "each beyond the %d ms)   goal <= 1\n",
                perRequest / kLatencyMs, perRequest - kLatencyMs, kLatencyMs);
    web.setLatencyMs(0);

    if (program.startToMainWindow() < 0)
        return 1;
    QEventLoop settle;
    QTimer::singleShot(2000, &settle, &QEventLoop::quit);
    settle.exec();
    const double cpuBefore = program.cpuMs();
    QEventLoop idle;
    QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    const double cpuUsed = program.cpuMs() - cpuBefore;
    program.stop();
    std::printf("idle main window without a transmitter, %d s: %.0f ms CPU = %.3f %% of one core   goal < 0.5 %%\n",
                idleSeconds, cpuUsed, cpuUsed / (idleSeconds * 10.0));

    const int checks = 200;
    NetworkState::isOnline();  // the first check loads the system's network plugins
    const double start = processCpuMs();
    for (int i = 0; i < checks; ++i)
        NetworkState::isOnline();
    const double perCheck = (processCpuMs() - start) / checks;
    std::printf("one network-state check: %.3f ms CPU; once a second = %.4f %% of one core\n", perCheck,
                perCheck / 10.0);
    return 0;
}
