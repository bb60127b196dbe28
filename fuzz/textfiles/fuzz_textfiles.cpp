// Writes the bytes to a file in a private folder and reads it back as a CSV file and line by line
// as a text file (UTF-16 by byte-order mark, UTF-8 and 1251): any outcome but a crash, a leak or
// an escaping exception is fine.
#include <cstdint>
#include <string>

#include "FuzzInputFile.h"

#include "CException.h"
#include "CFileCSV.h"
#include "CStdioFileEx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = QorFuzz::WriteInputFile("input.txt", data, size);

    CFileCSV csv;
    CString error;
    csv.Load(path.c_str(), &error);

    for (unsigned codePage : {1251u, 65001u}) {
        try {
            CStdioFileEx file;
            file.SetCodePage(codePage);
            if (!file.Open(path.c_str(), CFile::modeRead))
                continue;
            CString line;
            for (int lines = 0; lines < 100000 && file.ReadString(line); ++lines) {
            }
        } catch (CException* e) {
            e->Delete();
        }
    }
    return 0;
}
