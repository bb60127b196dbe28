/*
 * Computes checksums and digests over memory and files, plus a rolling letter-based checksum kept
 * in the object. The hashing helpers use OpenSSL EVP, zlib or KCRC, and return an empty string on
 * any failure. GetSha1 and GetSha256 ask for uppercase hex, while CountArrayCRC and CountFileCRC
 * ask for lowercase. File forms stream through ReadFileChunks in 1 MiB pieces. The Old methods
 * need InitCRC first, then StartSequeceCRCOld, any number of AddSequeceCRCOld calls and
 * EndSequenceCRCOld; without an array they do nothing and return empty text.
 */
#include "CSimpleCRC.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstring>
#include <memory>

#include "DigestFile.h"
#include "KCRC.h"
#include "HexText.h"

namespace {

const char kDefaultAlphabet[] = "abcdefghijklmnopqrstuvwxyz";
constexpr size_t kFileChunk = 1 << 20;

// Maps the CALG_ identifiers to EVP digests. Any other value yields null, which each caller turns
// into an empty result.
const EVP_MD* DigestOf(unsigned int algorithm) {
    switch (algorithm) {
        case CALG_MD5:
            return EVP_md5();
        case CALG_SHA1:
            return EVP_sha1();
        case CALG_SHA_256:
            return EVP_sha256();
        case CALG_SHA_384:
            return EVP_sha384();
        case CALG_SHA_512:
            return EVP_sha512();
        default:
            return nullptr;
    }
}

CString Hex(const unsigned char* bytes, unsigned count, bool upper) {
    return CString(Platform::HexText(bytes, count, upper));
}

CString OneShot(const EVP_MD* md, const void* data, size_t length, bool upper) {
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (EVP_Digest(data, length, value, &size, md, nullptr) != 1)
        return CString();
    return Hex(value, size, upper);
}

using DigestContext = std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)>;

DigestContext StartDigest(unsigned int algorithm) {
    // The deleter is set even on the empty handle, so a context created below is always freed. A
    // failed init drops the context, and callers see null.
    DigestContext ctx(nullptr, &EVP_MD_CTX_free);
    const EVP_MD* md = DigestOf(algorithm);
    if (!md)
        return ctx;
    ctx.reset(EVP_MD_CTX_new());
    if (ctx && EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
        ctx.reset();
    return ctx;
}

CString FinishDigest(EVP_MD_CTX* ctx) {
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (EVP_DigestFinal_ex(ctx, value, &size) != 1)
        return CString();
    return Hex(value, size, false);
}

}  // namespace

// _alphabet must hold at least _modulus characters, because ConvertIntCRCToStringOld indexes it
// with accumulator values 0.._modulus-1. The default gives 26 letters for modulus 26.
CSimpleCRC::CSimpleCRC() : _alphabet(kDefaultAlphabet), _modulus(26) {}

CSimpleCRC::CSimpleCRC(const char* alphabet, long modulus)
    : _alphabet(alphabet), _modulus(modulus) {}

// A copy gets its own accumulators: two objects must never free the same array.
CSimpleCRC::CSimpleCRC(const CSimpleCRC& other)
    : _alphabet(other._alphabet),
      _length(other._length),
      _position(other._position),
      _modulus(other._modulus) {
    if (other._crc) {
        _crc = new int32_t[static_cast<size_t>(_length)];
        std::memcpy(_crc, other._crc, sizeof(int32_t) * static_cast<size_t>(_length));
    }
}

CSimpleCRC& CSimpleCRC::operator=(const CSimpleCRC& other) {
    if (this != &other) {
        // Copy-and-swap: the old array ends up in copy and is freed when copy leaves scope. If the
        // allocation inside the copy throws, this object is left untouched.
        CSimpleCRC copy(other);
        std::swap(_alphabet, copy._alphabet);
        std::swap(_crc, copy._crc);
        std::swap(_length, copy._length);
        std::swap(_position, copy._position);
        std::swap(_modulus, copy._modulus);
    }
    return *this;
}

CSimpleCRC::~CSimpleCRC() {
    _Free();
    _alphabet = nullptr;
    _modulus = 0;
}

void CSimpleCRC::_Free() {
    delete[] _crc;
    _crc = nullptr;
    _length = 0;
    _position = 0;
}

unsigned short CSimpleCRC::GetCrc16(const char* data, unsigned length) {
    // Built once on first use as an LSB-first table for 0xA001. Updates start from 0 and apply no
    // final inversion.
    static const KCRC arc(0xA001, false);
    return arc.Update(0, data, static_cast<int>(length));
}

// Uses zlib's CRC-32 started from 0, the value for a fresh checksum.
unsigned int CSimpleCRC::GetCrc32(const char* data, unsigned length) {
    return static_cast<unsigned int>(
        crc32_z(0, reinterpret_cast<const Bytef*>(data), static_cast<z_size_t>(length)));
}

CString CSimpleCRC::GetSha1(const char* data, unsigned length) {
    return OneShot(EVP_sha1(), data, length, true);
}

CString CSimpleCRC::GetSha256(const char* data, unsigned length) {
    return OneShot(EVP_sha256(), data, length, true);
}

CString CSimpleCRC::CountArrayCRC(unsigned char* data, long length, unsigned int algorithm) {
    // A null pointer is accepted only with length 0, which hashes the empty input.
    if (length < 0 || (!data && length > 0))
        return CString();
    const EVP_MD* md = DigestOf(algorithm);
    if (!md)
        return CString();
    return OneShot(md, data, static_cast<size_t>(length), false);
}

CString CSimpleCRC::CountFileCRC(CString path, unsigned int algorithm) {
    DigestContext ctx = StartDigest(algorithm);
    if (!ctx)
        return CString();
    bool hashed = true;
    bool read = QorUtil::Internal::Digest::ReadFileChunks(
        path, kFileChunk, [&](const unsigned char* chunk, size_t size) {
            hashed = hashed && EVP_DigestUpdate(ctx.get(), chunk, size) == 1;
        });
    // A failed digest update makes the result empty, even though reading continues to the end of
    // the file.
    if (!read || !hashed)
        return CString();
    return FinishDigest(ctx.get());
}

int CSimpleCRC::InitCRC(long length) {
    _Free();
    if (length > 0) {
        // The accumulators start at zero. A length of 0 or less leaves no array, so the Old
        // methods become no-ops.
        _crc = new int32_t[static_cast<size_t>(length)]();
        _length = length;
    }
    return 1;
}

void CSimpleCRC::StartSequeceCRCOld() {
    if (!_crc)
        return;
    std::memset(_crc, 0, sizeof(int32_t) * static_cast<size_t>(_length));
    _position = 0;
}

void CSimpleCRC::AddSequeceCRCOld(unsigned char* data, long length) {
    if (!_crc || !data)
        return;
    for (long i = 0; i < length; ++i) {
        const long b = data[i];
        int32_t& acc = _crc[_position];
        // Each byte adds its quotient and remainder by _modulus to the accumulator at the current
        // position. With modulus 26, byte 200 adds 7 + 18 = 25, so an accumulator at 3 becomes 28
        // % 26 = 2.
        acc = static_cast<int32_t>((acc + b / _modulus + b % _modulus) % _modulus);
        // Positions wrap, so input longer than _length folds back onto the first accumulators.
        if (++_position >= _length)
            _position = 0;
    }
}

void CSimpleCRC::AddSequeceCRCOld(CString text) {
    AddSequeceCRCOld(reinterpret_cast<unsigned char*>(text.GetBuffer()), text.GetLength());
}

CString CSimpleCRC::EndSequenceCRCOld() {
    CString text = ConvertIntCRCToStringOld();
    // Only the accumulators are cleared; _position keeps its value until the next
    // StartSequeceCRCOld.
    if (_crc)
        std::memset(_crc, 0, sizeof(int32_t) * static_cast<size_t>(_length));
    return text;
}

CString CSimpleCRC::GetCurrentCRCOld() {
    return ConvertIntCRCToStringOld();
}

CString CSimpleCRC::ConvertIntCRCToStringOld() {
    CString text;
    if (!_crc)
        return text;
    for (long i = 0; i < _length; ++i)
        text += _alphabet[_crc[i]];
    return text;
}

CString CSimpleCRC::CountArrayCRCOld(unsigned char* data, long length) {
    StartSequeceCRCOld();
    AddSequeceCRCOld(data, length);
    return EndSequenceCRCOld();
}

CString CSimpleCRC::CountFileCRCOld(CString path) {
    StartSequeceCRCOld();
    bool read = QorUtil::Internal::Digest::ReadFileChunks(
        path, kFileChunk, [&](const unsigned char* chunk, size_t size) {
            AddSequeceCRCOld(const_cast<unsigned char*>(chunk), static_cast<long>(size));
        });
    // A failed read returns empty text but leaves the partial sums in the accumulators.
    if (!read)
        return CString();
    return EndSequenceCRCOld();
}
