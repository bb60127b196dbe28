/*
 * Implements the manager dispatch object over files on disk. Open stores the projects folder, the
 * image-sheets value and the region, and AddSheetKind fills the kind-name table. Process builds a
 * finder from the stored projects folder and the registry mappings as they are now. Audio items
 * are copied into their target folder, while every other item has its image found and each frame
 * turned into a print page, with an optional cover list first. After the single print job, an item
 * is marked found only if all its pages printed.
 */
#include "FileSystemManager.h"

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "ManagerSettings.h"
#include "PathOnDisk.h"
#include "SafeSave.h"
#include "SheetFinder.h"
#include "SheetPrinter.h"

namespace AppealsManager {

namespace fs = std::filesystem;

namespace {

/// "%s, %s, %s, %s": participant, appeal, sheet kind, barcode.
CString HeaderLine(const PupilData& pupil, const SheetData& sheet,
                   const std::map<LONG, CString>& kindNames) {
    CString participant;
    // Empty name parts are skipped, so an empty second name leaves just the other two parts, one
    // space apart.
    for (const CString* part : {&pupil.surname, &pupil.name, &pupil.secondName}) {
        if (part->IsEmpty())
            continue;
        if (!participant.IsEmpty())
            participant += ' ';
        participant += *part;
    }
    CString kind;
    // A kind without a name is printed as its number; for example, kind 7 without an AddSheetKind
    // call gives "7".
    if (const auto named = kindNames.find(sheet.kind); named != kindNames.end())
        kind = named->second;
    else
        kind.Format("%ld", static_cast<long>(sheet.kind));
    CString line;
    line.Format("%s, %s, %s, %s", participant.GetString(), pupil.appealId.GetString(),
                kind.GetString(), sheet.barcode.GetString());
    return line;
}

/// Copies a recording into `folder` under its own name; the copy replaces an older one whole.
bool SaveAudio(const fs::path& source, const fs::path& folder) {
    std::error_code ec;
    // The target folder is created first, together with any missing parents.
    fs::create_directories(folder, ec);
    if (ec)
        return false;
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    const CString target = Platform::FromDiskPath((folder / source.filename()).string());
    CString error;
    return Platform::SaveFileAtomically(
               target,
               [&in](Platform::SafeSaveSink& sink, CString*) {
                   char buffer[64 * 1024];
                   // The loop also writes the last short block: read fails at end of file, but
                   // gcount still holds what was read.
                   while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
                       if (!sink.Write(buffer, static_cast<size_t>(in.gcount())))
                           return false;
                   // Only a real read error fails the copy; reaching end of file counts as
                   // success.
                   return !in.bad();
               },
               &error) != FALSE;
}

}  // namespace

FileSystemManager::FileSystemManager()
    : SlotObject({&AppealsMngrInterface()}, "AppealsMngr", nullptr) {}

HRESULT FileSystemManager::Call(const SlotInfo& slot, const std::vector<Variant>& args,
                                Variant* result) {
    switch (slot.slot) {
        // Arguments 4 to 6 are the projects folder, the image-sheets value and the region; if any
        // of them fails to convert, the stored session is left unchanged.
        case Mngr::Open.slot: {
            // Server, login and password are not read: a file-system session has no use for them.
            CString projects, imageSheets;
            LONG region = 0;
            if (FAILED(ReadText(args[4], &projects)) || FAILED(ReadText(args[5], &imageSheets)) ||
                FAILED(ReadLong(args[6], &region)))
                return DISP_E_TYPEMISMATCH;
            m_projects = projects;
            m_imageSheets = imageSheets;
            m_region = region;
            return S_OK;
        }
        // Each call reads the mappings afresh, so registry changes apply without calling Open
        // again.
        case Mngr::IsReady.slot:
            *result = Variant(SheetFinder(m_projects, ReadManagerSettings().mappings).IsReady());
            return S_OK;
        case Mngr::Process.slot: {
            // The first argument must be a pupils collection of this module's own type; any other
            // dispatch object is refused with E_INVALIDARG.
            if (args[0].Type() != VT_DISPATCH || !args[0].GetDispatch())
                return E_POINTER;
            auto* pupils = dynamic_cast<PupilsObject*>(args[0].GetDispatch());
            if (!pupils)
                return E_INVALIDARG;
            bool printList = false;
            // Argument 2 decides whether the cover list is printed.
            if (HRESULT hr = ReadBool(args[2], &printList); FAILED(hr))
                return hr;
            const ManagerSettings settings = ReadManagerSettings();
            SheetFinder finder(m_projects, settings.mappings);
            *result = Variant(static_cast<int>(
                Process(*pupils, finder, m_kindNames, printList, settings.pdfFile)));
            return S_OK;
        }
        // The new collection reports to the same observer as the manager.
        case Mngr::Pupils.slot:
            *result = Variant(new PupilsObject(GetObserver()), false);
            return S_OK;
        case Mngr::AddSheetKind.slot: {
            LONG kind = 0;
            CString name;
            if (FAILED(ReadLong(args[0], &kind)) || FAILED(ReadText(args[1], &name)))
                return DISP_E_TYPEMISMATCH;
            // A repeated kind replaces its earlier name.
            m_kindNames[kind] = name;
            return S_OK;
        }
    }
    return DISP_E_MEMBERNOTFOUND;
}

LONG FileSystemManager::Process(PupilsObject& pupils, SheetFinder& finder,
                                const std::map<LONG, CString>& kindNames, bool printList,
                                const CString& pdfFile, const PagePrinter& print) {
    int done = 0;
    std::vector<PrintPage> pages;
    // Per printed sheet item, the range of its pages in `pages`.
    struct Planned {
        SheetData* sheet;
        size_t first;
        size_t count;
    };
    std::vector<Planned> planned;
    std::vector<CString> cover;
    for (size_t p = 0; p < pupils.Count(); ++p) {
        PupilObject& pupil = pupils.At(p);
        for (size_t s = 0; s < pupil.Sheets().Count(); ++s) {
            SheetData& sheet = pupil.Sheets().At(s).Data();
            // found is reset first, so a sheet that is not found or not printed in this run reads
            // false.
            sheet.found = false;
            if (sheet.kind == kAudioKind) {
                // For an audio item, the barcode is the recording name; the copy goes to
                // sheet.folder and counts at once, without printing.
                const auto source = finder.FindAudio(sheet.barcode, sheet.project);
                const auto folder = finder.TargetFolder(sheet.folder);
                if (source && folder && SaveAudio(*source, *folder)) {
                    sheet.found = true;
                    ++done;
                }
                continue;
            }
            const CString header = HeaderLine(pupil.Data(), sheet, kindNames);
            const auto image = finder.FindImage(sheet.file, sheet.project);
            // A frame count of 0 covers both a missing file and an unreadable one; either way, the
            // item gets only a cover line.
            const int frames = image ? ImageFrames(*image) : 0;
            cover.push_back(header + ": " + (frames > 0 ? "найден" : "не найден"));
            if (frames == 0)
                continue;
            // planned keeps pointers into the sheet data, which stay valid only while the
            // collection is not changed during this call.
            planned.push_back({&sheet, pages.size(), static_cast<size_t>(frames)});
            for (int frame = 0; frame < frames; ++frame)
                pages.push_back({header, *image, frame, {}});
        }
    }
    if (printList && !cover.empty()) {
        // The cover list goes first, so every planned range shifts by one; for example, an item on
        // pages 0 and 1 moves to pages 1 and 2.
        pages.insert(pages.begin(), PrintPage{CString(), fs::path(), 0, cover});
        for (Planned& item : planned)
            ++item.first;
    }
    // With nothing to print, for example only audio items, no job is started.
    if (pages.empty())
        return done > 0 ? kSomethingDone : kNothingDone;
    // If the whole job fails, no printed item is marked, and only audio copies count.
    const auto printed = print(pages, pdfFile);
    if (printed) {
        for (const Planned& item : planned) {
            // One unprinted frame keeps the whole item unmarked.
            bool all = true;
            for (size_t i = item.first; i < item.first + item.count; ++i)
                all = all && (*printed)[i];
            if (all) {
                item.sheet->found = true;
                ++done;
            }
        }
    }
    return done > 0 ? kSomethingDone : kNothingDone;
}

}  // namespace AppealsManager
