/*
 * Checks CTime, CTimeSpan and COleDateTime against fixed expectations. CTime holds seconds of the
 * C clock and reads them in the process's local zone. CTimeSpan is a signed count of seconds.
 * COleDateTime is a double of days whose fraction is the time of day. Tests that read local clock
 * values use the TimeZone fixture, which calls tzset after each TZ change and, when no TZ was set
 * before, unsets it again instead of leaving it empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "CException.h"
#include "COleDateTime.h"
#include "CTime.h"
#include "CTimeSpan.h"

namespace TimeTest {
namespace {

// Runs each test in a known time zone and puts the machine's back afterwards.
class TimeZone : public ::testing::Test {
protected:
    // tzset makes the C library reread TZ, so the new zone takes effect for the next local
    // conversion.
    void Use(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    void SetUp() override {
        // The previous value is copied into a std::string, because the pointer getenv returns need
        // not stay valid once setenv replaces the variable.
        const char* old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        if (old)
            m_oldZone = old;
        // In POSIX TZ syntax the offset is written west-positive, so three hours east of UTC is
        // written -3.
        Use("MSK-3");  // UTC+3 all year
    }
    void TearDown() override {
        if (m_hadZone)
            ::setenv("TZ", m_oldZone.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool m_hadZone = false;
    std::string m_oldZone;
};

// POSIX rule: one hour ahead of UTC in winter. Summer time runs from the last Sunday of March
// (02:00 by default) to the last Sunday of October at 03:00.
const char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST_F(TimeZone, CTimeFromLocalPartsAndBack) {
    CTime t(2026, 3, 5, 14, 7, 9);
    EXPECT_EQ(t.GetTime(), 1772708829);  // 2026-03-05 11:07:09 UTC
    EXPECT_EQ(t.GetYear(), 2026);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 5);
    EXPECT_EQ(t.GetHour(), 14);
    EXPECT_EQ(t.GetMinute(), 7);
    EXPECT_EQ(t.GetSecond(), 9);
    // Days are numbered from 1 for Sunday, so Thursday is 5. The %w code below counts from 0 and
    // gives 4 for the same day.
    EXPECT_EQ(t.GetDayOfWeek(), 5);                                      // Thursday
    // The day is checked only against 1..31, not against the month, so 29 February of a non-leap
    // year is accepted and normalised to the next day.
    EXPECT_EQ(CTime(2026, 2, 29, 0, 0, 0), CTime(2026, 3, 1, 0, 0, 0));  // rolls over
}

TEST_F(TimeZone, CTimeRejectsPartsOutOfRange) {
    // Each row breaks one limit: year below 1900, month 13, day 0 or 32, hour 24, minute 60,
    // second 60.
    const int bad[][6] = {{1899, 1, 1, 0, 0, 0},  {2026, 13, 1, 0, 0, 0}, {2026, 1, 0, 0, 0, 0},
                          {2026, 1, 32, 0, 0, 0}, {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, 0, 60, 0},
                          {2026, 1, 1, 0, 0, 60}};
    for (const auto& p : bad) {
        try {
            CTime t(p[0], p[1], p[2], p[3], p[4], p[5]);
            ADD_FAILURE() << "accepted " << p[0] << "-" << p[1] << "-" << p[2];
        } catch (CException* e) {
            // The constructor throws a heap-allocated exception pointer. Its type must be
            // CInvalidArgException, and Delete has to be called or the object is never freed.
            EXPECT_NE(dynamic_cast<CInvalidArgException*>(e), nullptr);
            e->Delete();
        }
    }
}

TEST_F(TimeZone, CTimeFormatCodes) {
    CTime t(2026, 3, 5, 14, 7, 9);
    struct Case {
        const char* format;
        const char* expected;
    };
    // %# drops a leading zero. %j is 31 + 28 + 5 = 064. %w counts from Sunday = 0. %U and %W
    // number weeks begun on Sunday and Monday. Literal text, Cyrillic included, passes through
    // unchanged, and %% gives one percent sign. An unknown code such as %Q, or a lone trailing %,
    // is copied as written.
    const Case cases[] = {
        {"%d.%m.%Y %H:%M:%S", "05.03.2026 14:07:09"},
        {"%d.%m.%y %H:%M:%S", "05.03.26 14:07:09"},
        {"%Y.%m.%d", "2026.03.05"},
        {"%d-%m-%Y %H:%M:%S  ", "05-03-2026 14:07:09  "},
        {"%X %x: ", "14:07:09 03/05/26: "},
        {"%c", "03/05/26 14:07:09"},
        {"%#d.%#m.%Y %#H", "5.3.2026 14"},
        {"%a %A %b %B", "Thu Thursday Mar March"},
        {"%I %p %j %w %U %W", "02 PM 064 4 09 09"},
        {"%z %Z", "+0300 MSK"},
        {"Дата: %d%%", "Дата: 05%"},
        {"%Q stays", "%Q stays"},
        {"end%", "end%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.Format(c.format), c.expected) << c.format;
    // FormatGmt renders the same instant in UTC, three hours behind the MSK clock.
    EXPECT_EQ(t.FormatGmt("%H:%M"), "11:07");
}

TEST_F(TimeZone, CTimeArithmeticWithSpans) {
    CTime start(2026, 3, 5, 14, 7, 9);
    // The arguments are days, hours, minutes and seconds: 86400 + 7200 + 180 + 4 = 93784 seconds.
    CTime later = start + CTimeSpan(1, 2, 3, 4);
    EXPECT_EQ(later.Format("%d.%m.%Y %H:%M:%S"), "06.03.2026 16:10:13");
    CTimeSpan span = later - start;
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_EQ(later - span, start);
    // After two days (172800 s) are taken away, later lies 172800 - 93784 = 79016 s before start.
    // That is 21.9 hours, which GetTotalHours truncates to 21.
    later -= CTimeSpan(2, 0, 0, 0);
    EXPECT_LT(later, start);
    EXPECT_EQ((start - later).GetTotalHours(), 21);

    // Spans count seconds: a day added across the spring change lands an hour later on the clock.
    Use(kCentralEurope);
    CTime before(2026, 3, 28, 12, 0, 0);
    // 12:00 CET is 11:00 UTC. Adding 86400 s reaches 11:00 UTC on the 29th, after summer time
    // began, so the clock shows 13:00 CEST.
    EXPECT_EQ(before.GetTime(), 1774695600);
    EXPECT_EQ((before + CTimeSpan(1, 0, 0, 0)).Format("%d %H:%M"), "29 13:00");
}

// Unlike CTime::Format, a span's Format gives the day count with %D and the remaining hours,
// minutes and seconds with %H, %M and %S.
TEST(CTimeSpan, PartsAndFormat) {
    CTimeSpan span(3, 4, 5, 6);
    EXPECT_EQ(span.GetDays(), 3);
    EXPECT_EQ(span.GetHours(), 4);
    EXPECT_EQ(span.GetMinutes(), 5);
    EXPECT_EQ(span.GetSeconds(), 6);
    EXPECT_EQ(span.GetTotalHours(), 76);
    EXPECT_EQ(span.GetTotalMinutes(), 76 * 60 + 5);
    EXPECT_EQ(span.Format("%D дн. %H:%M:%S, 100%%"), "3 дн. 04:05:06, 100%");
    EXPECT_EQ(span.Format("%Q%D"), "3");  // unknown codes are dropped
    // Negation gives every part the same sign: -5400 s splits into -1 hour and -30 minutes, not -2
    // hours and +30.
    CTimeSpan negative = -CTimeSpan(0, 1, 30, 0);
    EXPECT_EQ(negative.GetTotalSeconds(), -5400);
    EXPECT_EQ(negative.GetHours(), -1);
    EXPECT_EQ(negative.GetMinutes(), -30);
    // 48 hours and 2 days are both 172800 seconds.
    EXPECT_EQ(CTimeSpan(0, 48, 0, 0), CTimeSpan(2, 0, 0, 0));
}

// Day 0 is 1899-12-30 and the fraction is the time of day. Each case is built from parts, compared
// with its double, then decoded from the double back into the same parts.
TEST(COleDateTime, KnownValues) {
    struct Case {
        int y, mo, d, h, mi, s;
        double date;
    };
    // Negative values keep the fraction as time after midnight, so -1.25 is one day back at 06:00.
    // The range runs from year 100 to 2958465, which is 9999-12-31.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},     {1899, 12, 31, 0, 0, 0, 1.0},
        {1900, 1, 1, 0, 0, 0, 2.0},       {2000, 1, 1, 0, 0, 0, 36526.0},
        {2000, 1, 1, 12, 0, 0, 36526.5},  {2000, 1, 1, 6, 0, 0, 36526.25},
        {2000, 1, 1, 18, 0, 0, 36526.75}, {1899, 12, 29, 6, 0, 0, -1.25},
        {1899, 12, 30, 12, 0, 0, 0.5},    {9999, 12, 31, 0, 0, 0, 2958465.0},
        {100, 1, 1, 0, 0, 0, -657434.0},  {2024, 2, 29, 0, 0, 0, 45351.0},
    };
    for (const Case& c : cases) {
        COleDateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(dt.GetStatus(), COleDateTime::valid) << c.date;
        EXPECT_DOUBLE_EQ(dt.m_dt, c.date);
        COleDateTime back(c.date);
        EXPECT_EQ(back.GetYear(), c.y) << c.date;
        EXPECT_EQ(back.GetMonth(), c.mo) << c.date;
        EXPECT_EQ(back.GetDay(), c.d) << c.date;
        EXPECT_EQ(back.GetHour(), c.h) << c.date;
        EXPECT_EQ(back.GetMinute(), c.mi) << c.date;
        EXPECT_EQ(back.GetSecond(), c.s) << c.date;
    }
    // GetDayOfWeek counts Sunday as 1, so Saturday is 7. 36526 is 2000-01-01, and adding 59 gives
    // 29 February, day 60 of that leap year.
    EXPECT_EQ(COleDateTime(36526.0).GetDayOfWeek(), 7);  // a Saturday
    EXPECT_EQ(COleDateTime(36526.0 + 59).GetDayOfYear(), 60);
}

TEST(COleDateTime, TimeRoundsToNearestSecond) {
    const double second = 1.0 / 86400;
    // A second is 1/86400 of a day. The parts round to the nearest second, so +0.4 s stays
    // 12:00:00 and +0.6 s becomes 12:00:01.
    COleDateTime down(36526.5 + 0.4 * second), up(36526.5 + 0.6 * second);
    EXPECT_EQ(down.GetSecond(), 0);
    EXPECT_EQ(up.GetSecond(), 1);
    // 0.3 s before 36526.0 rounds up to exactly midnight, so the day and the hour move forward
    // with the seconds.
    COleDateTime midnight(36526.0 - 0.3 * second);  // just before: rounds into the next day
    EXPECT_EQ(midnight.GetDay(), 1);
    EXPECT_EQ(midnight.GetHour(), 0);
}

TEST(COleDateTime, InvalidDatesAndStatus) {
    COleDateTime dt;
    // Unlike CTime, a day past the month's end makes the value invalid instead of rolling over,
    // and GetYear then reports -1.
    EXPECT_EQ(dt.SetDate(2026, 2, 30), COleDateTime::invalid);
    EXPECT_EQ(dt.GetYear(), -1);
    EXPECT_EQ(dt.SetDate(99, 1, 1), COleDateTime::invalid);
    EXPECT_EQ(dt.SetDateTime(2026, 1, 1, 24, 0, 0), COleDateTime::invalid);
    // A successful SetDate clears the invalid status left by the earlier calls.
    EXPECT_EQ(dt.SetDate(2026, 3, 5), COleDateTime::valid);
    EXPECT_EQ(dt.GetDay(), 5);
    // 3e6 lies beyond 2958465, the last day of the range.
    EXPECT_EQ(COleDateTime(3e6).GetYear(), -1);  // past 9999-12-31
    dt.SetStatus(COleDateTime::null);
    // A null value formats as empty text, while an invalid one gives a fixed message instead of
    // the requested %Y.
    EXPECT_EQ(dt.Format(), "");
    dt.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(dt.Format("%Y"), "Недопустимая дата");
}

// Before 1899-12-30 the fraction counts forward from midnight, so plain double order is wrong.
TEST(COleDateTime, ComparisonOrdersDatesBeforeDayZero) {
    // -1.25 is 06:00 and -1.5 is 12:00 of the same day, and day zero follows both. The order must
    // therefore compare the day first and then the fraction.
    COleDateTime six(-1.25), noon(-1.5), dayZero(0.0);
    EXPECT_TRUE(six < noon);
    EXPECT_TRUE(noon > six);
    EXPECT_TRUE(noon < dayZero);
    EXPECT_TRUE(six <= six);
    EXPECT_TRUE(six == COleDateTime(1899, 12, 29, 6, 0, 0));
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    // An invalid status makes both < and == false.
    EXPECT_FALSE(bad < six);
    EXPECT_FALSE(bad == six);
}

TEST(COleDateTime, FormatAsRussianSystemShowsIt) {
    // Without a format the output depends on the value: date and time, the date alone at midnight,
    // or the time alone on day 0, with the hour unpadded.
    EXPECT_EQ(COleDateTime(2026, 3, 5, 14, 7, 9).Format(), "05.03.2026 14:07:09");
    EXPECT_EQ(COleDateTime(2026, 3, 5, 0, 0, 0).Format(), "05.03.2026");
    EXPECT_EQ(COleDateTime(1899, 12, 30, 9, 5, 0).Format(), "9:05:00");
    EXPECT_EQ(COleDateTime(0.0).Format(), "0:00:00");
    EXPECT_EQ(COleDateTime(2026, 3, 5, 14, 7, 9).Format(VAR_DATEVALUEONLY), "05.03.2026");
    EXPECT_EQ(COleDateTime(2026, 3, 5, 14, 7, 9).Format(VAR_TIMEVALUEONLY), "14:07:09");
    EXPECT_EQ(COleDateTime(2026, 3, 5, 14, 7, 9).Format("%d.%m.%Y"), "05.03.2026");
}

TEST(COleDateTime, ParseDateTimeNumericForms) {
    struct Case {
        const char* text;
        DWORD flags;
        bool ok;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    };
    // Two-digit years are placed in a century: 26 becomes 2026 and 45 becomes 1945. Time-only text
    // lands on day 0. Parsing fails on an impossible date or hour, on too few date parts, on
    // trailing words, and on a time written before its date.
    const Case cases[] = {
        {"05.03.2026 14:07:09", 0, true, 2026, 3, 5, 14, 7, 9},
        {"  5.3.2026  ", 0, true, 2026, 3, 5, 0, 0, 0},
        {"2026.03.05", 0, true, 2026, 3, 5, 0, 0, 0},
        {"2026-03-05 08:30", 0, true, 2026, 3, 5, 8, 30, 0},
        {"05/03/26", 0, true, 2026, 3, 5, 0, 0, 0},
        {"01.01.45", 0, true, 1945, 1, 1, 0, 0, 0},
        {"14:07:09", 0, true, 1899, 12, 30, 14, 7, 9},
        {"05.03.2026 14:07:09", VAR_DATEVALUEONLY, true, 2026, 3, 5, 0, 0, 0},
        {"05.03.2026 14:07:09", VAR_TIMEVALUEONLY, true, 1899, 12, 30, 14, 7, 9},
        {"31.02.2026", 0, false},
        {"05.03.2026 25:00", 0, false},
        {"", 0, false},
        {"завтра", 0, false},
        {"05.03", 0, false},
        {"05.03.2026 14:07 x", 0, false},
        {"14:07 05.03.2026", 0, false},
    };
    for (const Case& c : cases) {
        // Starting from a non-zero value shows that success replaces it and that failure marks it
        // invalid.
        COleDateTime dt(1.0);
        EXPECT_EQ(dt.ParseDateTime(c.text, c.flags), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid) << c.text;
            continue;
        }
        EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(dt, COleDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.text;
    }
}

TEST_F(TimeZone, COleDateTimeAndCTimeConvertInLocalTime) {
    CTime t(2026, 3, 5, 14, 7, 9);
    // Conversion goes through local time: the COleDateTime receives the MSK clock reading, and
    // GetAsTime reads that reading back as local time.
    COleDateTime dt(t);
    EXPECT_EQ(dt, COleDateTime(2026, 3, 5, 14, 7, 9));
    EXPECT_EQ(COleDateTime(t.GetTime()), dt);
    CTime back;
    ASSERT_TRUE(dt.GetAsTime(back));
    EXPECT_EQ(back, t);
    // Year 1800 is before CTime's first allowed year, 1900, so GetAsTime reports failure instead
    // of filling back.
    EXPECT_FALSE(COleDateTime(1800, 1, 1, 0, 0, 0).GetAsTime(back));
    // %z on a COleDateTime uses the process's zone, here MSK's +0300.
    EXPECT_EQ(dt.Format("%H:%M %z"), "14:07 +0300");
}

}  // namespace
}  // namespace TimeTest
