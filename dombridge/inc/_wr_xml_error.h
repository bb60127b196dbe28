#pragma once

#include <vector>

#include "CString.h"
#include "DomBridgeExport.h"

/// The one exception the XML bridge throws. It holds the messages of a failure in order: the
/// innermost step first, each enclosing step appending its own. Callers print them from the last
/// to the first, so the outermost step reads first.
class DOMBRIDGE_API _wr_xml_error {
public:
    _wr_xml_error() = default;
    explicit _wr_xml_error(const CString& message);

    /// Appends the message of an enclosing step.
    void Add(const CString& message);
    int GetSize() const { return static_cast<int>(m_aMessages.size()); }
    /// The message at `index` (0 is the innermost); the empty text outside the list.
    CString GetAt(int index) const;
    CString operator[](int index) const { return GetAt(index); }

private:
    std::vector<CString> m_aMessages;
};

/// One message: "<text> <description> (функция: "<function>", файл: "<file>")"; without a
/// description "<text> (функция: ...)".
DOMBRIDGE_API CString _prepare_error_string(const char* text, const char* description,
                                            const char* function, const char* file);
