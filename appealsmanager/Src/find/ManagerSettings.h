#pragma once

// The manager's own settings in the registry store (current user): where printing goes and how
// the Windows paths the host stores map onto this machine's mount points.
#include <vector>

#include "CString.h"
#include "QorAppealsManagerExport.h"

namespace AppealsManager {

inline constexpr char kSettingsKey[] = "Software\\QorAppealsManager";
/// Text value of kSettingsKey: a PDF file that receives the printed pages instead of the default
/// printer; empty or missing: the default printer.
inline constexpr char kPdfFileValue[] = "PdfFile";
/// Each text value of this key maps a drive ("S:") or share ("\\server\share") prefix, its
/// name, onto a mount point, its data.
inline constexpr char kPathMapKey[] = "Software\\QorAppealsManager\\PathMap";

struct PathMapping {
    CString prefix;
    CString mountPoint;
};

struct ManagerSettings {
    CString pdfFile;
    std::vector<PathMapping> mappings;
};

/// The settings as stored now; missing ones are empty.
QOR_APPEALS_MANAGER_API ManagerSettings ReadManagerSettings();

}  // namespace AppealsManager
