#pragma once

// A prepared page as text, one line a cell entry, for comparing pages entry by entry.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppendixPrinter.h"

namespace PrinterTest {

/// One line a cell: name, kind, (row,column), row step/column step, values joined by '|'.
inline std::vector<std::string> Rows(const CAppealPrinter::page_t& page) {
    std::vector<std::string> rows;
    for (const auto& [index, cell] : page.cells) {
        std::string row = std::string(cell.name.GetString()) + " " + std::to_string(cell.kind) +
                          " (" + std::to_string(cell.row) + "," + std::to_string(cell.column) +
                          ") " + std::to_string(cell.rowStep) + "/" +
                          std::to_string(cell.columnStep) + " ";
        for (size_t i = 0; i < cell.values.size(); ++i)
            row += (i ? "|" : "") + std::string(cell.values[i].GetString());
        rows.push_back(row);
    }
    return rows;
}

/// Compares two maps line by line, order included, naming the first lines that differ.
inline void ExpectSameMap(const std::vector<std::string>& actual,
                          const std::vector<std::string>& expected, const std::string& what) {
    const size_t common = std::min(actual.size(), expected.size());
    int reported = 0;
    for (size_t i = 0; i < common && reported < 5; ++i)
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << what << ", entry " << i << ":\n  prepared: " << actual[i]
                          << "\n  expected: " << expected[i];
            ++reported;
        }
    for (size_t i = common; i < actual.size() && i < common + 5; ++i)
        ADD_FAILURE() << what << ", entry " << i << " not expected: " << actual[i];
    for (size_t i = common; i < expected.size() && i < common + 5; ++i)
        ADD_FAILURE() << what << ", entry " << i << " missing: " << expected[i];
}

}  // namespace PrinterTest
