#include "SimChecksums.h"
#include "UsbManage/SendorUpdateThread.h"

#include <QtTest>

// The program's table-driven checksums against the published check values and against the
// simulated transmitter's bit-by-bit ones: two wrong implementations that agree would pass every
// update test, so the check values are what anchors them.
class TestChecksums : public QObject
{
    Q_OBJECT

private slots:
    // The CRC-16 covers the first `count` bytes (the update leaves the image's last two out), the
    // CRC-32 the whole input.
    void checkValues_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint16>("crc16");
        QTest::addColumn<quint32>("crc32");
        QTest::newRow("check string") << QByteArray("123456789") << 9 << quint16(0x29B1)
                                      << quint32(0xD202D277);
        QTest::newRow("empty") << QByteArray() << 0 << quint16(0xFFFF) << quint32(0xFFFFFFFF);
        QTest::newRow("image without its last two bytes") << QByteArray("123456789xy") << 9
                                                          << quint16(0x29B1) << quint32(0x8745A652);
        QTest::newRow("count beyond the bytes") << QByteArray("123456789") << 50 << quint16(0x29B1)
                                                << quint32(0xD202D277);
    }
    void checkValues()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, count);
        QFETCH(quint16, crc16);
        QFETCH(quint32, crc32);
        const QVector<unsigned char> bytes(input.begin(), input.end());
        const auto* raw = reinterpret_cast<const std::uint8_t*>(input.constData());

        // The device's CRC-32 register starts at 0: start value 0xFFFFFFFF, XORed on entry.
        QCOMPARE(SendorUpdateThread::ComputeCRC16(bytes, count), crc16);
        QCOMPARE(quint32(SendorUpdateThread::ComputeCRC32(0xFFFFFFFF, bytes)), crc32);
        QCOMPARE(SimChecksums::crc16(raw, size_t(qMin(count, input.size()))), crc16);
        QCOMPARE(SimChecksums::crc32(0xFFFFFFFF, raw, size_t(input.size())), crc32);
    }

    void implementationsAgreeOnLongInput()
    {
        QVector<unsigned char> bytes(70000);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + (i >> 8));
        QCOMPARE(SendorUpdateThread::ComputeCRC16(bytes, bytes.size() - 2),
                 SimChecksums::crc16(bytes.constData(), size_t(bytes.size() - 2)));
        QCOMPARE(quint32(SendorUpdateThread::ComputeCRC32(0xFFFFFFFF, bytes)),
                 SimChecksums::crc32(0xFFFFFFFF, bytes.constData(), size_t(bytes.size())));
    }
};

QTEST_GUILESS_MAIN(TestChecksums)
#include "TestChecksums.moc"
