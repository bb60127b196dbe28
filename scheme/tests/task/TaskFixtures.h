#pragma once

// Small builders the task, category and check type tests share: reading a record with the text of
// its failure, golden files, and check types bound to the plug-ins of this build.
#include <gtest/gtest.h>

#include <string>

#include "CArchive.h"
#include "CCategory.h"
#include "CCheckType.h"
#include "CException.h"
#include "RecordBytes.h"
#include "CTask.h"
#include "TempDir.h"
#include "UtilErrors.h"

namespace TaskFixtures {

/// Reads `value` from `bytes`; the text of the exception that escaped the reader, or empty.
template <class T>
CString Load(const std::string& bytes, T& value) {
    CString text;
    RecordBytes::Load(bytes, [&](CArchive& archive) {
        try {
            archive >> value;
        } catch (CException* e) {
            text = UTIL::GetExceptionMessage(e);
            e->Delete();
            if (text.IsEmpty())
                text = "(exception without text)";
        }
    });
    return text;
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
