#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/ProtocolClock.h"
#include "devicepages/InputShowListForm.h"
#include "devicepages/InputWidgetForm.h"
#include "devicepages/LabelWidgetForm.h"
#include "devicepages/OutPutWidgetForm.h"
#include "devicepages/QDevicesWidgetForm.h"
#include "support/ButtonLabel.h"
#include "support/DeviceAttach.h"
#include "support/EnglishCatalogue.h"
#include "support/HeldJob.h"
#include "support/ModalDriver.h"
#include "support/ModelFiles.h"
#include "support/SimModels.h"
#include "support/TempHome.h"
#include "support/TestSpeed.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const SendorContent Row5750{"TX8 Pro", "5750", "1", "1", "1", "0", "1"};

QByteArray bytesOf(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

QPushButton* buttonOf(QWidget* widget, const char* name)
{
    return widget->findChild<QPushButton*>(name);
}

// Clicks a button of a dialog once its timer has enabled it.
void clickWhenEnabled(QDialog* dialog, const char* name)
{
    QPushButton* button = buttonOf(dialog, name);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000);
    button->click();
}

}  // namespace

// The export and import pages driven the way a user drives them: the model list in pages of
// 20, the export into a file, the file's model list, the slot assignment and the import, and a
// round trip from one simulated transmitter to another.
class TestModelPages : public QObject
{
    Q_OBJECT

    TempHome m_home;
    QTemporaryDir m_files;

    static QStackedWidget* stack(QWidget* devices) { return devices->findChild<QStackedWidget*>("stackedWidget"); }

    std::shared_ptr<SimTransmitter> attach(std::uint16_t pid, const SimModels::Layout& layout)
    {
        auto tx = SimModels::make(pid, layout);
        DeviceAttach::attach(tx, {Row5750.model, QString::number(pid, 16), "1", "1", "1", "0", "1"});
        return tx;
    }

    // The export tab, then its load button: the transmitter's list on the export list page.
    static OutPutWidgetForm* openExportList(QDevicesWidgetForm& devices)
    {
        ModalDriver::runFlow([&] { buttonOf(&devices, "pushButton02")->click(); });
        ModalDriver::runFlow([&] { buttonOf(stack(&devices)->currentWidget(), "pushButton")->click(); });
        return devices.exportListPage;
    }

    // Opens `path` with `button` of the page shown, answering a question with `answer`.
    static void load(QDevicesWidgetForm& devices, const QString& path, ModalDriver& driver,
                     const char* button = "pushButton", const QString& answer = QString())
    {
        driver.thenFile(path);
        if (!answer.isEmpty())
            driver.thenBox(answer);
        QWidget* page = stack(&devices)->currentWidget();
        ModalDriver::runFlow([page, button] { buttonOf(page, button)->click(); });
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
        setTestSpeedup(10);
        DataManager::GetInstance()->initFile(false);
        QVERIFY(m_files.isValid());
    }
    void init() { SimModels::clearModelState(); }
    void cleanup() { DeviceAttach::detachAll(); }

    // Models ticked on both pages of the export list are exported by the pages from one
    // transmitter and imported by the pages into another, where they land in the slots the
    // assignment chose; the rest of the target stays as it was.
    void roundTripThroughThePages()
    {
        const QString path = m_files.filePath("round.kqmdl");
        auto source = attach(0x5750, {30, 0x100, 64, 25});
        QDevicesWidgetForm devices(nullptr);
        ModalDriver driver;

        OutPutWidgetForm* list = openExportList(devices);
        QCOMPARE(stack(&devices)->currentIndex(), 3);
        QCOMPARE(list->findChild<QLabel*>("pageTest")->text(), QString("1/2"));
        list->modelBoxes.at(2)->click();                    // Model 2
        buttonOf(list, "rightPage")->click();
        QCOMPARE(list->findChild<QLabel*>("pageTest")->text(), QString("2/2"));
        QVERIFY(!list->modelBoxes.at(2)->isChecked());
        list->modelBoxes.at(1)->click();                    // Model 21
        buttonOf(list, "leftPage")->click();
        QVERIFY(list->modelBoxes.at(2)->isChecked());       // a tick survives the page change
        driver.thenFile(path);
        ModalDriver::runFlow([&] { buttonOf(list, "pushButton")->click(); });
        QCOMPARE(driver.boxTexts.last(), QString("导出模型文件成功"));
        QCOMPARE(stack(&devices)->currentIndex(), 1);
        QVERIFY(QFileInfo(path).size() == 2 * 0x100 + 1104);
        DeviceAttach::detachAll();

        auto target = attach(0x5750, {30, 0x100, 64, 3});
        const auto before = target->modelStore;
        ModalDriver::runFlow([&] { buttonOf(&devices, "pushButton03")->click(); });
        load(devices, path, driver);
        QCOMPARE(stack(&devices)->currentIndex(), 4);
        InputShowListForm* files = devices.importListPage;
        QCOMPARE(files->modelNames.size(), 2);
        QCOMPARE(files->modelNames.first().left(7), QString("Model 2"));
        QVERIFY(files->findChild<QLabel*>("label")->text().endsWith("[round.kqmdl]"));

        // Both file models added to the first rows, the first moved down to the first free slot.
        driver.then("InputWidgetForm", [](QDialog* dialog) {
            dialog->findChild<QCheckBox*>("checkBox")->click();
            clickWhenEnabled(dialog, "addBtn");
            for (int i = 0; i < 3; ++i)
                clickWhenEnabled(dialog, "upBtn");
            auto* form = static_cast<InputWidgetForm*>(dialog);
            QCOMPARE(form->slotRows.at(3)->getLabel2(), QString("---"));
            QCOMPARE(form->slotRows.at(0)->getLabel2(), QString("Model 0"));
            clickWhenEnabled(dialog, "sureBtn");
        });
        ModalDriver::runFlow([&] { buttonOf(files, "pushButton")->click(); });
        QCOMPARE(driver.boxTexts.last(), QString("导入成功"));
        QCOMPARE(DataManager::GetInstance()->importSlotMap, QList<int>({3, 0}));

        std::lock_guard<std::mutex> lock(target->mutex());
        const SimModelStore& got = target->modelStore;
        QCOMPARE(bytesOf(got.models[3]), bytesOf(source->modelStore.models[2]));
        QCOMPARE(got.nameOf(3), source->modelStore.nameOf(2));
        QCOMPARE(bytesOf(got.models[0]), bytesOf(source->modelStore.models[21]));
        QCOMPARE(got.nameOf(0), source->modelStore.nameOf(21));
        for (int slot : {1, 2, 4})
            QCOMPARE(bytesOf(got.models[std::size_t(slot)]), bytesOf(before.models[std::size_t(slot)]));
        QCOMPARE(bytesOf(std::vector<std::uint8_t>(got.order.begin(), got.order.begin() + 5)),
                 QByteArray::fromHex("808182837f"));
        QCOMPARE(got.commits, 1);
    }

    // A refresh that the transmitter stops answering part-way leaves the list as far as it was
    // read, in slot order. The page's boxes are built anew from that list, and the export writes
    // the model whose box was ticked, taken by its slot: the old boxes over the shorter list had
    // the export save the model at the ticked box's position instead.
    void aFailedRefreshExportsWhatWasTicked()
    {
        // Slots 0..5, shown in another order than their slots: 1, 4, 0, 2, 3, 5.
        auto tx = SimModels::make(0x5750, {6, 0x100, 0, 0});
        for (int slot : {1, 4, 0, 2, 3, 5})
            tx->modelStore.store(slot, SimModels::modelName(slot), std::uint8_t(slot * 13 + 1));
        DeviceAttach::attach(tx, Row5750);
        QDevicesWidgetForm devices(nullptr);
        ModalDriver driver;
        OutPutWidgetForm* list = openExportList(devices);
        QCOMPARE(stack(&devices)->currentIndex(), 3);
        QCOMPARE(list->modelBoxes.at(0)->text(), QString("Model 1"));

        // Names of slots 3 and up go unanswered during the refresh.
        const SimTransmitter::Handler names = tx->handler(CmdModelName);
        tx->setHandler(CmdModelName, [names](SimTransmitter& t, const SimRequest& request, SimReply& reply) {
            names(t, request, reply);
            if (request.param[0] == DirRead && request.param[1] >= 3)
                reply.send = false;
        });
        ModalDriver::runFlow([&] { buttonOf(list, "pushButton_2")->click(); });
        tx->setHandler(CmdModelName, names);
        QCOMPARE(driver.boxTexts.last(), QString("未接收到遥控器返回数据，等待超时!"));
        QCOMPARE(stack(&devices)->currentIndex(), 3);

        QStringList shown;
        QCheckBox* modelOne = nullptr;
        for (QCheckBox* box : list->modelBoxes) {
            if (box->isHidden())
                continue;
            shown << box->text();
            if (box->text() == "Model 1")
                modelOne = box;
        }
        QCOMPARE(shown, QStringList({"Model 0", "Model 1", "Model 2"}));
        QVERIFY(modelOne && !modelOne->isChecked());
        modelOne->click();
        const QString path = m_files.filePath("after-failed-refresh.kqmdl");
        driver.thenFile(path);
        ModalDriver::runFlow([&] { buttonOf(list, "pushButton")->click(); });
        QCOMPARE(driver.boxTexts.last(), QString("导出模型文件成功"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QCOMPARE(written.size(), 0x100 + 1104);
        std::lock_guard<std::mutex> lock(tx->mutex());
        QCOMPARE(written.left(0x100), bytesOf(tx->modelStore.models[1]));
    }

    // An export pressed while another job holds the link beyond the wait's bound is told that the
    // transmitter is busy and stays where it was: the list, its ticks, no file.
    void aBusyTransmitterKeepsTheExportListAndItsTicks()
    {
        auto tx = attach(0x5750, {4, 0x100, 0, 4});
        QDevicesWidgetForm devices(nullptr);
        ModalDriver driver;
        OutPutWidgetForm* list = openExportList(devices);
        QCOMPARE(stack(&devices)->currentIndex(), 3);
        list->modelBoxes.at(1)->click();
        const QString path = m_files.filePath("busy.kqmdl");
        {
            std::lock_guard<std::mutex> lock(tx->mutex());
            tx->requests.clear();
        }
        setTestSpeedup(200);  // a short bound
        {
            HeldJob holder;
            DeviceJobs::track(&holder);
            holder.start();
            driver.thenFile(path);
            ModalDriver::runFlow([&] { buttonOf(list, "pushButton")->click(); }, 20000);
        }
        setTestSpeedup(10);
        QCOMPARE(driver.boxTexts.last(), QString("遥控器正忙，请稍后再试!"));
        QCOMPARE(driver.opened.count("ProgressForm"), 1);  // the list's, before
        QCOMPARE(stack(&devices)->currentIndex(), 3);
        QVERIFY(list->modelBoxes.at(1)->isChecked());
        QVERIFY(buttonOf(list, "pushButton")->isEnabled());
        QVERIFY(!QFileInfo::exists(path));
        std::lock_guard<std::mutex> lock(tx->mutex());
        QVERIFY(tx->requests.empty());
    }

    // A file that the check refused, or that the user declined, cannot be imported afterwards.
    void aRefusedFileCannotBeImported_data()
    {
        QTest::addColumn<quint32>("productId");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("declined") << quint32(0x3F51) << "pushButton02" << "导入的数据来自支持的其他型号设备,确定导入?";
        QTest::newRow("refused") << quint32(0x4000) << "" << "导入的数据来自不支持的其他型号设备,请重新选择支持的数据!";
    }
    void aRefusedFileCannotBeImported()
    {
        QFETCH(quint32, productId);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        DataManager* data = DataManager::GetInstance();
        data->sendorContents = {Row5750, {"TX8 Lite", "3F51", "1", "1", "1", "0", "1"}};
        data->moduleInputs = {{"TX8 Pro", {"TX8 Lite;"}}};
        auto tx = attach(0x5750, {10, 0x100, 0, 2});
        const QString good = m_files.filePath("good.kqmdl");
        const QString other = m_files.filePath("other.kqmdl");
        for (const auto& file : {qMakePair(good, quint32(0x5750)), qMakePair(other, productId)}) {
            QFile out(file.first);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(ModelFiles::build(3, 0x100, 0, file.second));
        }
        QDevicesWidgetForm devices(nullptr);
        ModalDriver driver;
        ModalDriver::runFlow([&] { buttonOf(&devices, "pushButton03")->click(); });
        load(devices, good, driver);
        QCOMPARE(stack(&devices)->currentIndex(), 4);
        InputShowListForm* files = devices.importListPage;
        QVERIFY(buttonOf(files, "pushButton")->isEnabled());

        load(devices, other, driver, "pushButton_2", answer);
        QCOMPARE(driver.boxTexts.last(), message);
        QCOMPARE(stack(&devices)->currentIndex(), 4);
        QVERIFY(files->modelNames.isEmpty());
        QVERIFY(data->importNames.isEmpty() && data->importModelData.isEmpty());
        QVERIFY(!buttonOf(files, "pushButton")->isEnabled());
        QCOMPARE(files->findChild<QLabel*>("label")->text(), QString("本地模型列表"));

        // Nothing reaches the transmitter even when the import is asked for.
        { std::lock_guard<std::mutex> lock(tx->mutex()); tx->requests.clear(); }
        QMetaObject::invokeMethod(files, "on_pushButton_clicked");
        QCOMPARE(driver.opened.count("InputWidgetForm"), 0);
        std::lock_guard<std::mutex> lock(tx->mutex());
        QVERIFY(tx->requests.empty());
    }

    void exportPaging_data()
    {
        QTest::addColumn<int>("models");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("rightShown");
        QTest::addColumn<int>("boxesShown");
        QTest::newRow("none") << 0 << "1/0" << true << 0;
        QTest::newRow("twenty") << 20 << "1/1" << false << 20;
        QTest::newRow("twenty-one") << 21 << "1/2" << true << 20;
    }
    void exportPaging()
    {
        QFETCH(int, models);
        QFETCH(QString, label);
        QFETCH(bool, rightShown);
        QFETCH(int, boxesShown);
        DataManager* data = DataManager::GetInstance();
        for (int i = 0; i < models; ++i)
            data->deviceModels.append({QString("M%1").arg(i), i, 1});
        data->deviceModels.append({"", 40, 1});
        data->deviceModels.append({"Hidden", 41, 0});
        QWidget owner;
        OutPutWidgetForm page(&owner);
        page.initWidget();
        QCOMPARE(page.findChild<QLabel*>("pageTest")->text(), label);
        QCOMPARE(!buttonOf(&page, "rightPage")->isHidden(), rightShown);
        QVERIFY(buttonOf(&page, "leftPage")->isHidden());
        int shown = 0;
        for (QCheckBox* box : page.modelBoxes)
            shown += !box->isHidden();
        QCOMPARE(shown, boxesShown);
        buttonOf(&page, "rightPage")->click();
        if (models > 20) {
            QCOMPARE(page.findChild<QLabel*>("pageTest")->text(), QString("2/2"));
            QVERIFY(!page.modelBoxes.at(0)->isHidden() && page.modelBoxes.at(1)->isHidden());
            QVERIFY(buttonOf(&page, "rightPage")->isHidden());
            QVERIFY(!buttonOf(&page, "leftPage")->isHidden());
        } else {
            QCOMPARE(page.findChild<QLabel*>("pageTest")->text(), label);
        }
        // Select all ticks every model, and the export takes the listed ones only.
        page.findChild<QCheckBox*>("checkAll")->click();
        QCOMPARE(page.tickStates.count("true"), models);
        QVERIFY(buttonOf(&page, "pushButton")->isEnabled());
    }

    // The list's title names the file it was read from, set apart by a blank in English only;
    // without a file the title stands alone, with no blank behind it.
    void importListTitle_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("Chinese, file") << false << "plain.kqmdl" << "本地模型列表[plain.kqmdl]";
        QTest::newRow("English, file") << true << "plain.kqmdl" << "Local model list [plain.kqmdl]";
        QTest::newRow("Chinese, none") << false << "" << "本地模型列表";
        QTest::newRow("English, none") << true << "" << "Local model list";
    }
    void importListTitle()
    {
        QFETCH(bool, english);
        QFETCH(QString, file);
        QFETCH(QString, title);
        const EnglishCatalogue catalogue(english);
        DataManager::GetInstance()->importFilePath = file;
        QWidget owner;
        InputShowListForm page(&owner);
        page.initWidget();
        QCOMPARE(page.findChild<QLabel*>("label")->text(), title);
    }

    void importListPaging()
    {
        DataManager* data = DataManager::GetInstance();
        data->importFilePath = "plain.kqmdl";
        for (int i = 0; i < 41; ++i)
            data->importNames << QString("<b>N%1</b>").arg(i);
        data->importNames.insert(5, QString());
        QWidget owner;
        InputShowListForm page(&owner);
        page.initWidget();
        QCOMPARE(data->importNames.size(), 41);
        QCOMPARE(page.findChild<QLabel*>("label")->text(), QString("本地模型列表[plain.kqmdl]"));
        QCOMPARE(page.findChild<QLabel*>("pageTest")->text(), QString("1/3"));
        buttonOf(&page, "rightPage")->click();
        buttonOf(&page, "rightPage")->click();
        QCOMPARE(page.findChild<QLabel*>("pageTest")->text(), QString("3/3"));
        QVERIFY(!page.nameLabels.at(0)->isHidden() && page.nameLabels.at(1)->isHidden());
        // Names from a file are shown as they are, never as markup.
        QCOMPARE(page.nameLabels.at(0)->text(), QString("<b>N40</b>"));
        QCOMPARE(page.nameLabels.at(0)->textFormat(), Qt::PlainText);
        LabelWidgetForm row(nullptr);
        row.setLabel1("<i>x</i>");
        for (QLabel* label : row.findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // The slot assignment's widgets follow its state: overflow message, greyed boxes, looks.
    void slotAssignmentDialog()
    {
        DataManager* data = DataManager::GetInstance();
        data->importNames = QStringList{"X", "Y", "Z"};
        data->deviceModels = {{"A", 0, 1}};
        data->modelSlotCount = 2;
        InputWidgetForm dialog(nullptr);
        QCOMPARE(dialog.fileBoxes.size(), 3);
        QCOMPARE(dialog.slotRows.size(), 2);
        QVERIFY(dialog.isWindow());
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        ModalDriver driver;
        dialog.findChild<QCheckBox*>("checkBox")->click();
        for (QCheckBox* box : dialog.fileBoxes)
            QVERIFY(box->isChecked());
        QMetaObject::invokeMethod(&dialog, "onDealAddBtn");
        QCOMPARE(driver.boxTexts, QStringList{"添加的模型数量大于遥控器支持导入模型数量，超出的部分添加无效!"});
        for (QCheckBox* box : dialog.fileBoxes) {
            QVERIFY(!box->isChecked() && !box->isEnabled());
            QVERIFY(box->styleSheet().contains("DisCheck.jpg"));
        }
        QCOMPARE(dialog.slotRows.at(0)->getLabel1(), QString("X"));
        QCOMPARE(dialog.slotRows.at(0)->getLabel2(), QString("A"));
        QVERIFY(dialog.slotRows.at(0)->styleSheet().contains("ReplaceModelEnterModelListBox.png"));
        QVERIFY(dialog.slotRows.at(1)->styleSheet().contains("NormalReplaceModelNameModelListBox1.png"));
        dialog.slotRows.at(1)->click();
        QVERIFY(dialog.slotRows.at(1)->styleSheet().contains("ReplaceModelEnterModelListBox.png"));
        QVERIFY(dialog.slotRows.at(0)->styleSheet().contains("NormalReplaceModelNameModelListBox1.png"));
        buttonOf(&dialog, "respeatBtn")->setEnabled(true);
        buttonOf(&dialog, "respeatBtn")->click();
        QVERIFY(dialog.fileBoxes.at(2)->isEnabled());
        QVERIFY(dialog.slotRows.at(0)->styleSheet().contains("NormalImport_modellistbox.png"));
        QCOMPARE(dialog.slotRows.at(0)->getLabel1(), QString("A"));
    }

    // The refresh button of the export list leaves room round its icon and text in either language.
    void refreshButtonFitsItsText_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese") << false << " 刷新模型列表";
        QTest::newRow("English") << true << " Refresh";
    }
    void refreshButtonFitsItsText()
    {
        QFETCH(bool, english);
        QFETCH(QString, text);
        const EnglishCatalogue catalogue(english);
        QWidget owner;
        OutPutWidgetForm page(&owner);
        QPushButton* refresh = buttonOf(&page, "pushButton_2");
        QCOMPARE(refresh->text(), text);
        QVERIFY2(sideRoom(refresh) >= MinimumRoom, qPrintable(QString::number(sideRoom(refresh))));
    }

    // The dialog is drawn with its 3 px frame all round, over its background picture, so that
    // it stands out from the main window beneath it.
    void slotAssignmentDialogIsFramed()
    {
        DataManager* data = DataManager::GetInstance();
        data->importNames = QStringList{"X"};
        data->deviceModels = {{"A", 0, 1}};
        data->modelSlotCount = 2;
        InputWidgetForm dialog(nullptr);
        const QImage picture = dialog.grab().toImage();
        const QColor frame("#3771ad");
        const int w = picture.width();
        const int h = picture.height();
        for (int depth = 0; depth < 3; ++depth) {
            for (const QPoint& p : {QPoint(depth, h / 2), QPoint(w - 1 - depth, h / 2), QPoint(w / 2, depth),
                                    QPoint(w / 2, h - 1 - depth)})
                QCOMPARE(picture.pixelColor(p), frame);
        }
        QVERIFY(picture.pixelColor(5, h / 2) != frame);
    }

    // A dialog made for every import shows the same icons each time, and another while the
    // pointer is over an enabled button: icons made anew with each dialog left new entries in
    // Qt's pixmap cache at every import.
    void slotAssignmentIconsAreTheSameEachTime()
    {
        DataManager* data = DataManager::GetInstance();
        data->importNames = QStringList{"X"};
        data->deviceModels = {{"A", 0, 1}};
        data->modelSlotCount = 2;
        const char* const names[] = {"addBtn", "deleteBtn", "downBtn", "upBtn"};
        QMap<QString, qint64> firstNormal;
        QMap<QString, qint64> firstHover;
        for (int build = 0; build < 2; ++build) {
            InputWidgetForm dialog(nullptr);
            dialog.show();
            for (const char* name : names) {
                QPushButton* button = buttonOf(&dialog, name);
                QVERIFY2(!button->icon().isNull(), name);
                const qint64 normal = button->icon().cacheKey();
                if (build == 1)
                    QCOMPARE(normal, firstNormal.value(name));
                button->setEnabled(true);
                QEvent enter(QEvent::Enter);
                QApplication::sendEvent(button, &enter);
                const qint64 hover = button->icon().cacheKey();
                QVERIFY2(hover != normal, name);
                if (build == 1)
                    QCOMPARE(hover, firstHover.value(name));
                button->setEnabled(false);
                QCOMPARE(button->icon().cacheKey(), normal);
                button->setEnabled(true);
                QCOMPARE(button->icon().cacheKey(), hover);
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(button, &leave);
                QCOMPARE(button->icon().cacheKey(), normal);
                firstNormal.insert(name, normal);
                firstHover.insert(name, hover);
            }
        }
    }

    // Without the export mode confirmed (a silent transmitter), or without the link (another job
    // holds it beyond the wait's bound, which the user is told), 确定 leaves the dialog open with
    // nothing written, and it is not taken for an import that ran.
    void theDialogStaysOpenWhenTheOrderCannotBeWritten_data()
    {
        QTest::addColumn<bool>("linkHeld");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("sent");  // as "command:param2"
        QTest::newRow("silent transmitter") << false << QStringList() << QStringList{"108:3"};  // export mode asked for
        QTest::newRow("link held by another job") << true << QStringList{"遥控器正忙，请稍后再试!"} << QStringList();
    }
    void theDialogStaysOpenWhenTheOrderCannotBeWritten()
    {
        QFETCH(bool, linkHeld);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, sent);
        auto tx = attach(0x5750, {4, 0x100, 0, 1});
        DataManager* data = DataManager::GetInstance();
        data->importNames = QStringList{"X"};
        data->deviceModels = {{"A", 0, 1}};
        data->modelSlotCount = 4;
        data->importSlotMap = {7};
        {
            std::lock_guard<std::mutex> lock(tx->mutex());
            tx->faults.silent = !linkHeld;
            tx->requests.clear();
        }
        if (linkHeld)
            setTestSpeedup(200);  // a short bound
        ModalDriver driver;
        HeldJob holder;
        if (linkHeld) {
            DeviceJobs::track(&holder);
            holder.start();
        }
        InputWidgetForm dialog(nullptr);
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.fileBoxes.at(0)->click();
            clickWhenEnabled(&dialog, "addBtn");
            clickWhenEnabled(&dialog, "sureBtn");
            QVERIFY(dialog.isVisible());
            QVERIFY(buttonOf(&dialog, "sureBtn")->isEnabled());
            dialog.done(-1);
        });
        QCOMPARE(dialog.exec(), -1);
        setTestSpeedup(10);
        QCOMPARE(driver.boxTexts, boxes);
        QCOMPARE(data->importSlotMap, QList<int>{7});
        std::lock_guard<std::mutex> lock(tx->mutex());
        QStringList received;
        for (const SimRequest& request : tx->requests)
            received << QString("%1:%2").arg(request.command).arg(request.param[1]);
        received.removeDuplicates();
        QCOMPARE(received, sent);
    }
};

QTEST_MAIN(TestModelPages)
#include "TestModelPages.moc"
