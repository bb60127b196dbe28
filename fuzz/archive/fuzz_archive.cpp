// Reads the bytes through a loading archive: the first byte picks the read sequence, the rest is
// the stream. A short or lying stream must end in a CArchiveException, never a crash, an
// oversized allocation or a leak.
#include <cstdint>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t plan = data[0];
    CMemFile file;
    file.Write(data + 1, static_cast<UINT>(size - 1));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try {
        for (int step = 0; step < 64; ++step) {
            switch ((plan >> (step % 4 * 2)) & 3) {
                case 0: {
                    CString s;
                    ar >> s;
                    break;
                }
                case 1: {
                    LONG v;
                    ar >> v;
                    break;
                }
                case 2: {
                    double d;
                    ar >> d;
                    break;
                }
                default: {
                    BYTE b;
                    ar >> b;
                    break;
                }
            }
        }
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
