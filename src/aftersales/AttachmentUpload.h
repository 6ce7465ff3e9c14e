#pragma once

#include "Common/FtpUpload.h"

#include <QString>
#include <QStringList>

class KVDAFtpTools;

// How an attachment upload ended: step Done when every file was stored.
struct UploadOutcome
{
    UploadStep step = UploadStep::Done;
    QString detail;
    bool ok() const { return step == UploadStep::Done; }
};

// Uploads the attachments of one declaration or feedback into one new folder and waits for the
// outcome. Files that share a name are all kept: later ones get a numbered name.
namespace AttachmentUpload {

enum class Tree { Repair, Feedback };

// The name each file gets in the folder, in order: its own file name, or for a name taken
// before in the list (case ignored, as some servers do) "name(2).ext", "name(3).ext", ...
QStringList remoteNames(const QStringList& paths);

// Uploads `paths` through `tools` into `folder` under the tree's attachment root, each under its
// remote name, and runs a local event loop until the transfer has ended (the transfer bounds
// its own waits). An empty list uploads nothing and succeeds.
UploadOutcome run(KVDAFtpTools* tools, Tree tree, const QString& folder, const QStringList& paths);

} // namespace AttachmentUpload
