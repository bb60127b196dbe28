#pragma once

#include "CString.h"
#include "QorUtilExport.h"
#include "t_logger_base_message.h"

namespace QorUtilLibrary::Logging {

/// A counter record: two values and a text.
class QOR_UTIL_API t_logger_counter : public t_logger_base_message {
public:
    t_logger_counter(double first, double second, const CString& text);

    void AppendBody(std::string& out) const override;

    double first;
    double second;
    CString text;
};

}  // namespace QorUtilLibrary::Logging
