// What the largest server files cost the start-up and the pages that show them: the FAQ tree and
// the product types of the repair declaration, at the per-file cap of 100 000 entries and below.
// Each figure is the best of several runs, in milliseconds:
//   - parse: reading the first-stage server files into the store;
//   - main window: building the main window with all its pages and showing it, as the splash
//     does at the end of start-up;
//   - FAQ / repair: the first visit of that page (shown, laid out, painted once);
//   - search: one FAQ search for a word in a few questions; clear: emptying the search field.
//
//   bench_content_pages [runs, default 3]
#include "Common/DataManager.h"
#include "account/PersoonlyClassForm.h"
#include "service/FAQuestionWidgetForm.h"
#include "shell/MainWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

struct Shape
{
    const char* name;
    int sections;
    int questionsPerSection;
    int productTypes;
};

// Sections, questions per section, product types. The cap counts the entries of one file.
const Shape kShapes[] = {
    {"sample size", 5, 8, 20},
    {"10 000 of each", 100, 99, 10000},
    {"FAQ at cap, 10 x 9 999", 10, 9999, 20},
    {"FAQ at cap, 1 000 x 99", 1000, 99, 20},
    {"types at cap", 5, 8, 100000},
};

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text);
}

// The server files of one shape, as the server would publish them. Every hundredth question
// holds the word the search looks for.
void writeServerFiles(const QString& fileDir, const Shape& shape)
{
    QByteArray faq = "[TreeInfo]\r\nnum=" + QByteArray::number(shape.sections) + "\r\n";
    int question = 0;
    for (int s = 1; s <= shape.sections; ++s) {
        faq += "[TreeInfo" + QByteArray::number(s) + "]\r\nroot=Section " + QByteArray::number(s)
            + "\r\nnum=" + QByteArray::number(shape.questionsPerSection) + "\r\n";
        for (int q = 1; q <= shape.questionsPerSection; ++q, ++question) {
            const QByteArray n = QByteArray::number(q);
            faq += "child" + n + "=How do I bind receiver " + QByteArray::number(question)
                + (question % 100 == 0 ? " throttle" : "") + "\r\ncontent" + n
                + "=Hold the bind button while powering on.\r\n";
        }
    }
    writeFile(fileDir + "/FAQ-CN.ini", faq);

    QByteArray maintenance = "[ProductTypeRe]\r\nnum=" + QByteArray::number(shape.productTypes) + "\r\n";
    for (int i = 1; i <= shape.productTypes; ++i)
        maintenance += "string" + QByteArray::number(i) + "=Model " + QByteArray::number(i) + "\r\n";
    writeFile(fileDir + "/Maintenance.ini", maintenance);
}

qint64 timed(const std::function<void()>& step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    return clock.elapsed();
}

void settle(QWidget* window)
{
    QApplication::processEvents();
    window->grab();
}

struct Figures
{
    qint64 parse = 0, mainWindow = 0, faqVisit = 0, faqSearch = 0, faqClear = 0, repairVisit = 0;

    void keepBest(const Figures& run)
    {
        for (auto member : {&Figures::parse, &Figures::mainWindow, &Figures::faqVisit,
                            &Figures::faqSearch, &Figures::faqClear, &Figures::repairVisit})
            this->*member = std::min(this->*member, run.*member);
    }
};

Figures measure(DataManager* data)
{
    Figures f;
    f.parse = timed([&] { data->onDownLoadNext(true); });

    std::unique_ptr<MainWidget> window;
    f.mainWindow = timed([&] {
        window = std::make_unique<MainWidget>();
        window->show();
        settle(window.get());
    });
    f.faqVisit = timed([&] {
        window->onDealCurretIndex(MainWidget::FaqPage);
        settle(window.get());
    });
    auto* search = window->faqPage->findChild<QLineEdit*>("lineEdit");
    f.faqSearch = timed([&] {
        search->setText("throttle");
        window->faqPage->findChild<QPushButton*>("pushButton")->click();
        settle(window.get());
    });
    f.faqClear = timed([&] {
        search->clear();
        settle(window.get());
    });
    f.repairVisit = timed([&] {
        window->onDealCurretIndex(MainWidget::RepairPage);
        settle(window.get());
    });
    delete window->personalCentre;
    return f;
}

QtMessageHandler defaultHandler = nullptr;

// The store's debug lines would drown the figures.
void dropDebug(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg)
        defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    defaultHandler = qInstallMessageHandler(dropDebug);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(img);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    DataManager* data = DataManager::GetInstance();
    data->initFile(false);
    QTextStream out(stdout);
    out << "best of " << runs << " runs, ms\n";
    out << qSetFieldWidth(24) << Qt::left << "shape" << qSetFieldWidth(9) << Qt::right << "FAQ rows"
        << "types" << "parse" << qSetFieldWidth(12) << "main window" << qSetFieldWidth(9) << "FAQ"
        << "search" << "clear" << "repair" << qSetFieldWidth(0) << "\n";
    for (const Shape& shape : kShapes) {
        writeServerFiles(data->dirs.fileDir, shape);
        Figures best = measure(data);
        for (int run = 1; run < runs; ++run)
            best.keepBest(measure(data));
        out << qSetFieldWidth(24) << Qt::left << shape.name << qSetFieldWidth(9) << Qt::right
            << shape.sections * (shape.questionsPerSection + 1) << shape.productTypes << best.parse
            << qSetFieldWidth(12) << best.mainWindow << qSetFieldWidth(9) << best.faqVisit
            << best.faqSearch << best.faqClear << best.repairVisit << qSetFieldWidth(0) << "\n";
        out.flush();
    }
    return 0;
}
