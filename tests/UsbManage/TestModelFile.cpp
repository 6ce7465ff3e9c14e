/*
 * Checks ModelFile's trailer writer, trailer reader, split and name conversion against bytes built
 * by hand. sampleInfo fills a two-entry ModelConfigInfo whose serialized trailer is compared with
 * exact little-endian bytes at fixed offsets. Trailers written with setWord are parsed back field
 * by field. Whole files from ModelFiles::build are passed to split; some rows first overwrite the
 * count, system-size or model-size word, and the test checks the layoutFits and modelsFit flags
 * and the sizes of the parts. lowBytes and entryName are checked to keep the 20-byte name field
 * with its fill.
 */
#include "UsbManage/ModelFile.h"
#include "support/ModelFiles.h"

#include <QtTest>

#include <cstring>

using ModelFiles::setWord;
using ModelFiles::wordAt;

// The ".kqmdl" trailer layout and the checks that keep a malformed file from being read past
// its end.
class TestModelFile : public QObject
{
    Q_OBJECT

private:
    static ModelConfigInfo sampleInfo()
    {
        ModelConfigInfo info{};
        // putWord stores a 32-bit value into a 4-byte char field in little-endian order; the row
        // at offset 0 expects 50 3F 00 00.
        ModelFile::putWord(info.productId, 0x00003F50);
        ModelFile::putWord(info.infoResult2, 0x01020304);
        ModelFile::putWord(info.infoResult4, 0xA1B2C3D4);
        std::memcpy(info.infoData, "\x10\x20\x30\x40", 4);
        info.modelCount = 2;
        info.systemSize = 300;
        // The first name is NUL-filled. The second uses all 20 bytes with no terminator, so the
        // writer must copy exactly ModelNameSize bytes.
        std::memcpy(info.entries[0].name, "Glider\0\0\0\0\0\0\0\0\0\0\0\0\0\0", ModelNameSize);
        info.entries[0].slot = 3;
        info.entries[0].nameLength = 6;
        info.entries[0].offset = 0;
        info.entries[0].size = 0x800;
        std::memcpy(info.entries[1].name, "ABCDEFGHIJKLMNOPQRST", ModelNameSize);
        info.entries[1].slot = 17;
        info.entries[1].nameLength = 20;
        info.entries[1].offset = 0x800;
        info.entries[1].size = 0x800;
        return info;
    }

private slots:
    // Every field of the writer's output at the offset the file format puts it.
    void writerPlacesEveryField_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("expected");
        // The header is six 4-byte words (0 to 23). Entries of 36 bytes follow: name 20, then
        // slot, nameLength, offset and size, so entry 0 starts at 24 and entry 1 at 60.
        QTest::newRow("productId first") << 0 << QByteArray("\x50\x3F\x00\x00", 4);
        QTest::newRow("infoResult2") << 4 << QByteArray("\x04\x03\x02\x01", 4);
        QTest::newRow("infoResult4") << 8 << QByteArray("\xD4\xC3\xB2\xA1", 4);
        QTest::newRow("infoData as is") << 12 << QByteArray("\x10\x20\x30\x40", 4);
        QTest::newRow("modelCount") << 16 << QByteArray("\x02\x00\x00\x00", 4);
        // 300 is 0x12C, written low byte first as 2C 01.
        QTest::newRow("systemSize") << 20 << QByteArray("\x2C\x01\x00\x00", 4);
        QTest::newRow("entry 0 name") << 24 << QByteArray("Glider\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20);
        QTest::newRow("entry 0 slot") << 44 << QByteArray("\x03\x00\x00\x00", 4);
        QTest::newRow("entry 0 nameLength") << 48 << QByteArray("\x06\x00\x00\x00", 4);
        QTest::newRow("entry 0 offset before size") << 52 << QByteArray("\x00\x00\x00\x00", 4);
        QTest::newRow("entry 0 size") << 56 << QByteArray("\x00\x08\x00\x00", 4);
        QTest::newRow("entry 1 name, no NUL") << 60 << QByteArray("ABCDEFGHIJKLMNOPQRST");
        QTest::newRow("entry 1 slot") << 80 << QByteArray("\x11\x00\x00\x00", 4);
        QTest::newRow("entry 1 nameLength") << 84 << QByteArray("\x14\x00\x00\x00", 4);
        QTest::newRow("entry 1 offset") << 88 << QByteArray("\x00\x08\x00\x00", 4);
        QTest::newRow("entry 1 size") << 92 << QByteArray("\x00\x08\x00\x00", 4);
        // The 28 unused entries, from 96 to the end of the 30 entries, are all zero.
        QTest::newRow("entries 2..29 zero") << 96 << QByteArray(28 * ModelEntryFileSize, '\0');
    }
    void writerPlacesEveryField()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, expected);
        const QByteArray trailer = ModelFile::serializeTrailer(sampleInfo());
        QCOMPARE(trailer.size(), ModelTrailerSize);
        // Compared as spaced hex, so a mismatch prints readable bytes.
        QCOMPARE(trailer.mid(offset, expected.size()).toHex(' '), expected.toHex(' '));
    }

    // A trailer built by hand reads back field by field; the swapped memory order must not
    // leak into the reading.
    void readerTakesEveryField()
    {
        QByteArray trailer(ModelTrailerSize, '\0');
        setWord(trailer, 0, 0x3F50);
        setWord(trailer, 4, 0x01020304);
        setWord(trailer, 8, 0xA1B2C3D4);
        trailer.replace(12, 4, QByteArray("\x10\x20\x30\x40", 4));
        setWord(trailer, 16, 1);
        setWord(trailer, 20, 300);
        trailer.replace(24, 4, "Heli");
        setWord(trailer, 44, 29);
        setWord(trailer, 48, 4);
        setWord(trailer, 52, 0x1234);  // offset: the reader leaves it
        setWord(trailer, 56, 0x800);
        // Entry 1 holds text, but with modelCount 1 the reader must leave it empty.
        trailer.replace(60, 20, "not an entry at all!");

        const ModelConfigInfo info = ModelFile::parseTrailer(trailer);
        QCOMPARE(ModelFile::word(info.productId), 0x3F50u);
        QCOMPARE(ModelFile::word(info.infoResult2), 0x01020304u);
        QCOMPARE(ModelFile::word(info.infoResult4), 0xA1B2C3D4u);
        QCOMPARE(QByteArray(info.infoData, 4), QByteArray("\x10\x20\x30\x40", 4));
        QCOMPARE(info.modelCount, 1);
        QCOMPARE(info.systemSize, 300);
        // entryName returns all 20 characters, including the NUL fill.
        QCOMPARE(ModelFile::entryName(info.entries[0]), QString("Heli") + QString(16, QChar(0)));
        QCOMPARE(info.entries[0].slot, 29);
        QCOMPARE(info.entries[0].nameLength, 4);
        QCOMPARE(info.entries[0].size, 0x800);
        QCOMPARE(info.entries[0].offset, 0);
        QCOMPARE(info.entries[1].name[0], '\0');  // beyond modelCount: left zero
    }

    void writerThenReaderKeepsValues()
    {
        const ModelConfigInfo in = sampleInfo();
        // Written and read back. Offsets are not compared below, since the reader leaves them
        // zero.
        const ModelConfigInfo out = ModelFile::parseTrailer(ModelFile::serializeTrailer(in));
        QCOMPARE(QByteArray(out.productId, 4), QByteArray(in.productId, 4));
        QCOMPARE(QByteArray(out.infoResult2, 4), QByteArray(in.infoResult2, 4));
        QCOMPARE(QByteArray(out.infoResult4, 4), QByteArray(in.infoResult4, 4));
        QCOMPARE(QByteArray(out.infoData, 4), QByteArray(in.infoData, 4));
        QCOMPARE(out.modelCount, in.modelCount);
        QCOMPARE(out.systemSize, in.systemSize);
        for (int j = 0; j < in.modelCount; ++j) {
            QCOMPARE(QByteArray(out.entries[j].name, 20), QByteArray(in.entries[j].name, 20));
            QCOMPARE(out.entries[j].slot, in.entries[j].slot);
            QCOMPARE(out.entries[j].nameLength, in.entries[j].nameLength);
            QCOMPARE(out.entries[j].size, in.entries[j].size);
        }
    }

    // Counts outside 0..30 must not make the reader walk past the 30 entries of the trailer.
    void readerIgnoresEntriesOfImpossibleCounts_data()
    {
        QTest::addColumn<quint32>("count");
        QTest::newRow("31") << 31u;
        QTest::newRow("huge") << 0x7FFFFFFFu;
        QTest::newRow("negative") << 0xFFFFFFFFu;
    }
    void readerIgnoresEntriesOfImpossibleCounts()
    {
        QFETCH(quint32, count);
        // The 'x' fill makes every entry byte nonzero, so a zero name byte and size 0 show that no
        // entry was taken.
        QByteArray trailer(ModelTrailerSize, 'x');
        setWord(trailer, 16, count);
        const ModelConfigInfo info = ModelFile::parseTrailer(trailer);
        // The count is still stored as given, read as a signed int: 0xFFFFFFFF becomes -1.
        QCOMPARE(info.modelCount, int(count));
        QCOMPARE(info.entries[0].name[0], '\0');
        QCOMPARE(info.entries[0].size, 0);
    }

    void splitFindsTheParts_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("layoutFits");
        QTest::addColumn<bool>("modelsFit");
        QTest::addColumn<int>("areaSize");
        QTest::addColumn<int>("systemSize");

        // areaSize is the length of the model area. layoutFits means the trailer and system block
        // fit in the file. modelsFit also requires the count times the model size to fit the area.
        QTest::newRow("two models, no system block")
            << ModelFiles::build(2, 0x800, 0) << true << true << 0x1000 << 0;
        QTest::newRow("two models and a system block of 300")
            << ModelFiles::build(2, 0x800, 300) << true << true << 0x1000 << 300;
        QTest::newRow("thirty models")
            << ModelFiles::build(30, 64, 8) << true << true << 30 * 64 << 8;
        QTest::newRow("no models: layout only")
            << ModelFiles::build(0, 0x800, 0) << true << false << 0 << 0;
        // A bare trailer lays out but holds no models, so modelsFit is false.
        QTest::newRow("trailer alone is the smallest file")
            << QByteArray(ModelTrailerSize, '\0') << true << false << 0 << 0;
        QTest::newRow("one byte short of a trailer")
            << QByteArray(ModelTrailerSize - 1, '\0') << false << false << 0 << 0;
        QTest::newRow("empty file") << QByteArray() << false << false << 0 << 0;

        QByteArray bigSystem = ModelFiles::build(1, 16, 4);
        // build(1, 16, 4) has 20 bytes before the trailer; a system size of 21 cannot fit.
        setWord(bigSystem, bigSystem.size() - ModelTrailerSize + 20, 21);
        QTest::newRow("system block longer than the file")
            << bigSystem << false << false << 0 << 0;
        QByteArray negativeSystem = ModelFiles::build(1, 16, 4);
        setWord(negativeSystem, negativeSystem.size() - ModelTrailerSize + 20, 0xFFFFFFF0u);
        QTest::newRow("negative system size")
            << negativeSystem << false << false << 0 << 0;
        QByteArray systemFillsAll = ModelFiles::build(1, 16, 4);
        // A system size of 20 takes all 20 bytes: the layout fits, the model area is empty and the
        // model does not fit.
        setWord(systemFillsAll, systemFillsAll.size() - ModelTrailerSize + 20, 20);
        QTest::newRow("system block takes the model area")
            << systemFillsAll << true << false << 0 << 20;

        QByteArray manyModels = ModelFiles::build(2, 16, 0);
        // The two 16-byte models give a 32-byte area. The count word at trailer byte 16 is raised
        // to 31, more entries than a trailer has.
        setWord(manyModels, manyModels.size() - ModelTrailerSize + 16, 31);
        QTest::newRow("31 models") << manyModels << true << false << 32 << 0;
        QByteArray negativeCount = ModelFiles::build(2, 16, 0);
        setWord(negativeCount, negativeCount.size() - ModelTrailerSize + 16, 0xFFFFFFFFu);
        QTest::newRow("negative count") << negativeCount << true << false << 32 << 0;
        QByteArray moreThanArea = ModelFiles::build(2, 16, 0);
        setWord(moreThanArea, moreThanArea.size() - ModelTrailerSize + 16, 3);
        QTest::newRow("count beyond the model area") << moreThanArea << true << false << 32 << 0;
        QByteArray sizeTooBig = ModelFiles::build(2, 16, 0);
        // Trailer byte 24 + 32 is entry 0's size word. 2 * 17 = 34 exceeds the 32-byte area.
        setWord(sizeTooBig, sizeTooBig.size() - ModelTrailerSize + 24 + 32, 17);
        QTest::newRow("model size beyond the area") << sizeTooBig << true << false << 32 << 0;
        QByteArray overflowSize = ModelFiles::build(2, 16, 0);
        // 2 * 0x40000000 = 0x80000000, past the int maximum, and it must not wrap into a size that
        // seems to fit.
        setWord(overflowSize, overflowSize.size() - ModelTrailerSize + 24 + 32, 0x40000000);
        QTest::newRow("count times size overflows int")
            << overflowSize << true << false << 32 << 0;
        QByteArray zeroSize = ModelFiles::build(2, 16, 0);
        setWord(zeroSize, zeroSize.size() - ModelTrailerSize + 24 + 32, 0);
        QTest::newRow("model size 0") << zeroSize << true << false << 32 << 0;
        QByteArray negativeSize = ModelFiles::build(2, 16, 0);
        setWord(negativeSize, negativeSize.size() - ModelTrailerSize + 24 + 32, 0xFFFFFFF0u);
        QTest::newRow("negative model size") << negativeSize << true << false << 32 << 0;
        // The 5 extra leading bytes count as model area (5 + 16 = 21), and the one 16-byte model
        // still fits.
        QTest::newRow("extra bytes before the system block still fit")
            << QByteArray(5, 'z') + ModelFiles::build(1, 16, 0) << true << true << 21 << 0;
    }
    void splitFindsTheParts()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, layoutFits);
        QFETCH(bool, modelsFit);
        QFETCH(int, areaSize);
        QFETCH(int, systemSize);
        const ModelFileParts parts = ModelFile::split(file);
        QCOMPARE(parts.layoutFits, layoutFits);
        QCOMPARE(parts.modelsFit, modelsFit);
        QCOMPARE(parts.modelArea.size(), areaSize);
        QCOMPARE(parts.systemBlock.size(), systemSize);
        if (layoutFits)
            QCOMPARE(parts.modelArea + parts.systemBlock, file.left(file.size() - ModelTrailerSize));
        if (modelsFit)
            QVERIFY(qint64(parts.info.modelCount) * parts.modelSize <= parts.modelArea.size());
    }

    void splitKeepsModelBytesInPlace()
    {
        const ModelFileParts parts = ModelFile::split(ModelFiles::build(2, 0x800, 300));
        QCOMPARE(parts.modelSize, 0x800);
        // build fills model k with the byte k + 1, so the last byte of model 0 and the first byte
        // of model 1 read 01 02.
        QCOMPARE(parts.modelArea.mid(0x800 - 1, 2), QByteArray("\x01\x02"));
        QCOMPARE(parts.systemBlock, QByteArray(300, char(0xA5)));
        QCOMPARE(parts.info.entries[1].slot, 11);
    }

    void namesKeepTheirFill_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("ascii, NUL filled")
            << "Heli" << QByteArray("Heli") + QByteArray(16, '\0');
        QTest::newRow("list text with its NUL fill")
            << QString("AB") + QString(18, QChar(0)) << QByteArray("AB") + QByteArray(18, '\0');
        QTest::newRow("longer than 20 is cut")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << QByteArray("ABCDEFGHIJKLMNOPQRST");
        // A character outside Latin-1 keeps only the low byte of its UTF-16 code unit, giving 0x21
        // here.
        QTest::newRow("low byte of each code unit")
            << QString::fromUtf8("\xE6\xA8\xA1") << QByteArray("\x21", 1) + QByteArray(19, '\0');
        // Latin-1 characters fit in one byte each and come back unchanged when entryName reads the
        // field as Latin-1.
        QTest::newRow("latin-1 survives")
            << QString::fromLatin1("\xE9t\xE9") << QByteArray("\xE9t\xE9", 3) + QByteArray(17, '\0');
    }
    void namesKeepTheirFill()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, field);
        const QByteArray bytes = ModelFile::lowBytes(name);
        QCOMPARE(bytes, field);

        ModelEntryInfo entry{};
        std::memcpy(entry.name, bytes.constData(), ModelNameSize);
        const QString back = ModelFile::entryName(entry);
        // entryName always returns ModelNameSize characters, fill included.
        QCOMPARE(back.size(), ModelNameSize);
        QCOMPARE(back, QString::fromLatin1(field.constData(), field.size()));
    }
};

QTEST_GUILESS_MAIN(TestModelFile)
#include "TestModelFile.moc"
