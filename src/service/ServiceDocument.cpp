/*
 * Opens an after-sales document from the System folder in the desktop viewer, or tells the user
 * when the name does not end in pdf or PDF.
 */
#include "service/ServiceDocument.h"

#include "Common/DataManager.h"
#include "shell/ShowToopTipsForm.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void ServiceDocument::open(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    // A mixed-case suffix such as Pdf is refused, and so is an empty name.
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("PDF")) {
        QString text = tr("这份文档不是 PDF 文件，没有打开。");
        if (!fileName.isEmpty())
            text += QLatin1Char('\n') + fileName;
        ShowToopTipsForm::tell(text);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(DataManager::GetInstance()->dirs.systemDir + fileName));
}
