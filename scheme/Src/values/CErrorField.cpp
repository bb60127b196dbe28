/*
 * Stores an error for one sheet field: its message, page, flag, short and full names, field number
 * and the sheet value it was found in.
 */
#include "CErrorField.h"

CErrorField::CErrorField(const CString& messageText, long pageNumber, int flag,
                         const CString& fieldName, const CString& fullFieldName, long fieldNumber,
                         const CSheetValue* sheetValue)
    : m_MessageText(messageText),
      m_PageNumber(pageNumber),
      m_Flag(flag),
      m_FieldName(fieldName),
      m_FullFieldName(fullFieldName),
      m_FieldNumber(fieldNumber),
      m_SheetValue(sheetValue) {}

CErrorField::~CErrorField() = default;
