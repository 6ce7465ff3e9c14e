#pragma once

#include <QCoreApplication>
#include <QTranslator>

// The program's English catalogue, installed for as long as the object lives; widgets built
// meanwhile take their English texts.
class EnglishCatalogue
{
public:
    EnglishCatalogue()
    {
        m_loaded = m_translator.load(QStringLiteral(":/en.qm"));
        QCoreApplication::installTranslator(&m_translator);
    }
    ~EnglishCatalogue() { QCoreApplication::removeTranslator(&m_translator); }
    EnglishCatalogue(const EnglishCatalogue&) = delete;
    EnglishCatalogue& operator=(const EnglishCatalogue&) = delete;

    bool loaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};
