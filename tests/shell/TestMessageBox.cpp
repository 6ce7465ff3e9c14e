#include "shell/ShowToopTipsForm.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

// The message box answers exec() with 1 for the first button and the close button, 0 for the
// second button, Escape and a close from outside; the close button is told apart by closeBtnUsed.
class TestMessageBox : public QObject
{
    Q_OBJECT

    // Presses `action` once the box runs, then returns exec()'s result.
    static int answer(ShowToopTipsForm& box, const std::function<void()>& action)
    {
        QTimer::singleShot(0, &box, action);
        return box.exec();
    }

private slots:
    void initTestCase() { Q_INIT_RESOURCE(img); }

    void answers_data()
    {
        QTest::addColumn<QString>("okText");
        QTest::addColumn<QString>("cancelText");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("closeUsed");
        QTest::newRow("first button") << "确定" << "取消" << "pushButton01" << 1 << false;
        QTest::newRow("second button") << "确定" << "取消" << "pushButton02" << 0 << false;
        QTest::newRow("close button") << "确定" << "取消" << "closeBtn" << 1 << true;
        QTest::newRow("one button, close") << "确定" << "" << "closeBtn" << 1 << true;
        QTest::newRow("no buttons, close") << "" << "" << "closeBtn" << 1 << true;
        QTest::newRow("escape") << "确定" << "取消" << "escape" << 0 << false;
        QTest::newRow("closed from outside") << "确定" << "取消" << "close" << 0 << false;
    }
    void answers()
    {
        QFETCH(QString, okText);
        QFETCH(QString, cancelText);
        QFETCH(QString, press);
        QFETCH(int, result);
        QFETCH(bool, closeUsed);

        ShowToopTipsForm box;
        box.onInitWidget("提示", "文本", okText, cancelText);
        const int got = answer(box, [&] {
            if (press == "escape")
                QTest::keyClick(&box, Qt::Key_Escape);
            else if (press == "close")
                box.close();
            else
                box.findChild<QPushButton*>(press)->click();
        });
        QCOMPARE(got, result);
        QCOMPARE(box.closeBtnUsed, closeUsed);
    }

    void emptyButtonTextsHideTheirButtons()
    {
        ShowToopTipsForm box;
        box.onInitWidget("提示", "文本", "确定", QString());
        box.show();
        QVERIFY(box.findChild<QPushButton*>("pushButton01")->isVisible());
        QVERIFY(!box.findChild<QPushButton*>("pushButton02")->isVisible());
        QCOMPARE(box.findChild<QPushButton*>("pushButton01")->text(), QString("确定"));
    }

    // The box is a real application-modal top-level window, or it would block nothing beneath.
    void blocksTheWindowsBeneath()
    {
        QWidget main;
        ShowToopTipsForm box(&main);
        QVERIFY(box.isWindow());
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    }

    // Texts from devices and servers show as they are, never as markup.
    void textIsPlain()
    {
        ShowToopTipsForm box;
        box.onInitWidget("提示", "<b>x</b>\n<img src=/etc/passwd>", "确定", QString());
        QCOMPARE(box.findChild<QTextBrowser*>("textBrowserLeft")->toPlainText(),
                 QString("<b>x</b>\n<img src=/etc/passwd>"));
    }

    // A reused box keeps reporting the first close.
    void closeBtnUsedIsNeverCleared()
    {
        ShowToopTipsForm box;
        box.onInitWidget("提示", "一", "确定", "取消");
        answer(box, [&] { box.findChild<QPushButton*>("closeBtn")->click(); });
        box.onInitWidget("提示", "二", "确定", "取消");
        QCOMPARE(answer(box, [&] { box.findChild<QPushButton*>("pushButton01")->click(); }), 1);
        QVERIFY(box.closeBtnUsed);
    }
};

QTEST_MAIN(TestMessageBox)
#include "TestMessageBox.moc"
