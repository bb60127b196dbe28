#pragma once

// A scheme file's bytes from a body alone: the body behind a header that carries its size and
// SHA-1 digest, so that a damaged body reaches the record readers instead of failing the digest.
// A test program that includes this links QorDat.
#include <string>

#include "CArchive.h"
#include "CMemFile.h"
#include "CSchemeHeader.h"
#include "sha1.h"

namespace QorTest {

/// `body` behind a header of `generation` (project type 2, scheme type 3, supporting 202601).
inline std::string WithSchemeHeader(long generation, const std::string& body) {
    SCHEME::CSchemeHeader header;
    header.SetGeneration(generation);
    header.SetProjectType(2);
    header.SetSchemeTypeCode(3);
    header.AddSupported(202601);
    unsigned char digest[20];
    sha1(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()),
         digest);
    CString text;
    sha2str(digest, &text);
    header.SetCRC(text);
    header.SetDataSize(body.size());
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << header;
        archive.Close();
    }
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes + body;
}

}  // namespace QorTest
