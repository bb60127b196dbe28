#pragma once

// The appeals manager over the file system: a session knows the projects folder, the host
// describes pupils and their sheet items, and processing prints the sheets found (or saves the
// recordings) and marks each item found once it is printed or saved.
#include <map>
#include <memory>

#include "AppealSession.h"
#include "CString.h"
#include "QorAppealsManagerExport.h"
#include "SlotObject.h"

namespace AppealsManager {

class SheetFinder;

/// The processing result when nothing was printed or saved.
inline constexpr LONG kNothingDone = 2;
/// The processing result when something was.
inline constexpr LONG kSomethingDone = 1;

class QOR_APPEALS_MANAGER_API FileSystemManager : public SlotObject {
public:
    FileSystemManager();

    /// Processes `pupils` with the current settings; the names of registered kinds head the
    /// sheets. kNothingDone or kSomethingDone.
    static LONG Process(PupilsObject& pupils, SheetFinder& finder,
                        const std::map<LONG, CString>& kindNames, bool printList,
                        const CString& pdfFile);

protected:
    HRESULT Call(const SlotInfo& slot, const std::vector<Variant>& args, Variant* result) override;

private:
    // The session keeps no login or password: the file system needs none.
    CString m_projects;
    CString m_imageSheets;
    LONG m_region = 0;
    std::map<LONG, CString> m_kindNames;
};

}  // namespace AppealsManager
