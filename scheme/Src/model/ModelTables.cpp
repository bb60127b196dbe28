/*
 * Provides the code-to-name tables used to show and check package conditions, project types,
 * scheme format generations, scheme types and exam waves. Each table is one shared CEnum, built by
 * chaining items with |, and is returned as a pointer that callers may keep until unload.
 */
#include "ModelTables.h"

namespace SCHEME::Tables {

// Each table is a function-local static: built on the first call (thread-safe) and destroyed at
// unload, item order as listed.

const CEnum* PackageConditions() {
    // Condition codes are literal numbers with gaps (10 to 13, 19, 20, 123) and -1 for the unknown
    // state, so a code has to be looked up by value, not taken as a position.
    static const CEnum table = CEnum::CItem(-1, "Неизвестный") |
                               CEnum::CItem(10, "Зарегистрирован") |
                               CEnum::CItem(11, "Зарегистрирован (импортирован)") |
                               CEnum::CItem(12, "Сохранён без проверки") |
                               CEnum::CItem(13, "Сохранён с ошибками после проверки") |
                               CEnum::CItem(19, "Сохранён после проверки (без ошибок)") |
                               CEnum::CItem(20, "Загружены бланки") |
                               CEnum::CItem(123, "Блокирован (ошибка обработки бланков)");
    return &table;
}

const CEnum* ProjectTypes() {
    // Items are keyed by ProjectType enumerators; an enumerator gets a name only through an item
    // here.
    static const CEnum table =
        CEnum::CItem(ProjectType::Unknown, "Неизвестный вид тестирования") |
        CEnum::CItem(ProjectType::Lumex, "Лумекс") | CEnum::CItem(ProjectType::Runex, "Рунекс") |
        CEnum::CItem(ProjectType::Training11, "Тренировочное тестирование одиннадцатых классов") |
        CEnum::CItem(ProjectType::Training9, "Тренировочное тестирование девятых классов") |
        CEnum::CItem(ProjectType::LumexTrial, "Апробация Лумекса") |
        CEnum::CItem(ProjectType::RunexTrial, "Апробация Рунекса") |
        CEnum::CItem(ProjectType::Diagnostics10, "Диагностика десятых классов") |
        CEnum::CItem(ProjectType::Orlanta, "Орланта") |
        CEnum::CItem(ProjectType::Velmars, "Велмарс (ВЛМ)") |
        CEnum::CItem(ProjectType::Essay, "Эссе");
    return &table;
}

const CEnum* Generations() {
    // Keyed by SchemeGeneration enumerators, in the order the items are chained.
    static const CEnum table =
        CEnum::CItem(SchemeGeneration::Unknown, "Неизвестная") |
        CEnum::CItem(SchemeGeneration::Obsolete, "Устаревшая схема") |
        CEnum::CItem(SchemeGeneration::Format2010, "Формат 2010 года") |
        CEnum::CItem(SchemeGeneration::Format2011, "Формат 2011 года") |
        CEnum::CItem(SchemeGeneration::Format2012, "Формат 2012 года") |
        CEnum::CItem(SchemeGeneration::Format2013, "Формат Формат 2013-2015 гг.") |
        CEnum::CItem(SchemeGeneration::Format2016, "Формат Формат 2016-2018 гг.") |
        CEnum::CItem(SchemeGeneration::Format2019, "Формат 2019 года") |
        CEnum::CItem(SchemeGeneration::Format2023, "Формат 2023 года");
    return &table;
}

const CEnum* SchemeTypes() {
    static const CEnum table =
        CEnum::CItem(SchemeType::Empty, "Пустая схема") |
        CEnum::CItem(SchemeType::Dictionaries, "Схема с предметами и регионами") |
        CEnum::CItem(SchemeType::Sheets, "Схема с предметами, регионами и бланками") |
        CEnum::CItem(SchemeType::Keys, "Схема с предметами, регионами, бланками и ключами");
    return &table;
}

// Exam wave codes are the literal numbers 0 to 3, in the order listed.
const CEnum* ExamWaves() {
    static const CEnum table =
        CEnum::CItem(0, "Досрочный февральский этап") | CEnum::CItem(1, "Досрочный этап") |
        CEnum::CItem(2, "Основной этап") | CEnum::CItem(3, "Дополнительный этап");
    return &table;
}

}  // namespace SCHEME::Tables

namespace SCHEME {

// Set during static initialisation by calling ProjectTypes(). Because that table is a
// function-local static, the call itself builds it, so the pointer does not depend on
// initialisation order; it points into the static table and stays valid until unload.
const CEnum::CItem* const LibraryProjectType = Tables::ProjectTypes()->ByCode(ProjectType::Runex);

}  // namespace SCHEME
