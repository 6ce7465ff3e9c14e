/*
 * Implements the steps the device pages share. The receiver check and the job runner both wait for
 * the link through LinkWait first, and both give up when it stays busy. The file-name helper
 * strips anything that could lead out of a folder.
 */
#include "devicepages/DevicePages.h"

#include "UsbManage/PageHandshakes.h"
#include "devicepages/ProgressForm.h"
#include "shell/LinkWait.h"
#include "shell/ShowToopTipsForm.h"
#include "shell/WindowPlacement.h"

bool DevicePages::receiverCheckPasses()
{
    if (!LinkWait::untilFree())
        return false;
    const ReceiverCheck check = checkReceiver();
    if (check == ReceiverCheck::On)
        ShowToopTipsForm::tell(tr("请关闭接收机再操作"));
    // NoAnswer passes so that the job itself can report the silent transmitter; On fails after the
    // hint, and any other result fails without one.
    return check == ReceiverCheck::Off || check == ReceiverCheck::NoAnswer;
}

int DevicePages::runJob(bool offline, const QString& title, int type, const QString& arg)
{
    if (!LinkWait::untilFree())
        return JobNotStarted;
    // Without the window (never the case in the program) the job still runs, centred on screen.
    ProgressForm dialog(topLevelOfClass(offline ? "OffineForm" : "MainWidget"), title, type, arg);
    return dialog.exec();
}

QString DevicePages::safeFileName(const QString& name)
{
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    safe.remove(QChar(0));
    // Example: "../a/b" becomes ".._a_b" after the replace, then "_a_b" here.
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    return safe;
}
