// Memory soak of one main window, kept up for the whole run against the local server set (the
// splash fetches its files from the web double, as at a user's start) and one simulated
// transmitter that the home page finds on the bus. Blocks of one activity each are repeated:
// page switches (main window buttons, devices tabs, repair tabs), unplug and plug, export plus
// import through the pages, message boxes, wait boxes and progress dialogs. After each block it
// prints resident memory, heap in use (mallinfo2), open descriptors, threads, live QObjects and
// top-level widgets; the first block of each activity is its warm-up. Every figure should stay
// flat after warm-up, within 1 MB per 1 000 repetitions.
//
// Qt's pixmap cache is part of the heap figure: what Qt draws (icons at a size, style pictures)
// it keeps there, up to its limit (10 MB of pixel data by its own count), and it lets entries go
// only when the limit is reached or when the cache has stayed unchanged for a while. Its share is
// measured directly after each block: a forked copy of the process empties the cache (entries and
// their text keys) and reports how much heap that freed ("cache KB"), while the process itself
// keeps its cache untouched.
// "kept KB" is the heap without that share. Each block's change of both is printed, so that a
// plateau shows in the later blocks.
//
// Live QObjects are counted through Qt's object hooks (qtHookData): every QObject constructor
// and destructor passes there, on every thread, so the count is exact. With BENCH_SOAK_CLASSES=1
// it also prints, per activity, the classes whose live count grew after warm-up. With
// BENCH_SOAK_CLEAR_PIXMAPS=1 Qt's pixmap cache is emptied before each measurement: every new
// icon a window makes leaves its pixmaps there until the cache reaches its limit (10 MB), so this
// tells memory that is kept from memory the cache holds.
//
// Run under the server set (it needs SERVERSET_DIR and TAVLEX_ASSISTANT_CONFIG); without a
// display it draws offscreen:
//   tools/serverset/serverset.py --dir "$(mktemp -d)" -- build/bench/bench_soak [reps] [blocks] [device reps]
// reps: page switches, message boxes, wait boxes and progress dialogs per block (default 200);
// blocks per activity (default 4, the first being warm-up); device reps: unplug-plug cycles and
// export-import cycles per block (default 25); a fourth argument names the activities to run
// (comma-separated, e.g. export-import,wait-box), all when absent.
#include "Common/DataManager.h"
#include "InitForm.h"
#include "UsbManage/DeviceJobs.h"
#include "account/QHomeWidgetForm.h"
#include "devicepages/DevicePages.h"
#include "devicepages/InputShowListForm.h"
#include "devicepages/InputStartWidget.h"
#include "devicepages/OutPutWidgetForm.h"
#include "devicepages/OutputStartForm.h"
#include "devicepages/ProgressForm.h"
#include "devicepages/QDevicesWidgetForm.h"
#include "service/RepairWidgetForm.h"
#include "shell/MainWidget.h"
#include "shell/SharedStandardIcons.h"
#include "shell/ShowGifWidget.h"
#include "shell/ShowToopTipsForm.h"
#include "shell/SplashRun.h"
#include "support/LocalServers.h"
#include "support/ModalDriver.h"
#include "support/SimModels.h"
#include "support/TempHome.h"
#include "support/TestSpeed.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
// For QPixmapCache::flushDetachedPixmaps(), which Qt exports for its own tests: emptying the
// cache leaves the text keys of its entries behind until its flush timer removes them.
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <mutex>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_set>

extern "C" Q_DECL_IMPORT quintptr qtHookData[];

namespace {

// Indexes into qtHookData, as Qt 5 defines them.
enum { HookAddQObject = 3, HookRemoveQObject = 4 };
using ObjectHook = void (*)(QObject*);

std::atomic<long> g_liveObjects{0};
ObjectHook g_previousAdd = nullptr;
ObjectHook g_previousRemove = nullptr;
bool g_keepObjects = false;
std::mutex g_objectsMutex;
std::unordered_set<QObject*>* g_objects = nullptr;

void objectAdded(QObject* object)
{
    ++g_liveObjects;
    if (g_keepObjects) {
        std::lock_guard<std::mutex> lock(g_objectsMutex);
        g_objects->insert(object);
    }
    if (g_previousAdd)
        g_previousAdd(object);
}

void objectRemoved(QObject* object)
{
    --g_liveObjects;
    if (g_keepObjects) {
        std::lock_guard<std::mutex> lock(g_objectsMutex);
        g_objects->erase(object);
    }
    if (g_previousRemove)
        g_previousRemove(object);
}

void installObjectHooks()
{
    g_keepObjects = qEnvironmentVariableIntValue("BENCH_SOAK_CLASSES") == 1;
    if (g_keepObjects)
        g_objects = new std::unordered_set<QObject*>;
    g_previousAdd = reinterpret_cast<ObjectHook>(qtHookData[HookAddQObject]);
    g_previousRemove = reinterpret_cast<ObjectHook>(qtHookData[HookRemoveQObject]);
    qtHookData[HookAddQObject] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[HookRemoveQObject] = reinterpret_cast<quintptr>(&objectRemoved);
}

// Live objects by class name (only with BENCH_SOAK_CLASSES=1).
QMap<QByteArray, int> objectsByClass()
{
    QMap<QByteArray, int> counts;
    if (!g_keepObjects)
        return counts;
    std::lock_guard<std::mutex> lock(g_objectsMutex);
    for (QObject* object : *g_objects)
        ++counts[object->metaObject()->className()];
    return counts;
}

int entriesIn(const char* folder)
{
    return QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

double heapInUseKb()
{
    return double(mallinfo2().uordblks) / 1024.0;
}

// Heap that only Qt's pixmap cache holds: a child copy of the process empties the cache and
// reports what that freed; this process keeps its cache. Negative when the child did not answer
// within 10 s.
double pixmapCacheShareKb()
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const double before = heapInUseKb();
        QPixmapCache::clear();
        QPixmapCache::flushDetachedPixmaps();
        const double freed = before - heapInUseKb();
        const bool written = write(channel[1], &freed, sizeof freed) == ssize_t(sizeof freed);
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    double freed = -1;
    pollfd answer{channel[0], POLLIN, 0};
    if (child < 0 || poll(&answer, 1, 10000) != 1 || read(channel[0], &freed, sizeof freed) != ssize_t(sizeof freed))
        freed = -1;
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(channel[0]);
    return freed;
}

struct Figures
{
    double rssKb = 0;
    double heapKb = 0;
    double cacheKb = 0;
    int descriptors = 0;
    int threads = 0;
    long objects = 0;
    int topLevels = 0;
};

Figures measure()
{
    // What a user's idle moment would let go: deferred deletions and queued events.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (qEnvironmentVariableIntValue("BENCH_SOAK_CLEAR_PIXMAPS") == 1) {
        QPixmapCache::clear();
        QPixmapCache::flushDetachedPixmaps();
    }
    Figures f;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly))
        f.rssKb = statm.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024.0;
    f.heapKb = heapInUseKb();
    f.cacheKb = pixmapCacheShareKb();
    f.descriptors = entriesIn("/proc/self/fd");
    f.threads = entriesIn("/proc/self/task");
    f.objects = g_liveObjects.load();
    f.topLevels = QApplication::topLevelWidgets().size();
    return f;
}

bool anyDialogOpen()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<QDialog*>(window))
            return true;
    return false;
}

// Starts a flow of modal dialogs from the event loop and waits until none is left open.
bool runFlow(const std::function<void()>& start, int limitMs = 60000)
{
    QTimer::singleShot(0, start);
    QTest::qWait(1);
    return SplashRun::waitFor([] { return !anyDialogOpen(); }, limitMs);
}

QPushButton* button(QWidget* in, const char* name)
{
    return in->findChild<QPushButton*>(QLatin1String(name));
}

void clickWhenEnabled(QWidget* in, const char* name)
{
    QPushButton* b = button(in, name);
    SplashRun::waitFor([b] { return b->isEnabled(); }, 5000);
    b->click();
}

class Soak
{
public:
    Soak(MainWidget& window, std::shared_ptr<SimTransmitter> tx, const QString& modelFile)
        : m_window(window), m_tx(std::move(tx)), m_modelFile(modelFile)
    {
    }

    // One click on a page button or a tab.
    void pageSwitch(int i)
    {
        static const char* const main[] = {"HomeBtn", "DeviceBtn", "RepairBtn", "FAQuestionBtn", "ProductBtn"};
        static const int order[] = {0, 1, 10, 11, 12, 2, 20, 21, 3, 4};
        const int step = order[i % 10];
        if (step < 10)
            button(&m_window, main[step])->click();
        else if (step < 20)
            button(m_window.devicesPage, step == 10 ? "pushButton02" : step == 11 ? "pushButton03" : "pushButton01")->click();
        else
            button(m_window.repairPage, step == 20 ? "pushButton02" : "pushButton01")->click();
        QTest::qWait(1);
    }

    void unplugAndPlug(int)
    {
        SimBus::instance().unplug(m_tx);
        SplashRun::waitFor([] { return !USBManager::GetInstance()->isOpened; }, 10000);
        SimBus::instance().plug(m_tx);
        SplashRun::waitFor([] { return USBManager::GetInstance()->isOpened && !DeviceJobs::anyRunning(); }, 10000);
        SplashRun::waitFor([] { return !anyDialogOpen(); }, 10000);
    }

    void exportAndImport(int)
    {
        QDevicesWidgetForm* devices = m_window.devicesPage;
        auto* stack = devices->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        button(&m_window, "DeviceBtn")->click();
        button(devices, "pushButton02")->click();
        runFlow([devices] { button(devices->exportStartPage, "pushButton")->click(); });
        if (stack->currentIndex() != 3) {
            ++failures;
            return;
        }
        OutPutWidgetForm* list = devices->exportListPage;
        for (int k = 0; k < 3; ++k)
            list->modelBoxes.at(k)->click();
        // A new file each time, as the save dialog would otherwise ask about replacing it.
        QFile::remove(m_modelFile);
        m_driver.thenFile(m_modelFile);
        runFlow([list] { button(list, "pushButton")->click(); });

        button(devices, "pushButton03")->click();
        m_driver.thenFile(m_modelFile);
        runFlow([devices] { button(devices->importStartPage, "pushButton")->click(); });
        if (stack->currentIndex() != 4) {
            ++failures;
            return;
        }
        m_driver.then("InputWidgetForm", [](QDialog* dialog) {
            dialog->findChild<QCheckBox*>(QStringLiteral("checkBox"))->click();
            clickWhenEnabled(dialog, "addBtn");
            clickWhenEnabled(dialog, "sureBtn");
        });
        const int boxesBefore = m_driver.boxTexts.size();
        runFlow([devices] { button(devices->importListPage, "pushButton")->click(); });
        if (m_driver.boxTexts.size() == boxesBefore || m_driver.boxTexts.last() != QStringLiteral("导入成功"))
            ++failures;
    }

    void messageBox(int i)
    {
        runFlow([i] {
            if (i % 2)
                ShowToopTipsForm::tell(QStringLiteral("soak"));
            else
                ShowToopTipsForm::ask(QStringLiteral("soak?"), QStringLiteral("yes"), QStringLiteral("no"));
        });
    }

    void waitBox(int)
    {
        ShowGifWidget box(&m_window);
        box.initDownFile(QStringLiteral("/home/qorvel/NewTavlex AssistantV3.2/7System/SystemFile.ini"));
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &box, [&box] { box.done(-1); });
        limit.start(20000);
        if (box.exec() != 1)
            ++failures;
    }

    void progressDialog(int)
    {
        if (DevicePages::runJob(false, QStringLiteral("soak"), ProgressModelList) != 1)
            ++failures;
    }

    // The simulated transmitter logs every command it receives, and the dialog driver every
    // dialog and message it met; those logs are the bench's, not the program's, and are emptied
    // so that they do not count.
    void forgetRequests()
    {
        std::lock_guard<std::mutex> lock(m_tx->mutex());
        m_tx->requests.clear();
        m_tx->requests.shrink_to_fit();
        m_driver.boxTexts = QStringList();
        m_driver.opened = QStringList();
    }

    int failures = 0;

private:
    MainWidget& m_window;
    std::shared_ptr<SimTransmitter> m_tx;
    QString m_modelFile;
    ModalDriver m_driver;
};

void printRow(const char* activity, int block, int reps, const Figures& f, const Figures& before, double seconds,
              int failed)
{
    const double kept = f.heapKb - f.cacheKb;
    const double keptBefore = before.heapKb - before.cacheKb;
    std::printf("%-16s %5d %5d %8.0f %8.0f %+7.0f %7.0f %8.0f %+7.0f %4d %7d %8ld %4d %7.1f %6d\n", activity, block,
                reps, f.rssKb, f.heapKb, f.heapKb - before.heapKb, f.cacheKb, kept, kept - keptBefore, f.descriptors,
                f.threads, f.objects, f.topLevels, seconds, failed);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    installObjectHooks();
    // Without a display the offscreen platform, as the other benchmarks choose; a display or a
    // platform the caller names is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SharedStandardIcons::install();  // as the program does
    Q_INIT_RESOURCE(img);
    const int reps = argc > 1 ? std::atoi(argv[1]) : 200;
    const int blocks = argc > 2 ? std::atoi(argv[2]) : 4;
    const int deviceReps = argc > 3 ? std::atoi(argv[3]) : 25;
    const QStringList only = argc > 4 ? QString::fromLocal8Bit(argv[4]).split(',') : QStringList();
    if (!LocalServers::available()) {
        std::fprintf(stderr, "bench_soak: %s\n", qPrintable(LocalServers::skipMessage()));
        return 2;
    }

    TempHome home;
    QTemporaryDir files;
    setTestSpeedup(20);
    DataManager::GetInstance()->initFile(false);

    auto tx = SimModels::make(SimTransmitter::DefaultProductId, {30, 0x800, 300, 24});
    SimBus::instance().plug(tx);
    {
        InitForm splash;
        splash.show();
        if (!SplashRun::waitFor([] { return SplashRun::shown<MainWidget>() != nullptr; }, 60000)) {
            std::fprintf(stderr, "bench_soak: the main window did not open\n");
            return 1;
        }
    }
    MainWidget* window = SplashRun::shown<MainWidget>();
    if (!SplashRun::waitFor([] { return USBManager::GetInstance()->isOpened && !DeviceJobs::anyRunning(); }, 20000)) {
        std::fprintf(stderr, "bench_soak: the home page did not find the transmitter\n");
        return 1;
    }

    Soak soak(*window, tx, files.filePath(QStringLiteral("soak.kqmdl")));
    struct Activity
    {
        const char* name;
        int reps;
        std::function<void(int)> run;
    };
    const QList<Activity> activities = {
        {"page-switch", reps, [&](int i) { soak.pageSwitch(i); }},
        {"unplug-plug", deviceReps, [&](int i) { soak.unplugAndPlug(i); }},
        {"export-import", deviceReps, [&](int i) { soak.exportAndImport(i); }},
        {"message-box", reps, [&](int i) { soak.messageBox(i); }},
        {"wait-box", reps, [&](int i) { soak.waitBox(i); }},
        {"progress-dialog", reps, [&](int i) { soak.progressDialog(i); }},
    };

    std::printf("%-16s %5s %5s %8s %8s %7s %7s %8s %7s %4s %7s %8s %4s %7s %6s\n", "activity", "block", "reps",
                "rss KB", "heap KB", "change", "cache", "kept KB", "change", "fds", "threads", "qobjects", "tops",
                "seconds", "failed");
    Figures previous = measure();
    printRow("start", 0, 0, previous, previous, 0, 0);
    for (const Activity& activity : activities) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(activity.name)))
            continue;
        Figures warm;
        QMap<QByteArray, int> warmClasses;
        Figures last;
        for (int block = 0; block < blocks; ++block) {
            QElapsedTimer clock;
            clock.start();
            const int failedBefore = soak.failures;
            for (int i = 0; i < activity.reps; ++i) {
                activity.run(i);
                soak.forgetRequests();
            }
            last = measure();
            printRow(activity.name, block, activity.reps, last, previous, clock.elapsed() / 1000.0,
                     soak.failures - failedBefore);
            previous = last;
            if (block == 0) {
                warm = last;
                warmClasses = objectsByClass();
            }
        }
        const int measured = activity.reps * (blocks - 1);
        if (measured > 0) {
            const double keptGrowth = (last.heapKb - last.cacheKb) - (warm.heapKb - warm.cacheKb);
            std::printf("%-16s after warm-up: %+.1f KB rss, %+.1f KB heap (%.2f KB per rep), of which %+.1f KB"
                        " pixmap cache and %+.1f KB kept (%.2f KB per rep), %+ld qobjects over %d reps\n",
                        activity.name, last.rssKb - warm.rssKb, last.heapKb - warm.heapKb,
                        (last.heapKb - warm.heapKb) / measured, last.cacheKb - warm.cacheKb, keptGrowth,
                        keptGrowth / measured, last.objects - warm.objects, measured);
        }
        const QMap<QByteArray, int> now = objectsByClass();
        for (auto it = now.begin(); it != now.end(); ++it) {
            const int grown = it.value() - warmClasses.value(it.key());
            if (grown > 0)
                std::printf("    %+5d %s\n", grown, it.key().constData());
        }
    }
    std::printf("failed repetitions: %d\n", soak.failures);
    std::fflush(stdout);
    // The program ends its run without freeing its windows; so does the soak.
    _exit(soak.failures == 0 ? 0 : 1);
}
