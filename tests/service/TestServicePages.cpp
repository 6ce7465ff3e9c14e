/*
 * Builds each smaller after-sales page on its own, with no parent, and drives it through child
 * widgets looked up by object name, checking what it shows. The pages read the DataManager
 * singleton, so each test first writes the state it needs there: the FAQ list, the contact fields
 * or the language. initTestCase must run before any page is built, because the pages load pictures
 * from the img resource. The status-query test points the MySQLManager singleton at a closed port
 * and then restores the settings it saved. sampleFaq feeds the FAQ tree and visibleTree reads it
 * back as text.
 */
#include "Common/DataManager.h"
#include "Common/MySQLManager.h"
#include "service/FAQuestionWidgetForm.h"
#include "service/RepairWidgetForm.h"
#include "service/ReportWidgetForm.h"
#include "service/SelectProductForm.h"
#include "service/SelectWidgetForm.h"
#include "service/ShowPictureForm.h"
#include "service/ShowProgressForm.h"
#include "support/AfterSales.h"
#include "support/MessageBoxAnswerer.h"
#include "support/PlaceholderInk.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTextBrowser>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

using namespace AfterSales;

namespace {

// Three sections. The first and third share the title "固件升级" and the question "如何升级发射机?" but have
// different answers. The second section's second answer is empty, and the first answer is HTML
// whose plain text drops the tags.
QList<FQAQuestion> sampleFaq()
{
    return {{"固件升级", {"如何升级发射机?", "升级停在50%"}, {"<p>连接电脑后打开<b>设备</b>页。</p>", "重新插拔后再试。"}},
            {"Receiver", {"How to bind?", "LED blinks"}, {"Hold the bind key.", ""}},
            {"固件升级", {"如何升级发射机?"}, {"第二处的答案"}}};
}

// The visible tree as "section: question, question" lines.
QStringList visibleTree(QTreeView* tree)
{
    QStringList lines;
    const QAbstractItemModel* model = tree->model();
    // Only top-level rows and their direct children are read. A section with no questions gives
    // "Title: ".
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex section = model->index(row, 0);
        QStringList questions;
        for (int child = 0; child < model->rowCount(section); ++child)
            questions << model->index(child, 0, section).data().toString();
        // For example, the Receiver section gives "Receiver: How to bind?, LED blinks".
        lines << section.data().toString() + ": " + questions.join(", ");
    }
    return lines;
}

} // namespace

// The smaller after-sales pages: repair centre tabs, status table, FAQ, confirmation, step
// strip and the contact block's refill.
class TestServicePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registers the img resource. Without it, the step strip's picture label would hold a null
        // pixmap.
        Q_INIT_RESOURCE(img);
    }
    void init()
    {
        // The confirmation test switches to English, so each test starts from Chinese again and no
        // language leaks between tests.
        DataManager::GetInstance()->isEnglish = false;
    }

    void repairCentreSwitchesTabs()
    {
        RepairWidgetForm centre(nullptr);
        auto* stack = child<QStackedWidget>(&centre, "stackedWidget");
        auto* declare = child<QPushButton>(&centre, "pushButton01");
        auto* query = child<QPushButton>(&centre, "pushButton02");
        // The declaration tab is shown first. The active button's style sheet has the #52DCFF
        // colour and lacks "NoenterBtn", while the inactive one carries "NoenterBtn".
        QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(centre.declarationPage()));
        QVERIFY(declare->styleSheet().contains("#52DCFF") && !declare->styleSheet().contains("NoenterBtn"));
        QVERIFY(query->styleSheet().contains("NoenterBtn"));
        // The typed name is checked after switching away and back, so the declaration page must
        // keep its contents rather than be rebuilt.
        auto* user = centre.declarationPage()->contactBlock()->findChild<QLineEdit*>("lineEdit1");
        user->setText("张三");
        query->click();
        // A second click on the tab that is already active must leave the same state.
        query->click();
        QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(centre.queryPage()));
        QVERIFY(declare->styleSheet().contains("NoenterBtn"));
        QVERIFY(!query->styleSheet().contains("NoenterBtn"));
        declare->click();
        QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(centre.declarationPage()));
        QCOMPARE(user->text(), QString("张三"));
    }

    // Releases on the repair centre leave one arrow override cursor however many there are.
    void repairCentreReleasesDoNotPileUpCursors()
    {
        RepairWidgetForm centre(nullptr);
        for (int i = 0; i < 5; ++i)
            QTest::mouseRelease(&centre, Qt::LeftButton, {}, QPoint(5, 5));
        // Five releases must have pushed a single arrow override, not five.
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        // One restore pops one override. If the releases had stacked several, one would remain and
        // the next check would fail.
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void statusTableNarrowsItsLastColumnFromTenRows()
    {
        SelectWidgetForm page(nullptr);
        auto* table = child<QTableWidget>(&page, "tableWidget");
        auto* header = child<QTableWidget>(&page, "tableWidget_2");
        // Neither table shows before any data arrives.
        QVERIFY(table->isHidden() && header->isHidden());
        auto rows = [](int count) {
            QList<TableFormt> list;
            for (int i = 1; i <= count; ++i)
                list.append({QString::number(i), "TX8 Pro", "申报待确认", "待售后确认处理", "", ""});
            return list;
        };
        page.TableInit(rows(9));
        QCOMPARE(table->rowCount(), 9);
        // With nine rows, the last column keeps its width of 246.
        QCOMPARE(table->columnWidth(5), 246);
        QCOMPARE(header->item(0, 5)->text(), QString("发货快递单号"));
        page.TableInit(rows(10));
        // The tenth row narrows the last column to 228, and the header table follows so that the
        // columns stay aligned.
        QCOMPARE(table->columnWidth(5), 228);
        QCOMPARE(header->columnWidth(5), 228);
        page.TableInit(rows(2));
        // The width is worked out again on each call, so going back to two rows restores 246 in
        // both tables.
        QCOMPARE(table->columnWidth(5), 246);
        QCOMPARE(header->columnWidth(5), 246);
        QCOMPARE(table->item(1, 0)->text(), QString("2"));
        QCOMPARE(table->item(1, 0)->textAlignment(), int(Qt::AlignCenter));
        // An empty list hides the data table but leaves the header visible.
        page.TableInit({});
        QVERIFY(table->isHidden());
        QVERIFY(!header->isHidden());
    }

    void statusQuerySaysWhenTheDatabaseCannotBeReached()
    {
        MySQLManager* manager = MySQLManager::GetInstance();
        // The settings are saved so that later tests reach the usual database again.
        const SqlSettings saved = manager->sqlSettings;
        manager->sqlSettings.hostName = "127.0.0.1";
        manager->sqlSettings.port = closedPort();
        SelectWidgetForm page(nullptr);
        child<QLineEdit>(&page, "lineEdit")->setText("13900001111");
        MessageBoxAnswerer answerer;
        child<QPushButton>(&page, "pushButton")->click();
        // The settings are restored before any check. A failing QCOMPARE returns from the test,
        // which would otherwise leave the closed port in place for later tests.
        manager->sqlSettings = saved;
        QCOMPARE(answerer.texts, QStringList{"无法连接维修数据库，请检查网络后再查询!"});
        QVERIFY(child<QTableWidget>(&page, "tableWidget")->isHidden());
        // After the failure, the phone number stays in the field for another try.
        QCOMPARE(child<QLineEdit>(&page, "lineEdit")->text(), QString("13900001111"));
    }

    void faqShowsTheFirstAnswerAndAnswersClicks()
    {
        DataManager::GetInstance()->faqList = sampleFaq();
        FAQuestionWidgetForm page(nullptr);
        auto* tree = child<QTreeView>(&page, "treeView");
        auto* heading = child<QTextBrowser>(&page, "headLabel");
        auto* answer = child<QTextBrowser>(&page, "textBrowser");
        const QAbstractItemModel* model = tree->model();
        const QModelIndex first = model->index(0, 0);
        // On opening, the first section is expanded and its first question is selected. The answer
        // box shows that question's HTML answer without tags.
        QVERIFY(tree->isExpanded(first));
        QCOMPARE(tree->currentIndex(), model->index(0, 0, first));
        QCOMPARE(heading->toPlainText(), QString("如何升级发射机?"));
        QCOMPARE(answer->toPlainText(), QString("连接电脑后打开设备页。"));

        // A section toggles and leaves the answer.
        QMetaObject::invokeMethod(&page, "OnlineTreeViewDoubleClick", Q_ARG(QModelIndex, first));
        // Double-clicking a section only collapses it; the heading keeps the last question.
        QVERIFY(!tree->isExpanded(first));
        QCOMPARE(heading->toPlainText(), QString("如何升级发射机?"));

        const QModelIndex receiver = model->index(1, 0);
        QMetaObject::invokeMethod(&page, "OnlineTreeViewDoubleClick", Q_ARG(QModelIndex, model->index(0, 0, receiver)));
        QCOMPARE(heading->toPlainText(), QString("How to bind?"));
        QCOMPARE(answer->toPlainText(), QString("Hold the bind key."));
        QMetaObject::invokeMethod(&page, "OnlineTreeViewDoubleClick", Q_ARG(QModelIndex, model->index(1, 0, receiver)));
        QCOMPARE(heading->toPlainText(), QString("LED blinks"));
        // An empty answer leaves the answer box empty.
        QCOMPARE(answer->toPlainText(), QString());
        // The same question under a second section of the same title: the first answer.
        QMetaObject::invokeMethod(&page, "OnlineTreeViewDoubleClick",
                                  Q_ARG(QModelIndex, model->index(0, 0, model->index(2, 0))));
        QCOMPARE(answer->toPlainText(), QString("连接电脑后打开设备页。"));
    }

    void faqSearchFiltersOnTheButtonOnly()
    {
        DataManager::GetInstance()->faqList = sampleFaq();
        FAQuestionWidgetForm page(nullptr);
        auto* tree = child<QTreeView>(&page, "treeView");
        auto* search = child<QLineEdit>(&page, "lineEdit");
        auto* button = child<QPushButton>(&page, "pushButton");

        QTest::keyClicks(search, "led");
        QTest::keyClick(search, Qt::Key_Return);
        // Typing and Return do not filter, so all three sections stay.
        QCOMPARE(visibleTree(tree).size(), 3);
        button->click();
        // The button filters without regard to case, since "led" matches "LED blinks". Only
        // matching questions are kept, and their section is expanded.
        QCOMPARE(visibleTree(tree), QStringList{"Receiver: LED blinks"});
        QVERIFY(tree->isExpanded(tree->model()->index(0, 0)));

        search->setText("RECEIVER");
        button->click();
        // A match on the section title keeps every question of that section.
        QCOMPARE(visibleTree(tree), QStringList{"Receiver: How to bind?, LED blinks"});

        search->setText("升级(");
        button->click();
        // No title or question contains "升级(", so the tree empties.
        QCOMPARE(visibleTree(tree), QStringList());

        search->clear();
        // Clearing the field brings back the whole tree without a click, and the sections come
        // back expanded.
        QCOMPARE(visibleTree(tree).size(), 3);
        QVERIFY(tree->isExpanded(tree->model()->index(1, 0)));
    }

    // The narrow tree cuts long questions; hovering one shows the whole of it, server text as
    // text (markup included), and the same for a section.
    void faqQuestionsReadInFullOnHover()
    {
        const QString longQuestion = "The computer does not see my transmitter although the cable is plugged in. What now?";
        const QString markup = "Is <b>bold</b> & <img src=\"file:///etc/hostname\"> shown as typed?";
        DataManager::GetInstance()->faqList = {{"Connection", {longQuestion, markup}, {"a", "b"}}};
        FAQuestionWidgetForm page(nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* tree = child<QTreeView>(&page, "treeView");
        const QModelIndex section = tree->model()->index(0, 0);
        const QModelIndex cut = tree->model()->index(0, 0, section);
        // This precondition makes sure the long question really is cut in the visible tree.
        QVERIFY(tree->fontMetrics().horizontalAdvance(longQuestion) > tree->visualRect(cut).width());

        for (const QModelIndex& index : {cut, tree->model()->index(1, 0, section), section}) {
            // The previous tooltip is hidden first, so that it cannot satisfy the next visibility
            // check.
            QToolTip::hideText();
            const QPoint at = tree->visualRect(index).center();
            // Sends the viewport the same help event it would get when the pointer rests at the
            // item's centre.
            QHelpEvent hover(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(tree->viewport(), &hover);
            QTRY_VERIFY(QToolTip::isVisible());
            // Turning the tooltip back into plain text must give the item's exact text. That holds
            // only if the markup was escaped, not rendered.
            QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), index.data().toString());
        }
        QToolTip::hideText();
    }

    void faqWithoutSectionsStaysEmpty()
    {
        DataManager::GetInstance()->faqList.clear();
        FAQuestionWidgetForm page(nullptr);
        QCOMPARE(child<QTreeView>(&page, "treeView")->model()->rowCount(), 0);
        QVERIFY(!child<QTreeView>(&page, "treeView")->currentIndex().isValid());
        QCOMPARE(child<QTextBrowser>(&page, "headLabel")->toPlainText(), QString());
        // A search with no sections must finish without a crash, which is all this checks.
        child<QPushButton>(&page, "pushButton")->click();
    }

    void confirmationClosesWithEitherButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("english");
        QTest::newRow("ok, chinese") << "pushButton01" << false;
        QTest::newRow("close, english") << "closeBtn" << true;
    }
    void confirmationClosesWithEitherButton()
    {
        QFETCH(QString, button);
        QFETCH(bool, english);
        DataManager::GetInstance()->isEnglish = english;
        ShowPictureForm dialog(nullptr);
        // The dialog is frameless and blocks the whole application.
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        const QString text = child<QTextBrowser>(&dialog, "textBrowserLeft")->toPlainText();
        if (english) {
            QVERIFY(text.startsWith("               Successfully submitted!"));
            QCOMPARE(text.size(), 393);
        } else {
            QVERIFY(text.contains("已给您手机发送维修查询码"));
        }
        // exec() blocks, so the click is queued to run once the dialog's own event loop starts.
        // Either button must end it as accepted.
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>(button)->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }

    void stepStripShowsSixCaptions()
    {
        ShowProgressForm strip(nullptr);
        QStringList captions;
        // The labels are listed in strip order: the first row, then the second.
        for (const char* name : {"label01", "label02", "label03", "label01_2", "label02_2", "label03_2"})
            captions << child<QLabel>(&strip, name)->text();
        QCOMPARE(captions, (QStringList{"申报维修", "售后确认", "已收货", "维修中", "已发货", "客户签收"}));
        // This needs the picture from the img resource registered in initTestCase.
        QVERIFY(!child<QLabel>(&strip, "label")->pixmap(Qt::ReturnByValue).isNull());
    }

    // Empty fields must not look filled: the phone and address fields of the contact block and the
    // status query's field show their placeholders clearly dimmer than typed text.
    void placeholdersAreDimmerThanTypedText()
    {
        SelectProductForm block(nullptr);
        SelectWidgetForm query(nullptr);
        block.show();
        query.show();
        for (QLineEdit* field : {child<QLineEdit>(&block, "lineEdit2"), child<QLineEdit>(&block, "lineEdit7"),
                                 child<QLineEdit>(&query, "lineEdit")}) {
            // An empty string means the placeholder passed; otherwise the text names the fault and
            // becomes the failure message.
            const QString fault = placeholderFault(field);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void contactBlockRefillsWhenTheAccountChanged()
    {
        DataManager* data = DataManager::GetInstance();
        // The old contact holds six fields, filled when the block is built.
        data->userContact = QStringList{"13800000000", "a@b.test", "wx-old", "1", "", "旧地址"};
        SelectProductForm block(nullptr);
        child<QLineEdit>(&block, "lineEdit1")->setText("张三");
        child<QLineEdit>(&block, "lineEdit3")->setText("typed");
        data->userContact = QStringList{"13900000000", "a@b.test", "wx-new", "2", "", "新地址"};
        // The raised flag asks the block to refill, and the wait below requires the flag to be
        // cleared within 2000 ms.
        data->userInfoChanged = true;
        QTRY_VERIFY_WITH_TIMEOUT(!data->userInfoChanged, 2000);
        QStringList fields;
        block.getContentsQList(&fields);
        // Neither the typed name nor the typed text survives. The first six entries follow the new
        // contact, and "false" comes last.
        QCOMPARE(fields, (QStringList{"", "13900000000", "wx-new", "2", "", "新地址", "false"}));
    }
};

// The class is declared in this .cpp file, so the moc output included below is needed for its
// slots.
QTEST_MAIN(TestServicePages)
#include "TestServicePages.moc"
