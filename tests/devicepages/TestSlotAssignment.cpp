#include "UsbManage/SlotAssignment.h"

#include <QtTest>

namespace {

using Look = SlotAssignment::RowLook;

QList<modelShowList> models(const QList<QPair<QString, int>>& named)
{
    QList<modelShowList> list;
    for (const auto& entry : named)
        list.append({entry.first, entry.second, 1});
    return list;
}

QString hex(const QByteArray& bytes, int count)
{
    return QString::fromLatin1(bytes.left(count).toHex(' '));
}

// "label1|label2" of every row.
QStringList shown(const SlotAssignment& plan)
{
    QStringList rows;
    for (const auto& row : plan.rows())
        rows << row.label1() + "|" + row.label2();
    return rows;
}

}  // namespace

// The state behind the import slot-assignment dialog: where file models go, the display order
// the transmitter gets, and the slot of every file model handed to the import job.
class TestSlotAssignment : public QObject
{
    Q_OBJECT

private slots:
    // Two transmitter models A (slot 3) and B (slot 0) in five slots; file models X and Y are
    // added, X moved down two rows: Y overwrites A in slot 3, B stays, X goes to empty slot 1.
    void workedExample()
    {
        SlotAssignment plan({"X", "Y"}, models({{"A", 3}, {"B", 0}}), 5);
        QCOMPARE(shown(plan), QStringList({"A|", "B|", "---|", "---|", "---|"}));
        plan.tickAll(true);
        QVERIFY(!plan.addOverflows());
        plan.add();
        QCOMPARE(shown(plan), QStringList({"X|A", "Y|B", "---|", "---|", "---|"}));
        QCOMPARE(plan.selectedRow(), 0);
        plan.moveSelectionDown();
        plan.moveSelectionDown();
        QCOMPARE(shown(plan), QStringList({"Y|A", "B|", "X|---", "---|", "---|"}));
        QCOMPARE(plan.selectedRow(), 2);
        QCOMPARE(plan.rows().at(2).look, Look::Selected);
        QCOMPARE(plan.rows().at(1).look, Look::Free);

        const SlotAssignment::Order order = plan.order();
        QCOMPARE(order.slotMap, QList<int>({1, 3}));
        QCOMPARE(order.modelNames, QStringList({"X", "Y"}));
        QCOMPARE(order.positions, 5);
        QCOMPARE(order.payload.size(), 256);
        QCOMPARE(hex(order.payload, 5), QString("83 80 81 7f 7f"));
        QCOMPARE(order.payload.mid(5), QByteArray(251, '\0'));
    }

    // Without transmitter models every row stands for its own slot.
    void emptyTransmitterListsTheAssignedRowsOwnSlots()
    {
        SlotAssignment plan({"X", "Y", "Z"}, {}, 4);
        plan.setTicked(0, true);
        plan.setTicked(2, true);
        plan.add();
        plan.moveSelectionDown();  // X from row 0 to row 1, Z up to row 0
        const auto order = plan.order();
        QCOMPARE(order.slotMap, QList<int>({1, -1, 0}));
        QCOMPARE(order.modelNames, QStringList({"X", "", "Z"}));
        QCOMPARE(hex(order.payload, 4), QString("80 81 7f 7f"));
    }

    void moreTickedThanFreeRows()
    {
        SlotAssignment plan({"X", "Y", "Z"}, models({{"A", 0}}), 2);
        plan.tickAll(true);
        QVERIFY(plan.addOverflows());
        plan.add();
        QCOMPARE(shown(plan), QStringList({"X|A", "Y|---"}));
        for (const auto& box : plan.boxes()) {
            QVERIFY(!box.ticked);
            QVERIFY(!box.enabled);
            QCOMPARE(box.look, SlotAssignment::BoxLook::Greyed);
        }
        QVERIFY(!plan.canAdd());
        // Only a reset gives the surplus box back.
        plan.removeSelected();
        QVERIFY(!plan.boxes().at(2).enabled);
        plan.reset();
        QVERIFY(plan.boxes().at(2).enabled);
        QCOMPARE(shown(plan), QStringList({"A|", "---|"}));
        QCOMPARE(plan.selectedRow(), -1);
    }

    // Select-all also ticks boxes used up earlier; a further add places only enabled ones.
    void aSecondAddPlacesOnlyEnabledBoxes()
    {
        SlotAssignment plan({"X", "Y"}, {}, 3);
        plan.setTicked(0, true);
        plan.add();
        plan.tickAll(true);
        QVERIFY(plan.canAdd());
        plan.add();
        QCOMPARE(shown(plan), QStringList({"X|---", "Y|---", "---|"}));
        QCOMPARE(plan.selectedRow(), 1);
        QCOMPARE(plan.rows().at(0).look, Look::Assigned);
        QVERIFY(!plan.boxes().at(0).ticked);
    }

    void selectionAndRemoval()
    {
        SlotAssignment plan({"X", "Y"}, models({{"A", 0}, {"B", 1}}), 3);
        plan.tickAll(true);
        plan.add();
        plan.select(2);  // a free row: nothing changes
        QCOMPARE(plan.selectedRow(), 0);
        plan.select(1);
        QCOMPARE(plan.rows().at(0).look, Look::Assigned);
        QCOMPARE(plan.rows().at(1).look, Look::Selected);
        plan.removeSelected();
        QCOMPARE(shown(plan), QStringList({"X|A", "B|", "---|"}));
        QVERIFY(plan.boxes().at(1).enabled);
        QCOMPARE(plan.boxes().at(1).look, SlotAssignment::BoxLook::Normal);
        QVERIFY(!plan.boxes().at(0).enabled);
        QCOMPARE(plan.selectedRow(), -1);
        QVERIFY(!plan.canRemove());
    }

    // The arrow buttons: up is offered from row 1 on, down on every row but the last (and on a
    // single row 0, where it changes nothing).
    void buttonStates_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("moves");  // moves down after the add
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("up");
        QTest::newRow("first of three") << 3 << 0 << true << false;
        QTest::newRow("middle of three") << 3 << 1 << true << true;
        QTest::newRow("last of three") << 3 << 2 << false << true;
        QTest::newRow("single row") << 1 << 0 << true << false;
    }
    void buttonStates()
    {
        QFETCH(int, rows);
        QFETCH(int, moves);
        QFETCH(bool, down);
        QFETCH(bool, up);
        SlotAssignment plan({"X"}, {}, rows);
        QVERIFY(!plan.canConfirm());
        plan.tickAll(true);
        plan.add();
        for (int i = 0; i < moves; ++i)
            plan.moveSelectionDown();
        QCOMPARE(plan.canMoveDown(), down);
        QCOMPARE(plan.canMoveUp(), up);
        QVERIFY(plan.canConfirm());
        plan.moveSelectionDown();
        QCOMPARE(plan.selectedRow(), qMin(moves + 1, rows - 1));
    }

    // Two file models of one name are told apart by their box.
    void sameNamesKeepTheirBoxes()
    {
        SlotAssignment plan({"X", "X"}, {}, 3);
        plan.tickAll(true);
        plan.add();
        plan.moveSelectionDown();  // box 0 to row 1, box 1 to row 0
        QCOMPARE(plan.order().slotMap, QList<int>({1, 0}));
    }

    // Order bytes carry 7-bit slots: a transmitter reporting more slots gets no more rows.
    void rowsAreBounded()
    {
        SlotAssignment plan({"X"}, {}, 100000);
        QCOMPARE(plan.rows().size(), SlotAssignment::MaxRows);
        plan.tickAll(true);
        plan.add();
        const auto order = plan.order();
        QCOMPARE(order.positions, 127);
        QCOMPARE(quint8(order.payload.at(0)), quint8(0x80));
        QCOMPARE(quint8(order.payload.at(126)), quint8(0x7F));
        QCOMPARE(quint8(order.payload.at(127)), quint8(0));
    }
};

QTEST_GUILESS_MAIN(TestSlotAssignment)
#include "TestSlotAssignment.moc"
