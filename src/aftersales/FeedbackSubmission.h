#pragma once

#include "aftersales/AttachmentUpload.h"
#include "aftersales/ProductFeedback.h"

// What one feedback submission achieved.
struct FeedbackOutcome
{
    // The step that stopped the submission before the record was stored.
    enum class Stop { None, Code, Upload, Record };

    Stop stoppedAt = Stop::None;
    UploadOutcome upload;
    bool mailSent = false;

    bool stored() const { return stoppedAt == Stop::None; }
    bool succeeded() const { return stored() && mailSent; }
};

// Runs a checked feedback: draws its code, uploads the attachments into the folder of the
// account's phone number and the code, stores the record in the web table ProductWidget and
// sends the feedback mail through the cloud e-mail service. A code that cannot be drawn, a failed
// upload or a refused record end it; a failed mail is reported after the record was stored.
namespace FeedbackSubmission {

FeedbackOutcome run(ProductFeedback& feedback);

} // namespace FeedbackSubmission
