#pragma once

#include "aftersales/AttachmentUpload.h"
#include "aftersales/RepairDeclaration.h"
#include "aftersales/SmtpMail.h"

class Sms;

// What one repair submission achieved.
struct RepairOutcome
{
    // The step that stopped the submission before anything was stored.
    enum class Stop { None, Code, Upload, Rows };

    Stop stoppedAt = Stop::None;
    UploadOutcome upload;
    SmtpOutcome mail;
    bool smsSent = false;

    bool stored() const { return stoppedAt == Stop::None; }
    bool succeeded() const { return stored() && mail.ok() && smsSent; }
};

// Runs a checked repair declaration: draws its two codes, uploads the attachments into the
// folder of the find code, stores one row per product, mails the report and sends the register
// code by SMS through sms. A code that cannot be drawn, a failed upload or rows that cannot be
// stored end it before anything is stored; once the rows are stored, mail and SMS both go out
// and their failures are reported. Blocks the caller, with local event loops while the upload
// and the SMS run.
namespace RepairSubmission {

RepairOutcome run(RepairDeclaration& declaration, Sms* sms);

// Sends code to mobile by SMS and waits for the service's answer.
bool sendCode(Sms* sms, const QString& mobile, const QString& code);

} // namespace RepairSubmission
