#pragma once

namespace QorControlAC::Internal {

/// What the appendix printer's log lines name as their module and source.
inline constexpr char kPrinterLogModule[] = "QorControlAC";
inline constexpr char kPrinterLogSource[] = "AppendixPrinter";

}  // namespace QorControlAC::Internal
