/*
 * Keeps an ordered list of bindings, each pairing a column name with a typed pointer to a caller's
 * variable, and uses it to build query text and to move values through the record field exchange.
 * The builders write into the shared members m_name or m_query and return a reference to them, so
 * the next builder call overwrites a result still held by reference. Unset bindings are skipped
 * everywhere, and the optional alias prefixes column names. In StartFieldsExchange, the Bool,
 * BigInt and Guid columns pass through an intermediate value that is copied back only during
 * Fixup.
 */
#include "CDbFieldsCollection.h"

#include "CData.h"
#include "CGuid.h"
#include "COleDateTime.h"
#include "CTime.h"
#include "CRecordset.h"

namespace Database {

// For example, alias a and name id give "a.id"; with no alias, or withAlias 0, the name comes back
// bare.
CString CDbFieldsCollection::Prefixed(const CString& name, int withAlias) const {
    if (withAlias && !m_alias.IsEmpty())
        return m_alias + "." + name;
    return name;
}

const CString& CDbFieldsCollection::GetTableName(int withAlias) {
    if (withAlias && !m_alias.IsEmpty())
        m_name.Format("%s AS %s", m_table.GetString(), m_alias.GetString());
    else
        m_name = m_table;
    return m_name;
}

// Returns the first set binding whose name matches exactly as a plain string, prefixed; an unknown
// name gives empty text.
CString& CDbFieldsCollection::Field(CString name, int withAlias) {
    m_name.Empty();
    for (const Binding& b : m_fields) {
        if (b.type != Binding::Unset && b.name.str() == name.str()) {
            m_name = Prefixed(b.name, withAlias);
            break;
        }
    }
    return m_name;
}

CString& CDbFieldsCollection::FieldsList(int withAlias, CString separator) {
    m_name.Empty();
    bool first = true;
    for (const Binding& b : m_fields) {
        if (b.type == Binding::Unset)
            continue;
        if (!first)
            m_name += separator;
        m_name += Prefixed(b.name, withAlias);
        first = false;
    }
    return m_name;
}

// No fields gives empty text, and no table gives only the SELECT list. For example, fields id and
// name with table T and alias a give "SELECT a.id, a.name", a line break, then "  FROM T AS a".
CString& CDbFieldsCollection::SelectQuery() {
    m_query.Empty();
    if (m_fields.empty())
        return m_query;
    m_query = "SELECT " + FieldsList(1, ", ");
    if (m_table.IsEmpty())
        return m_query;
    if (m_alias.IsEmpty())
        m_query.AppendFormat("\r\n  FROM %s", m_table.GetString());
    else
        m_query.AppendFormat("\r\n  FROM %s AS %s", m_table.GetString(), m_alias.GetString());
    return m_query;
}

CString& CDbFieldsCollection::UpdateQuery() {
    m_query.Empty();
    if (m_fields.empty() || m_table.IsEmpty())
        return m_query;
    m_query.Format("UPDATE %s SET", m_table.GetString());
    m_query += FieldsList(0, ",");
    return m_query;
}

void CDbFieldsCollection::EraseAt(unsigned index) {
    if (index < m_fields.size())
        m_fields.erase(m_fields.begin() + index);
}

// A flag of 1 disables the field and any other value enables it. The result is 0 for an index past
// the end and 1 otherwise.
int CDbFieldsCollection::DisableAt(unsigned index, int flag) {
    if (index >= m_fields.size())
        return 0;
    m_fields[index].disabled = flag == 1;
    return 1;
}

// Applies the same flag from index through the last field.
int CDbFieldsCollection::DisableAllFieldsAfter(unsigned index, int flag) {
    if (index >= m_fields.size())
        return 0;
    for (size_t i = index; i < m_fields.size(); ++i)
        m_fields[i].disabled = flag == 1;
    return 1;
}

void CDbFieldsCollection::Append(CString& /*table*/, CDbFieldsCollection other) {
    m_fields.insert(m_fields.end(), other.m_fields.begin(), other.m_fields.end());
}

int CDbFieldsCollection::HasVarbinary() const {
    for (const Binding& b : m_fields)
        if (b.IsVarbinary())
            return 1;
    return 0;
}

// total counts every binding, Unset ones included. nulls counts fields that IsFieldNull reports
// after their exchange, during Fixup only; Unset bindings skip that check through the continue.
int CDbFieldsCollection::StartFieldsExchange(CFieldExchange* fx, long& total, long& nulls) {
    total = long(m_fields.size());
    nulls = 0;
    const bool fixup = fx->m_nOperation == CFieldExchange::Fixup;
    for (Binding& b : m_fields) {
        const char* name = b.name.GetString();
        switch (b.type) {
            case Binding::Unset:
                continue;
            case Binding::Long:
                RFX_Long(fx, name, *static_cast<long*>(b.member));
                break;
            case Binding::Bool:
                // The exchange works on the binding's own integer, so its address stays valid.
                RFX_Bool(fx, name, b.boolValue);
                // The caller's bool is set only in Fixup, once the exchange has filled the
                // integer.
                if (fixup)
                    *static_cast<bool*>(b.member) = b.boolValue != 0;
                break;
            case Binding::Int:
                RFX_Int(fx, name, *static_cast<int*>(b.member));
                break;
            case Binding::Double:
                RFX_Double(fx, name, *static_cast<double*>(b.member));
                break;
            case Binding::Float:
                RFX_Single(fx, name, *static_cast<float*>(b.member));
                break;
            case Binding::BigInt: {
                LONGLONG v = 0;
                RFX_BigInt(fx, name, v);
                // The read value reaches the caller's long long only in Fixup; other operations
                // leave it unchanged.
                if (fixup)
                    *static_cast<long long*>(b.member) = v;
                break;
            }
            case Binding::Text:
                RFX_Text(fx, name, *static_cast<CString*>(b.member), b.width, 12, 0);
                break;
            case Binding::TimeStamp:
                RFX_Date(fx, name, *static_cast<DBTimeStamp*>(b.member));
                break;
            case Binding::Time:
                RFX_Date(fx, name, *static_cast<CTime*>(b.member));
                break;
            case Binding::OleDate:
                RFX_Date(fx, name, *static_cast<COleDateTime*>(b.member));
                break;
            case Binding::Bytes:
                RFX_Binary(fx, name, *static_cast<CByteArray*>(b.member), b.width);
                break;
            case Binding::Byte:
                RFX_Byte(fx, name, *static_cast<BYTE*>(b.member));
                break;
            case Binding::Guid: {
                // The GUID is exchanged as text of width 255 and assigned to the CGuid only in
                // Fixup.
                b.width = 255;
                CString text;
                RFX_Text(fx, name, text, b.width, 12, 0);
                if (fixup)
                    *static_cast<CGuid*>(b.member) = text;
                break;
            }
            case Binding::LongBinary:
                RFX_LongBinary(fx, name, *static_cast<CLongBinary*>(b.member));
                break;
        }
        if (fixup && fx->IsFieldNull())
            ++nulls;
    }
    return 1;
}

}  // namespace Database
