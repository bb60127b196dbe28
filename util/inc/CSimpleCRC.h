#pragma once

#include <cstdint>

#include "CString.h"
#include "QorUtilExport.h"

// Hash algorithm identifiers that callers pass to CountArrayCRC and CountFileCRC, with the values
// the stored files and callers use.
enum : unsigned int {
    CALG_MD5 = 0x8003,
    CALG_SHA1 = 0x8004,
    CALG_SHA_256 = 0x800C,
    CALG_SHA_384 = 0x800D,
    CALG_SHA_512 = 0x800E,
};

/// Checksums and digests of byte blocks and files: CRC-16/ARC and CRC-32 as numbers, SHA-1 and
/// SHA-256 as upper-case hex, digests by algorithm identifier as lower-case hex, and the old
/// alphabet checksum (one accumulator per character of the result).
class QOR_UTIL_API CSimpleCRC {
public:
    /// The alphabet "abcdefghijklmnopqrstuvwxyz" with modulus 26.
    CSimpleCRC();
    /// `alphabet` (not owned) gives the characters for the values 0 to modulus - 1.
    CSimpleCRC(const char* alphabet, long modulus);
    CSimpleCRC(const CSimpleCRC& other);
    CSimpleCRC& operator=(const CSimpleCRC& other);
    ~CSimpleCRC();

    /// CRC-16/ARC (polynomial 0x8005 reflected, initial value 0, no final inversion).
    static unsigned short GetCrc16(const char* data, unsigned length);
    /// CRC-32 of zip and PNG (reflected 0xEDB88320, initial and final inversion).
    static unsigned int GetCrc32(const char* data, unsigned length);
    /// SHA-1 as 40 upper-case hex digits.
    static CString GetSha1(const char* data, unsigned length);
    /// SHA-256 as 64 upper-case hex digits.
    static CString GetSha256(const char* data, unsigned length);

    /// Digest of the bytes under `algorithm` (CALG_*) as lower-case hex; empty on any failure or
    /// an unknown identifier.
    CString CountArrayCRC(unsigned char* data, long length, unsigned int algorithm);
    /// CountArrayCRC of a whole file; empty when it cannot be read.
    CString CountFileCRC(CString path, unsigned int algorithm);

    /// Allocates `length` accumulators set to 0; returns 1.
    int InitCRC(long length);
    void StartSequeceCRCOld();
    void AddSequeceCRCOld(unsigned char* data, long length);
    void AddSequeceCRCOld(CString text);
    /// The current checksum text; the accumulators are then cleared, the position is kept.
    CString EndSequenceCRCOld();
    CString GetCurrentCRCOld();
    CString CountArrayCRCOld(unsigned char* data, long length);
    /// Old checksum of a whole file; empty when it cannot be read.
    CString CountFileCRCOld(CString path);

protected:
    CString ConvertIntCRCToStringOld();

private:
    void _Free();

    const char* _alphabet;
    int32_t* _crc = nullptr;
    long _length = 0;
    long _position = 0;
    long _modulus;
};
