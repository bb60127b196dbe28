// qor-demo: prepares a build for running the station on the demo scheme without an installation.
//
//   qor-demo <folder>
//
// Writes, each only when it is missing: the registry store in <folder>/registry (the station's
// global settings: use mode 1, the demo department, the settings folder and the scheme file in
// it) and settings.xml beside this program, where the scheme library finds it. The demo scheme
// file <folder>/settings/demo.scheme, with blanks that label their fields, is replaced whenever
// this build's demo scheme differs from it. Run the station with
// QOR_REGISTRY_DIR=<folder>/registry. Only the registry store in <folder> is ever written, never
// the user's own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <QGuiApplication>

#include "CScheme.h"
#include "CString.h"
#include "CodePage.h"
#include "DemoStation.h"
#include "LabelledBlanks.h"
#include "ModulePath.h"
#include "PathOnDisk.h"

namespace {

namespace fs = std::filesystem;

const char kRegistryKey[] = "Quillet";
const char kSchemeFile[] = "demo.scheme";

CString Text(const fs::path& path) {
    return Platform::FromDiskPath(path.string());
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "qor-demo: %s\n", message.c_str());
    return 1;
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the demo scheme at `path` unless the file there already holds it: a build whose demo
// scheme changed brings its forms and rules to a folder prepared before.
bool WriteScheme(const fs::path& path, bool& written, std::string& failure) {
    SCHEME::CScheme scheme;
    QorTest::Demo::BuildScheme(scheme);
    QorTest::Demo::LabelBlanks(scheme);
    const fs::path fresh = path.string() + ".new";
    CString error;
    if (!scheme.SaveFile(Text(fresh), &error)) {
        failure = CodePage::Cp1251ToUtf8(error.str());
        return false;
    }
    std::error_code ec;
    written = !fs::exists(path) || Bytes(path) != Bytes(fresh);
    if (written)
        fs::rename(fresh, path, ec);
    else
        fs::remove(fresh, ec);
    failure = ec.message();
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !*argv[1]) {
        std::fprintf(stderr, "usage: qor-demo <folder>\n");
        return 2;
    }
    std::error_code ec;
    const fs::path folder = fs::absolute(argv[1], ec);
    const fs::path registry = folder / "registry";
    const fs::path settings = folder / "settings";
    if (ec || (!fs::create_directories(settings, ec) && ec))
        return Fail("cannot make " + settings.string() + ": " + ec.message());
    // Every registry call of this process goes to the folder given, whatever the environment says.
    if (::setenv("QOR_REGISTRY_DIR", registry.c_str(), 1) != 0)
        return Fail("cannot set QOR_REGISTRY_DIR");
    // The labels of the blanks are drawn with the fonts of a screen the tool never shows.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    if (!fs::exists(registry / "HKEY_LOCAL_MACHINE.reg")) {
        if (!QorTest::Demo::WriteStationRegistry(kRegistryKey, Text(settings), kSchemeFile))
            return Fail("cannot write the registry store in " + registry.string());
        std::printf("qor-demo: wrote the registry store %s\n", registry.c_str());
    }
    const fs::path scheme = settings / kSchemeFile;
    bool written = false;
    std::string failure;
    if (!WriteScheme(scheme, written, failure))
        return Fail("cannot write " + scheme.string() + ": " + failure);
    if (written)
        std::printf("qor-demo: wrote the demo scheme %s\n", scheme.c_str());
    const fs::path options =
        fs::path(Platform::ToDiskPath(Platform::ProgramFolder().str())) / "settings.xml";
    if (!fs::exists(options)) {
        std::ofstream out(options, std::ios::binary);
        out << QorTest::Demo::SettingsXml(kRegistryKey);
        if (!out.flush())
            return Fail("cannot write " + options.string());
        std::printf("qor-demo: wrote %s\n", options.c_str());
    }
    return 0;
}
