#pragma once

// Helpers of the folder, file and window tests: the shared private temporary folder with the
// registry moved into it, and the one QApplication of the program.
#include "EnvGuard.h"
#include "TempDir.h"
#include "TestApp.h"

namespace FoldersTest {

using QorTest::App;
using QorTest::ToQt;

/// A private temporary folder that also holds the registry store while it lives.
class TempDir : public QorTest::TempDir {
public:
    TempDir() : QorTest::TempDir("qor-folders"), m_registry(File("registry")) {}

private:
    QorTest::RegistryDirGuard m_registry;
};

}  // namespace FoldersTest
