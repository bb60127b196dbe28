#pragma once

// Qt's own texts (standard buttons, file dialogs, the calendar) in the programs' language: every
// program with windows makes one right after its QApplication.
#include <QLocale>
#include <memory>

#include "QorUtilExport.h"

class QTranslator;

namespace QorUtilLibrary {

/// Loads Qt's Russian catalogue from Qt's translations folder and makes Russian the default
/// QLocale, so month and day names read Russian. Number formats of files do not follow QLocale.
/// Undone when it goes; without the catalogue the texts stay Qt's own.
class QOR_UTIL_API CQtLanguage {
public:
    CQtLanguage();
    ~CQtLanguage();
    CQtLanguage(const CQtLanguage&) = delete;
    CQtLanguage& operator=(const CQtLanguage&) = delete;

    /// Whether the catalogue was found and installed.
    bool Loaded() const { return m_translator != nullptr; }

private:
    std::unique_ptr<QTranslator> m_translator;
    QLocale m_previousLocale;
};

}  // namespace QorUtilLibrary
