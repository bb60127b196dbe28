#pragma once

#include <string>
#include <vector>

#include "QorUtilExport.h"

/// Rows of text cells laid out as a fixed-width table with ruled lines, for log and message
/// texts. Cells are right-aligned to the widest cell of their column; lines end in "\r\n".
class QOR_UTIL_API CConsoleTable {
public:
    /// Width 80, a ruling line after every row, the header printed when one is set.
    CConsoleTable();
    /// The width and the two settings are kept for callers; the layout does not use them.
    CConsoleTable(int width, bool separators, int setting1, int setting2, bool useHeader);
    CConsoleTable(const CConsoleTable& other);
    CConsoleTable& operator=(const CConsoleTable& other);
    ~CConsoleTable();

    /// Replaces the header.
    void SetHeader(const std::vector<const char*>& header);
    /// Appends `count` texts to the header.
    void SetHeader(const char* const* header, int count);
    void UseHeader();
    void DontUseHeader();
    /// A ruling line after every row (on), or only one after the last row (off).
    void SetSeparators(bool separators);
    void AddRow(const std::vector<const char*>& row);
    /// Appends a row of `count` cells; nothing for a count of 0 or less.
    void AddRow(const char* const* row, int count);
    /// Replaces a cell, or appends it as the next cell of a shorter row. A row index past the
    /// last row appends one row and writes there: rows are filled in order.
    void Set(unsigned long row, unsigned long column, const char* text);
    /// The table as text, valid until the next change or call; at most 6399 characters.
    const char* GetString();
    /// Kept for callers; shows nothing.
    void Display();

protected:
    unsigned GetColMaxWidth(unsigned long column) const;
    /// Appends one row laid out to the current column widths; returns the characters added.
    unsigned WriteRow(std::string& buffer, const std::vector<std::string>& row) const;

private:
    std::string _buffer;
    int _width = 80;
    int _setting1 = 0;
    int _setting2 = 1;
    bool _separators = true;
    bool _useHeader = true;
    std::vector<std::string> _header;
    std::vector<std::vector<std::string>> _rows;
    std::vector<unsigned> _colWidths;
};
