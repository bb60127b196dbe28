#pragma once

namespace QorControl::Internal {

/// Thrown by CDataExchange::Fail and caught by the UpdateData that started the exchange, so it
/// never leaves the library.
struct DataExchangeFailed {};

}  // namespace QorControl::Internal
