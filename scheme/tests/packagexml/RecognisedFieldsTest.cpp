// Values a form takes from the fields the recognition application read: recognised names, box
// by box marks, and the partial mode that tolerates missing fields and skips their rules.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "CSheetValue.h"
#include "RecognisedFields.h"
#include "XmlSchemeFixture.h"

namespace RecognisedFieldsTest {
namespace {

using namespace QorDat::Internal;

// The fixture binds a fresh form to the recognition sheet of code 5, so the five values read back
// by position follow that sheet's field order.
class RecognisedFields : public ::testing::Test {
protected:
    // The table-driven test calls SetUp again for each case, which builds a new scheme and
    // re-initialises the form, so no values or flags carry over from one case to the next.
    void SetUp() override {
        scheme = QorTest::XmlPackage::MakeRecognitionScheme();
        ASSERT_TRUE(scheme);
        ASSERT_TRUE(form.Init(
            scheme.get(),
            QorTest::Demo::RussianSheet(*scheme, QorTest::XmlPackage::RecognitionSheetCode),
            nullptr));
    }
    // Positions 0 to 4 are the recognition sheet's fields in sheet order: Фамилия, Б01, Б02,
    // Отметки and Отметка.
    std::vector<CString> Values() {
        std::vector<CString> values;
        for (long i = 0; i < 5; ++i)
            values.push_back(form.GetValueAt(i));
        return values;
    }

    _smart_ptr_t<SCHEME::CScheme> scheme;
    CSheetValue form;
    // This stays empty unless a test fills it, and it goes to LoadRecognisedFields as the list of
    // database field codes.
    std::vector<DatabaseField::Codes> limits;
};

// An empty or missing Отметка reads "0". Отметки boxes given one by one as 1, 0, 7 come out as
// "101", so any nonzero box counts as marked.
TEST_F(RecognisedFields, NamesValuesAndBoxes) {
    // Sheet fields: Фамилия, Б01, Б02 (single-letter kind), Отметки (three boxes), Отметка.
    // clang-format off
    const struct { const char* name; std::map<CString, CString> fields; std::vector<CString> values; } cases[] = {
        {"a single-letter kind is read under the Latin letter",
         {{"Фамилия", "Иванов"}, {"B01", "1"}, {"Б02", "1"}, {"Отметки", "010"}, {"Отметка", ""}},
         {"Иванов", "1", "1", "010", "0"}},
        {"a text field under a key that begins with its name",
         {{"Фамилия_1", "Петров"}, {"B01", "0"}, {"B02", ""}, {"Отметки1", "1"}, {"Отметки2", "0"},
          {"Отметки3", "7"}, {"Отметка", "1"}},
         {"Петров", "0", "0", "101", "1"}},
        {"boxes under the kind name with 01",
         {{"Фамилия", ""}, {"Б01", "0"}, {"Б02", "1"}, {"Отметки011", "1"}, {"Отметки012", "1"},
          {"Отметки013", "0"}, {"Отметка", "0"}},
         {"", "0", "1", "110", "0"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CString error;
        // The argument 1 asks for the full mode, in which every sheet field must be found; the
        // partial test passes 0 instead.
        EXPECT_TRUE(LoadRecognisedFields(form, c.fields, 1, limits, &error)) << error;
        EXPECT_EQ(Values(), c.values);
        EXPECT_EQ(form.FieldEnabled("Фамилия", 1), 1);
        EXPECT_FALSE(form.IsPartialLoaded());
    }
}

TEST_F(RecognisedFields, MissingFieldsFailInFullMode) {
    CString error;
    // Only B01 and one box of Отметки are given. The error lists each missing field from the last
    // sheet position to the first, and the message ends in "\r\n".
    EXPECT_FALSE(LoadRecognisedFields(form, {{"B01", "1"}, {"Отметки1", "1"}}, 1, limits, &error));
    EXPECT_EQ(error,
              "Дистракторное поле (единственный выбор) №5 из 5: 'Отметка' не найдено!\n"
              "Поле №4 из 5: 'Отметки' не найдено!\n"
              "Дистракторное поле (единственный выбор) №3 из 5: 'Б02' не найдено!\n"
              "Текстовое поле №1 из 5: 'Фамилия' не найдено!\r\n");
    // Found boxes are kept, the missing ones left out.
    EXPECT_EQ(form.GetValueAt(3), "1");
}

TEST_F(RecognisedFields, PartialModeKeepsMissingFieldsAndSkipsTheirRules) {
    // The value set before the load must survive, because a partial load leaves fields it does not
    // find untouched.
    form.SetValueAt("Старое", 0);
    CString error;
    EXPECT_TRUE(LoadRecognisedFields(form, {{"B01", "1"}, {"Б02", "0"}, {"Отметка", "1"}}, 0,
                                     limits, &error))
        << error;
    // Отметки, which is absent, reads "000": one "0" for each of its three boxes.
    EXPECT_EQ(Values(), (std::vector<CString>{"Старое", "1", "0", "000", "1"}));
    EXPECT_EQ(form.FieldEnabled("Фамилия", 1), 0);
    // Exactly one rule is skipped, and it is stored under key 1.
    ASSERT_EQ(form.GetSkippedRules().size(), 1u);
    EXPECT_EQ(form.GetSkippedRules().begin()->first, 1u);
    EXPECT_TRUE(form.IsPartialLoaded());
}

TEST_F(RecognisedFields, LimitsSwitchOnlyTheFieldsTheyName) {
    // Code 15 is bound to Фамилия in the sheet's database field list, so this limit keeps Фамилия
    // enabled and switches off Отметки, which has no code.
    limits = {DatabaseField::Codes(15)};
    CString error;
    ASSERT_TRUE(LoadRecognisedFields(
        form,
        {{"Фамилия", "Иванов"}, {"B01", "1"}, {"B02", "1"}, {"Отметки", "111"}, {"Отметка", "1"}},
        1, limits, &error))
        << error;
    EXPECT_EQ(form.FieldEnabled("Фамилия", 1), 1);
    EXPECT_EQ(form.FieldEnabled("Отметки", 1), 0);
}

}  // namespace
}  // namespace RecognisedFieldsTest
