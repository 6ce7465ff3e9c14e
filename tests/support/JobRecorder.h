#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>

// Runs one device worker to its end and records what it reported: the progress values and its
// closing signals (sendError, sendCusse and, where the worker has it, differentType).
class JobRecorder : public QObject
{
    Q_OBJECT
public:
    // Starts the worker, waits for run() to return and keeps the signals it sent.
    void run(QThread* job);
    // Only starts it; the caller waits for it.
    void start(QThread* job);

    QList<int> progress;
    QStringList errors;
    QStringList successes;
    QStringList questions;

    // Exactly one closing signal was sent.
    bool endedOnce() const { return errors.size() + successes.size() + questions.size() == 1; }
    // "error: <text>", "success: <text>" or "different: <text>" for the one closing signal.
    QString ending() const;

public slots:
    void onProgress(int percent) { progress.append(percent); }
    void onError(const QString& text) { errors.append(text); }
    void onSuccess(const QString& text) { successes.append(text); }
    void onDifferent(const QString& text) { questions.append(text); }
};
