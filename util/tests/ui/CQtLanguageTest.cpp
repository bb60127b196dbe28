/*
 * Checks that a CQtLanguage object makes Qt's own message boxes, file dialogs and calendar read
 * Russian while it lives. It also checks that Qt's English texts and the previous default locale
 * come back once the object is destroyed. ReadModal reads each modal window from a zero-delay
 * timer queued before the blocking call, then rejects the window so that call returns. When the Qt
 * Russian catalogue is not installed the test is skipped, except under CI, where that counts as a
 * failure.
 */
#include "CQtLanguage.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>

#include "CQtFileChooser.h"
#include "CQtNotifier.h"
#include "Notifier.h"
#include "TempDir.h"
#include "TestApp.h"

namespace {

/// The texts a button or label shows, without its mnemonic mark.
QString Shown(QString text) {
    // Qt marks the mnemonic letter with '&'; removing it keeps the comparison independent of the
    // chosen shortcut.
    return text.remove(QLatin1Char('&'));
}

QString Ru(const char16_t* text) {
    return QString::fromUtf16(text);
}

/// Once a modal window is up: hands it to `read`, then closes it.
template <class Window>
void ReadModal(std::function<void(Window&)> read) {
    // This is queued before the call that opens the window, so it fires inside that window's modal
    // loop.
    QTimer::singleShot(0, [read] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        read(*window);
        // Rejecting closes the window, so the blocking AfxMessageBox or OpenFile returns and the
        // test can go on.
        window->reject();
    });
}

QStringList ButtonTexts(const QList<QAbstractButton*>& buttons) {
    QStringList texts;
    for (QAbstractButton* button : buttons)
        texts << Shown(button->text());
    return texts;
}

/// True when the catalogue is there to test; CI must have it.
bool Installed(const QorUtilLibrary::CQtLanguage& language) {
    if (language.Loaded())
        return true;
    // Any value of the CI variable counts. The function still returns false and the test is then
    // skipped, but the added failure marks the run as failed.
    if (std::getenv("CI"))
        ADD_FAILURE() << "qtbase_ru.qm missing (Debian package qt6-translations-l10n)";
    return false;
}

}  // namespace

TEST(CQtLanguage, BoxesFileDialogsAndCalendarReadRussian) {
    QorTest::App();
    const QLocale before;
    {
        QorUtilLibrary::CQtLanguage language;
        if (!Installed(language))
            GTEST_SKIP() << "qtbase_ru.qm missing: install qt6-translations-l10n";

        QorUtilLibrary::CQtNotifier notifier;
        QStringList buttons;
        ReadModal<QMessageBox>([&](QMessageBox& box) { buttons = ButtonTexts(box.buttons()); });
        AfxMessageBox("Сохранить изменения в документе?", MB_YESNOCANCEL);
        // The buttons are sorted because their order in the box follows the platform's layout, not
        // the order Yes, No, Cancel.
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({Ru(u"Да"), Ru(u"Нет"), Ru(u"Отмена")}));

        QorTest::TempDir dir("qor-language");
        QStringList labels, actions;
        ReadModal<QFileDialog>([&](QFileDialog& dialog) {
            for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
                auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
                // A label missing under its object name becomes an empty string, so the comparison
                // shows which one is absent instead of dereferencing null.
                labels << (label ? Shown(label->text()) : QString());
            }
            if (auto* box = dialog.findChild<QDialogButtonBox*>())
                actions = ButtonTexts(box->buttons());
        });
        QorUtilLibrary::FileChoice choice;
        choice.folder = dir.Text();
        choice.filter = "B2P файлы (*.b2p)|*.b2p||";
        QorUtilLibrary::CQtFileChooser().OpenFile(choice);
        EXPECT_EQ(labels, QStringList({Ru(u"Перейти к:"), Ru(u"Имя файла:"), Ru(u"Типы файлов:")}));
        EXPECT_EQ(actions, QStringList({Ru(u"Открыть"), Ru(u"Отмена")}));

        QCalendarWidget calendar;
        calendar.setCurrentPage(2026, 12);
        const auto* month =
            calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month->text(), Ru(u"декабрь"));
        // Day 1 is Monday in QLocale's numbering, so this checks the calendar's locale and not
        // only its translated texts.
        EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), Ru(u"пн"));
    }
    // Gone with the object: the next test sees Qt's own texts and locale.
    EXPECT_EQ(QLocale(), before);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}
