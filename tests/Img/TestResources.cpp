#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QtTest>

// Every picture that the code and the forms ask for must be compiled in; a typo would only show
// as a blank button at run time.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(img); }

    void everyPictureUsedInTheSourceResolves()
    {
        // A name ends at a quote, a closing bracket or a semicolon; it may hold a blank.
        const QRegularExpression use(QStringLiteral(":/Img/([^\"'();<>\\n]+)"));
        QSet<QString> names;
        QDirIterator files(QStringLiteral(TAVLEX_SOURCE_DIR "/src"), {"*.cpp", "*.h", "*.ui"},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = use.globalMatch(text);
            while (matches.hasNext())
                names.insert(matches.next().captured(1));
        }
        QVERIFY(!names.isEmpty());
        QStringList missing;
        for (const QString& name : qAsConst(names)) {
            if (!QFile::exists(QStringLiteral(":/Img/") + name))
                missing << name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

    void namesWithBlanksAndUpperCaseEndingsResolve_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blank before the dot") << ":/Img/canselselect .png";
        QTest::newRow("blank inside") << ":/Img/EnterModelLIst fileloadingIcon.png";
        QTest::newRow("jpg") << ":/Img/BackgroudImage.jpg";
        QTest::newRow("animated") << ":/Img/lastPhono.gif";
    }
    void namesWithBlanksAndUpperCaseEndingsResolve()
    {
        QFETCH(QString, name);
        QVERIFY2(QFile::exists(name), qPrintable(name));
    }

    void englishCatalogueTranslates()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/en.qm")));
        QCOMPARE(translator.translate("InitForm", "正在连接服务器..."),
                 QString("Connecting to the server..."));
    }
};

QTEST_MAIN(TestResources)
#include "TestResources.moc"
