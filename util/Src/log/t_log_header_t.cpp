/*
 * Builds a log file's header. The kind picks a title that has the version in it. Serialize writes
 * version, kind and title, without the record header that message records use.
 */
#include "t_log_header_t.h"

#include "LogBytes.h"

namespace QorUtilLibrary::Logging {

using namespace QorUtil::Internal;

t_log_header_t::t_log_header_t(int32_t kind) {
    ChangeKind(kind);
}

void t_log_header_t::ChangeKind(int32_t newKind) {
    kind = newKind;
    const char* format = nullptr;
    switch (kind) {
        case NameBaseKind:
            format = "QOR bin db v.%2.1f";
            break;
        case BinaryLogKind:
            format = "QOR bin log v.%2.1f";
            break;
        case CounterKind:
            format = "QOR counter v.%2.1f";
            break;
        case MemoryKind:
            format = "QOR mem info v.%2.1f";
            break;
        case CpuKind:
            format = "QOR cpu info v.%2.1f";
            break;
        default:
            break;
    }
    text.Empty();
    // Kinds outside the switch leave the text empty. With a version of 2.5, BinaryLogKind gives
    // "QOR bin log v.2.5".
    if (format)
        text.Format(format, static_cast<double>(version));
}

std::string t_log_header_t::Serialize() const {
    std::string out;
    Put<float>(out, version);
    Put<int32_t>(out, kind);
    PutString(out, text.str());
    return out;
}

}  // namespace QorUtilLibrary::Logging
