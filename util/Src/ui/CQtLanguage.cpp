/*
 * Switches Qt to Russian for the lifetime of the object: it sets the default locale and installs
 * the qtbase Russian translator, and the destructor removes the translator and restores the locale
 * held in m_previousLocale.
 */
#include "CQtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QorUtilLibrary {

CQtLanguage::CQtLanguage() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto translator = std::make_unique<QTranslator>();
    // The translator is kept only if it both loads and installs; otherwise it is destroyed here,
    // and the destructor has nothing to remove.
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        m_translator = std::move(translator);
}

CQtLanguage::~CQtLanguage() {
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    QLocale::setDefault(m_previousLocale);
}

}  // namespace QorUtilLibrary
