/*
 * Tests AddProductForm's attachment picker. Files come in through the selectFile button, whose
 * open dialog FileDialogAnswerer answers. Each accepted file becomes an AccountItem row in the
 * QListWidget behind the fileCombox combo box, and the row texts joined make the showFiles
 * button's text. Refusals are read through MessageBoxAnswerer. Each test builds its own form over
 * files written under one temporary directory.
 */
#include "service/AccountItem.h"
#include "service/AddProductForm.h"
#include "service/AttachmentPicker.h"
#include "support/FileDialogAnswerer.h"
#include "support/MessageBoxAnswerer.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Creates the parent folders and a file of the given size. resize grows it without writing data,
// which is enough for a size check. The path is returned so the call can be used inline.
QString writeFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.resize(size);
    return path;
}

} // namespace

// The attachment rows of a product block: added through the open dialog, refused with a message
// when too large or unreadable, and removed row by row, each taking exactly its own file.
class TestAttachmentRows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static QListWidget* rows(AddProductForm& block)
    {
        // The popup view of fileCombox holds the rows. qobject_cast gives null if that view is not
        // a QListWidget.
        return qobject_cast<QListWidget*>(block.findChild<QComboBox*>("fileCombox")->view());
    }
    static QString summary(AddProductForm& block)
    {
        return block.findChild<QPushButton*>("showFiles")->text();
    }
    static AccountItem* row(AddProductForm& block, int index)
    {
        QListWidget* list = rows(block);
        return qobject_cast<AccountItem*>(list->itemWidget(list->item(index)));
    }
    // Queues one answer and clicks. answered() must be 1, so a dialog that never opened fails. A
    // failure inside this helper returns only from the helper, and the calling test goes on.
    static void pick(AddProductForm& block, const QString& path)
    {
        FileDialogAnswerer answerer({path});
        block.findChild<QPushButton*>("selectFile")->click();
        QCOMPARE(answerer.answered(), 1);
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
    }

    void rowReportsClicksWithItsText()
    {
        AccountItem item;
        item.setAccountNumber("photo.jpg;");
        item.resize(300, 30);
        QSignalSpy shown(&item, &AccountItem::showAccount);
        QSignalSpy removed(&item, qOverload<const QString&>(&AccountItem::removeAccount));
        // A right click is ignored. Only a left click emits showAccount. The remove button emits
        // removeAccount with the same text and never showAccount.
        QTest::mouseClick(&item, Qt::RightButton, {}, QPoint(20, 15));
        QCOMPARE(shown.count(), 0);
        QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(20, 15));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown[0][0].toString(), QString("photo.jpg;"));
        item.findChild<QPushButton*>()->click();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed[0][0].toString(), QString("photo.jpg;"));
        QCOMPARE(shown.count(), 1);
    }

    void filesAreAddedThroughTheDialog()
    {
        AddProductForm block;
        const QString a = writeFile(m_dir.filePath("d1/a.png"), 10);
        const QString b = writeFile(m_dir.filePath("d1/b c.pdf"), 10);
        pick(block, a);
        pick(block, b);
        QCOMPARE(block.attachments(), (QStringList{a, b}));
        QCOMPARE(summary(block), QString("a.png;b c.pdf;"));
        QCOMPARE(row(block, 1)->getAccountNumber(), QString("b c.pdf;"));

        // An answerer with no path cancels the dialog, and the list stays as it was.
        FileDialogAnswerer cancel;
        block.findChild<QPushButton*>("selectFile")->click();
        QCOMPARE(cancel.answered(), 1);
        QCOMPARE(block.attachments().size(), 2);
    }

    void refusedFilesAreToldAndNotKept()
    {
        AddProductForm block;
        // Two 20 MiB picks are accepted, and the third, bringing the total to 60 MiB, is refused.
        // The limit therefore holds for the sum, not for each file.
        const QString twenty = writeFile(m_dir.filePath("big/twenty.bin"), 20 * 1024 * 1024);
        pick(block, twenty);
        pick(block, twenty);
        {
            MessageBoxAnswerer answerer;
            pick(block, twenty);
            QCOMPARE(answerer.texts, QStringList{"附件最多上传大小为50M，请注意上传文件大小!"});
        }
        QCOMPARE(summary(block), QString("twenty.bin;twenty.bin;"));
        QCOMPARE(rows(block)->count(), 2);

        const QString pipe = m_dir.filePath("big/pipe");
        // A named pipe can be opened but not read as a file. addFile returns false, shows the
        // unreadable-file box and keeps nothing.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        AddProductForm other;
        MessageBoxAnswerer unreadable;
        QVERIFY(!other.attachmentPicker()->addFile(pipe));
        QCOMPARE(unreadable.texts, QStringList{"无法读取该文件，请重新选择!"});
        QCOMPARE(rows(other)->count(), 0);
        QVERIFY(other.attachments().isEmpty());
    }

    // Rows may carry the same text; the one whose button was pressed goes, with its own file.
    void deletingARowRemovesExactlyItsFile()
    {
        AddProductForm block;
        const QString a = writeFile(m_dir.filePath("r/a.png"), 1);
        const QString data = writeFile(m_dir.filePath("r/data.png"), 1);
        // Rows 0 and 2 both read "a.png;", and "data.png;" ends in "a.png;", so matching by text
        // or by suffix would take the wrong file.
        const QString otherA = writeFile(m_dir.filePath("r/other/a.png"), 1);
        const QString b = writeFile(m_dir.filePath("r/b.png"), 1);
        for (const QString& path : {a, data, otherA, b})
            pick(block, path);

        // Pressing row 2 must remove other/a.png and leave the first a.png and data.png.
        row(block, 2)->findChild<QPushButton*>()->click();
        QCOMPARE(block.attachments(), (QStringList{a, data, b}));
        QCOMPARE(summary(block), QString("a.png;data.png;b.png;"));
        QCOMPARE(rows(block)->count(), 3);

        row(block, 0)->findChild<QPushButton*>()->click();
        QCOMPARE(block.attachments(), (QStringList{data, b}));
        QCOMPARE(row(block, 0)->getAccountNumber(), QString("data.png;"));
        QCOMPARE(rows(block)->count(), 2);
    }

    void clickOnARowShowsItsTextInTheBox()
    {
        AddProductForm block;
        pick(block, writeFile(m_dir.filePath("s/shown.txt"), 1));
        // A left click on a row puts its text into the combo box.
        QTest::mouseClick(row(block, 0), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(block.findChild<QComboBox*>("fileCombox")->currentText(), QString("shown.txt;"));
    }
};

// QTEST_MAIN, since the form, the rows and the message boxes are widgets.
QTEST_MAIN(TestAttachmentRows)
#include "TestAttachmentRows.moc"
