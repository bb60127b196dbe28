#pragma once

// The words and common cells every protocol page shares, apart from the appeal they come from.
#include <ctime>
#include <functional>

#include "AppendixPrinter.h"
#include "CString.h"
#include "QorControlACExport.h"

namespace AppendixPrinterWords {

/// The form letter and the role words of one appeal type.
struct Words {
    char formLetter = 'Н';
    CString procedures;
    CString person;
    CString commissionAdjective;
    CString procedure;
    CString personGenitive;
    CString commissionAbbreviation;
};

/// The words of appeal type `type` from region `region` (region 50 has its own commission).
QOR_CONTROLAC_API Words ForAppeal(long type, long region);

/// The clock the pages take their dates from (the system's); tests put a fixed one in its place.
QOR_CONTROLAC_API std::function<std::time_t()>& ProtocolClock();

/// `code` formatted "%02d", cut to its first two characters.
QOR_CONTROLAC_API CString TwoDigits(long code);

/// A kind-2 entry that writes the first `count` characters of `text` one per cell to the right;
/// a negative `count` writes them all.
QOR_CONTROLAC_API CAppealPrinter::cell_t Boxes(const CString& name, int row, int column,
                                               const CString& text, int count = -1);

/// The texts of the common cells.
struct Common {
    CString appealNumber;
    CString identity;
    CString person;
    CString fullNameAndDoc;
    CString region;
    CString subject;
    CString day;
    CString month;
    CString year;
};

/// Adds the cells that page number `page` shares with the others.
QOR_CONTROLAC_API void AddCommon(CAppealPrinter::page_t& page, long number, const Common& texts);

/// Adds the signature block of appendix pages 5 and 6 (appeals only); other pages get nothing.
QOR_CONTROLAC_API void AddSignatureBlock(CAppealPrinter::page_t& page, long number,
                                         const Words& words, long region);

/// The texts of the protocol form (pages 1 to 3) drawn from the appeal's records.
struct Form {
    CString region;
    CString regionName;
    CString subject;
    CString subjectName;
    CString stationCode;
    CString auditoriumCode;
    CString schoolCode;
    CString schoolName;
    CString surname;
    CString name;
    CString secondName;
    CString document;
    CString day;
    CString month;
    CString year;
    CString stuffCode;
    BOOL hasAudio = FALSE;
    CString audioSheetCode;
    CString mark5;
};

/// Adds the protocol form's own cells for the run `data`.
QOR_CONTROLAC_API void AddForm(CAppealPrinter::page_t& page, const CAppealPrinter::Print2AP& data,
                               const Words& words, const Form& texts);

/// Adds the decision page of a computer-delivered examination (page 8).
QOR_CONTROLAC_API void AddDecisionPage(CAppealPrinter::page_t& page, const Words& words,
                                       const CString& container, const CString& file);

}  // namespace AppendixPrinterWords
