#pragma once

#include <set>
#include <vector>

#include "CDatabaseParam.h"
#include "CString.h"
#include "Collections.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

class CFieldExchange;
class CGuid;
class CLongBinary;
class CTime;
class COleDateTime;

namespace Database {

/// The column bindings of a record class: which column lands in which member, with the table
/// and alias used to generate its SELECT. The record's field exchange walks this list.
class QOR_UTIL_API CDbFieldsCollection {
public:
    /// One bound column. Exactly one value type is set per binding.
    struct QOR_UTIL_API Binding {
        enum Type {
            Unset,
            Long,
            Bool,
            Int,
            Double,
            Float,
            BigInt,
            Text,
            TimeStamp,
            Time,
            OleDate,
            Bytes,
            Byte,
            Guid,
            LongBinary
        };
        Type type = Unset;
        CString name;
        int width = 0;
        int isNull = 0;
        int disabled = 0;  // kept for callers; the exchange does not consult it
        void* member = nullptr;
        int boolValue = 0;  // the bool exchange works on this and copies it to the member

        /// True for byte-array and long-binary columns.
        bool IsVarbinary() const { return type == Bytes || type == LongBinary; }
    };

    CDbFieldsCollection() = default;
    CDbFieldsCollection(CString table, CString alias) { SetTableData(table, alias); }
    CDbFieldsCollection(const CDbFieldsCollection&) = default;
    CDbFieldsCollection(CDbFieldsCollection&&) noexcept = default;
    CDbFieldsCollection& operator=(const CDbFieldsCollection&) = default;
    CDbFieldsCollection& operator=(CDbFieldsCollection&&) noexcept = default;
    ~CDbFieldsCollection() = default;

    void SetTableData(CString table, CString alias) {
        m_table = table;
        m_alias = alias;
    }
    void GetTableData(CString& table, CString& alias) const {
        table = m_table;
        alias = m_alias;
    }
    void SetTableName(CString table) { m_table = table; }
    void SetAlias(CString alias) { m_alias = alias; }
    const CString& GetAlias() const { return m_alias; }

    // Binding of one column to a member of the record (which must outlive the recordset).
    void AddField(const CString& name, long* member, int width = 0) {
        Add(name, Binding::Long, member, width);
    }
    void AddField(const CString& name, bool* member, int width = 0) {
        Add(name, Binding::Bool, member, width);
    }
    void AddField(const CString& name, int* member, int width = 0) {
        Add(name, Binding::Int, member, width);
    }
    void AddField(const CString& name, double* member, int width = 0) {
        Add(name, Binding::Double, member, width);
    }
    void AddField(const CString& name, float* member, int width = 0) {
        Add(name, Binding::Float, member, width);
    }
    void AddField(const CString& name, long long* member, int width = 0) {
        Add(name, Binding::BigInt, member, width);
    }
    /// A text width given as 4 is taken as 255.
    void AddField(const CString& name, CString* member, int width = 255) {
        Add(name, Binding::Text, member, width == 4 ? 255 : width);
    }
    void AddField(const CString& name, DBTimeStamp* member, int width = 0) {
        Add(name, Binding::TimeStamp, member, width);
    }
    void AddField(const CString& name, CTime* member, int width = 0) {
        Add(name, Binding::Time, member, width);
    }
    void AddField(const CString& name, COleDateTime* member, int width = 0) {
        Add(name, Binding::OleDate, member, width);
    }
    void AddField(const CString& name, CByteArray* member, int width = 255) {
        Add(name, Binding::Bytes, member, width);
    }
    void AddField(const CString& name, unsigned char* member, int width = 0) {
        Add(name, Binding::Byte, member, width);
    }
    void AddField(const CString& name, CGuid* member, int width = 255) {
        Add(name, Binding::Guid, member, width);
    }
    void AddField(const CString& name, CLongBinary* member, int width = 0) {
        Add(name, Binding::LongBinary, member, width);
    }

    /// The table, or "table AS alias" when asked and there is an alias.
    const CString& GetTableName(int withAlias = 0);
    /// The first binding named exactly `name`, with "alias." in front when asked; empty when
    /// none is.
    CString& Field(CString name, int withAlias = 1);
    /// Every binding's name in order, each with "alias." when asked, joined by `separator`.
    CString& FieldsList(int withAlias = 1, CString separator = ", ");
    /// "SELECT a.x, a.y\r\n  FROM table AS a"; empty without bindings.
    CString& SelectQuery();
    /// "UPDATE table SETx,y" (no values); empty without bindings or table.
    CString& UpdateQuery();

    unsigned Size() const { return unsigned(m_fields.size()); }
    const Binding& At(unsigned index) const { return m_fields.at(index); }
    void EraseAt(unsigned index);
    /// 0 past the end; else marks the binding disabled when `flag` is 1, enabled otherwise.
    int DisableAt(unsigned index, int flag);
    /// The same for the binding at `index` and all after it.
    int DisableAllFieldsAfter(unsigned index, int flag);
    /// Appends copies of the other's bindings (the table argument is not used).
    void Append(CString& table, CDbFieldsCollection other);
    int HasVarbinary() const;

    /// Runs the exchange function of every binding; in the fix-up pass counts the NULL columns.
    /// Always 1.
    int StartFieldsExchange(CFieldExchange* fx, long& total, long& nulls);

private:
    void Add(const CString& name, Binding::Type type, void* member, int width) {
        Binding b;
        b.type = type;
        b.name = name;
        b.width = width;
        b.member = member;
        m_fields.push_back(b);
    }
    CString Prefixed(const CString& name, int withAlias) const;

    CString m_alias;
    CString m_table;
    CString m_query;
    CString m_name;
    std::vector<Binding> m_fields;
    std::set<CString> m_keys;
};

}  // namespace Database
