/*
 * Runs one repair submission in a fixed order: codes, attachment upload, row insert, then mail and
 * SMS. If any of the first three steps fails, the run ends with that step's Stop value, so nothing
 * is stored without both codes and a completed upload. Once the rows are stored, mail and SMS are
 * both tried and their results only recorded in the outcome.
 */
#include "aftersales/RepairSubmission.h"

#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "Common/KVDAFtpTools.h"
#include "aftersales/RunningCode.h"
#include "sms/Sms.h"

#include <QDate>
#include <QEventLoop>

RepairOutcome RepairSubmission::run(RepairDeclaration& declaration, Sms* sms)
{
    RepairOutcome outcome;
    declaration.registerCode = RunningCode::draw();
    // The second code is drawn only when the first one came back. Either one failing ends the run
    // at Stop::Code, and registerCode may already be set on the declaration by then.
    const QString second = declaration.registerCode.isEmpty() ? QString() : RunningCode::draw();
    if (second.isEmpty()) {
        outcome.stoppedAt = RepairOutcome::Stop::Code;
        return outcome;
    }
    // findCode is "TH", the current date as eight digits and the second code, so at least 16
    // characters long.
    declaration.findCode = QStringLiteral("TH") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + second;

    const QStringList paths = declaration.allAttachments();
    if (!paths.isEmpty()) {
        // A transfer of its own for each declaration, as the upload keeps its connection.
        KVDAFtpTools transfer;
        outcome.upload = AttachmentUpload::run(&transfer, AttachmentUpload::Tree::Repair,
                                               declaration.findCode, paths);
        if (!outcome.upload.ok()) {
            outcome.stoppedAt = RepairOutcome::Stop::Upload;
            return outcome;
        }
    }

    // With no products storeRows returns true, so the run goes on to mail and SMS without any
    // rows.
    if (!declaration.storeRows()) {
        outcome.stoppedAt = RepairOutcome::Stop::Rows;
        return outcome;
    }

    const MailSet& mail = DataManager::GetInstance()->mail;
    const AppConfig& config = AppConfig::instance();
    const SmtpAccount account{config.smtp.host, config.smtp.port, mail.sendUser, mail.sendPwd, config.tlsCaFile};
    outcome.mail = SmtpMail::send(account, declaration.reportMail(mail.sendUser, mail.repairMailTo));
    // The SMS goes to the contact phone; contact.value gives an empty string when the list is too
    // short.
    outcome.smsSent = sendCode(sms, declaration.contact.value(RepairDeclaration::Phone),
                               declaration.registerCode);
    return outcome;
}

bool RepairSubmission::sendCode(Sms* sms, const QString& mobile, const QString& code)
{
    bool answered = false;
    bool sent = false;
    QEventLoop loop;
    // The lambda keeps only answers for this mobile and code. Using the loop as context object
    // drops the connection when the function returns.
    QObject::connect(sms, &Sms::sendFinished, &loop,
                     [&](const QString& number, const QString& content, bool ok) {
                         if (number != mobile || content != code)
                             return;
                         answered = true;
                         sent = ok;
                         loop.quit();
                     });
    // Called by name, as every form reaches its sender; the answer arrives later.
    QMetaObject::invokeMethod(sms, "singleCode", Q_ARG(QString, mobile), Q_ARG(QString, code));
    // When sms lives in this thread, the answer may already have come during invokeMethod, so the
    // loop runs only if it is still awaited.
    if (!answered)
        loop.exec();
    return sent;
}
