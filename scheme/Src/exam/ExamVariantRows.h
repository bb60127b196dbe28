#pragma once

// Rows of sc_ExamVariants: one per exam, technology, zone and variant code.
#include <set>
#include <tuple>
#include <vector>

#include "CDatabase.h"

namespace QorDat::Internal {

/// ExamFK, TechnologyCode, ZoneCode, VariantCode.
using ExamVariantRow = std::tuple<long, long, long, long>;

/// Inserts the rows, at most 100 a statement.
void InsertExamVariantRows(CDatabase& database, const std::vector<ExamVariantRow>& rows);
/// The stored rows of each exam in `exams`.
std::set<ExamVariantRow> StoredExamVariantRows(CDatabase& database, const std::set<long>& exams);

}  // namespace QorDat::Internal
