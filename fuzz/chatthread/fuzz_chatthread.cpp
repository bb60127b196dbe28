// Reads the bytes as a stored comment thread. Whatever the bytes, reading must end with the
// messages read or an error text, never a crash, an escaping exception or a leak; a thread that
// reads is written again, and that must be a thread that reads.
#include <cstdint>
#include <cstdlib>

#include "CChat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString text(reinterpret_cast<const char*>(data), int(size));
    CChat chat;
    CString error;
    if (!chat.Read(text, &error))
        return 0;
    if (!chat.Write(&error))
        std::abort();
    const CString written = chat.GetXmlText();
    if (written.Left(6) != "<chat>" || written.Right(7) != "</chat>")
        std::abort();
    CChat again;
    if (!again.Read(written, &error))
        std::abort();
    return 0;
}
