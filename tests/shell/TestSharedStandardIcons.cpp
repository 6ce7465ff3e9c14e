#include "shell/FileDialogs.h"
#include "shell/SharedStandardIcons.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Qt's file dialogs, made anew for every export and import, draw their buttons with the style's
// standard icons. Each new icon is a new entry in the pixmap cache; with the application's style
// the icons are the same ones every time.
class TestSharedStandardIcons : public QObject
{
    Q_OBJECT

    // The icon keys of the buttons of the next file dialog the program opens, which is cancelled.
    static QList<qint64> buttonIconsOfTheNextDialog()
    {
        QList<qint64> keys;
        QTimer::singleShot(0, [&keys] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (QToolButton* button : dialog->findChildren<QToolButton*>()) {
                if (!button->icon().isNull())
                    keys.append(button->icon().cacheKey());
            }
            dialog->reject();
        });
        FileDialogs::openFileName(nullptr, "Open", QDir::tempPath(), "Files (*.kqmdl)");
        return keys;
    }

private slots:
    void initTestCase()
    {
        SharedStandardIcons::install();
    }

    void fileDialogsShareTheirIcons()
    {
        const QList<qint64> first = buttonIconsOfTheNextDialog();
        const QList<qint64> second = buttonIconsOfTheNextDialog();
        QVERIFY(!first.isEmpty());
        QCOMPARE(second, first);
    }
};

QTEST_MAIN(TestSharedStandardIcons)
#include "TestSharedStandardIcons.moc"
