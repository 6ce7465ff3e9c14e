/*
 * Unit-tests the ModelReplies decoders on raw byte buffers. slotName decodes one name reply,
 * slotCapacity works from the three storage sizes, and displayOrder decodes the order reply. The
 * slotName and displayOrder buffers are padded to 256 bytes so that a decoder reading past the
 * reported length shows the filler in its result. Refusal rows check that the output argument
 * keeps its prior value.
 */
#include "UsbManage/ModelReplies.h"

#include <QtTest>

namespace {

// Pads by characters, not bytes, which matches decoded ASCII names; the UTF-8 row adds its NULs
// itself.
QString filled(const QString& name)
{
    return name + QString(20 - name.size(), QChar(0));
}

// The same flattening as listText in TestModelList, applied to a given list instead of
// DataManager.
QString describe(const QList<modelShowList>& list)
{
    QStringList parts;
    for (const modelShowList& m : list)
        parts << QString("%1/%2/%3").arg(QString(m.name).remove(QChar(0))).arg(m.slot).arg(m.flag);
    return parts.join(' ');
}

}  // namespace

// Decoding the transmitter's model-store replies, including replies that break their limits.
class TestModelReplies : public QObject
{
    Q_OBJECT

private slots:
    void slotNames_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<quint64>("length");
        QTest::addColumn<QString>("name");
        QTest::newRow("ascii") << QByteArray("Heli") << quint64(4) << filled("Heli");
        QTest::newRow("bytes after a NUL are dropped")
            << QByteArray("AB\0CD", 5) << quint64(5) << filled("AB");
        QTest::newRow("only the reported length counts")
            << QByteArray("ABCDEF") << quint64(3) << filled("ABC");
        // Twenty bytes fill the field with no NUL left over.
        QTest::newRow("full 20 bytes without NUL")
            << QByteArray("ABCDEFGHIJKLMNOPQRST") << quint64(20) << "ABCDEFGHIJKLMNOPQRST";
        // A length of 0xFFFFFFFF is clamped to the 20-byte field, so the 'z' filler never appears.
        QTest::newRow("length above 20 is cut at the field")
            << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ") << quint64(0xFFFFFFFF)
            << "ABCDEFGHIJKLMNOPQRST";
        QTest::newRow("empty name keeps its fill") << QByteArray() << quint64(0) << filled("");
        // Two three-byte characters: 2 characters then 14 NULs.
        QTest::newRow("utf-8 name is shorter as text")
            << QByteArray("\xE6\xA8\xA1\xE5\x9E\x8B") << quint64(6)
            << QString::fromUtf8("\xE6\xA8\xA1\xE5\x9E\x8B") + QString(14, QChar(0));
    }
    void slotNames()
    {
        QFETCH(QByteArray, reply);
        QFETCH(quint64, length);
        QFETCH(QString, name);
        // The 'z' filler after the reply would show up in the name if any read went beyond the
        // reported length.
        const QByteArray data = reply + QByteArray(256 - reply.size(), 'z');
        QCOMPARE(ModelReplies::slotName(reinterpret_cast<const unsigned char*>(data.constData()),
                                        length),
                 name);
    }

    void capacity_data()
    {
        QTest::addColumn<quint32>("storage");
        QTest::addColumn<quint32>("system");
        QTest::addColumn<quint32>("model");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("expected");
        QTest::newRow("thirty") << 0x10000u << 0x1000u << 0x800u << true << 30;
        // 0xF000 / 0x7FF is a little over 30, truncated to 30.
        QTest::newRow("truncated") << 0x10000u << 0x1000u << 0x7FFu << true << 30;
        QTest::newRow("no room besides the system block") << 0x1000u << 0x1000u << 0x800u << true << 0;
        // 0x8000 / 0x80 = 256 is the most accepted; 0x8080 / 0x80 = 257 below is refused.
        QTest::newRow("256 slots") << 0x8000u << 0u << 0x80u << true << 256;
        // Refused values leave the capacity alone: never a negative slot count.
        QTest::newRow("system above the storage refused")
            << 0x1000u << 0x1800u << 0x800u << false << 0;
        QTest::newRow("257 slots refused") << 0x8080u << 0u << 0x80u << false << 0;
        QTest::newRow("a million slots refused") << 0xFFFFFFFFu << 0u << 0x1000u << false << 0;
        QTest::newRow("model size 0 refused") << 0x10000u << 0x1000u << 0u << false << 0;
        // 30 such models and the trailer no longer fit a model file.
        QTest::newRow("model size beyond a model file refused")
            << 0xFFFFFFFFu << 0u << 0x4444444u << false << 0;
        // 30 × 0x4444400 = 0x7FFFF800 stays below 0x7FFFFFFF. 30 × 0x4444444 = 0x7FFFFFF8 in the
        // row above leaves only 7 bytes before 0x7FFFFFFF.
        QTest::newRow("largest model a file holds") << 0x4444400u << 0u << 0x4444400u << true << 1;
        // Storage minus system is 0xA00, room for 10 slots of 0x100, so the refusal comes from the
        // system size alone.
        QTest::newRow("system size beyond a model file refused")
            << 0x800009F0u << 0x7FFFFFF0u << 0x100u << false << 0;
        // 0x80000000 would give one slot, but it is negative when read as int.
        QTest::newRow("model size negative as int refused")
            << 0xFFFFFFFFu << 0u << 0x80000000u << false << 0;
    }
    void capacity()
    {
        QFETCH(quint32, storage);
        QFETCH(quint32, system);
        QFETCH(quint32, model);
        QFETCH(bool, ok);
        QFETCH(int, expected);
        // Starts at 0 so that a refused call must leave it at 0.
        int result = 0;
        QCOMPARE(ModelReplies::slotCapacity(storage, system, model, &result), ok);
        QCOMPARE(result, expected);
    }

    void order_data()
    {
        QTest::addColumn<quint64>("count");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("list");
        QTest::newRow("used, empty, used")
            << quint64(3) << QByteArray("\x82\x7F\x80") << true << "C/2/1 B/127/0 A/0/1";
        QTest::newRow("no positions") << quint64(0) << QByteArray() << true << "";
        QTest::newRow("fewer positions than slots")
            << quint64(1) << QByteArray("\x01") << true << "B/1/1";
        QTest::newRow("more positions than slots")
            << quint64(4) << QByteArray("\x80\x81\x82\x7F") << false << "unchanged";
        // 51 positions exceed the 50 that displayOrder accepts.
        QTest::newRow("more than 50 positions")
            << quint64(51) << QByteArray(51, '\x7F') << false << "unchanged";
        QTest::newRow("huge count") << quint64(0xFFFFFFFF) << QByteArray() << false << "unchanged";
        QTest::newRow("slot beyond the list")
            << quint64(2) << QByteArray("\x80\x85") << false << "unchanged";
        // 0x7E is not the empty mark 0x7F, so it names slot 126, which is past the three slots.
        QTest::newRow("slot 126 is not empty")
            << quint64(1) << QByteArray("\x7E") << false << "unchanged";
    }
    void order()
    {
        QFETCH(quint64, count);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(QString, list);
        const QList<modelShowList> bySlot = {{filled("A"), 0, 1}, {filled("B"), 1, 1},
                                             {filled("C"), 2, 1}};
        const QByteArray data = bytes + QByteArray(256 - bytes.size(), '\0');
        // Seeded with one "unchanged" entry so a refusal can be seen to leave the output alone.
        QList<modelShowList> ordered = {{"unchanged", 0, 0}};
        QCOMPARE(ModelReplies::displayOrder(
                     bySlot, count, reinterpret_cast<const unsigned char*>(data.constData()),
                     &ordered),
                 ok);
        QCOMPARE(ok ? describe(ordered) : ordered.first().name, list);
    }
};

QTEST_GUILESS_MAIN(TestModelReplies)
#include "TestModelReplies.moc"
