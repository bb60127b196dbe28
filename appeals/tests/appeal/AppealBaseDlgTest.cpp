// The base of the dialogs that show one appeal, offscreen with small counted pages: the header
// fields by window type, templates without the optional fields, the page list, the chat's format
// and thread, and the pages deleted when the dialog ends.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QtTest/QTest>

#include "AppealDialogFixture.h"
#include "CAppealBaseDlg.h"
#include "CEditEx.h"
#include "ModalRun.h"

namespace AppealBaseDlgTest {
namespace {

using AppealDialogTest::CountedPage;
using AppealDialogTest::Entries;
using QorControl::GetWindowText;

// One page asked of the test dialog: `name` is its entry in the page list, and a non-zero `active`
// puts it in that list (inactive pages are still created but never listed or shown).
struct PageSpec {
    const char* name;
    int active;
};

/// A dialog of the base with the pages asked for; it shows `appeal` once initialised.
class TestBaseDlg : public CAppealBaseDlg {
public:
    // `controls` goes to BuildBaseControls as a set of flags for the optional header fields; kAll
    // builds them all, and 0 builds neither the appeal identifier nor the decline field.
    TestBaseDlg(unsigned controls, std::vector<PageSpec> specs)
        : CAppealBaseDlg(5016), m_specs(std::move(specs)) {
        BuildBaseControls(controls);
    }
    using CAppealBaseDlg::chat;
    using CAppealBaseDlg::pages;
    using CAppealBaseDlg::WithAppealId;
    using CAppealBaseDlg::WithDeclined;

    const CAppeal* appeal = nullptr;

protected:
    // The pages are made in spec order, as children of the dialog under control id 7000, before
    // the base's version runs, so the base works with the whole set in that order.
    void _CreatePages() override {
        for (const PageSpec& spec : m_specs) {
            auto* page = new CountedPage(spec.name, spec.active);
            page->Create(7000, this);
            pages.push_back(page);
        }
        CAppealBaseDlg::_CreatePages();
    }
    // The base initialisation runs first so the header controls and page list exist when
    // _UpdateAppeal fills them from `appeal`; `appeal` must therefore be set before InitDialog.
    BOOL OnInitDialog() override {
        CAppealBaseDlg::OnInitDialog();
        _UpdateAppeal(appeal);
        return TRUE;
    }

private:
    std::vector<PageSpec> m_specs;
};

// Both optional-field flags, so every header control exists.
constexpr unsigned kAll = 3;

// Taking the application first means one QApplication exists before any widget is built.
class AppealBaseDlg : public ::testing::Test {
protected:
    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    CAppeal appeal;
};

// _UpdateAppeal reaches every page exactly once, even one left out of the list.
TEST_F(AppealBaseDlg, NoActivePageLeavesTheListEmptyAndShowsNoPage) {
    TestBaseDlg dialog(kAll, {{"Первая", 0}, {"Вторая", 0}});
    dialog.appeal = &appeal;
    dialog.InitDialog();
    EXPECT_TRUE(Entries(dialog.GetDlgItem(CAppealBaseDlg::IdPages)).empty());
    ASSERT_EQ(dialog.pages.size(), 2u);
    for (CAppealDataPage* page : dialog.pages) {
        EXPECT_FALSE(page->isVisibleTo(&dialog));
        EXPECT_EQ(static_cast<CountedPage*>(page)->updates, 1);
    }
}

// List entries skip inactive pages, so entry 1 is pages[2], not pages[1]: the list index is not
// the page index.
TEST_F(AppealBaseDlg, TheListHoldsTheActivePagesInOrderAndShowsTheChosenOne) {
    TestBaseDlg dialog(kAll, {{"Первая", 1}, {"Скрытая", 0}, {"Третья", 1}});
    dialog.appeal = &appeal;
    dialog.InitDialog();
    auto* list = static_cast<QComboBox*>(dialog.GetDlgItem(CAppealBaseDlg::IdPages));
    EXPECT_EQ(Entries(list), (std::vector<CString>{"Первая", "Третья"}));
    EXPECT_TRUE(dialog.pages[0]->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.pages[2]->isVisibleTo(&dialog));
    // setCurrentIndex alone does not emit `activated` in Qt, so the test emits it as a user's
    // choice would.
    list->setCurrentIndex(1);
    emit list->activated(1);
    EXPECT_FALSE(dialog.pages[0]->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.pages[2]->isVisibleTo(&dialog));
    // The pages share the place held for them.
    EXPECT_EQ(dialog.pages[0]->parentWidget(), dialog.GetDlgItem(CAppealBaseDlg::IdPagePlace));
}

// The place held for the pages used to keep its fixed least size, so a large page reached past
// it and was cut off.
TEST_F(AppealBaseDlg, ALargePageIsNotCutOffByThePlaceHeldForIt) {
    // A two-page dialog whose second page has a least size of 900 by 420, larger than the place's
    // own least size.
    class WidePageDlg : public CAppealBaseDlg {
    public:
        WidePageDlg() : CAppealBaseDlg(5016) { BuildBaseControls(kAll); }
        using CAppealBaseDlg::pages;

    protected:
        void _CreatePages() override {
            for (bool wide : {false, true}) {
                auto* page = new CountedPage(wide ? "Широкая" : "Узкая", 1);
                page->Create(7000, this);
                if (wide)
                    page->setMinimumSize(900, 420);
                pages.push_back(page);
            }
            CAppealBaseDlg::_CreatePages();
        }
        BOOL OnInitDialog() override {
            CAppealBaseDlg::OnInitDialog();
            _UpdateAppeal(&shown);
            return TRUE;
        }

    private:
        CAppeal shown;
    };
    WidePageDlg dialog;
    dialog.InitDialog();
    // Showing the dialog and processing events lets the layouts give real geometry to the place
    // and the pages.
    dialog.show();
    QApplication::processEvents();
    auto* list = static_cast<QComboBox*>(dialog.GetDlgItem(CAppealBaseDlg::IdPages));
    list->setCurrentIndex(1);
    emit list->activated(1);
    QApplication::processEvents();
    ASSERT_TRUE(dialog.pages[1]->isVisible());
    // The page keeps its size either way; cut off, it reaches past the place held for it.
    const QWidget* place = dialog.GetDlgItem(CAppealBaseDlg::IdPagePlace);
    // The page's geometry is in its parent's coordinates and the place is that parent, so both
    // rectangles are compared in the same coordinates.
    EXPECT_TRUE(place->rect().contains(dialog.pages[1]->geometry()))
        << place->width() << "x" << place->height();
    dialog.hide();
}

// The format is checked as the chat edit gets it, and then as the edit applies it.
TEST_F(AppealBaseDlg, TheChatAsksForItsFaceSizeAndColour) {
    TestBaseDlg dialog(kAll, {});
    dialog.appeal = &appeal;
    dialog.InitDialog();
    const CAppealBaseDlg::ChatFormat& format = dialog.GetChatFormat();
    // The height is in twips: 144 / 20 = 7.2 points, the size checked on the edit's font below.
    EXPECT_EQ(format.height, 144);
    // 3289650 is 0x323232, so each of red, green and blue is 0x32 = 50, the text colour checked
    // below.
    EXPECT_EQ(format.color, 3289650u);
    EXPECT_EQ(format.face, "MS Sans Serif");
    EXPECT_EQ(format.mask,
              DWORD(CAppealBaseDlg::ChatFormat::Size | CAppealBaseDlg::ChatFormat::Color |
                    CAppealBaseDlg::ChatFormat::Face));
    QWidget* edit = dialog.GetDlgItem(CAppealBaseDlg::IdChat);
    EXPECT_EQ(edit->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(edit->font().pointSizeF(), 7.2);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(50, 50, 50));
}

// Each page is counted while alive, so the count shows whether the dialog deleted them.
TEST_F(AppealBaseDlg, PagesAreDeletedWhenTheDialogEnds) {
    const int before = CountedPage::Live();
    {
        TestBaseDlg dialog(kAll, {{"Первая", 1}, {"Вторая", 1}});
        dialog.appeal = &appeal;
        EXPECT_EQ(QorTest::RunModal(dialog,
                                    [&] {
                                        EXPECT_EQ(CountedPage::Live(), before + 2);
                                        QTest::keyClick(&dialog, Qt::Key_Return);
                                        // Return must not accept the dialog; only Escape ends it,
                                        // with IDCANCEL.
                                        EXPECT_TRUE(dialog.isVisible());  // Enter does nothing
                                        QTest::keyClick(&dialog, Qt::Key_Escape);
                                    }),
                  IDCANCEL);
        // The pages are already deleted when DoModal returns, before the dialog object goes out of
        // scope.
        EXPECT_EQ(CountedPage::Live(), before);
        // The page slots are kept but set to null, so nothing later deletes a page twice.
        EXPECT_EQ(dialog.pages, (std::vector<CAppealDataPage*>{nullptr, nullptr}));
    }
    EXPECT_EQ(CountedPage::Live(), before);
}

// A message of 3000 characters makes the displayed thread long; the text typed after it must
// become a second message with nothing of the first lost or added.
TEST_F(AppealBaseDlg, AnswerTypedAfterALongThreadIsAppendedExactly) {
    TestBaseDlg dialog(kAll, {});
    dialog.appeal = &appeal;
    dialog.InitDialog();
    CString message;
    for (int i = 0; i < 3000; ++i)
        message += "ж";
    const CString thread =
        "<chat><answer><level>1</level><operator>op</operator><time>01-02 03:04</time><message>" +
        message + "</message></answer></chat>";
    CString error;
    ASSERT_TRUE(dialog.chat.Read(thread, &error)) << error.GetString();
    ASSERT_TRUE(dialog.chat.DisplayText(0, &error)) << error.GetString();
    QWidget* edit = dialog.GetDlgItem(CAppealBaseDlg::IdChat);
    // The answer is typed by appending it to the text the edit already shows, as a user typing at
    // the end would.
    QorControl::SetWindowText(edit, GetWindowText(edit) + "Ответ получен");
    ASSERT_TRUE(dialog.chat.ReadAnswer(&error)) << error.GetString();
    ASSERT_EQ(dialog.chat.GetMessages().size(), 2u);
    EXPECT_EQ(dialog.chat.GetMessages()[0].message, message);
    EXPECT_EQ(dialog.chat.GetMessages()[1].message, "Ответ получен");
}

class AppealBaseDlgDb : public AppealDialogTest::AppealDb {};

// One appeal is shown under each window type: the region, area, school, participant, subject and
// identifier stay the same, and only the appeal-type and decline texts change.
TEST_F(AppealBaseDlgDb, HeaderFieldsByWindowType) {
    using AppealTest::AppealScheme::WrittenExamID;
    const _smart_ptr_t<CAppeal> appeal = NewAppeal(WrittenExamID, AppealUtils::AppealOnResult, 12);
    ASSERT_TRUE(appeal && appeal->GetHumanTest() && appeal->GetParticipant());
    const CParticipant& person = *appeal->GetParticipant();
    struct Case {
        long windowType;
        const char* type;
        const char* declined;
    };
    // clang-format off
    const Case cases[] = {
        {1, "Апелляция на результат", "Отклонена по решению апелляционной комиссии"},
        {2, "Апелляция на результат", "Отклонена по решению предметной комиссии"},
        {3, "Пересмотр на результат", "Отклонен по решению апелляционной комиссии"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowType);
        TestBaseDlg dialog(kAll, {});
        dialog.SetWindowType(c.windowType);
        dialog.appeal = appeal.get();
        dialog.InitDialog();
        auto text = [&](UINT id) { return GetWindowText(dialog.GetDlgItem(id)); };
        EXPECT_EQ(text(CAppealBaseDlg::IdRegion), person.GetRegion()->ToString());
        EXPECT_EQ(text(CAppealBaseDlg::IdArea), person.GetArea()->ToString());
        EXPECT_EQ(text(CAppealBaseDlg::IdSchool), person.GetSchool()->ToString());
        EXPECT_EQ(text(CAppealBaseDlg::IdParticipant), person.ToString());
        EXPECT_EQ(text(CAppealBaseDlg::IdSubject), "20 - Русский язык (письменный) (2026.06.03)");
        EXPECT_EQ(text(CAppealBaseDlg::IdAppealId), appeal->GetAppealID().AsText());
        EXPECT_EQ(text(CAppealBaseDlg::IdAppealType), c.type);
        EXPECT_EQ(text(CAppealBaseDlg::IdDeclined), c.declined);
    }
}

// With control flags 0 the two optional fields are absent (GetDlgItem returns null), yet filling
// the header does not fail and the other fields and the page list are still filled.
TEST_F(AppealBaseDlgDb, ATemplateWithoutIdentifierAndDeclineFlagShowsTheRest) {
    const _smart_ptr_t<CAppeal> appeal =
        NewAppeal(AppealTest::AppealScheme::WrittenExamID, AppealUtils::AppealOnResult, 12);
    ASSERT_TRUE(appeal && appeal->GetParticipant());
    TestBaseDlg dialog(0, {{"Первая", 1}});
    dialog.appeal = appeal.get();
    dialog.InitDialog();
    EXPECT_EQ(dialog.GetDlgItem(CAppealBaseDlg::IdAppealId), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(CAppealBaseDlg::IdDeclined), nullptr);
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealBaseDlg::IdParticipant)),
              appeal->GetParticipant()->ToString());
    EXPECT_EQ(Entries(dialog.GetDlgItem(CAppealBaseDlg::IdPages)), std::vector<CString>{"Первая"});
}

// Re-initialising the participant against a register without its region leaves no region, area or
// school object, so each of those fields stays empty while the participant's own text is still
// shown.
TEST_F(AppealBaseDlgDb, AHeaderFieldWhoseRegisterObjectIsAbsentIsEmpty) {
    const _smart_ptr_t<CAppeal> appeal =
        NewAppeal(AppealTest::AppealScheme::WrittenExamID, AppealUtils::AppealOnResult, 12);
    ASSERT_TRUE(appeal && appeal->GetParticipant());
    // A register without the participant's region: no region, area or school to show.
    RBD::CRegionArray empty;
    CString error;
    ASSERT_TRUE(appeal->GetParticipant()->InitParticipant(Scheme(), empty, &error));
    TestBaseDlg dialog(kAll, {});
    dialog.appeal = appeal.get();
    dialog.InitDialog();
    for (UINT id : {CAppealBaseDlg::IdRegion, CAppealBaseDlg::IdArea, CAppealBaseDlg::IdSchool})
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(id)), "");
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealBaseDlg::IdParticipant)),
              appeal->GetParticipant()->ToString());
}

}  // namespace
}  // namespace AppealBaseDlgTest
