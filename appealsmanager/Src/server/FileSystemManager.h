#pragma once

// The appeals manager over the file system: a session knows the projects folder, the host
// describes pupils and their sheet items, and processing prints the sheets found (or saves the
// recordings) and marks each item found once it is printed or saved.
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <memory>

#include "AppealSession.h"
#include "CString.h"
#include "QorAppealsManagerExport.h"
#include "SheetPrinter.h"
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

    using PagePrinter = std::function<std::optional<std::vector<bool>>(
        const std::vector<PrintPage>& pages, const CString& pdfFile)>;

    /// Processes `pupils`: saves the recordings found and prints the sheets found through
    /// `print`, after a cover list when `printList` is set; the names of registered kinds head
    /// the sheets. kNothingDone or kSomethingDone.
    static LONG Process(PupilsObject& pupils, SheetFinder& finder,
                        const std::map<LONG, CString>& kindNames, bool printList,
                        const CString& pdfFile, const PagePrinter& print = PrintPages);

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
