/*
 * Runs the submission steps in order (code, upload, record, then mail). Each of the first three
 * stops at its first failure and records its step in stoppedAt.
 */
#include "aftersales/FeedbackSubmission.h"

#include "Common/DataManager.h"
#include "Common/KVDAFtpTools.h"
#include "Common/MySQLManager.h"
#include "aftersales/RunningCode.h"
#include "sms/ses.h"

#include <QDebug>
#include <QUuid>

FeedbackOutcome FeedbackSubmission::run(ProductFeedback& feedback)
{
    FeedbackOutcome outcome;
    // The code is set on feedback before the upload because feedback.folder() includes it.
    feedback.code = RunningCode::draw();
    if (feedback.code.isEmpty()) {
        outcome.stoppedAt = FeedbackOutcome::Stop::Code;
        return outcome;
    }

    outcome.upload = AttachmentUpload::run(KVDAFtpTools::GetInstance(), AttachmentUpload::Tree::Feedback,
                                           feedback.folder(), feedback.attachments);
    if (!outcome.upload.ok()) {
        outcome.stoppedAt = FeedbackOutcome::Stop::Upload;
        return outcome;
    }

    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QStringList unused;
    if (!MySQLManager::GetInstance()->sendPostRequest(unused, feedback.recordQuery(id, QDate::currentDate()))) {
        outcome.stoppedAt = FeedbackOutcome::Stop::Record;
        return outcome;
    }

    // A failed mail leaves stoppedAt at None, so stored() is true while succeeded() is false.
    outcome.mailSent = ses::GetInstance()->singleSesProduct(
        DataManager::GetInstance()->mail.feedbackMailTo, feedback.mailValues(), QStringLiteral("产品问题建议"));
    qDebug() << (outcome.mailSent ? "邮件发送成功!" : "邮件发送失败!");
    return outcome;
}
