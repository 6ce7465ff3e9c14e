/*
 * Exercises the terms dialog InforForm through its buttons and mouse events. Each answer is
 * checked by queueing a click with a zero timer, so that it runs inside the event loop that exec
 * starts and the result exec returns can be compared. The tab buttons switch between termsText and
 * privacyText, and onInit stretches or restores the child geometry for a given size.
 */
#include "account/InforForm.h"

#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QtTest>

// The terms dialog: its answers, its two texts shown as plain text, the drag, maximise and restore.
class TestTermsDialog : public QObject
{
    Q_OBJECT

    static QString shown(InforForm& dialog)
    {
        return dialog.findChild<QTextBrowser*>("textBrowserLeft")->toPlainText();
    }
    static void click(InforForm& dialog, const char* button)
    {
        dialog.findChild<QPushButton*>(button)->click();
    }

private slots:
    void initTestCase() { Q_INIT_RESOURCE(img); }

    void answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // Only agreeing returns 1; disagreeing and closing both return 0.
        QTest::newRow("agree") << "LanBtn_2" << 1;
        QTest::newRow("disagree") << "LanBtn" << 0;
        QTest::newRow("close") << "closeBtn" << 0;
    }
    void answers()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        InforForm dialog;
        // exec blocks, so the click is queued to run once its event loop is running.
        QTimer::singleShot(0, &dialog, [&] { click(dialog, qPrintable(button)); });
        QCOMPARE(dialog.exec(), result);
    }

    void tabsShowTheirTextsAsPlainText()
    {
        InforForm dialog;
        // Markup and a file link must come back verbatim as plain text.
        dialog.termsText = "Terms <b>one</b>\n<a href=\"file:///etc/passwd\">two</a>";
        dialog.privacyText = "Privacy";
        dialog.onInitWidget(dialog.termsText);
        QCOMPARE(shown(dialog), dialog.termsText);
        click(dialog, "pushButton02_2");
        QCOMPARE(shown(dialog), QString("Privacy"));
        click(dialog, "pushButton02");
        QCOMPARE(shown(dialog), dialog.termsText);
    }

    void emptyTextsStillAnswer()
    {
        InforForm dialog;
        dialog.onInitWidget(QString());
        QCOMPARE(shown(dialog), QString());
        QTimer::singleShot(0, &dialog, [&] { click(dialog, "LanBtn_2"); });
        QCOMPARE(dialog.exec(), 1);
    }

    void dragWithTheLeftButton()
    {
        InforForm dialog;
        dialog.move(100, 100);
        dialog.show();
        // Each event is sent at local point 5,5 with the given global point; a release carries no
        // pressed buttons.
        const auto send = [&dialog](QEvent::Type type, Qt::MouseButton button, QPoint global) {
            QMouseEvent event(type, QPointF(5, 5), QPointF(global), QPointF(global), button,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &event);
        };
        // A right-button drag must not move the dialog.
        send(QEvent::MouseButtonPress, Qt::RightButton, {200, 200});
        send(QEvent::MouseMove, Qt::RightButton, {260, 230});
        QCOMPARE(dialog.pos(), QPoint(100, 100));
        send(QEvent::MouseButtonRelease, Qt::RightButton, {260, 230});

        send(QEvent::MouseButtonPress, Qt::LeftButton, {200, 200});
        send(QEvent::MouseMove, Qt::LeftButton, {260, 230});
        send(QEvent::MouseMove, Qt::LeftButton, {250, 240});
        // The dialog follows the last move relative to the press: (250, 240) minus (200, 200) is
        // (50, 40), added to the start (100, 100) gives (150, 140).
        QCOMPARE(dialog.pos(), QPoint(150, 140));
        send(QEvent::MouseButtonRelease, Qt::LeftButton, {250, 240});
        // After the release, moving the mouse no longer drags.
        send(QEvent::MouseMove, Qt::NoButton, {300, 300});
        QCOMPARE(dialog.pos(), QPoint(150, 140));
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    }

    void stretchAndRestore()
    {
        InforForm dialog;
        auto* view = dialog.findChild<QTextBrowser*>("textBrowserLeft");
        auto* agree = dialog.findChild<QPushButton*>("LanBtn_2");
        const QRect viewBefore = view->geometry();
        const QRect agreeBefore = agree->geometry();

        // The design size itself changes nothing.
        dialog.onInit(true, 600, 1000);
        QCOMPARE(view->geometry(), viewBefore);

        dialog.onInit(true, 900, 1440);
        QCOMPARE(view->geometry(), QRect(28, 90, 1326, 661));
        QCOMPARE(agree->size(), QSize(150, 40));  // bounded by its maximum size
        // Passing false puts back the geometry the dialog was built with.
        dialog.onInit(false, 900, 1440);
        QCOMPARE(view->geometry(), viewBefore);
        QCOMPARE(agree->geometry(), agreeBefore);

        // The maximise button stretches to the screen and restores again.
        dialog.show();
        auto* maximise = dialog.findChild<QPushButton*>("maxBtn");
        maximise->click();
        QVERIFY(dialog.windowState() & Qt::WindowMaximized);
        maximise->click();
        QCOMPARE(dialog.windowState(), Qt::WindowNoState);
        QCOMPARE(view->geometry(), viewBefore);
        QCOMPARE(agree->geometry(), agreeBefore);
    }
};

QTEST_MAIN(TestTermsDialog)
#include "TestTermsDialog.moc"
