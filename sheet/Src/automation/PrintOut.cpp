/*
 * Prints a workbook by saving a copy into a new temporary folder, converting it to PDF with
 * soffice and passing the PDF to lp. Both programs are looked up in PATH before any folder is
 * made, and each one runs through Run, which spawns it without a shell in its own process group
 * and polls until it exits or its time limit passes. A scoped Cleanup object removes the folder on
 * every return path after it is created, including the profile LibreOffice writes there.
 */
#include "PrintOut.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CodePage.h"

// The process environment, handed to posix_spawn so that each child inherits the caller's
// variables, including PATH.
extern char** environ;

namespace QorSheet::Internal {
namespace {

// Returns the first PATH entry where `name` can be executed by this process, or an empty string;
// an unset PATH falls back to "/usr/bin:/bin". Empty entries are skipped. The `<=` lets the entry
// after the last colon be tried: for "/bin:" the second pass reads an empty entry at the end, and
// start becomes 6, which ends the loop.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string dir = list.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

// Any value that atoi reads as zero or less, including non-numeric text, falls back to 120
// seconds.
int TimeLimit() {
    const char* text = std::getenv("QOR_SHEET_PRINT_SECONDS");
    int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 120;
}

// Runs `args` (no shell) in its own process group; false with `why` set on failure.
bool Run(const std::vector<std::string>& args, CString* why) {
    // The pointers point into `args`, which must outlive the spawn. The trailing null ends the
    // array, as posix_spawn requires.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Group 0 makes the child lead a new group whose id is its pid, which is what kill(-pid) below
    // addresses.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    // Their chatter is no business of the user's; errors still reach stderr.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Standard input comes from /dev/null, so a program that asks a question reads end of file
    // instead of waiting until the deadline.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so args[0] must be the full path from FindProgram.
    int rc = posix_spawn(&pid, args[0].c_str(), &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    CString name(CodePage::Utf8ToCp1251(std::filesystem::path(args[0]).filename().string()));
    if (rc != 0) {
        why->Format("Не удалось запустить %s.", name.GetString());
        return false;
    }
    // Polling every 20 ms with WNOHANG, instead of a blocking wait, is what lets the deadline be
    // checked; waitpid returns 0 while the child still runs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeLimit());
    int status = 0;
    for (;;) {
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0) {
            why->Format("Ошибка ожидания %s.", name.GetString());
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // Its group, so that helpers it started end with it.
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            why->Format("%s не завершился за %d с и был остановлен.", name.GetString(),
                        TimeLimit());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Only a normal exit with status 0 counts as success; a child ended by a signal also fails.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why->Format("%s завершился с ошибкой.", name.GetString());
        return false;
    }
    return true;
}

}  // namespace

BOOL PrintWorkbook(const Workbook& book, const CString& printer, CString* error) {
    std::string soffice = FindProgram("soffice");
    if (soffice.empty()) {
        *error = "Для печати нужен LibreOffice (soffice не найден).";
        return FALSE;
    }
    std::string lp = FindProgram("lp");
    if (lp.empty()) {
        *error = "Для печати нужна программа lp (CUPS).";
        return FALSE;
    }
    // mkdtemp replaces the XXXXXX in `pattern` in place and creates a folder that only this user
    // can open.
    std::string pattern = (std::filesystem::temp_directory_path() / "qor-print-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        *error = "Не удалось создать временную папку для печати.";
        return FALSE;
    }
    const std::string dir = pattern;
    // Declared only after mkdtemp succeeds, so it removes a folder that exists. The error_code
    // overload keeps the destructor from throwing.
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};
    const std::string source = dir + "/book.xlsx";
    try {
        // LibreOffice prints the print area of a hidden sheet too; a hidden sheet is never printed.
        auto copy = Workbook::Load(book.Save(false));
        for (int s = 1; s <= copy->SheetCount(); ++s)
            if (copy->SheetVisibility(s) != Visibility::Visible)
                copy->ClearPrintArea(s);
        if (!copy->SaveAs(CString(CodePage::Utf8ToCp1251(source)), false, error))
            return FALSE;
    } catch (const SheetFailure& failure) {
        *error = failure.Text();
        return FALSE;
    }
    CString why;
    // A UserInstallation inside the temporary folder gives LibreOffice a fresh profile of its own.
    // --outdir makes it write book.pdf next to book.xlsx.
    if (!Run({soffice, "--headless", "--norestore",
              "-env:UserInstallation=file://" + dir + "/profile", "--convert-to", "pdf", "--outdir",
              dir, source},
             &why)) {
        *error = why;
        return FALSE;
    }
    const std::string pdf = dir + "/book.pdf";
    // A zero exit status is not taken on trust: the PDF must also exist and be readable.
    if (::access(pdf.c_str(), R_OK) != 0) {
        *error = "LibreOffice не создал PDF-файл для печати.";
        return FALSE;
    }
    std::vector<std::string> args = {lp};
    if (!printer.IsEmpty()) {
        args.push_back("-d");
        args.push_back(CodePage::Cp1251ToUtf8(printer.str()));
    }
    // "--" ends lp's options, so the file path is never read as an option.
    args.push_back("--");
    args.push_back(pdf);
    if (!Run(args, &why)) {
        *error = why;
        return FALSE;
    }
    return TRUE;
}

}  // namespace QorSheet::Internal
