#pragma once

// Prints sheet images and the cover list with Qt's print support: on the default printer, or
// into a PDF file.
#include <filesystem>
#include <optional>
#include <vector>

#include "CString.h"
#include "QorAppealsManagerExport.h"

namespace AppealsManager {

/// One printed sheet: a header line over one frame of an image file; or, with no image, a
/// list of lines (which flows onto further sheets when it is long).
struct PrintPage {
    CString header;
    std::filesystem::path image;
    int frame = 0;
    std::vector<CString> lines;
};

/// The number of frames of an image file (pages of a TIFF); 0 when it cannot be read.
QOR_APPEALS_MANAGER_API int ImageFrames(const std::filesystem::path& image);

/// Prints `pages` as one job, into `pdfFile` (the system's text) or, when it is empty, on the
/// default printer. Per page whether it was printed; none when the job could not be started or
/// finished.
QOR_APPEALS_MANAGER_API std::optional<std::vector<bool>> PrintPages(
    const std::vector<PrintPage>& pages, const CString& pdfFile);

}  // namespace AppealsManager
