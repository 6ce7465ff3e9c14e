#pragma once

#include <QCoreApplication>
#include <QTranslator>

// The program's English catalogue, installed (when wanted) for as long as the object lives;
// widgets built meanwhile take their English texts.
class EnglishCatalogue
{
public:
    explicit EnglishCatalogue(bool wanted = true)
    {
        if (wanted && m_translator.load(QStringLiteral(":/en.qm")))
            m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    ~EnglishCatalogue()
    {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
    }
    EnglishCatalogue(const EnglishCatalogue&) = delete;
    EnglishCatalogue& operator=(const EnglishCatalogue&) = delete;

private:
    QTranslator m_translator;
    bool m_installed = false;
};
