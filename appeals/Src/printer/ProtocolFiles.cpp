/*
 * Finds the protocol workbook template and names the filled copies. FindTemplate asks the dynamic
 * loader which file holds this code and passes that folder to FindTemplateIn. FindTemplateIn tries
 * the template there first, then under "qor" in each XDG data folder in order, and converts the
 * chosen path from UTF-8 to code page 1251 for CString. CopyName picks a file-name pattern from
 * the exam flags and puts the folder in front of it.
 */
#include "ProtocolFiles.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CodePage.h"

namespace AppendixPrinterFiles {

namespace {

const char kTemplate[] = "protocol-all.xltx";

std::string LibraryFolder() {
    // dladdr on FindTemplate's own address gives the path of the shared object holding it. When
    // that fails or gives no name, "." is used, as it is for a bare file name without a slash.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FindTemplate), &info) == 0 || !info.dli_fname)
        return ".";
    std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::vector<std::string> DataFolders() {
    std::vector<std::string> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && *home)
        folders.emplace_back(home);
    else if (const char* user = std::getenv("HOME"); user && *user)
        folders.push_back(std::string(user) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    // Splits on colons and skips empty entries: for "a::b" the steps are [0,1) giving "a", [2,2)
    // skipped, [3,4) giving "b", then start 5 ends the loop.
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(':', start), list.size());
        if (end > start)
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// Only reading is needed: the template is opened and never written.
bool Readable(const std::string& path) {
    return ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

CString FindTemplate(CString& beside) {
    return FindTemplateIn(LibraryFolder(), beside);
}

CString FindTemplateIn(const std::string& libraryFolder, CString& beside) {
    const std::string local = libraryFolder + "/" + kTemplate;
    // beside is set before the readability check, so the caller gets the library-side path even
    // when the template is found elsewhere or not at all.
    beside = CString(CodePage::Utf8ToCp1251(local).c_str());
    if (Readable(local))
        return beside;
    for (const std::string& folder : DataFolders()) {
        const std::string path = folder + "/qor/" + kTemplate;
        if (Readable(path))
            return CString(CodePage::Utf8ToCp1251(path).c_str());
    }
    return CString();
}

CString CopyName(const CString& folder, BOOL javExam, short kind, BOOL oral, BOOL oralFull) {
    const char* format = nullptr;
    // A JAV exam outranks kind and the oral flags; kind 2 takes the R names and any other kind the
    // AP-OLK ones; oralFull matters only when oral is set.
    if (javExam)
        format = "%sProtocol-jav-olk.xlsx";
    else if (kind == 2)
        format = !oral      ? "%sProtocol-R.xlsx"
                 : oralFull ? "%sProtocol-R-Oral-Full.xlsx"
                            : "%sProtocol-R-Oral.xlsx";
    else
        format = !oral      ? "%sProtocol-AP-OLK.xlsx"
                 : oralFull ? "%sProtocol-AP-Oral-Full-OLK.xlsx"
                            : "%sProtocol-AP-Oral-OLK.xlsx";
    CString name;
    name.Format(format, folder.GetString());
    return name;
}

}  // namespace AppendixPrinterFiles
