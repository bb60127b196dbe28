#pragma once

#include "CString.h"
#include "QorUtilExport.h"
#include "WinTypes.h"
#include "_non_copyable_t.h"

/// A GUID held as its 36-character text without braces. The empty GUID text stands for "no
/// GUID". Text made from a GUID structure is upper case; a valid text from a caller is kept as
/// given (lower case included); anything else becomes the empty GUID text.
class QOR_UTIL_API CGuid : public _non_copyable_t {
public:
    /// The all-zero GUID and its text.
    static constexpr GUID NullGuid{};
    static constexpr char EmptyText[] = "00000000-0000-0000-0000-000000000000";

    CGuid(const GUID& guid);
    CGuid(CString text);
    CGuid(const CGuid& other);
    ~CGuid() override;

    CGuid& operator=(const GUID& guid);
    CGuid& operator=(const CGuid& other);
    CGuid& operator=(CString text);

    /// Sets the text as the matching constructor does.
    void _FromText(const CString& text);
    void _FromGuid(const GUID& guid);

    /// The structure of the text; the all-zero GUID when the text does not parse.
    GUID AsGuid() const;
    operator GUID() const { return AsGuid(); }
    CString AsText() const { return m_text; }
    operator CString() const { return m_text; }
    /// The text's characters, valid while this object lives unchanged.
    const char* GetString() const { return m_text.GetString(); }
    const CString* GetStringValue() const { return &m_text; }
    /// 1 when the text is exactly the empty GUID text.
    int IsNull() const;

    static CGuid GuidEmpty();
    /// A new random GUID; the empty GUID when the system cannot supply randomness.
    static CGuid New();

    /// True when the text is a GUID in the 36-character form (either case, no braces);
    /// `guid` receives its value.
    static bool ParseText(const char* text, GUID& guid);

    /// Orders GUIDs by their text whatever its case, so one GUID is one map key.
    struct GuidComparer {
        bool operator()(const CGuid& a, const CGuid& b) const {
            return a.AsText().CompareNoCase(b.AsText()) < 0;
        }
    };

private:
    CString m_text;
};

/// Equal when the texts are equal byte for byte (so case counts).
inline bool operator==(const CGuid& a, const CGuid& b) {
    return a.AsText() == b.AsText();
}
