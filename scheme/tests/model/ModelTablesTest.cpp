/*
 * Each test checks one model table against its complete expected contents, with codes and names in
 * position order. Later tests check that every table function hands back the same table and items
 * on each call, that the library project type is the code 2 entry of the project type table, and
 * that looking up an absent code throws instead of returning null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTables.h"

namespace ModelTablesTest {
namespace {

// One expected entry; `text` is compared with `==` against the item's name, so it must match that
// name exactly.
struct Row {
    long code;
    const char* text;
};

/// The table holds exactly these items, in this order.
void ExpectTable(const CEnum* table, const std::vector<Row>& rows) {
    // ASSERT returns from this helper only, so a null table or wrong size skips the item checks
    // while the test goes on to its other expectations.
    ASSERT_NE(table, nullptr);
    // Checking the size first keeps every `ByIndex(i)` in the loop within range and also catches
    // extra trailing items.
    ASSERT_EQ(table->Size(), rows.size());
    for (unsigned long i = 0; i < rows.size(); ++i) {
        // Streaming `i` names the failing position in the message.
        EXPECT_EQ(table->ByIndex(i)->code, rows[i].code) << i;
        EXPECT_EQ(table->ByIndex(i)->name, rows[i].text) << i;
    }
}

TEST(ModelTables, PackageConditions) {
    // clang-format off
    ExpectTable(SCHEME::Tables::PackageConditions(), {
        {-1, "Неизвестный"},
        {10, "Зарегистрирован"},
        {11, "Зарегистрирован (импортирован)"},
        {12, "Сохранён без проверки"},
        {13, "Сохранён с ошибками после проверки"},
        {19, "Сохранён после проверки (без ошибок)"},
        {20, "Загружены бланки"},
        {123, "Блокирован (ошибка обработки бланков)"},
    });
    // clang-format on
}

TEST(ModelTables, TestKinds) {
    // clang-format off
    ExpectTable(SCHEME::Tables::ProjectTypes(), {
        {-1, "Неизвестный вид тестирования"},
        {1, "Лумекс"},
        {2, "Рунекс"},
        {3, "Тренировочное тестирование одиннадцатых классов"},
        {4, "Тренировочное тестирование девятых классов"},
        {5, "Апробация Лумекса"},
        {6, "Апробация Рунекса"},
        {7, "Диагностика десятых классов"},
        {8, "Орланта"},
        {9, "Велмарс (ВЛМ)"},
        {10, "Эссе"},
    });
    // clang-format on
}

TEST(ModelTables, Generations) {
    // clang-format off
    ExpectTable(SCHEME::Tables::Generations(), {
        {-2, "Неизвестная"},
        {-1, "Устаревшая схема"},
        {0, "Формат 2010 года"},
        {1, "Формат 2011 года"},
        {2, "Формат 2012 года"},
        {3, "Формат Формат 2013-2015 гг."},
        {4, "Формат Формат 2016-2018 гг."},
        {5, "Формат 2019 года"},
        {6, "Формат 2023 года"},
    });
    // clang-format on
}

// Unlike the other tables, this one has no -1 entry and its codes start at 1.
TEST(ModelTables, SchemeContents) {
    // clang-format off
    ExpectTable(SCHEME::Tables::SchemeTypes(), {
        {1, "Пустая схема"},
        {2, "Схема с предметами и регионами"},
        {3, "Схема с предметами, регионами и бланками"},
        {4, "Схема с предметами, регионами, бланками и ключами"},
    });
    // clang-format on
    EXPECT_FALSE(SCHEME::Tables::SchemeTypes()->Exists(0));
    // `Exists` reports absent codes as false rather than throwing, unlike `ByCode`.
    EXPECT_FALSE(SCHEME::Tables::SchemeTypes()->Exists(-1));
}

TEST(ModelTables, ExamWaves) {
    // clang-format off
    ExpectTable(SCHEME::Tables::ExamWaves(), {
        {0, "Досрочный февральский этап"},
        {1, "Досрочный этап"},
        {2, "Основной этап"},
        {3, "Дополнительный этап"},
    });
    // clang-format on
}

// Pointer equality shows that each table and its items are built once and then kept; a table built
// on every call would give a different address each time.
TEST(ModelTables, EachTableIsBuiltOnce) {
    using Table = const CEnum* (*)();
    for (Table table :
         {&SCHEME::Tables::PackageConditions, &SCHEME::Tables::ProjectTypes,
          &SCHEME::Tables::Generations, &SCHEME::Tables::SchemeTypes, &SCHEME::Tables::ExamWaves}) {
        EXPECT_EQ(table(), table());
        EXPECT_EQ(table()->ByIndex(0), table()->ByIndex(0));
    }
}

// The library's project type must be the very item stored in the table, not an equal copy, and its
// code must equal `ProjectType::Runex`.
TEST(ModelTables, TheLibraryServesRunex) {
    ASSERT_NE(SCHEME::LibraryProjectType, nullptr);
    EXPECT_EQ(SCHEME::LibraryProjectType, SCHEME::Tables::ProjectTypes()->ByCode(2));
    EXPECT_EQ(SCHEME::LibraryProjectType->name, "Рунекс");
    EXPECT_EQ(SCHEME::LibraryProjectType->code, ProjectType::Runex);
}

// 7 is one past the last generation code (6), and 0 falls in the project type table's gap between
// -1 and 1.
TEST(ModelTables, UnknownCodesThrowOnLookUp) {
    EXPECT_THROW(SCHEME::Tables::Generations()->ByCode(7), std::out_of_range);
    EXPECT_THROW(SCHEME::Tables::ProjectTypes()->ByCode(0), std::out_of_range);
}

}  // namespace
}  // namespace ModelTablesTest
