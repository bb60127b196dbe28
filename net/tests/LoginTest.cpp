// The operator's log-in: the answers of an authoriser double, a real log-in against the test
// server with an operator login of the test's own, and the user profile it records.
#include <gtest/gtest.h>

#include "AuthoriserDouble.h"
#include "CQORClient.h"
#include "EnvGuard.h"
#include "LoginDialogAnswer.h"
#include "ObjectFactory.h"
#include "OperatorLogin.h"
#include "Profile.h"
#include "RecordingNotifier.h"
#include "SessionDbFixture.h"
#include "TempDir.h"
#include "TestApp.h"

namespace QorNet::Internal {
// NextUserInfo lives in an internal namespace and is declared here so the profile test can call it
// directly. It takes the earlier profile text, the database name, the station and the current
// time, and returns the profile text to store next.
CString NextUserInfo(const CString& earlier, const CString& database, long station,
                     const CString& now);
}

namespace LoginTest {
namespace {

using QorTest::AuthoriserDouble;

/// Tests run with a registry store of their own.
class LoginTest : public ::testing::Test {
protected:
    // Every LoginTest points the profile store at a key of its own, so whatever the client stores
    // during these log-ins goes under that key.
    void SetUp() override { Profile::SetRegistryKey("QorNetTest"); }

    int LogIn(CQORClient& client, const AuthoriserDouble& authoriser, CString* error) {
        // The double stays registered while the returned registration is held, which is until
        // LogIn returns, so Initialize finds it.
        const auto registration = authoriser.Register();
        CString title = "Тест";
        int cancel = 0;
        return client.Initialize(title, 1101, 0, cancel, 1, 2, nullptr, error);
    }

    TestRegistry registry;
};

// Each case sets all three answers and expects the log-in to fail with 0. A cancelled result gives
// the cancel text whatever code and text come with it. Otherwise the error is the authorisation
// head, the code in brackets and the authoriser's text, which ends the line empty when the
// authoriser gives none.
TEST_F(LoginTest, AuthoriserAnswersThatAreNoLogIn) {
    AuthoriserDouble authoriser;
    CQORClient client;
    CString error;
    // clang-format off
    const struct { bool cancelled; int code; const char* text; const char* expected; } cases[] = {
        {true,  7, "Нет лицензии", "Отменено пользователем!"},
        {false, 7, "",             "Ошибка авторизации:\r\n:Код [7]: "},
        {false, 7, "Нет лицензии", "Ошибка авторизации:\r\n:Код [7]: Нет лицензии"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The same double and client serve every pass, so each pass sets all three properties
        // again and sees only its own answers.
        authoriser.result->Returns("Cancelled", DISPATCH_PROPERTYGET, Variant(c.cancelled));
        authoriser.result->Returns("ErrorCode", DISPATCH_PROPERTYGET, Variant(c.code));
        authoriser.result->Returns("ErrorText", DISPATCH_PROPERTYGET, Variant(c.text));
        EXPECT_EQ(LogIn(client, authoriser, &error), 0);
        EXPECT_EQ(error, c.expected);
    }

    // With a null error pointer the error is shown as a message box, and the notifier records it.
    // The answers of the last case still stand, so its text is the one expected.
    Platform::RecordingNotifier boxes;
    EXPECT_EQ(LogIn(client, authoriser, nullptr), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Ошибка авторизации:\r\n:Код [7]: Нет лицензии");
    // No failed log-in above may leave the client working.
    EXPECT_FALSE(client.IsWorking());
}

// A property read that raises an error must end in an error text, not an escaped failure. The text
// starts with the authorisation head and a bracketed code, and it carries the failure's own
// description.
TEST_F(LoginTest, FailingAuthoriserEndsTheLogInNotTheProgram) {
    AuthoriserDouble authoriser;
    authoriser.result->Fails("Authorized", DISPATCH_PROPERTYGET, static_cast<SCODE>(0x80040207),
                             "сбой службы");
    CQORClient client;
    CString error;
    EXPECT_EQ(LogIn(client, authoriser, &error), 0);
    EXPECT_EQ(error.Find("Ошибка авторизации:\r\n:Код ["), 0) << error.GetString();
    EXPECT_NE(error.Find("сбой службы"), -1);

    // The registration makes the authoriser's ProgID yield a null object. Initialize must then
    // report a creation error with the code in parentheses and the ProgID, rather than use the
    // null.
    ObjectFactory::Registration nothing(CQORClient::kAuthorizerProgID,
                                        [] { return static_cast<IDispatch*>(nullptr); });
    CString title = "Тест";
    int cancel = 0;
    EXPECT_EQ(client.Initialize(title, 1101, 0, cancel, 1, 1, nullptr, &error), 0);
    EXPECT_EQ(error, "Ошибка (80004005) создания объекта LUM55AuthorizerModule.CAuthorization");
}

// Authorized is true but the SQL password is empty, so the client refuses with its
// fill-in-all-fields text. The settings it read before refusing still stand: server "x", the SQL
// Server driver, user id 5 and a query timeout of 600.
TEST_F(LoginTest, AuthorisedWithoutPasswordIsRefusedByTheClient) {
    AuthoriserDouble authoriser;
    authoriser.result->Returns("Authorized", DISPATCH_PROPERTYGET, Variant(true));
    for (const char* name : {"ServerName", "DBName", "SQLLogin", "UserLogin", "UserPassword"})
        authoriser.result->Returns(name, DISPATCH_PROPERTYGET, Variant("x"));
    authoriser.result->Returns("SQLPassword", DISPATCH_PROPERTYGET, Variant(""));
    authoriser.result->Returns("UserID", DISPATCH_PROPERTYGET, Variant(5));
    CQORClient client;
    CString error;
    EXPECT_EQ(LogIn(client, authoriser, &error), 0);
    EXPECT_EQ(error, "Заполните корректно все поля авторизации!");
    EXPECT_EQ(client.GetDBSettings()->GetServerDB(), "x");
    EXPECT_EQ(client.GetDBSettings()->GetDriverDB(), CSettingsDB::DriverSqlServer);
    EXPECT_EQ(client.GetKvUserID(), 5);
    EXPECT_EQ(client.GetDBSettings()->GetQueryTimeout(), 600);
}

// No double is registered, so the client falls back on its own authoriser, which asks through the
// log-in dialog. AnswerLoginDialog sets the dialog's next answer. A false first argument ends as a
// cancel.
TEST_F(LoginTest, OwnAuthoriserAsksInTheLogInDialog) {
    QorTest::App();
    CQORClient client;
    CString title = "Тест";
    CString error;
    int cancel = 0;
    QorTest::AnswerLoginDialog(false, "", "");
    EXPECT_EQ(client.Initialize(title, 1101, 0, cancel, 1, 1, nullptr, &error), 0);
    EXPECT_EQ(error, "Отменено пользователем!");

    // Without connection settings no server can take the log-in.
    QorTest::AnswerLoginDialog(true, "оператор", "секрет");
    EXPECT_EQ(client.Initialize(title, 1101, 0, cancel, 1, 1, nullptr, &error), 0);
    EXPECT_EQ(error.Find("Ошибка авторизации:\r\n:Код [2]: "), 0) << error.GetString();
    // The password typed in the dialog must not be echoed in the error.
    EXPECT_EQ(error.Find("секрет"), -1);
}

// The first call, with no earlier text, sets first_date and last_date to now, attempts to 1 and
// lists one database. The second keeps first_date, moves last_date, escapes & as &amp;, counts 2
// and puts the new database first. The third brings Base1 back to the front with its new date,
// counts 3 and takes station 7.
TEST(UserProfileTest, LogInsAreCountedAndDatabasesListedLatestFirst) {
    const CString first = QorNet::Internal::NextUserInfo("", "Base1", 1101, "2026-01-02 03:04:05");
    EXPECT_EQ(first,
              "<user_info version = \"1.0\">  <login first_date=\"2026-01-02 03:04:05\" "
              "last_date=\"2026-01-02 03:04:05\" db_name = \"Base1\" attempts=\"1\" "
              "station=\"1101\" /><databases><database name=\"Base1\" last_date=\"2026-01-02 "
              "03:04:05\" /></databases></user_info>");
    const CString second =
        QorNet::Internal::NextUserInfo(first, "Base&2", 1101, "2026-02-03 04:05:06");
    EXPECT_NE(second.Find("first_date=\"2026-01-02 03:04:05\" last_date=\"2026-02-03 04:05:06\" "
                          "db_name = \"Base&amp;2\" attempts=\"2\""),
              -1)
        << second.GetString();
    EXPECT_NE(second.Find("<databases><database name=\"Base&amp;2\" last_date=\"2026-02-03 "
                          "04:05:06\" /><database name=\"Base1\" last_date=\"2026-01-02 "
                          "03:04:05\" /></databases>"),
              -1)
        << second.GetString();
    const CString third = QorNet::Internal::NextUserInfo(second, "Base1", 7, "2026-03-04 05:06:07");
    EXPECT_NE(third.Find("<databases><database name=\"Base1\" last_date=\"2026-03-04 05:06:07\" "
                         "/><database name=\"Base&amp;2\""),
              -1)
        << third.GetString();
    EXPECT_NE(third.Find("attempts=\"3\" station=\"7\""), -1);
}

/// A database login role of the test's own for an operator listed in lumUsers.
class RealLoginTest : public SessionDbFixture {
protected:
    // SetUp returns early when the fixture skipped or failed. Otherwise it saves the registry and
    // creates the operator's own login role under id Id(5).
    void SetUp() override {
        SessionDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registry.Save();
        user.Create(db, "qor_operator", Id(5), "Оператор Тестовый");
    }
    // TearDown runs even after SetUp returned early, so Drop may be called on a login that was
    // never created.
    void TearDown() override {
        user.Drop();
        SessionDbFixture::TearDown();
    }

    // Logs in without a dialog, listening on loopback, as the test's own login with the given
    // secret. It returns what InitializeSilent returns, 1 on success.
    int LogIn(CQORClient& client, const CString& secret, CString* error) {
        client.SetListenAddress("127.0.0.1");
        CString title = "Тест";
        int cancel = 0;
        return client.InitializeSilent(title, static_cast<short>(Station(1)), user.login, secret,
                                       "", "", 0, cancel, 1, 2, nullptr, error);
    }

    // Reads the profile of Id(5) as text. The result is empty when no row exists, so an empty
    // string means no profile was recorded.
    CString ProfileInfo() {
        CRecordset rs(&db);
        rs.SetParameters({CDatabaseParam(Id(5))});
        rs.Open(CRecordset::forwardOnly,
                "SELECT CAST(UserInfo AS text) FROM lumUserProfile WHERE UserID = ?",
                CRecordset::readOnly);
        CString info;
        if (!rs.IsEOF())
            rs.GetFieldValue(short(0), info);
        rs.Close();
        return info;
    }

    QorTest::OperatorLogin user;
    TestRegistry registry;
};

// A real log-in fills the user id, the login, the connection login and the operator's FIO, and
// leaves its session open in the database. The profile counts attempt 1, and a second log-in after
// StopWork counts 2.
TEST_F(RealLoginTest, OperatorLogsInWithItsOwnDatabaseLogin) {
    CQORClient client;
    CString error;
    ASSERT_EQ(LogIn(client, user.password, &error), 1) << error.GetString();
    EXPECT_EQ(client.GetKvUserID(), Id(5));
    EXPECT_EQ(client.GetKvUserLogin(), user.login);
    EXPECT_EQ(client.GetDBSettings()->GetLogin(), user.login);
    EXPECT_EQ(client.GetSession()->GetOperator()->GetUserFIO(), "Оператор Тестовый");
    EXPECT_EQ(IsOpenInDb(client.GetSession()->GetSessionID2().AsText()), 1);
    const CString first = ProfileInfo();
    EXPECT_NE(first.Find("attempts=\"1\""), -1) << first.GetString();
    ASSERT_EQ(client.StopWork(&error), 1) << error.GetString();

    ASSERT_EQ(LogIn(client, user.password, &error), 1) << error.GetString();
    EXPECT_NE(ProfileInfo().Find("attempts=\"2\""), -1);
}

// The refused log-in carries code 2, never the password tried, leaves the client stopped and
// writes no profile row.
TEST_F(RealLoginTest, WrongPasswordIsRefusedWithoutShowingIt) {
    CQORClient client;
    CString error;
    const CString wrong = user.password + "x";
    EXPECT_EQ(LogIn(client, wrong, &error), 0);
    EXPECT_EQ(error.Find("Ошибка авторизации:\r\n:Код [2]: "), 0) << error.GetString();
    EXPECT_EQ(error.Find(wrong), -1);
    EXPECT_FALSE(client.IsWorking());
    EXPECT_TRUE(ProfileInfo().IsEmpty());
}

}  // namespace
}  // namespace LoginTest
