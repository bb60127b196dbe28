/*
 * Keeps dates grouped by month number and shows them in bold in a Qt calendar. It also converts
 * between COleDateTime values and the calendar's allowed range. Dates arrive as text through
 * AddDate or SetDates and are stored in m_dates by month. CheckDates reapplies the bold days
 * whenever the dates change, the shown page changes or a day is clicked. The widget's own default
 * range is captured at construction and stands for an unset end: GetRange reports null for it, and
 * SetRange puts it back for a null end.
 */
#include "CCalendarCtrl.h"

#include <QTextCharFormat>
#include <cmath>

#include "DialogItems.h"

namespace QorControl {

namespace {

/// Half a second in days: ends closer than this are one moment.
const double kSameMoment = 5.787037037037037e-6;

// Keeps only the calendar day; any time of day is dropped.
QDate ToQDate(const COleDateTime& date) {
    return QDate(date.GetYear(), date.GetMonth(), date.GetDay());
}

// The result is midnight of that day.
COleDateTime FromQDate(const QDate& date) {
    return COleDateTime(date.year(), date.month(), date.day(), 0, 0, 0);
}

// A null status marks an end with no limit in GetRange and SetRange.
COleDateTime Unset() {
    COleDateTime date;
    date.SetStatus(COleDateTime::null);
    return date;
}

// Null and invalid values both count as unset.
bool IsSet(const COleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid;
}

}  // namespace

// Records the widget's default limits before anything narrows them; later they mean that no limit
// was set.
CCalendarCtrl::CCalendarCtrl(QWidget* parent)
    : QCalendarWidget(parent), m_noMinimum(minimumDate()), m_noMaximum(maximumDate()) {
    Connect();
}

CCalendarCtrl::CCalendarCtrl(const CStringArray& dates, const CString& text, QWidget* parent)
    : CCalendarCtrl(parent) {
    SetDates(dates, text);
}

CCalendarCtrl::~CCalendarCtrl() = default;

void CCalendarCtrl::Connect() {
    // Paging to other months and every click bring the bold days up to date.
    QObject::connect(this, &QCalendarWidget::currentPageChanged, this,
                     [this](int, int) { CheckDates(); });
    QObject::connect(this, &QCalendarWidget::clicked, this, [this](QDate) { CheckDates(); });
}

// Only the week-number flag of the style is used, and the size is the calendar's preferred one.
BOOL CCalendarCtrl::Create(DWORD style, const CPoint& point, QWidget* parent, UINT id) {
    setParent(parent);
    SetDlgCtrlID(this, id);
    setVerticalHeaderFormat((style & MCS_WEEKNUMBERS) ? ISOWeekNumbers : NoVerticalHeader);
    move(point.x, point.y);
    resize(sizeHint());
    return TRUE;
}

BOOL CCalendarCtrl::Create(DWORD style, const CRect& rect, QWidget* parent, UINT id) {
    // Both flags are forced on, so this form always shows ISO week numbers.
    style |= MCS_DAYSTATE | MCS_WEEKNUMBERS;
    setParent(parent);
    SetDlgCtrlID(this, id);
    setVerticalHeaderFormat((style & MCS_WEEKNUMBERS) ? ISOWeekNumbers : NoVerticalHeader);
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    return TRUE;
}

void CCalendarCtrl::GetRange(COleDateTime& lowest, COleDateTime& highest) const {
    lowest = minimumDate() != m_noMinimum ? FromQDate(minimumDate()) : Unset();
    highest = maximumDate() != m_noMaximum ? FromQDate(maximumDate()) : Unset();
}

void CCalendarCtrl::SetRange(const COleDateTime& lowest, const COleDateTime& highest) {
    setDateRange(IsSet(lowest) ? ToQDate(lowest) : m_noMinimum,
                 IsSet(highest) ? ToQDate(highest) : m_noMaximum);
}

void CCalendarCtrl::AddDate(const CString& text, COleDateTime& lowest, COleDateTime& highest) {
    // Starts from the calendar's current range: a set end replaces the caller's value, so the
    // result is never narrower than that range. For example, with a range of 1 March to 31 March
    // and a parsed date of 15 April, highest becomes 15 April and the range is widened to that
    // day.
    COleDateTime low, high;
    GetRange(low, high);
    if (IsSet(low))
        lowest = low;
    if (IsSet(high))
        highest = high;
    COleDateTime date;
    if (date.ParseDateTime(text, VAR_DATEVALUEONLY) && IsSet(date)) {
        if (!IsSet(lowest) || date < lowest)
            lowest = date;
        if (!IsSet(highest) || date > highest)
            highest = date;
        // Stored by month alone; duplicates are kept as given.
        m_dates[date.GetMonth()].push_back(ToQDate(date));
    }
    // The range changes only when both ends are known and one of them moved.
    if (IsSet(lowest) && IsSet(highest) && (!(low == lowest) || !(high == highest)))
        SetRange(lowest, highest);
    CheckDates();
}

void CCalendarCtrl::SetDates(const CStringArray& dates, const CString& text) {
    // Clears only the dates; the range widened by earlier calls stays.
    m_dates.clear();
    if (!text.IsEmpty())
        m_text = text;
    COleDateTime low, high;
    GetRange(low, high);
    COleDateTime lowest = low, highest = high;
    for (INT_PTR i = 0; i < dates.GetSize(); ++i)
        AddDate(dates.GetAt(i), lowest, highest);
    // After the loop the range from before the call is put back. That does not happen when it had
    // no set end, or when both ends fell within half a second of each other; then the range
    // widened by AddDate stays.
    const bool bothUnset = !IsSet(low) && !IsSet(high);
    const bool oneMoment = IsSet(low) && IsSet(high) &&
                           std::fabs(double(DATE(high)) - double(DATE(low))) < kSameMoment;
    if (!bothUnset && !oneMoment)
        SetRange(low, high);
    CheckDates();
}

void CCalendarCtrl::AddDates(const CStringArray& dates) {
    SetDates(dates, CString());
}

void CCalendarCtrl::ClearDates() {
    m_dates.clear();
}

std::vector<QDate> CCalendarCtrl::GetDates(int month) const {
    const auto found = m_dates.find(month);
    return found != m_dates.end() ? found->second : std::vector<QDate>();
}

void CCalendarCtrl::CheckDates() {
    // A null date clears every earlier bold day before the current months are marked again.
    setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The grid shows the end of the month before and the start of the month after; months
    // follow each other across the turn of the year.
    const QDate first = QDate(yearShown(), monthShown(), 1).addMonths(-1);
    // For January 2025 the three months are December 2024, January 2025 and February 2025.
    for (int k = 0; k < 3; ++k) {
        const QDate month = first.addMonths(k);
        for (const QDate& date : GetDates(month.month())) {
            // A day that its month lacks is skipped: a stored 31st gives nothing in a shown April,
            // for example.
            const QDate day(month.year(), month.month(), date.day());
            if (day.isValid())
                setDateTextFormat(day, bold);
        }
    }
}

}  // namespace QorControl
