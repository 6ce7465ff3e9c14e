/*
 * Gives each file a unique remote name, starts the tree's folder upload on KVDAFtpTools, and
 * blocks in a local event loop until UploadFinished reports the step and detail.
 */
#include "aftersales/AttachmentUpload.h"

#include "Common/KVDAFtpTools.h"
#include "aftersales/AttachmentList.h"

#include <QEventLoop>
#include <QSet>

namespace {
QString numbered(const QString& name, int number)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("(%1)").arg(number);
    // Example: "a.png" with 2 gives "a(2).png". A name without a dot, or whose only dot is its
    // first character such as ".cfg", gets the suffix at the end.
    return dot > 0 ? name.left(dot) + suffix + name.mid(dot) : name + suffix;
}
} // namespace

QStringList AttachmentUpload::remoteNames(const QStringList& paths)
{
    QStringList names;
    QSet<QString> taken;
    for (const QString& path : paths) {
        const QString own = AttachmentList::fileName(path);
        QString name = own;
        // Two files named Scan.PNG and scan.png get the names Scan.PNG and scan(2).png.
        for (int number = 2; taken.contains(name.toLower()); ++number)
            name = numbered(own, number);
        taken.insert(name.toLower());
        names.append(name);
    }
    return names;
}

UploadOutcome AttachmentUpload::run(KVDAFtpTools* tools, Tree tree, const QString& folder,
                                    const QStringList& paths)
{
    if (paths.isEmpty())
        return {};

    const QStringList names = remoteNames(paths);
    UploadOutcome outcome;
    QEventLoop loop;
    // The connection uses loop as its context, so it ends when run returns and later signals do
    // not reach these locals.
    QObject::connect(tools, &KVDAFtpTools::UploadFinished, &loop,
                     [&](UploadStep step, const QString& detail) {
                         outcome = {step, detail};
                         loop.quit();
                     });
    if (tree == Tree::Repair)
        tools->onCreateFolder(folder, paths, names);
    else
        tools->onCreateFolderProduct(folder, paths, names);
    loop.exec();
    return outcome;
}
