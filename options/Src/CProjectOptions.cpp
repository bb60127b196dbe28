/*
 * Reads and writes a project's XML options file. The path is fixed at construction from a module
 * folder and a file name. Load reads the whole file, brings it to UTF-8, parses it with
 * Boost.PropertyTree, and keeps registry_key, version and every other child of the options root as
 * CP1251 text, the others in a map by name. Load starts from cleared state each time and sets
 * m_loaded only after everything succeeds. A missing file is first created through Save when
 * creation was asked for. Every failure goes through SetError into the optional error string and
 * returns 0.
 */
#include "CProjectOptions.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "CodePage.h"
#include "OptionsInternal.h"

namespace Options {

namespace pt = boost::property_tree;
using Internal::SetError;

namespace {

// The reader's own pseudo-children for comments and attributes: not options.
bool IsReaderArtefact(const std::string& name) {
    // The reader files comments and attributes under these names among an element's children.
    return name == "<xmlcomment>" || name == "<xmlattr>";
}

// An element of white space alone holds the empty value.
std::string ElementText(const pt::ptree& element) {
    const std::string& text = element.data();
    // The reader keeps text untrimmed, so an element such as "\n  " is detected here and read as
    // "". Any other text is converted from UTF-8 to CP1251 whole.
    if (text.find_first_not_of(" \t\n\r\v\f") == std::string::npos)
        return std::string();
    return CodePage::Utf8ToCp1251(text);
}

CString ReaderMessage(const std::string& path, unsigned long line, const std::string& message) {
    CString text(path);
    if (line > 0)
        text.AppendFormat("(%lu)", line);
    text += ": ";
    text += message.c_str();
    return text;
}

}  // namespace

CProjectOptions::CProjectOptions() {
    Initialize(CString());
}

CProjectOptions::CProjectOptions(int createIfMissing, CString fileName)
    : m_createIfMissing(createIfMissing) {
    Initialize(fileName);
}

// Takes the path as given, without Initialize, so the program folder keeps its default value.
CProjectOptions::CProjectOptions(CString path) : m_path(path.str()) {}

CProjectOptions::~CProjectOptions() = default;

void CProjectOptions::Initialize(CString fileName) {
    // An empty module name asks for the running program's folder, which also becomes
    // m_programFolder.
    const std::string folder = AppPath(CString());
    m_programFolder = folder;
    m_path = folder + Internal::FileNameInFolder(fileName.str());
}

void CProjectOptions::InitializeForLibrary(CString moduleName, CString fileName) {
    m_path = AppPath(moduleName) + Internal::FileNameInFolder(fileName.str());
}

std::string CProjectOptions::AppPath(CString moduleName) {
    return Internal::ModuleFolder(moduleName.str());
}

CString CProjectOptions::GetExceptionMessage(CException* exception) {
    // The zeroed buffer gives an empty message for a null exception.
    char buffer[255] = {};
    if (exception)
        exception->GetErrorMessage(buffer, sizeof buffer);
    return CString(buffer);
}

int CProjectOptions::Load(CString* error) {
    if (error)
        error->Empty();
    // Every load reads the file afresh: nothing of an earlier load may pass for this one.
    m_loaded = 0;
    m_options.clear();
    m_registryKey.Empty();
    m_version.Empty();
    try {
        const std::string diskPath = Internal::DiskPath(m_path);
        struct stat status {};
        if (stat(diskPath.c_str(), &status) != 0) {
            // Errors other than "no such file" are reported with the system's text and never lead
            // to creating the file.
            if (errno != ENOENT && errno != ENOTDIR) {
                CString text;
                text.Format("Файл настроек '%s' недоступен: %s", m_path.c_str(),
                            std::strerror(errno));
                SetError(error, text, 0);
                return 0;
            }
            if (!m_createIfMissing) {
                CString text;
                text.Format("Файл настроек '%s' не найден!", m_path.c_str());
                SetError(error, text, 0);
                return 0;
            }
            // The registry key and version were cleared above, so the created file holds empty
            // registry_key and version elements. It is then read back like any other file.
            if (!Save(error))
                return 0;
        }

        std::ifstream file(diskPath, std::ios::binary);
        // status stays zeroed when stat failed and Save created the file. A path that opens but is
        // a directory is refused through S_ISDIR.
        if (!file || S_ISDIR(status.st_mode)) {
            SetError(error, ReaderMessage(m_path, 0, "cannot open file"), 0);
            return 0;
        }
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (file.bad()) {
            SetError(error, ReaderMessage(m_path, 0, "read error"), 0);
            return 0;
        }
        std::string text, refusal;
        unsigned long line = 0;
        // On refusal, the reported line number goes into the message.
        if (!Internal::DocumentAsUtf8(bytes, text, refusal, line)) {
            SetError(error, ReaderMessage(m_path, line, refusal), 0);
            return 0;
        }
        std::istringstream document(std::move(text));
        pt::ptree tree;
        try {
            pt::read_xml(document, tree, 0);
        } catch (const pt::xml_parser_error& e) {
            SetError(error, ReaderMessage(m_path, e.line(), e.message()), 0);
            return 0;
        }

        // Both elements are required. An element holding only white space is present and reads as
        // empty.
        const auto registryKey = tree.get_child_optional("options.registry_key");
        if (!registryKey) {
            CString text;
            text.Format("В файле настроек '%s' нет элемента 'registry_key'!", m_path.c_str());
            SetError(error, text, 0);
            return 0;
        }
        m_registryKey = ElementText(*registryKey);
        const auto version = tree.get_child_optional("options.version");
        if (!version) {
            CString text;
            text.Format("В файле настроек '%s' нет элемента 'version'!", m_path.c_str());
            SetError(error, text, 0);
            return 0;
        }
        m_version = ElementText(*version);

        for (const auto& [rootName, root] : tree) {
            if (rootName != "options")
                continue;
            for (const auto& [childName, child] : root) {
                if (childName == "registry_key" || childName == "version" ||
                    IsReaderArtefact(childName))
                    continue;
                const std::string name = CodePage::Utf8ToCp1251(childName);
                // Names are compared after conversion to CP1251. A second element with the same
                // name fails the whole load.
                if (m_options.count(name)) {
                    CString text(name);
                    text += " дублируется в '";
                    text += m_path.c_str();
                    text += "'";
                    SetError(error, text, 0);
                    return 0;
                }
                m_options.emplace(name, ElementText(child));
            }
        }
        // The only place m_loaded is set, after every check has passed.
        m_loaded = 1;
        return 1;
    } catch (CException* e) {
        // The message is copied before the exception object is deleted.
        SetError(error, GetExceptionMessage(e), 0);
        e->Delete();
    } catch (const std::exception& e) {
        // Errors from the property tree and allocation failures end up here with the path
        // prefixed.
        SetError(error, ReaderMessage(m_path, 0, e.what()), 0);
    }
    return 0;
}

int CProjectOptions::Save(CString* error) {
    try {
        pt::ptree tree;
        // Values go back from CP1251 to UTF-8. Only these two elements are written, with no
        // indentation and a utf-8 declaration.
        tree.put("options.registry_key", CodePage::Cp1251ToUtf8(m_registryKey.str()));
        tree.put("options.version", CodePage::Cp1251ToUtf8(m_version.str()));
        std::ostringstream out;
        pt::write_xml(out, tree, pt::xml_writer_settings<std::string>(' ', 0, "utf-8"));
        if (!out) {
            SetError(error, ReaderMessage(m_path, 0, "write error"), 0);
            return 0;
        }
        // The file has always been written in text mode: CR LF line breaks.
        std::string bytes;
        // Each LF gains a CR before it, so "a\nb" is written as "a\r\nb".
        for (char c : out.str()) {
            if (c == '\n')
                bytes += '\r';
            bytes += c;
        }
        std::string reason;
        // The reason WriteFileReplacing gives becomes the error message, after the path.
        if (!Internal::WriteFileReplacing(Internal::DiskPath(m_path), bytes, reason)) {
            SetError(error, ReaderMessage(m_path, 0, reason), 0);
            return 0;
        }
        return 1;
    } catch (CException* e) {
        SetError(error, GetExceptionMessage(e), 0);
        e->Delete();
    } catch (const std::exception& e) {
        SetError(error, ReaderMessage(m_path, 0, e.what()), 0);
    }
    return 0;
}

bool CProjectOptions::GetOptionRaw(const std::string& name, std::string& value) const {
    const auto it = m_options.find(name);
    // An absent option returns false and leaves value untouched.
    if (it == m_options.end())
        return false;
    value = it->second;
    return true;
}

void CProjectOptions::GetOptionRaw(const std::string& name, std::string& value,
                                   const char* defaultValue) const {
    // A null default gives the empty string.
    if (!GetOptionRaw(name, value))
        value = defaultValue ? defaultValue : "";
}

}  // namespace Options
