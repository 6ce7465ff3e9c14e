// Saves a picture of each after-sales page and of the repair confirmation, filled with the web
// double's sample content, so that they can be looked at without clicking through the program.
//
//   service_screens OUTDIR [en]
//
// Run it on a display (Xvfb); "en" installs the English catalogue. No server is asked: the
// status query page is pictured with sample rows, as a query would show them.
#include "Common/DataManager.h"
#include "SampleStore.h"
#include "service/RepairWidgetForm.h"
#include "service/ReportWidgetForm.h"
#include "service/SelectProductForm.h"
#include "service/SelectWidgetForm.h"
#include "service/ShowPictureForm.h"
#include "shell/MainWidget.h"
#include "shell/ShowToopTipsForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTranslator>

namespace {

// The pages inside the main window, as the user meets them.
void shootPages()
{
    MainWidget window;
    // The personal data page found no record (no server is asked): the account's contact data
    // as a loaded record publishes it, taken up by the contact block's refresh.
    DataManager* data = DataManager::GetInstance();
    data->userContact = QStringList{"13800000000", "owner@example.com", "owner-wx", "10001", "", "张三 13800000000 xx省xx市xx街道"};
    data->userInfoChanged = true;
    window.show();
    window.onModifyButton(MainWidget::RepairPage);
    auto* centre = window.findChild<RepairWidgetForm*>();
    saveWindow(&window, "repair-declaration-top");
    QScrollBar* scroll = centre->declarationPage()->findChild<QScrollArea*>("scrollArea")->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    saveWindow(&window, "repair-declaration-contact");

    centre->findChild<QPushButton*>("pushButton02")->click();
    SelectWidgetForm* query = centre->queryPage();
    query->findChild<QLineEdit*>("lineEdit")->setText(QStringLiteral("13800000000"));
    // As the repair table stores them.
    query->TableInit({{"1", "TX8 Pro", "申报待确认", "待售后确认处理", "", ""},
                      {"2", "TX12 Lite", "已发货", "维修完成", "示例快递", "KD1234567890"}});
    saveWindow(&window, "repair-status");

    // The after-sales policy as the server might name it: not a PDF file, so not opened.
    window.onModifyButton(MainWidget::RepairPage);
    centre->findChild<QPushButton*>("pushButton01")->click();
    data->serviceFile = QStringLiteral("After-sales Policy.desktop");
    QTimer::singleShot(0, [] {
        for (QWidget* box : QApplication::topLevelWidgets()) {
            if (qobject_cast<ShowToopTipsForm*>(box) && box->isVisible()) {
                saveWindow(box, "repair-document-refused");
                qobject_cast<ShowToopTipsForm*>(box)->accept();
            }
        }
    });
    centre->findChild<SelectProductForm*>()->findChild<QPushButton*>("pushButton")->click();

    window.onModifyButton(MainWidget::ProductPage);
    saveWindow(&window, "product-feedback");
    window.onModifyButton(MainWidget::FaqPage);
    saveWindow(&window, "faq");
}

void shootConfirmation()
{
    ShowPictureForm confirmation(nullptr);
    confirmation.show();
    saveWindow(&confirmation, "repair-confirmation");
}

} // namespace

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(img);
    QApplication app(argc, argv);
    const SampleRun run(argc, argv);
    if (!run.valid())
        return 2;
    QTranslator translator;
    if (run.english()) {
        translator.load(QStringLiteral(":/en.qm"));
        QApplication::installTranslator(&translator);
    }
    shootPages();
    shootConfirmation();
    return 0;
}
