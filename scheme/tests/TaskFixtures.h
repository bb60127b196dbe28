#pragma once

// Small builders the task, category and check type tests share: records through an archive in
// memory, golden files, and check types bound to the plug-ins of this build.
#include <gtest/gtest.h>

#include <string>

#include "CArchive.h"
#include "CCategory.h"
#include "CCheckType.h"
#include "CException.h"
#include "CMemFile.h"
#include "CTask.h"
#include "TempDir.h"
#include "UtilErrors.h"

namespace TaskFixtures {

/// The bytes `value` writes to a scheme file.
template <class T>
std::string Store(const T& value) {
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    archive << value;
    archive.Close();
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

/// Reads `value` from `bytes`; the text of the exception that escaped the reader, or empty.
template <class T>
CString Load(const std::string& bytes, T& value) {
    std::string copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.data()), static_cast<UINT>(copy.size()));
    CArchive archive(&file, CArchive::load);
    try {
        archive >> value;
    } catch (CException* e) {
        CString text = UTIL::GetExceptionMessage(e);
        e->Delete();
        return text.IsEmpty() ? CString("(exception without text)") : text;
    }
    return CString();
}

inline std::string Golden(const char* relative) {
    return QorTest::ReadBytes(std::string(QOR_TEST_DATA_DIR) + "/" + relative);
}

/// The folder holding the plug-ins of this build, as the scheme is given it.
inline CString PluginFolder() {
    return CString(QOR_BIN_DIR) + "/";
}

inline SCHEME::CCheckType MakeCheckType(long code, long taskType, const char* module,
                                        const char* function, const char* alphabet = "") {
    SCHEME::CCheckType checkType;
    checkType.SetCheckTypeCode(code);
    checkType.SetCheckTypeName("Проверка");
    checkType.SetTaskTypeCode(taskType);
    checkType.SetModuleName(module);
    checkType.SetFunctionName(function);
    checkType.SetCheckAlphabet(alphabet);
    return checkType;
}

inline _smart_ptr_t<SCHEME::CCategory> MakeCategory(long id, long taskID, long code,
                                                    const char* value, const char* exception = "") {
    _smart_ptr_t<SCHEME::CCategory> category(new SCHEME::CCategory);
    category->SetCategoryID(id);
    category->SetTaskFK(taskID);
    category->SetCategoryCode(code);
    category->SetCategoryValue(value);
    category->SetExceptionValue(exception);
    return category;
}

}  // namespace TaskFixtures
