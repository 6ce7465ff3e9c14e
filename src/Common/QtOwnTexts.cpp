/*
 * Switches Qt's Chinese translator on or off; it is loaded once on first success and kept for the
 * run, while a failed load is dropped and tried again next call.
 */
#include "Common/QtOwnTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtOwnTexts {

bool follow(bool english)
{
    static QTranslator* chinese = nullptr;
    if (!chinese) {
        chinese = new QTranslator(QCoreApplication::instance());
        if (!chinese->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"),
                           QStringLiteral("_"),
                           QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
            delete chinese;
            chinese = nullptr;
            return english;
        }
    }
    // Removing first means repeated calls for Chinese install it only once, and a call for English
    // simply leaves it out.
    QCoreApplication::removeTranslator(chinese);  // never installed twice
    if (!english)
        QCoreApplication::installTranslator(chinese);
    return true;
}

}  // namespace QtOwnTexts
