/*
 * Checks which rows TableViewSortFilterModelBase keeps from a two-level FAQ tree for a
 * case-insensitive regular expression. fill builds sections with question children in a
 * QStandardItemModel. visible flattens whatever the proxy shows into one line per section, so each
 * case compares the whole tree at once. A matching section title keeps all its questions, a
 * matching question keeps its own section, and an invalid expression hides everything without
 * logging.
 */
#include "aftersales/TableViewSortFilterModelBase.h"
#include "support/LogCapture.h"

#include <QRegularExpression>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Sections and their questions, as the FAQ page builds them.
void fill(QStandardItemModel& model)
{
    // The sections cover the cases under test: a non-ASCII title, a section with no questions, and
    // texts holding regular-expression metacharacters such as parentheses, brackets and %.
    const QList<QPair<QString, QStringList>> sections = {
        {"Firmware update", {"How do I update the transmitter?", "Update stops at 50%", "RF module update"}},
        {"接收机", {"如何对频?", "Receiver LED blinks"}},
        {"Empty section", {}},
        {"Battery (LiPo)", {"Charging [safe]?", "Storage voltage"}},
    };
    for (const auto& section : sections) {
        auto* root = new QStandardItem(section.first);
        for (const QString& question : section.second)
            root->appendRow(new QStandardItem(question));
        model.appendRow(root);
    }
}

// The visible tree as "section: question, question" lines.
QStringList visible(const QAbstractItemModel& proxy)
{
    QStringList lines;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        const QModelIndex section = proxy.index(row, 0);
        QStringList questions;
        // rowCount on a proxy index counts only the children the filter kept.
        for (int child = 0; child < proxy.rowCount(section); ++child)
            questions << proxy.index(child, 0, section).data().toString();
        // A section with no visible questions still gives "title: " with a trailing blank, as the
        // "Empty section: " rows expect.
        lines << section.data().toString() + ": " + questions.join(", ");
    }
    return lines;
}

} // namespace

// Which sections and questions the FAQ filter keeps for an expression.
class TestFaqFilter : public QObject
{
    Q_OBJECT

private slots:
    void keepsMatchesWithTheirRelatives_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("tree");
        // An empty expression matches every text, so all four sections stay with all their
        // questions.
        QTest::newRow("empty keeps all")
            << "" << QStringList{"Firmware update: How do I update the transmitter?, Update stops at 50%, RF module update",
                                 "接收机: 如何对频?, Receiver LED blinks", "Empty section: ",
                                 "Battery (LiPo): Charging [safe]?, Storage voltage"};
        QTest::newRow("one question keeps its section only")
            << "storage" << QStringList{"Battery (LiPo): Storage voltage"};
        QTest::newRow("section title keeps all its questions")
            << "FIRMWARE" << QStringList{"Firmware update: How do I update the transmitter?, Update stops at 50%, RF module update"};
        // Each alternative matches a question in a different section, and each section keeps only
        // its matching question, not its siblings.
        QTest::newRow("questions of several sections")
            << "receiver|rf module" << QStringList{"Firmware update: RF module update", "接收机: Receiver LED blinks"};
        QTest::newRow("chinese") << "对频" << QStringList{"接收机: 如何对频?"};
        QTest::newRow("section without questions") << "empty" << QStringList{"Empty section: "};
        QTest::newRow("regular expression") << "^update.*%$" << QStringList{"Firmware update: Update stops at 50%"};
        // With no match anywhere, even the section rows disappear.
        QTest::newRow("nothing") << "no such words" << QStringList{};
    }
    void keepsMatchesWithTheirRelatives()
    {
        QFETCH(QString, expression);
        QFETCH(QStringList, tree);
        QStandardItemModel model;
        fill(model);
        TableViewSortFilterModelBase proxy;
        proxy.setSourceModel(&model);
        proxy.setFilterRegularExpression(QRegularExpression(expression, QRegularExpression::CaseInsensitiveOption));
        QCOMPARE(visible(proxy), tree);
    }

    // A half-typed expression leaves the tree empty, quietly, and the next one works again.
    void invalidExpressionKeepsNothingQuietly_data()
    {
        QTest::addColumn<QString>("expression");
        // The bracket opens a character class that never closes.
        QTest::newRow("unclosed bracket") << "Charging [safe";
        QTest::newRow("unclosed group") << "(LiPo";
        QTest::newRow("lone backslash") << "\\";
        // A quantifier with nothing before it to repeat.
        QTest::newRow("dangling quantifier") << "*update";
    }
    void invalidExpressionKeepsNothingQuietly()
    {
        QFETCH(QString, expression);
        QStandardItemModel model;
        fill(model);
        TableViewSortFilterModelBase proxy;
        proxy.setSourceModel(&model);
        // The log capture is in place before the invalid expression is set, so any warning the
        // proxy writes for it is caught.
        LogCapture log;
        proxy.setFilterRegularExpression(QRegularExpression(expression, QRegularExpression::CaseInsensitiveOption));
        QCOMPARE(proxy.rowCount(), 0);
        QCOMPARE(log.text(), QString());
        // The same proxy filters normally again once a valid expression replaces the invalid one.
        proxy.setFilterRegularExpression(QRegularExpression("voltage", QRegularExpression::CaseInsensitiveOption));
        QCOMPARE(visible(proxy), QStringList{"Battery (LiPo): Storage voltage"});
    }
};

QTEST_GUILESS_MAIN(TestFaqFilter)
#include "TestFaqFilter.moc"
