#pragma once

// A prepared page as text, one line a cell entry, for comparing pages entry by entry.
#include <string>
#include <vector>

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

}  // namespace PrinterTest
