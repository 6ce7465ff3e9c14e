#include "Common/DataManager.h"
#include "account/PersoonlyClassForm.h"
#include "devicepages/OffineForm.h"
#include "shell/MainWidget.h"
#include "support/EnglishCatalogue.h"
#include "support/TempHome.h"

#include <QAbstractScrollArea>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString nameOf(const QWidget* widget)
{
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
}

// Every part of `widget`, shown or hidden for now, lies within it, down to the leaves. The
// contents of scrolling areas scroll; the pages of inner stacks are checked against their stack.
void collectOverflows(const QWidget* widget, const QString& path, QStringList& overflows)
{
    if (qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QStackedWidget*>(widget))
        return;
    const auto children = widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget* child : children) {
        if (child->isWindow())
            continue;
        const QString childPath = path + " / " + nameOf(child);
        if (!widget->rect().contains(child->geometry()))
            overflows << childPath + ": " + describe(child->geometry()) + " outside " + describe(widget->rect());
        collectOverflows(child, childPath, overflows);
    }
}

// Brings `widget` to the screen as the program does: every stack on its way shows the page
// that holds it.
void bringForward(QWidget* widget)
{
    for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            stack->setCurrentWidget(w);
    }
}

}  // namespace

// Every page of the main window, the personal centre and the offline devices window, in both
// languages, fits the stack that shows it: a page or a part of it larger than its stack loses
// its right or bottom edge (a border, a banner's last column).
class TestPagesFit : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
    }
    void init()
    {
        m_home = std::make_unique<TempHome>();
        DataManager::GetInstance()->initFile(false);
    }
    void cleanup()
    {
        m_home.reset();
    }

    void everyPageFitsItsStack_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("english");
        for (const char* window : {"MainWidget", "PersoonlyClassForm", "OffineForm"}) {
            QTest::newRow(qPrintable(QString(window) + " zh")) << QString(window) << false;
            QTest::newRow(qPrintable(QString(window) + " en")) << QString(window) << true;
        }
    }
    void everyPageFitsItsStack()
    {
        QFETCH(QString, window);
        QFETCH(bool, english);
        EnglishCatalogue catalogue(english);
        std::unique_ptr<QWidget> top;
        if (window == "MainWidget")
            top = std::make_unique<MainWidget>();
        else if (window == "PersoonlyClassForm")
            top = std::make_unique<PersoonlyClassForm>();
        else
            top = std::make_unique<OffineForm>();
        top->show();
        QVERIFY(QTest::qWaitForWindowExposed(top.get()));

        QStringList overflows;
        const auto stacks = top->findChildren<QStackedWidget*>();
        QVERIFY(!stacks.isEmpty());
        for (QStackedWidget* stack : stacks) {
            const QRect room = stack->contentsRect();
            for (int i = 0; i < stack->count(); ++i) {
                QWidget* page = stack->widget(i);
                // Shown as the program shows it: the stack lays out the page it shows.
                bringForward(page);
                QCoreApplication::processEvents();
                const QString path = nameOf(stack) + " page " + QString::number(i) + " " + nameOf(page);
                const QSize needs = page->minimumSize().expandedTo(page->minimumSizeHint());
                if (needs.width() > room.width() || needs.height() > room.height())
                    overflows << path + ": needs more than " + describe(room);
                if (!room.contains(page->geometry()))
                    overflows << path + ": " + describe(page->geometry()) + " outside " + describe(room);
                collectOverflows(page, path, overflows);
            }
        }
        QVERIFY2(overflows.isEmpty(), qPrintable("\n" + overflows.join('\n')));
    }
};

QTEST_MAIN(TestPagesFit)
#include "TestPagesFit.moc"
