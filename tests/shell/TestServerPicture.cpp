#include "devicepages/QGifWidgetForm.h"
#include "shell/ServerPicture.h"
#include "support/PictureFiles.h"

#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(ServerPicture::Verdict)

// The one reader of pictures that the server names: the size comes from the file's header, a
// picture above the bound is refused on that alone, the others are decoded at the size shown.
class TestServerPicture : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }

private slots:
    void initTestCase()
    {
        // The fixtures beyond the bound are one row over it.
        QVERIFY(qint64(4096) * 4097 > ServerPicture::MaxPixels);
        QCOMPARE(qint64(4096) * 4096, ServerPicture::MaxPixels);
    }

    void boundAndShownSize_data()
    {
        QTest::addColumn<QByteArray>("file");  // empty: no such file
        QTest::addColumn<ServerPicture::Verdict>("verdict");
        QTest::addColumn<QSize>("shown");  // in a 101 x 91 label, proportions kept; empty: none

        using V = ServerPicture::Verdict;
        QTest::newRow("small picture, enlarged") << PictureFiles::png({40, 20}, Qt::red) << V::Fits << QSize(101, 50);
        QTest::newRow("square at the bound") << PictureFiles::greyPng({4096, 4096}) << V::Fits << QSize(91, 91);
        QTest::newRow("strip at the bound") << PictureFiles::greyPng({16384, 1024}) << V::Fits << QSize(101, 6);
        QTest::newRow("one row over the bound") << PictureFiles::greyPng({4096, 4097}) << V::TooLarge << QSize();
        QTest::newRow("20000 x 20000 declared in a few bytes")
            << PictureFiles::pngDeclaring({20000, 20000}) << V::TooLarge << QSize();
        QTest::newRow("small size declared, no pixels") << PictureFiles::pngDeclaring({40, 20}) << V::Fits << QSize();
        QTest::newRow("animation of 20000 x 20000") << PictureFiles::gifDeclaring({20000, 20000}) << V::TooLarge
                                                    << QSize();
        QTest::newRow("not a picture") << QByteArray("[Desktop Entry]\n") << V::Unreadable << QSize();
        QTest::newRow("no such file") << QByteArray() << V::Unreadable << QSize();
    }
    void boundAndShownSize()
    {
        QFETCH(QByteArray, file);
        QFETCH(ServerPicture::Verdict, verdict);
        QFETCH(QSize, shown);
        const QString path = file.isEmpty() ? m_dir.filePath("missing.png") : write("picture", file);
        QCOMPARE(ServerPicture::check(path), verdict);
        const QPixmap picture = ServerPicture::load(path, QSize(101, 91), Qt::KeepAspectRatio);
        QCOMPARE(picture.size(), shown.isEmpty() ? QSize(0, 0) : shown);
    }

    void picturesFillTheirPlaceWhenProportionsAreIgnored()
    {
        const QString path = write("promo.png", PictureFiles::png({1400, 300}, Qt::red));
        const QPixmap picture = ServerPicture::load(path, QSize(701, 141), Qt::IgnoreAspectRatio);
        QCOMPARE(picture.size(), QSize(701, 141));
        QCOMPARE(picture.toImage().pixelColor(350, 70), QColor(Qt::red));
    }

    // The help animation named by the server: one too large is not played, and the viewer says so.
    void helpAnimationTooLargeIsNotPlayed()
    {
        QWidget chooser;
        chooser.resize(800, 600);
        QGifWidgetForm viewer(&chooser, write("help.gif", PictureFiles::gifDeclaring({20000, 20000})));
        auto* label = viewer.findChild<QLabel*>("label");
        QVERIFY(!label->movie());
        QCOMPARE(label->text(), QString("帮助动画的尺寸过大，无法显示。"));
        viewer.findChild<QPushButton*>("start")->click();
        QVERIFY(!label->movie());
    }
};

QTEST_MAIN(TestServerPicture)
#include "TestServerPicture.moc"
