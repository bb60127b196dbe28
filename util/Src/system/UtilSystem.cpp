/*
 * Provides the system helpers of UTIL for a desktop where the program runs under Qt: copying text
 * to the clipboard, writing desktop-entry shortcuts, version texts and a fixed table of process
 * condition names. Text arrives in code page 1251 through CString and is turned into UTF-8 or
 * UTF-16 before it reaches the terminal, the clipboard, files or desktop entries, and back into
 * 1251 for results. Paths pass through SystemDiskPath before the file system sees them. The
 * helpers in the unnamed namespace escape desktop-entry text and read os-release, and no function
 * keeps state between calls.
 */
#include "UtilSystem.h"

#include <sys/stat.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QThread>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "CCommentCreater.h"
#include "CVersion.h"
#include "CodePage.h"
#include "ModulePath.h"
#include "Notifier.h"
#include "QorEdition.h"
#include "SafeSave.h"
#include "UtilSystemInternal.h"
#include "HexText.h"

namespace fs = std::filesystem;

namespace {

// Diagnostic output goes to the terminal, which reads UTF-8.
void WriteDiagnostic(const CString& text) {
    // The text is converted first, then every carriage return is dropped, so text written with
    // \r\n line ends reaches stderr with plain \n.
    std::string out = CodePage::Cp1251ToUtf8(text.str());
    std::string clean;
    clean.reserve(out.size());
    for (char c : out)
        if (c != '\r')
            clean += c;
    std::fputs(clean.c_str(), stderr);
    std::fflush(stderr);
}

// Desktop entry string values: backslash and control characters escaped.
std::string DesktopValue(const std::string& text) {
    std::string out;
    // Only backslash, newline, tab and carriage return are escaped, and every other byte is copied
    // as is, including UTF-8 sequences. A tab becomes the two characters \t and a backslash
    // becomes \\.
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// One quoted argument of an Exec line: the launcher must see the path as one argument, with
// no field codes and nothing for a shell to expand.
std::string DesktopExecArgument(const std::string& path) {
    // Traced for /x$y: the quoting loop gives "/x\$y", and DesktopValue then doubles the backslash
    // to "/x\\$y", because desktop-entry string escaping is undone before the Exec line is split
    // into arguments.
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // Doubling % leaves a literal percent sign, so a path such as /data/50% is not read as a
        // field code.
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return DesktopValue(quoted);
}

// Builds a file URL by copying letters, digits and / - . _ ~ unchanged. Every other byte, UTF-8
// bytes included, becomes % followed by two digits from Platform::HexDigitChar, the high half
// first.
std::string FileUrl(const std::string& path) {
    std::string url = "file://";
    for (unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += Platform::HexDigitChar(c >> 4);
            url += Platform::HexDigitChar(c);
        }
    }
    return url;
}

// CreateShortcut refuses a target that holds any byte below 0x20 or equal to 0x7F. Bytes from 0x80
// up pass, because the loop reads them as unsigned.
bool HasControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// Reads the first four bytes. A file that is missing or unreadable, or shorter than four bytes,
// fails the read and counts as not ELF.
bool IsElfFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, sizeof magic) && magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' &&
           magic[3] == 'F';
}

// Values of os-release: KEY=value, the value optionally quoted, with backslash escapes.
std::map<std::string, std::string> ReadOsRelease() {
    std::map<std::string, std::string> values;
    std::ifstream in("/etc/os-release");
    // The /usr/lib copy is read only when /etc/os-release cannot be opened. When neither can be
    // opened, the map stays empty.
    if (!in)
        in.open("/usr/lib/os-release");
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        // Blank lines, comments and lines without '=' are skipped. The key is everything before
        // the first '=', and a later line with the same key replaces an earlier one.
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        std::string raw = line.substr(eq + 1);
        std::string value;
        char quote = 0;
        // An opening quote is dropped, and reading stops at the matching quote. An unquoted value
        // runs to the end of the line. Example: NAME="A \"B\"" gives A "B".
        if (!raw.empty() && (raw[0] == '"' || raw[0] == '\'')) {
            quote = raw[0];
            raw.erase(0, 1);
        }
        for (size_t i = 0; i < raw.size(); ++i) {
            if (quote && raw[i] == quote)
                break;
            // A backslash makes the next character literal, and a backslash at the very end is
            // kept as is.
            if (raw[i] == '\\' && i + 1 < raw.size())
                ++i;
            value += raw[i];
        }
        values[line.substr(0, eq)] = value;
    }
    return values;
}

}  // namespace

namespace UTIL {

void CopyToClipboard(HWND, CString text) {
    const std::string_view bytes(text.GetString());  // the clipboard text ends at a zero byte
    if (bytes.empty())
        return;
    // qobject_cast yields null when the application object is not a QGuiApplication, so console
    // runs take the message path below.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without the program's GUI object, or away from its thread, there is no clipboard to open.
    if (!app || QThread::currentThread() != app->thread() || !QGuiApplication::clipboard()) {
        AfxMessageBox("Невозможно открыть буфер обмена", MB_OK);
        return;
    }
    // The CString holds code page 1251, which is converted to UTF-16 for QString.
    const QString value = QString::fromStdU16String(CodePage::Cp1251ToUtf16(bytes));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(value);
    // Reading the text back checks that the clipboard took it. A mismatch is shown in a message
    // box, and the function still returns nothing.
    if (clipboard->text() != value)
        AfxMessageBox("Невозможно скопировать данные в буфер обмена", MB_OK);
}

// Writes a desktop entry file at the link path. Returns 1 on success, or 0 with the message placed
// in *error through CCommentCreater.
int CreateShortcut(CString target, CString link, CString description, CString* error) {
    CCommentCreater comment(error, "::CreateShortcut");
    const char failed[] = "Ошибка создания ярлыка.";
    const std::string targetPath = QorUtil::Internal::SystemDiskPath(target.str());
    // An empty disk path, an empty link or a control character in the target each fail before
    // anything is written.
    if (targetPath.empty() || link.IsEmpty() || HasControlCharacter(targetPath)) {
        comment.CreateComment(failed, 0);
        return 0;
    }
    CString linkPath = link;
    // Example: links\App.LNK becomes links/App.desktop. The suffix check ignores case, and a name
    // with any other suffix keeps it.
    linkPath.Replace('\\', '/');
    if (linkPath.Right(4).CompareNoCase(".lnk") == 0)
        linkPath = linkPath.Left(linkPath.GetLength() - 4) + ".desktop";
    const fs::path diskLink = QorUtil::Internal::SystemDiskPath(linkPath.str());

    std::error_code ec;
    std::string entry = "[Desktop Entry]\n";
    // A folder becomes a Link entry opened through its file URL. Anything else becomes an
    // Application entry that runs the target, including a path that does not exist yet, since
    // is_directory with an error code then returns false.
    if (fs::is_directory(targetPath, ec)) {
        entry += "Type=Link\n";
        entry += "URL=" + FileUrl(targetPath) + "\n";
    } else {
        entry += "Type=Application\n";
        entry += "Exec=" + DesktopExecArgument(targetPath) + "\n";
    }
    // The visible name of the entry is the link file's own name without its suffix, not the
    // target's name.
    entry += "Name=" + DesktopValue(diskLink.stem().string()) + "\n";
    if (!description.IsEmpty())
        entry += "Comment=" + DesktopValue(CodePage::Cp1251ToUtf8(description.str())) + "\n";

    // A failed save reports the same message as bad input.
    if (!Platform::SaveFileAtomically(linkPath, entry, nullptr)) {
        comment.CreateComment(failed, 0);
        return 0;
    }
    // Desktops start only entries their owner may execute.
    struct stat st {};
    if (::stat(diskLink.c_str(), &st) == 0)
        ::chmod(diskLink.c_str(), (st.st_mode & 07777) | ((st.st_mode & 0444) >> 2));
    return 1;
}

// Answers only for a regular ELF file in the same folder as this library, after canonical has
// resolved links on both sides. The text is then this library's own version, not one read from the
// file. A null or empty path, or any other file, gives an empty CString.
CString GetAppVerInfo(const char* path) {
    if (!path || !*path)
        return CString();
    std::error_code ec;
    const fs::path file = fs::canonical(QorUtil::Internal::SystemDiskPath(path), ec);
    if (ec || !fs::is_regular_file(file, ec))
        return CString();
    // The address of this function locates the module that holds it, so the folder found is this
    // library's folder.
    const fs::path ours = fs::canonical(
        QorUtil::Internal::SystemDiskPath(
            Platform::ModuleFolder(reinterpret_cast<const void*>(&GetAppVerInfo)).str()),
        ec);
    // The program and libraries of this system are installed together, beside this library.
    if (ec || file.parent_path() != ours || !IsElfFile(file))
        return CString();
    return CVersion(QorEdition::LibraryVersion, 0).ToShortString();
}

CString GetOfficeVersionName() {
    return CString();
}

CString GetWindowsVersionName() {
    // PRETTY_NAME is preferred. When it is missing or empty, NAME is used with VERSION appended
    // after a space, and VERSION alone is never used.
    const auto values = ReadOsRelease();
    std::string name;
    if (auto it = values.find("PRETTY_NAME"); it != values.end())
        name = it->second;
    if (name.empty()) {
        if (auto it = values.find("NAME"); it != values.end())
            name = it->second;
        if (auto it = values.find("VERSION"); it != values.end() && !name.empty())
            name += " " + it->second;
    }
    // os-release text is UTF-8 and is converted to code page 1251 for CString. An unreadable file
    // gives an empty result.
    return CString(CodePage::Utf8ToCp1251(name));
}

void KillLatestExcel() {
    // Spreadsheets are not started as processes here, so there is never one of ours to end;
    // a process chosen by its name alone is never touched.
    WriteDiagnostic("KillLatestExcel: нет процесса Excel, запущенного этой программой.\n");
}

// Returns fixed names for the known condition codes. Any other code comes back as its decimal
// number, for example 7 gives "7".
CString GetProcessConditionName(long code) {
    switch (code) {
        case 1:
            return "В процессе формирования";
        case 2:
            return "Созданы";
        case 3:
            return "В процессе проверки";
        case 4:
            return "Проверенный результат";
        case 5:
            return "В процессе оценивания";
        case 6:
            return "Оценённый результат";
        case 101:
            return "Апелляция по процедуре (программная обработка)";
        case 111:
            return "Пересдача по двойке (программная обработка по списку)";
        case 201:
            return "Не завершивший экзамен по неуважительной причине";
        case 202:
            return "Не закончивший по уважительной причине";
        case 203:
            return "Отменен по письму Кирнадзора";
        case 204:
            return "Решение ГЭК (другое) без права пересдачи";
        case 205:
            return "Пересдача по двойке (ручная отмена)";
        case 206:
            return "Решение ГЭК (другое)";
        case 207:
            return "Апелляция по процедуре (в виде письма)";
        case 208:
            return "Удалён с экзамена (Не завершивший экзамен по неуважительной причине)";
        default: {
            CString text;
            // The long is narrowed to int before formatting, to match %d.
            text.Format("%d", static_cast<int>(code));
            return text;
        }
    }
}

}  // namespace UTIL
