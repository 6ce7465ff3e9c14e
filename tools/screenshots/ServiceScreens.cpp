// Saves a picture of each after-sales page and of the repair confirmation, filled with the web
// double's sample content, so that they can be looked at without clicking through the program.
//
//   service_screens OUTDIR [en]
//
// Run it on a display (Xvfb); "en" installs the English catalogue. No server is asked: the
// status query page is pictured with sample rows, as a query would show them.
#include "Common/DataManager.h"
#include "SampleStore.h"
#include "service/FAQuestionWidgetForm.h"
#include "service/ProductWidgetForm.h"
#include "service/RepairWidgetForm.h"
#include "service/ReportWidgetForm.h"
#include "service/SelectWidgetForm.h"
#include "service/ShowPictureForm.h"
#include "shell/WindowBackground.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

QString g_outDir;

// A page where the main window's page stack puts it, on the main window's background.
class PageFrame
{
public:
    explicit PageFrame(QWidget* page)
    {
        frame.resize(1016, 581);
        setWindowBackground(&frame, QStringLiteral(":/Img/BackgroudImage.jpg"));
        page->setParent(&frame);
        page->setGeometry(29, 15, 958, 564);
        frame.show();
    }
    void save(const QString& name) { saveWindow(&frame, g_outDir, name); }

private:
    QWidget frame;
};

void shootRepairCentre()
{
    auto* centre = new RepairWidgetForm(nullptr);
    PageFrame frame(centre);
    frame.save("repair-declaration-top");
    QScrollBar* scroll = centre->declarationPage()->findChild<QScrollArea*>("scrollArea")->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    frame.save("repair-declaration-contact");

    centre->findChild<QPushButton*>("pushButton02")->click();
    SelectWidgetForm* query = centre->queryPage();
    query->findChild<QLineEdit*>("lineEdit")->setText(QStringLiteral("13800000000"));
    // As the repair table stores them.
    query->TableInit({{"1", "TX8 Pro", "申报待确认", "待售后确认处理", "", ""},
                      {"2", "TX12 Lite", "已发货", "维修完成", "示例快递", "KD1234567890"}});
    frame.save("repair-status");
}

void shootFeedbackAndFaq()
{
    PageFrame feedback(new ProductWidgetForm(nullptr));
    feedback.save("product-feedback");
    PageFrame faq(new FAQuestionWidgetForm(nullptr));
    faq.save("faq");
}

void shootConfirmation()
{
    ShowPictureForm confirmation(nullptr);
    confirmation.show();
    saveWindow(&confirmation, g_outDir, "repair-confirmation");
}

} // namespace

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(img);
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    g_outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_outDir);
    const bool english = argc > 2 && QByteArray(argv[2]) == "en";

    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    DataManager& data = *DataManager::GetInstance();
    data.initFile(false);
    QTranslator translator;
    if (english) {
        translator.load(QStringLiteral(":/en.qm"));
        QApplication::installTranslator(&translator);
    }
    fillFromSampleContent(data, english);
    data.userContact = QStringList{"13800000000", "owner@example.com", "owner-wx", "10001", "", "张三 13800000000 xx省xx市xx街道"};

    shootRepairCentre();
    shootFeedbackAndFaq();
    shootConfirmation();
    return 0;
}
