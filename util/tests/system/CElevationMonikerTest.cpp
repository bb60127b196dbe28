/*
 * Checks that CElevationMoniker's calls report failure: creation returns E_NOTIMPL and nulls the
 * out pointer, the descriptor comes back null, and setting permissions returns 0.
 */
#include "CElevationMoniker.h"

#include <gtest/gtest.h>

namespace {

TEST(CElevationMoniker, CoCreateInstanceAsAdminReportsFailureWithNoObject) {
    CElevationMoniker moniker;
    int dummy = 0;
    void* object = &dummy;
    const HRESULT hr = moniker.CoCreateInstanceAsAdmin(nullptr, CLSID{}, IID{}, &object);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(hr, E_NOTIMPL);
    EXPECT_EQ(object, nullptr);

    PSECURITY_DESCRIPTOR descriptor = &dummy;
    EXPECT_EQ(moniker.GetAccessPermissionsForLUAServer(&descriptor), 0);
    EXPECT_EQ(descriptor, nullptr);
    EXPECT_EQ(moniker.SetAccessPermissions(HKEY_CURRENT_USER, &dummy), 0);
}

}  // namespace
