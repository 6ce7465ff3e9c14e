#pragma once

#include <QString>
#include <QtTest>

// Rows of answer forms of the cloud doubles (their recipient switch, clouddoubles.py) for a client
// that reads at most `bound` bytes of an answer: columns "words" and "ok", whether the client
// takes the service's acceptance in that form. It asks for the answer unpacked, so one that comes
// packed all the same, or longer than the bound, is a failure whatever it says.
inline void addCloudAnswerForms(qint64 bound)
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("ok");
    QTest::newRow("labelled none") << "label=none" << true;
    QTest::newRow("as long as the bound") << QString("pad=%1").arg(bound) << true;
    QTest::newRow("as long as the bound, chunked") << QString("pad=%1 chunked").arg(bound) << true;
    QTest::newRow("packed with gzip though not asked") << "gzip" << false;
    QTest::newRow("labelled gzip, sent plain") << "label=gzip" << false;
    QTest::newRow("one byte over the bound, chunked") << QString("pad=%1 chunked").arg(bound + 1) << false;
}
