#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <map>
#include <vector>

#include "COleDateTime.h"
#include "CString.h"
#include "Collections.h"
#include "Geometry.h"
#include "QorControlExport.h"
#include "WinTypes.h"

#ifndef MCS_DAYSTATE
#define MCS_DAYSTATE 0x0001
#define MCS_WEEKNUMBERS 0x0004
#endif

namespace QorControl {

/// A month calendar that shows a set of dates in bold: a stored day is bold in every shown
/// month of its month number, whatever the year.
class QOR_CONTROL_API CCalendarCtrl : public QCalendarWidget {
public:
    explicit CCalendarCtrl(QWidget* parent = nullptr);
    CCalendarCtrl(const CStringArray& dates, const CString& text, QWidget* parent = nullptr);
    ~CCalendarCtrl() override;

    /// Places the calendar at a point, with the style as given.
    BOOL Create(DWORD style, const CPoint& point, QWidget* parent, UINT id);
    /// Places the calendar in a rectangle, with day states and week numbers added to the style.
    BOOL Create(DWORD style, const CRect& rect, QWidget* parent, UINT id);

    /// Adds a date text ("dd.mm.yyyy"; one that does not parse is ignored) and widens the
    /// lowest and highest date, and the calendar's range, to take it in.
    void AddDate(const CString& text, COleDateTime& lowest, COleDateTime& highest);
    /// Replaces the dates; keeps the text when it is not empty.
    void SetDates(const CStringArray& dates, const CString& text);
    /// SetDates with an empty text.
    void AddDates(const CStringArray& dates);
    void ClearDates();
    /// Makes the stored days of every shown month bold.
    void CheckDates();

    CString GetText() const { return m_text; }
    /// The stored dates of a month (1..12).
    std::vector<QDate> GetDates(int month) const;

    /// The calendar's range; an end that was never set comes back null.
    void GetRange(COleDateTime& lowest, COleDateTime& highest) const;
    void SetRange(const COleDateTime& lowest, const COleDateTime& highest);

private:
    void Connect();

    CString m_text;
    std::map<int, std::vector<QDate>> m_dates;
    QDate m_noMinimum;
    QDate m_noMaximum;
};

}  // namespace QorControl
