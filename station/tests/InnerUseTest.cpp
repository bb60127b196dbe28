// The station in the inner use mode: the operator's log-in through the log-in object, which
// ends start-up with the client's text when it does not log in.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "AuthoriserDouble.h"
#include "CMainFrame.h"
#include "CQuillet.h"
#include "RecordingNotifier.h"
#include "StationFixture.h"
#include "UtilRegistry.h"

namespace {

constexpr char Key[] = "QorStationInnerUseTest";

class InnerUseTest : public ::testing::Test {
protected:
    /// The demo station in the inner use mode, in the relocated copy; false in the program that
    /// only ran the copy.
    bool Start() {
        QorTest::App();
        if (QorTest::RanWithStationSettings(dir, Key))
            return false;
        EXPECT_TRUE(Registry::SetValue(
            HKEY_LOCAL_MACHINE,
            CString("SOFTWARE\\") + Key + "\\Global Settings\\Внутреннее использование", 3L));
        data = std::make_unique<QorTest::EnvGuard>("XDG_DATA_HOME", dir.File("data"));
        return !HasFailure();
    }

    /// Every byte the station's log files hold.
    std::string Logs() const {
        std::string bytes;
        const std::filesystem::path folder = dir.File("data");
        if (!std::filesystem::exists(folder))
            return bytes;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                bytes += QorTest::ReadBytes(entry.path().string());
        return bytes;
    }

    QorTest::TempDir dir;
    QorTest::RegistryDirGuard registry{QorTest::StationRegistryFolder(dir)};
    std::unique_ptr<QorTest::EnvGuard> data;
};

TEST_F(InnerUseTest, LogInThatFailsEndsStartUpWithTheClientsText) {
    if (!Start())
        return;
    enum class Answer { Cancel, ComFailure, Raise };
    // clang-format off
    const struct { Answer answer; const char* box; } cases[] = {
        {Answer::Cancel,     "Отменено пользователем!"},
        {Answer::ComFailure, "Ошибка авторизации:\r\n:Код [-2147220985]: сбой службы"},
        {Answer::Raise,      "сбой службы"},
    };
    // clang-format on
    for (const auto& c : cases) {
        QorTest::AuthoriserDouble authoriser;
        if (c.answer == Answer::Cancel)
            authoriser.result->Returns("Cancelled", DISPATCH_PROPERTYGET, Variant(true));
        else if (c.answer == Answer::ComFailure)
            authoriser.result->Fails("Authorized", DISPATCH_PROPERTYGET,
                                     static_cast<SCODE>(0x80040207), "сбой службы");
        else
            authoriser.result->On("Authorized", DISPATCH_PROPERTYGET,
                                  [](const std::vector<Variant>&, Variant*, EXCEPINFO*) -> HRESULT {
                                      throw std::runtime_error("сбой службы");
                                  });
        const auto registration = authoriser.Register();
        Platform::RecordingNotifier boxes;
        {
            CQuillet quillet;
            EXPECT_EQ(quillet.InitInstance(), FALSE);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, c.box);
            EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONSTOP));
        }
        const DispatchCall* login = authoriser.Call("Login");
        ASSERT_NE(login, nullptr);
        ASSERT_EQ(login->args.size(), 2u);
        EXPECT_EQ(login->args[0].GetI4(), 2);  // the log-in through the log-in object
        EXPECT_EQ(login->args[1].GetI4(), 1101);
    }
    EXPECT_NE(Logs().find("Quillet 2026 (ОЛК9) v.14.2.140.01"), std::string::npos);
}

}  // namespace
