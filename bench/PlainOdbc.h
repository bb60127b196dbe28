#pragma once

// The plain ODBC loop the loaders are measured against: a prepared statement with integer or
// text parameters, every column of every row fetched as wide text with SQLGetData.
#include <cstdint>
#include <string>
#include <vector>

#include "CDatabase.h"

// The few ODBC calls of the loop, declared here: the ODBC headers' Windows types clash with the
// system's own.
extern "C" {
short SQLAllocHandle(short type, void* input, void** output);
short SQLFreeHandle(short type, void* handle);
short SQLPrepareW(void* hstmt, unsigned short* text, int length);
short SQLBindParameter(void* hstmt, unsigned short number, short ioType, short cType, short sqlType,
                       unsigned long size, short digits, void* value, long length, long* indicator);
short SQLExecute(void* hstmt);
short SQLNumResultCols(void* hstmt, short* count);
short SQLFetch(void* hstmt);
short SQLGetData(void* hstmt, unsigned short column, short cType, void* target, long size,
                 long* indicator);
}

namespace QorBench {

/// A statement's value: an integer, or a text bound as wide characters as the library binds it.
struct PlainParam {
    PlainParam(int value) : number(value) {}
    PlainParam(const char* value) : isText(true), text(value) {}
    PlainParam(const CString& value) : isText(true), text(value) {}
    int number = 0;
    bool isText = false;
    CString text;
};

/// Runs `sql` with `params` bound and reads every column of every row; the number of rows.
/// With `readRows` false the rows are only fetched and counted, no column read: the driver still
/// takes them from the server in blocks (1,000 rows a round trip through the cursor the
/// connection asks for), so what is left is the server's part (its work, the rows' transfer and
/// those round trips).
/// The texts of the columns in `keep` (numbered from 1; read also when `readRows` is false) go to
/// `kept` row after row, an empty text for NULL: the keys a loader's next statement binds.
inline long PlainFetchAll(CDatabase& db, const char* sql, std::vector<PlainParam> params,
                          bool readRows = true, const std::vector<unsigned short>& keep = {},
                          std::vector<CString>* kept = nullptr) {
    constexpr short kHandleStmt = 3, kParamInput = 1, kCLong = 4, kSqlInteger = 4, kCWChar = -8,
                    kSqlWVarchar = -9, kNoData = 100;
    void* hstmt = nullptr;
    SQLAllocHandle(kHandleStmt, db.m_hdbc, &hstmt);
    std::u16string text = db.GetDialect().ToServerText(sql);
    SQLPrepareW(hstmt, reinterpret_cast<unsigned short*>(text.data()), int(text.size()));
    std::vector<std::u16string> texts(params.size());
    std::vector<long> lengths(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const auto number = static_cast<unsigned short>(i + 1);
        if (params[i].isText) {
            texts[i] = db.GetDialect().ToServerText(params[i].text);
            lengths[i] = long(texts[i].size() * sizeof(char16_t));
            SQLBindParameter(hstmt, number, kParamInput, kCWChar, kSqlWVarchar,
                             texts[i].empty() ? 1 : texts[i].size(), 0, texts[i].data(), lengths[i],
                             &lengths[i]);
        } else {
            SQLBindParameter(hstmt, number, kParamInput, kCLong, kSqlInteger, 0, 0,
                             &params[i].number, 0, &lengths[i]);
        }
    }
    SQLExecute(hstmt);
    short columns = 0;
    SQLNumResultCols(hstmt, &columns);
    std::vector<bool> keeps(static_cast<size_t>(columns) + 1, false);
    for (unsigned short c : keep)
        if (kept && c < keeps.size())
            keeps[c] = true;
    long rows = 0;
    unsigned short value[512];
    long indicator;
    while (SQLFetch(hstmt) != kNoData) {
        for (unsigned short c = 1; c <= static_cast<unsigned short>(columns); ++c) {
            if (!readRows && !keeps[c])
                continue;
            SQLGetData(hstmt, c, kCWChar, value, sizeof value, &indicator);
            if (!keeps[c])
                continue;
            // Keys are plain ASCII (numbers, identifiers).
            CString text;
            for (long i = 0; indicator > 0 && i < indicator / 2 && i < 511; ++i)
                text += static_cast<char>(value[i]);
            kept->push_back(text);
        }
        ++rows;
    }
    SQLFreeHandle(kHandleStmt, hstmt);
    return rows;
}

}  // namespace QorBench
