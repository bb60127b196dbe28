#pragma once

// Appeal appendices on the test server for the appendix pages and dialogs: stored through the
// appeal library with their content, and the appeal loaded with its appendices and complect as
// a dialog gets it. A test program that includes this links QorAC.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "AppealUtils.h"
#include "CAppeal.h"
#include "CAppealAppendix.h"
#include "CDatabase.h"
#include "CString.h"
#include "RbdRegionArray.h"

namespace AppealTest {

/// Stores an appendix named `name` holding `content` on appeal `appealId`; `scratch` is a folder
/// for the file it is read from. False (with a test failure) when it cannot be stored.
inline bool StoreAppendix(CDatabase& db, long region, const CString& appealId, const CString& name,
                          std::string_view content, const std::filesystem::path& scratch) {
    const std::filesystem::path source = scratch / "appendix-source.bin";
    std::ofstream(source, std::ios::binary | std::ios::trunc)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
    CAppealAppendix appendix;
    appendix.SetREGIONCODE(region);
    appendix.SetAppealFK(CGuid(appealId));
    appendix.SetFileName(name);
    CString error;
    const bool ok = appendix.LoadFile(CString(source.string().c_str()), &error) &&
                    appendix.InsertAppealAppendix(db, &error);
    EXPECT_TRUE(ok) << error.GetString();
    return ok;
}

/// Appeal `id` of `region` loaded with its details (appendices, participant, complect) and
/// initialised; null (with a test failure) when it does not load.
inline std::unique_ptr<CAppeal> LoadAppeal(CDatabase& db, long region, const CString& id,
                                           const SCHEME::CScheme& scheme,
                                           const RBD::CRegionArray& regions) {
    auto appeal = std::make_unique<CAppeal>();
    appeal->SetREGIONCODE(region);
    appeal->SetAppealID(CGuid(id));
    CString error;
    long mask = 0;
    for (long type = 1; type <= 5; ++type)
        mask |= AppealUtils::ConvertToMask(type);
    if (!appeal->ReloadAppeal(db, mask, &error) ||
        !appeal->InitAppeal(scheme, regions, &error, true)) {
        ADD_FAILURE() << "the appeal does not load: " << error.GetString();
        return nullptr;
    }
    return appeal;
}

}  // namespace AppealTest
