/*
 * Builds a scheme exception message from a cause, context lines and a file position split into low
 * and high words. AddMessage puts each new line in front of the context, so the line added last is
 * read first. GetFullMessage ends the context with a line break before the cause's message.
 */
#include "CSchemeException.h"

#include "UtilErrors.h"

namespace SCHEME {

namespace {

/// A line that does not end a line yet gets "\r\n".
void EndLine(CString& text) {
    // Empty text is left empty, so no blank line appears.
    if (!text.IsEmpty() && text[text.GetLength() - 1] != '\n')
        text += "\r\n";
}

}  // namespace

CSchemeException::CSchemeException(CException* cause, DWORD positionLow, DWORD positionHigh,
                                   CString context)
    : m_message(UTIL::GetExceptionMessage(cause)),
      m_context(context),
      m_positionLow(positionLow),
      m_positionHigh(positionHigh) {}

CSchemeException::~CSchemeException() = default;

void CSchemeException::AddMessage(CString line) {
    EndLine(line);
    m_context = line + m_context;
}

CString CSchemeException::GetFullMessage() const {
    CString text = m_context;
    EndLine(text);
    return text + m_message;
}

}  // namespace SCHEME
