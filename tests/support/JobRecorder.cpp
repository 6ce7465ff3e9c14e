/*
 * Connects a worker's reporting signals by their string signatures, so any QThread that declares
 * them fits, and then starts it. ending() joins the recorded closing texts: errors first, then
 * successes, then questions.
 */
#include "support/JobRecorder.h"

#include <QMetaObject>

void JobRecorder::run(QThread* job)
{
    start(job);
    job->wait();
}

void JobRecorder::start(QThread* job)
{
    // Direct connections: the lists are filled on the worker's thread and read after wait().
    connect(job, SIGNAL(sendProgress(int)), this, SLOT(onProgress(int)), Qt::DirectConnection);
    connect(job, SIGNAL(sendError(QString)), this, SLOT(onError(QString)), Qt::DirectConnection);
    connect(job, SIGNAL(sendCusse(QString)), this, SLOT(onSuccess(QString)), Qt::DirectConnection);
    // Only some workers declare differentType; connecting it on the others would fail.
    if (job->metaObject()->indexOfSignal("differentType(QString)") >= 0)
        connect(job, SIGNAL(differentType(QString)), this, SLOT(onDifferent(QString)),
                Qt::DirectConnection);
    job->start();
}

QString JobRecorder::ending() const
{
    QStringList all;
    for (const QString& text : errors)
        all << "error: " + text;
    for (const QString& text : successes)
        all << "success: " + text;
    for (const QString& text : questions)
        all << "different: " + text;
    // If several closing signals were sent, all of them show, e.g. "error: a | success: b".
    return all.join(" | ");
}
