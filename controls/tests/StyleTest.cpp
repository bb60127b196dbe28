/*
 * Tests style tables, the style dialog, the calendar control, the colour toolbar and window text
 * measuring. Styles and categories are keys of a nested map whose equality and order go by code
 * alone. CStyleSettings fills its style combo from that map and refills the category combo when
 * the style changes. The calendar tests check which days are shown bold. The toolbar takes its
 * images from a replaceable bitmap source, which is reset at the end so later tests see none.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTextCharFormat>

#include "CCalendarCtrl.h"
#include "CColorToolbar.h"
#include "CStyleSettings.h"
#include "CWndSettings.h"
#include "DialogItems.h"
#include "TestApp.h"

namespace StyleTest {
namespace {

using namespace QorControlLibrary::Colors;

TEST(ColoredStyleTest, StylesAndCategoriesCompareByCodeAlone) {
    // a and b share code 5 with different names; c has code 7.
    const _colored_style_t a{5, "Основной"}, b{5, "Другой"}, c{7, "Основной"};
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a < c && c > a && a <= b && a >= b);
    const _colored_category_t x{1, "Заголовок"}, y{1, "Текст"};
    EXPECT_TRUE(x == y);
    colored_styles_t styles;
    // Keys compare by code, so b and y address the same entry as a and x. The map thus holds one
    // style with one category, and that entry has both bold and italic set.
    styles[a][x].bold = 1;
    styles[b][y].italic = 1;  // the same style and category
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles.begin()->second.size(), 1u);
}

TEST(StyleSettingsTest, ListsStylesAndTheCategoriesOfTheChosenOne) {
    QorTest::App();
    colored_styles_t styles;
    // Inserted out of code order, yet the combos list in code order: 'Первый' (1) comes first, and
    // its categories read 'Значение' (2) before 'Заголовок' (3).
    styles[{2, "Второй"}][{1, "Ошибка"}] = canvas_style_t{};
    styles[{1, "Первый"}][{3, "Заголовок"}] = canvas_style_t{};
    styles[{1, "Первый"}][{2, "Значение"}] = canvas_style_t{};
    CStyleSettings dialog;
    dialog.SetStyles(&styles);
    dialog.show();

    auto* style = qobject_cast<QComboBox*>(dialog.GetDlgItem(CStyleSettings::IdStyle));
    auto* category = qobject_cast<QComboBox*>(dialog.GetDlgItem(CStyleSettings::IdCategory));
    auto* fonts = qobject_cast<QComboBox*>(dialog.GetDlgItem(CStyleSettings::IdFont));
    ASSERT_EQ(style->count(), 2);
    EXPECT_EQ(style->itemText(0), QStringLiteral("Первый"));
    EXPECT_EQ(style->currentIndex(), 0);
    ASSERT_EQ(category->count(), 2);
    EXPECT_EQ(category->itemText(0), QStringLiteral("Значение"));
    EXPECT_EQ(category->itemText(1), QStringLiteral("Заголовок"));
    EXPECT_EQ(category->currentIndex(), 0);
    EXPECT_GT(fonts->count(), 0);

    style->setCurrentIndex(1);
    // The handler is called directly after the index changes; the categories are then those of
    // style 2 only.
    dialog.OnSelchangeStyle();
    ASSERT_EQ(category->count(), 1);
    EXPECT_EQ(category->itemText(0), QStringLiteral("Ошибка"));
}

/// Whether the calendar shows the day in bold.
bool IsBold(const QorControl::CCalendarCtrl& calendar, int year, int month, int day) {
    // Reads bold from the date's text format in the calendar.
    return calendar.dateTextFormat(QDate(year, month, day)).fontWeight() == QFont::Bold;
}

// Builds a CStringArray from literals for the calls that take date lists.
CStringArray Dates(std::initializer_list<const char*> texts) {
    CStringArray list;
    for (const char* text : texts)
        list.Add(text);
    return list;
}

TEST(CalendarTest, StoredDaysAreBoldInEveryShownMonthOfTheirNumber) {
    QorTest::App();
    // Dates are day.month.year; 'не дата' is not a date and is dropped, leaving two.
    QorControl::CCalendarCtrl calendar(Dates({"05.03.2025", "не дата", "10.03.2026"}), "Экзамены");
    EXPECT_EQ(calendar.GetText(), CString("Экзамены"));
    EXPECT_EQ(calendar.GetDates(3).size(), 2u);
    // Each day is bold in its own year's March and also in the other year's March.
    for (int year : {2025, 2026}) {
        SCOPED_TRACE(year);
        calendar.setCurrentPage(year, 3);
        EXPECT_TRUE(IsBold(calendar, year, 3, 5));
        EXPECT_TRUE(IsBold(calendar, year, 3, 10));
        EXPECT_FALSE(IsBold(calendar, year, 3, 6));
    }
    // The calendar's range now runs from the first to the last date.
    EXPECT_EQ(calendar.minimumDate(), QDate(2025, 3, 5));
    EXPECT_EQ(calendar.maximumDate(), QDate(2026, 3, 10));
}

// Months past December were looked up as 13, 14: January dates never showed from December.
TEST(CalendarTest, BoldDaysFollowTheMonthsAcrossTheYearChange) {
    QorTest::App();
    QorControl::CCalendarCtrl calendar;
    // The range is widened first so both Decembers and both Januaries can be shown.
    calendar.setDateRange(QDate(2020, 1, 1), QDate(2030, 12, 31));
    calendar.AddDates(Dates({"28.12.2024", "02.01.2025"}));
    // On the December 2025 page, 28 December is bold though it was stored for 2024. So is 2
    // January 2026, in the next-month part of the grid.
    calendar.setCurrentPage(2025, 12);
    EXPECT_TRUE(IsBold(calendar, 2025, 12, 28));
    EXPECT_TRUE(IsBold(calendar, 2026, 1, 2));  // the start of next month in the grid
    // From the January 2026 page, the trailing December days still show the 28th as bold.
    calendar.setCurrentPage(2026, 1);
    EXPECT_TRUE(IsBold(calendar, 2025, 12, 28));
    EXPECT_TRUE(IsBold(calendar, 2026, 1, 2));
    // A range the caller set stays.
    EXPECT_EQ(calendar.minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(calendar.maximumDate(), QDate(2030, 12, 31));

    // CheckDates is called after ClearDates so that the shown formats follow the now empty list.
    calendar.ClearDates();
    calendar.CheckDates();
    EXPECT_FALSE(IsBold(calendar, 2026, 1, 2));
}

/// A strip of `count` images `width` wide; the bottom-left pixel's colour is the background.
QImage Strip(int count, int width, QColor background, QColor ink) {
    // Each image is `width` pixels wide and 4 high, with one ink pixel at (1, 1); pixel (0, 3)
    // keeps the background colour.
    QImage image(count * width, 4, QImage::Format_RGB32);
    image.fill(background);
    for (int i = 0; i < count; ++i)
        image.setPixelColor(i * width + 1, 1, ink);
    return image;
}

TEST(ColorToolbarTest, OnlyTheGivenImageListsAreSet) {
    QorTest::App();
    CColorToolbar::SetBitmapSource(
        [](UINT id) { return id == 101 ? Strip(3, 4, Qt::magenta, Qt::blue) : QImage(); });
    CColorToolbar toolbar;
    toolbar.addAction(QStringLiteral("a"));
    toolbar.addSeparator();
    toolbar.addAction(QStringLiteral("b"));
    // The strip is cut into 4-pixel images for the normal list, 3 in all; the hot and disabled
    // lists stay empty.
    ASSERT_TRUE(toolbar.LoadBitmaps(4, 101));
    ASSERT_EQ(toolbar.GetImageList(CColorToolbar::Normal).size(), 3u);
    EXPECT_TRUE(toolbar.GetImageList(CColorToolbar::Hot).empty());
    EXPECT_TRUE(toolbar.GetImageList(CColorToolbar::Disabled).empty());

    // The background is transparent, the drawing is not.
    const QImage first = toolbar.GetImageList(CColorToolbar::Normal)[0].toImage();
    // Pixel (0,0) has the background colour and becomes transparent; (1,1) is ink and stays
    // opaque.
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(first.pixel(1, 1)), 255);
    for (QAction* action : toolbar.actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull());
        }
    }

    // Id 102 gives a null image, so asking for a second list fails; a width of 0 is refused.
    EXPECT_FALSE(toolbar.LoadBitmaps(4, 101, 102));
    EXPECT_FALSE(toolbar.LoadBitmaps(0, 101));
    // The source is set through a static call, so it is reset here to keep it out of later tests.
    CColorToolbar::SetBitmapSource(nullptr);
}

TEST(WndSettingsTest, TextSizeIsMeasuredInTheWindowFont) {
    QorTest::App();
    QLabel label;
    // An empty label measures 0 by 0.
    EXPECT_EQ(CWndSettings::GetWindowTextSize(&label), CSize(0, 0));
    QorControl::SetWindowText(&label, "Размер");
    const CSize small = CWndSettings::GetWindowTextSize(&label);
    EXPECT_GT(small.cx, 0);
    EXPECT_GT(small.cy, 0);
    QFont big = label.font();
    big.setPixelSize(40);
    label.setFont(big);
    // A larger pixel size widens the same text, so the measure uses the widget's own font.
    EXPECT_GT(CWndSettings::GetWindowTextSize(&label).cx, small.cx);
}

}  // namespace
}  // namespace StyleTest
