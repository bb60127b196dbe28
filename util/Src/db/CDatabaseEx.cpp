/*
 * Extends the CDatabase base so that, while a connection opens, the connection string is held
 * encrypted with AES-256-GCM under a key made once per process, and plain copies are cleansed
 * after use. OpenEx encrypts m_strConnect into m_protectedConnect and wipes the plain text.
 * GetConnectEx decrypts it for Connect, and on success the caller's string goes back into
 * m_strConnect and the blob is dropped. On failure or exception the handle is freed and both
 * copies are cleared, and Close also drops the blob.
 */
#include "CDatabaseEx.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <mutex>

#include "CDBException.h"
#include "CDatabaseInternal.h"
#include "CDatabaseOdbc.h"

namespace {

// Sizes in bytes: a 256-bit AES key, a 96-bit GCM IV and a full 128-bit tag.
constexpr int kKeySize = 32, kIvSize = 12, kTagSize = 16;

/// The process's key for secrets held in memory; made once from the system's random source.
const unsigned char* ProcessKey() {
    static unsigned char key[kKeySize];
    static bool ready = false;
    static std::once_flag once;
    // call_once makes the key once even under concurrent first calls; if RAND_bytes fails, every
    // later call returns null and nothing gets protected.
    std::call_once(once, [] { ready = RAND_bytes(key, kKeySize) == 1; });
    return ready ? key : nullptr;
}

/// iv | tag | ciphertext; empty when the text cannot be protected.
std::vector<unsigned char> Protect(const CString& text) {
    std::vector<unsigned char> out;
    const unsigned char* key = ProcessKey();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!key || !ctx) {
        EVP_CIPHER_CTX_free(ctx);
        return out;
    }
    // GCM adds no padding, so the ciphertext is as long as the text; a 40-byte string gives a blob
    // of 12 + 16 + 40 = 68 bytes.
    out.resize(size_t(kIvSize + kTagSize + text.GetLength()));
    int length = 0;
    // A fresh IV is drawn into the blob's first 12 bytes, and the tag can only be fetched after
    // Final, into the 16 bytes between IV and ciphertext.
    bool ok = RAND_bytes(out.data(), kIvSize) == 1 &&
              EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, out.data()) == 1 &&
              EVP_EncryptUpdate(ctx, out.data() + kIvSize + kTagSize, &length,
                                reinterpret_cast<const unsigned char*>(text.GetString()),
                                text.GetLength()) == 1 &&
              EVP_EncryptFinal_ex(ctx, out.data() + kIvSize + kTagSize + length, &length) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + kIvSize) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // Any failed step yields an empty blob, which OpenEx takes as the signal to keep the text
    // plain.
    if (!ok)
        out.clear();
    return out;
}

bool Unprotect(const std::vector<unsigned char>& blob, CString& text) {
    const unsigned char* key = ProcessKey();
    // Anything shorter than IV plus tag cannot be Protect output; an empty ciphertext is still
    // accepted.
    if (!key || blob.size() < size_t(kIvSize + kTagSize))
        return false;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return false;
    int size = int(blob.size()) - kIvSize - kTagSize, length = 0, tail = 0;
    std::string plain(size_t(size), '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    std::vector<unsigned char> tag(blob.begin() + kIvSize, blob.begin() + kIvSize + kTagSize);
    // The tag must be set before DecryptFinal, which fails on a mismatched blob or key and leaves
    // text untouched.
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, blob.data()) == 1 &&
              EVP_DecryptUpdate(ctx, out, &length, blob.data() + kIvSize + kTagSize, size) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
              EVP_DecryptFinal_ex(ctx, out + length, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (ok)
        text = CString(plain);
    // The temporary plain buffer is cleansed whether or not decryption succeeded.
    OPENSSL_cleanse(plain.data(), plain.size());
    return ok;
}

// Overwrites the string's storage before emptying it, so the released buffer does not keep the
// text.
void Wipe(CString& text) {
    if (!text.IsEmpty())
        OPENSSL_cleanse(text.str().data(), text.str().size());
    text.Empty();
}

}  // namespace

CDatabaseEx::Environment::~Environment() = default;

CDatabaseEx::CDatabaseEx() = default;

CDatabaseEx::~CDatabaseEx() {
    CDatabaseEx::Close();
}

void CDatabaseEx::AllocConnect(DWORD options) {
    // The ODBC cursor library only adds scrolling over forward-only drivers; our recordsets
    // read forward only, so the driver's own cursors serve.
    CDatabase::AllocConnect(options);
    m_bIncRecordCount = TRUE;
}

BOOL CDatabaseEx::OpenEx(LPCTSTR connect, DWORD options) {
    // Suppressing and forcing the ODBC dialog together is contradictory, so it throws before any
    // state changes.
    if ((options & noOdbcDialog) && (options & forceOdbcDialog))
        AfxThrowInvalidArgException();
    Close();
    m_bUpdatable = (options & openReadOnly) == 0;
    m_strConnect = connect;
    if (!m_strConnect.IsEmpty()) {
        m_protectedConnect = Protect(m_strConnect);
        // Unprotectable text stays plain and the connection goes on.
        if (!m_protectedConnect.empty())
            Wipe(m_strConnect);
    }
    try {
        AllocConnect(options);
        // Connect receives the decrypted copy, or m_strConnect itself when protection failed; that
        // copy is wiped right after.
        CString plain = GetConnectEx();
        BOOL connected = Connect(plain, options);
        Wipe(plain);
        if (!connected) {
            Free();
            m_protectedConnect.clear();
            Wipe(m_strConnect);
            return FALSE;
        }
        // After success the plain string is restored from the caller's argument, so encryption
        // covers only the connect attempt.
        m_strConnect = connect;
        m_protectedConnect.clear();
        GetConnectInfo();
    } catch (...) {
        Free();
        m_protectedConnect.clear();
        Wipe(m_strConnect);
        throw;
    }
    return TRUE;
}

void CDatabaseEx::Close() {
    CDatabase::Close();
    m_protectedConnect.clear();
}

void CDatabaseEx::ThrowDBException(short retCode, void* hstmt) {
    AfxThrowDBException(retCode, this, hstmt);
}

CString CDatabaseEx::GetConnectEx() const {
    // A nonempty plain string means protection failed or is over, and with no blob the empty
    // string is returned; a failed decrypt also yields empty text.
    if (!m_strConnect.IsEmpty() || m_protectedConnect.empty())
        return m_strConnect;
    CString text;
    Unprotect(m_protectedConnect, text);
    return text;
}

void CDatabaseEx::ExecuteSQLEx(LPCTSTR sql) {
    ExecuteBatch(sql, nullptr, nullptr);
}

void CDatabaseEx::ExecuteSQLEx(LPCTSTR sql, CStringArray& messages) {
    ExecuteBatch(sql, nullptr, &messages);
}

unsigned CDatabaseEx::ErrorThread(void* param) {
    auto* p = static_cast<ErrorThreadParam*>(param);
    if (!p || !p->hdbc || !p->hstmt)
        return 0;
    QorUtil::Internal::DiagRecord diag;
    for (SQLSMALLINT record = 1;
         QorUtil::Internal::ReadDiagRecord(SQL_HANDLE_STMT, p->hstmt, record, diag); ++record) {
    }
    return 0;
}
