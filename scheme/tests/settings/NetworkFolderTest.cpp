/*
 * Checks the look-ups of a network folder array in memory and its loading from the
 * rt_NetworkFolders table. The in-memory test builds folders with the Folder helper. It expects
 * the first match by code, or an exact case-sensitive match by name, and the shared _NullFolder
 * object with code 0 when nothing matches. The database test derives from SchemeDbTest, so its
 * rows use the keys base and base + 1, which Cleanup deletes before and after the test.
 */
#include <gtest/gtest.h>

#include "CNetworkFolderArray.h"
#include "SchemeDbTest.h"

namespace NetworkFolderTest {
namespace {

_smart_ptr_t<CNetworkFolder> Folder(long code, const char* name) {
    _smart_ptr_t<CNetworkFolder> folder(new CNetworkFolder);
    folder->SetNetworkFolderCode(code);
    folder->SetNetworkFolderName(name);
    return folder;
}

TEST(NetworkFolderTest, LookUpsGiveTheFirstMatchOrTheSharedDefaultFolder) {
    CNetworkFolderArray folders;
    folders.Add(Folder(3, "Пакеты"));
    folders.Add(Folder(5, "Бланки"));
    // A second folder with code 3 is added last, so GetByCode(3) giving "Пакеты" shows the first
    // match wins.
    folders.Add(Folder(3, "Вторая"));
    EXPECT_EQ(folders.GetByCode(3)->GetNetworkFolderName(), "Пакеты");
    EXPECT_EQ(folders.GetByName("Бланки")->GetNetworkFolderCode(), 5);

    // The name differs from "Бланки" only in case, so the miss shows the match is case-sensitive;
    // a miss still gives a non-null pointer that can be dereferenced.
    const _smart_ptr_t<CNetworkFolder> none = folders.GetByName("бланки");
    ASSERT_TRUE(none);
    EXPECT_EQ(none.get(), CNetworkFolderArray::_NullFolder.get());
    EXPECT_EQ(none->GetNetworkFolderCode(), 0);
    EXPECT_EQ(folders.GetByCode(7).get(), CNetworkFolderArray::_NullFolder.get());
}

class NetworkFolderDbTest : public SchemeDbTest {
protected:
    void Cleanup() override {
        Exec("DELETE FROM rt_NetworkFolders WHERE NetworkFolderCode IN (?, ?)", {base, base + 1});
    }
};

TEST_F(NetworkFolderDbTest, NetworkFoldersLoadInCodeOrderInPlaceOfWhatWasThere) {
    // The higher code goes in first and the second row's description is NULL, so the checks below
    // show that loading sorts by code and that a NULL arrives as an empty description.
    Exec("INSERT INTO rt_NetworkFolders VALUES (?, ?, ?, ?), (?, ?, ?, NULL)",
         {base + 1, "Архив", "/srv/archive", "старые пакеты", base, "Пакеты", "/srv/packages"});

    CNetworkFolderArray folders;
    // A folder already holding code base must not survive the load: GetByCode(base) below has to
    // find the loaded "Пакеты".
    folders.Add(Folder(base, "прежняя"));
    CString error;
    ASSERT_EQ(folders.LoadDB(db, &error), 1) << error.GetString();
    long previous = -1;
    // Strictly increasing codes also show that no code appears twice after loading.
    for (unsigned long i = 0; i < folders.Size(); ++i) {
        EXPECT_LT(previous, folders.Get(i)->GetNetworkFolderCode());
        previous = folders.Get(i)->GetNetworkFolderCode();
    }
    const auto packages = folders.GetByCode(base);
    EXPECT_EQ(packages->GetNetworkFolderName(), "Пакеты");
    EXPECT_EQ(packages->GetNetworkFolderPath(), "/srv/packages");
    EXPECT_EQ(packages->GetDescription(), "");
    const auto archive = folders.GetByName("Архив");
    EXPECT_EQ(archive->GetNetworkFolderCode(), base + 1);
    EXPECT_EQ(archive->GetDescription(), "старые пакеты");
}

}  // namespace
}  // namespace NetworkFolderTest
