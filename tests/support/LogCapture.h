#pragma once

#include <QString>
#include <QStringList>

// Collects every Qt log line written while it lives (and still lets them through), so that tests
// can prove what never reaches the log: keys, passwords, codes.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    QString text() const { return m_lines.join('\n'); }

private:
    QStringList m_lines;
};
