/*
 * Runs the model-list job, GetOutPutListThread, against a simulated transmitter and checks what it
 * leaves in DataManager: the entries in display order, the slot capacity, the progress reports and
 * the final text. Each data row is a Setup callback that shapes the simulated model store or
 * injects faults before the job runs. init builds a fresh transmitter for every test and cleanup
 * detaches it. listText flattens deviceModels into "name/slot/flag" words, so a single string
 * comparison covers order, slot numbers and flags. The fault rows also seed an earlier list and
 * capacity to show what an aborted job leaves behind.
 */
#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/GetOutPutListThread.h"
#include "support/DeviceAttach.h"
#include "support/TestSpeed.h"
#include "support/JobRecorder.h"
#include "support/SimModels.h"

#include <QtTest>

#include <functional>

using Setup = std::function<void(SimTransmitter&)>;
// Registering the callback type lets QTest carry a std::function in a data column and hand it back
// through QFETCH.
Q_DECLARE_METATYPE(Setup)

namespace {

const QString TimeoutText = QString::fromUtf8("未接收到遥控器返回数据，等待超时!");

// Builds the 20-byte name field the way the job stores it. The UTF-8 bytes are padded with NULs to
// 20 and then decoded, so a six-byte name becomes two characters and 14 NULs, not 20 characters.
// The shown calls pass only names of at most 20 bytes.
QString nul(const QString& name)
{
    QByteArray field = name.toUtf8();
    field.append(QByteArray(20 - field.size(), '\0'));
    return QString::fromUtf8(field.constData(), 20);
}

// "name/slot/flag" per entry, NUL fill dropped.
QString listText()
{
    QStringList parts;
    // Every NUL is stripped before formatting, so a slot without a name shows nothing before the
    // first slash, as in "/127/0".
    for (const modelShowList& m : DataManager::GetInstance()->deviceModels)
        parts << QString("%1/%2/%3").arg(QString(m.name).remove(QChar(0))).arg(m.slot).arg(m.flag);
    return parts.join(' ');
}

}  // namespace

// Reading the transmitter's model list against the simulated transmitter.
class TestModelList : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<SimTransmitter> tx;

    // The job lives in this stack frame, so recorder.run must be done with it before runJob
    // returns; each call runs one fresh job.
    void runJob(JobRecorder& recorder)
    {
        GetOutPutListThread job;
        recorder.run(&job);
    }

private slots:
    void initTestCase() { setTestSpeedup(5); }
    void init()
    {
        // Clears model state left by the previous test. The new transmitter is built but not
        // attached here, so each test can shape it before the job sees it.
        SimModels::clearModelState();
        tx = SimModels::make(0x5750, {3, 0x100, 64, 0});
    }
    void cleanup()
    {
        // Detaching every device ends the simulated link, and dropping tx releases the transmitter
        // so the next init starts clean.
        DeviceAttach::detachAll();
        tx.reset();
    }

    void listFollowsTheDisplayOrder_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("capacity");

        // In the order bytes, the low seven bits name a slot and 0x7F marks an empty position.
        // 0x82 puts slot 2 (C) first, 0x7F gives an empty entry with slot 127 and flag 0, and 0x80
        // brings slot 0 (A) last. The empty entry still carries the name at its position in slot
        // order, here B.
        QTest::newRow("used, empty, used") << Setup([](SimTransmitter& t) {
            t.modelStore.store(0, "A", 1);
            t.modelStore.store(1, "B", 2);
            t.modelStore.store(2, "C", 3);
            t.modelStore.order = {0x82, 0x7F, 0x80};
        }) << "C/2/1 B/127/0 A/0/1" << 3;
        // Without an order reply the job still succeeds and keeps slot order, and slots with no
        // stored name still show flag 1.
        QTest::newRow("no order reply keeps slot order") << Setup([](SimTransmitter& t) {
            t.modelStore.store(1, "Glider", 1);
            t.faults.silentCommands = {CmdModelOrder};
        }) << "/0/1 Glider/1/1 /2/1" << 3;
        // 0x85 names slot 5 of three, so the whole order is refused and slot order stands; the bad
        // entry is not simply skipped.
        QTest::newRow("order naming a missing slot is dropped") << Setup([](SimTransmitter& t) {
            t.modelStore.store(0, "A", 1);
            t.modelStore.order = {0x80, 0x85, 0x7F};
        }) << "A/0/1 /1/1 /2/1" << 3;
        // Four positions for three slots refuse the order in the same way.
        QTest::newRow("order longer than the slots is dropped") << Setup([](SimTransmitter& t) {
            t.modelStore.store(0, "A", 1);
            t.modelStore.order = {0x80, 0x7F, 0x7F, 0x7F};
        }) << "A/0/1 /1/1 /2/1" << 3;
        // With no slots the list is empty and the capacity is 0, yet the job still ends in
        // success.
        QTest::newRow("no slots: order still read, empty list") << Setup([](SimTransmitter& t) {
            t.modelStore.format(0, 0x100, 64);
        }) << "" << 0;
        // The expected 30 matches a slotCapacity case in TestModelReplies: (0x10000 − 0x1000) /
        // 0x800 = 0xF000 / 0x800 = 30. The list itself holds only the two formatted slots.
        QTest::newRow("capacity from the storage sizes") << Setup([](SimTransmitter& t) {
            t.modelStore.format(2, 0x800, 0x1000);
            t.modelStore.storageSize = 0x10000;
            t.modelStore.store(0, "X", 1);
        }) << "X/0/1 /127/0" << 30;
        QTest::newRow("late answer for the previous slot is dropped") << Setup([](SimTransmitter& t) {
            t.modelStore.store(0, "A", 1);
            t.modelStore.store(1, "B", 2);
            // Slot 1 answers as slot 0 once: the job must ask again for slot 1.
            auto answered = std::make_shared<bool>(false);
            t.setHandler(CmdModelName, [answered](SimTransmitter& d, const SimRequest& r,
                                                  SimReply& reply) {
                // The handler echoes the requested slot in result[1] and copies that slot's stored
                // name into the reply data.
                reply.result[1] = r.param[1];
                if (r.param[1] == 1 && !*answered) {
                    *answered = true;
                    reply.result[1] = 0;
                }
                // The name is looked up by the echoed slot, so the false answer carries A's name;
                // accepting it would put A into slot 1.
                const auto& field = d.modelStore.names.at(reply.result[1]);
                reply.result[2] = 1;
                std::copy(field.begin(), field.end(), reply.data.begin());
            });
        }) << "A/0/1 B/1/1 /127/0" << 3;
    }
    void listFollowsTheDisplayOrder()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, list);
        QFETCH(int, capacity);
        // Setup runs before attach here, so the transmitter is already shaped when it is
        // connected.
        setup(*tx);
        SimModels::attach(tx);

        JobRecorder recorder;
        runJob(recorder);
        // The text is "success: " with nothing after it, even when the order reply was missing or
        // refused.
        QCOMPARE(recorder.ending(), QString("success: "));
        QCOMPARE(listText(), list);
        QCOMPARE(DataManager::GetInstance()->modelSlotCount, capacity);
        // Progress ends at 100 even when there are no slots.
        QCOMPARE(recorder.progress.last(), 100);
        // After the job the simulator must have recorded the model-transfer mode.
        QCOMPARE(tx->mode, quint32(ModeModelTransfer));
    }

    void namesKeepTheFieldForm()
    {
        tx->modelStore.store(0, "AB", 1);
        // A six-byte UTF-8 name checks that the stored field is padded by bytes, not by
        // characters.
        tx->modelStore.store(1, "\xE6\xA8\xA1\xE5\x9E\x8B", 2);
        SimModels::attach(tx);
        JobRecorder recorder;
        runJob(recorder);
        QVERIFY(recorder.endedOnce());
        const auto& models = DataManager::GetInstance()->deviceModels;
        QCOMPARE(models.at(0).name, nul("AB"));
        QCOMPARE(models.at(0).name.size(), 20);
        QCOMPARE(models.at(1).name, nul(QString::fromUtf8("\xE6\xA8\xA1\xE5\x9E\x8B")));
        // With three slots the steps 33 and 66 are 100/3 and 200/3 rounded down, ending at 100.
        QCOMPARE(recorder.progress, (QList<int>{0, 0, 33, 66, 100}));
    }

    void faultsEndInTheirText_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("text");
        // A modelsKept of -1 means the job ended before taking the storage values, so the earlier
        // list and capacity must survive. Zero or more is the size the list must have.
        QTest::addColumn<int>("modelsKept");

        QTest::newRow("receiver on") << Setup([](SimTransmitter& t) { t.receiver.linked = true; })
                                     << QString::fromUtf8("请关闭接收机再操作") << -1;
        QTest::newRow("silent transmitter")
            << Setup([](SimTransmitter& t) { t.faults.silent = true; }) << TimeoutText << -1;
        QTest::newRow("link state unanswered") << Setup([](SimTransmitter& t) {
            t.faults.silentCommands = {CmdGetLinkState};
        }) << TimeoutText << -1;
        QTest::newRow("link state with a wrong echo") << Setup([](SimTransmitter& t) {
            t.faults.wrongEchoCommands = {CmdGetLinkState};
        }) << TimeoutText << -1;
        QTest::newRow("storage unanswered") << Setup([](SimTransmitter& t) {
            t.faults.silentCommands = {CmdModelInfo};
        }) << TimeoutText << -1;
        // Storage values that slotCapacity refuses end the job like a missing reply: the same
        // text, the old list and capacity kept, and no name requested.
        QTest::newRow("model size 0") << Setup([](SimTransmitter& t) {
            t.modelStore.modelSize = 0;
        }) << TimeoutText << -1;
        QTest::newRow("system block larger than the storage") << Setup([](SimTransmitter& t) {
            t.modelStore.systemSize = t.modelStore.storageSize + 1;
        }) << TimeoutText << -1;
        // 0xFFFFFFFF of storage is far past the 256-slot limit checked in TestModelReplies.
        QTest::newRow("room for a million slots") << Setup([](SimTransmitter& t) {
            t.modelStore.storageSize = 0xFFFFFFFF;
        }) << TimeoutText << -1;
        QTest::newRow("model size beyond a model file") << Setup([](SimTransmitter& t) {
            t.modelStore.modelSize = 0x10000000;
            t.modelStore.storageSize = 0x20000000;
        }) << TimeoutText << -1;
        // By the time names are requested the earlier list is already replaced, so a failure here
        // leaves an empty list.
        QTest::newRow("names unanswered") << Setup([](SimTransmitter& t) {
            t.faults.silentCommands = {CmdModelName};
        }) << TimeoutText << 0;
        // A name report too short to hold the command word counts as no answer.
        QTest::newRow("short name report") << Setup([](SimTransmitter& t) {
            t.faults.shortReportCommands = {CmdModelName};
            t.faults.shortReportLength = 2;  // no command word
        }) << TimeoutText << 0;
        QTest::newRow("writes failing") << Setup([](SimTransmitter& t) {
            t.faults.failWritesAfter = 0;
        }) << TimeoutText << -1;
        // Mode, link state, storage, slot 0: then gone.
        QTest::newRow("unplugged after the first name") << Setup([](SimTransmitter& t) {
            // Four writes succeed, so slot 0's name arrives and the list keeps one entry.
            t.faults.unplugAfterWrites = 4;
        }) << TimeoutText << 1;
    }
    void faultsEndInTheirText()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, text);
        QFETCH(int, modelsKept);
        tx->modelStore.store(0, "A", 1);
        tx->modelStore.store(1, "B", 2);
        SimModels::attach(tx);
        setup(*tx);
        // An earlier one-entry list and a capacity of 7 show what the job replaces, and at which
        // point.
        DataManager::GetInstance()->deviceModels = {{"earlier", 4, 1}};
        DataManager::GetInstance()->modelSlotCount = 7;

        JobRecorder recorder;
        runJob(recorder);
        QCOMPARE(recorder.ending(), "error: " + text);
        const auto& models = DataManager::GetInstance()->deviceModels;
        if (modelsKept < 0) {
            // Ended before the storage values were taken: no name was asked for.
            QCOMPARE(models.first().name, QString("earlier"));
            QCOMPARE(DataManager::GetInstance()->modelSlotCount, 7);
            // countRequests checks that no name command reached the transmitter, not only that the
            // list stayed the same.
            QCOMPARE(SimModels::countRequests(*tx, CmdModelName), 0);
        } else {
            QCOMPARE(models.size(), modelsKept);
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include below supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestModelList)
#include "TestModelList.moc"
