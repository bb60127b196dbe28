/*
 * Holds a counter sample of two doubles and a text. Its body is the two 8-byte values followed by
 * the length-prefixed text.
 */
#include "t_logger_counter.h"

#include "LogBytes.h"

namespace QorUtilLibrary::Logging {

using namespace QorUtil::Internal;

t_logger_counter::t_logger_counter(double firstValue, double secondValue,
                                   const CString& counterText)
    : t_logger_base_message(CounterKind),
      first(firstValue),
      second(secondValue),
      text(counterText) {}

void t_logger_counter::AppendBody(std::string& out) const {
    Put<double>(out, first);
    Put<double>(out, second);
    PutString(out, text.str());
}

}  // namespace QorUtilLibrary::Logging
