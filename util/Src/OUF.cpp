/*
 * Reads a whole file into a new[] block owned by the caller, and counts the bytes a string takes
 * when written with a 1, 3 or 7 byte length prefix.
 */
#include "OUF.h"

#include <fstream>
#include <new>

#include "DiskPath.h"

int OUF::LCF_SAFETY_FILE_READ(CString path, unsigned char*& data, ULONGLONG& length,
                              CString* error) {
    data = nullptr;
    length = 0;
    std::ifstream file(QorUtilInternal::DiskPath(path), std::ios::binary | std::ios::ate);
    if (!file) {
        if (error)
            *error = "Невозможно открыть файл " + path;
        return 0;
    }
    const std::streamoff size = file.tellg();
    if (size < 0) {
        if (error)
            *error = "Невозможно открыть файл " + path;
        return 0;
    }
    // An empty file still gets a one-byte block, so on success data is not null while length is 0;
    // the caller frees it with delete[].
    unsigned char* block = new (std::nothrow) unsigned char[size > 0 ? size : 1];
    if (!block) {
        if (error)
            *error = "Недостаточно памяти";
        return 0;
    }
    file.seekg(0);
    if (size > 0 && !file.read(reinterpret_cast<char*>(block), size)) {
        delete[] block;
        if (error)
            *error = "Невозможно открыть файл " + path;
        return 0;
    }
    data = block;
    length = static_cast<ULONGLONG>(size);
    return 1;
}

unsigned int OUF::StringLenInFlow(ULONGLONG& total, CString& text) {
    const unsigned length = static_cast<unsigned>(text.GetLength());
    // Uses the same limits as PutString: 10 characters take 11 bytes, 300 take 303 and 70000 take
    // 70007; the result is also added to total.
    const unsigned bytes = length + (length < 255 ? 1 : length < 65534 ? 3 : 7);
    total += bytes;
    return bytes;
}
