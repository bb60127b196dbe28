#pragma once

// Exports of the lists the appeal dialogs find: participants to a delimited text file or to a
// workbook. The appeal and correction lists have the same entries, which do nothing.
#include "CString.h"
#include "QorControlACExport.h"

namespace SCHEME {
class CScheme;
}
namespace RBD {
class CRegionArray;
}
class CParticipantSelector;
class CParticipantArray;
class CAppealSelector;
class CAppealArray;
class CCorrectionSelector;
class CCorrectionArray;

namespace ObjectExporter {

/// Asks for a text file (proposed in `folder`) and writes one '#'-separated row per participant.
QOR_CONTROLAC_API void ToCSV(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                             const CParticipantSelector& selector,
                             const CParticipantArray& participants, const CString& folder);
/// Asks for a workbook file (proposed in `folder`) and writes the filter and the participants
/// through "Excel.Application".
QOR_CONTROLAC_API void ToEXCEL(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                               const CParticipantSelector& selector,
                               const CParticipantArray& participants, const CString& folder);

QOR_CONTROLAC_API void ToCSV(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                             const CAppealSelector& selector, const CAppealArray& appeals,
                             const CString& folder);
QOR_CONTROLAC_API void ToEXCEL(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                               const CAppealSelector& selector, const CAppealArray& appeals,
                               const CString& folder);
QOR_CONTROLAC_API void ToCSV(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                             const CCorrectionSelector& selector,
                             const CCorrectionArray& corrections, const CString& folder);
QOR_CONTROLAC_API void ToEXCEL(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                               const CCorrectionSelector& selector,
                               const CCorrectionArray& corrections, const CString& folder);

}  // namespace ObjectExporter
