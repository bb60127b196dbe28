// The correction input, process, submit and view dialogs on the fixture correction: what each
// stores (the thread through DoAction, nothing else), hands back and shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTextCursor>

#include "CChat.h"
#include "CCorrectionAppendixPage.h"
#include "CCorrectionInputDlg.h"
#include "CCorrectionNewAppendixPage.h"
#include "CCorrectionProcessDlg.h"
#include "CCorrectionSubmitDlg.h"
#include "CCorrectionViewDlg.h"
#include "CEditEx.h"
#include "CReportCtrl.h"
#include "BackendFaults.h"
#include "CorrectionFixture.h"
#include "DialogItems.h"
#include "ModalRun.h"
#include "RecordingFileChooser.h"
#include "RecordingFileOpener.h"
#include "TempDir.h"
#include "TypeText.h"

namespace CorrectionDialogsDbTest {
namespace {

/// The messages of a stored thread.
std::vector<CString> Messages(const CString& thread) {
    // Reads a thread back into its message texts. An empty stored comment is read as an empty chat
    // element, so Read still succeeds and yields no messages. A thread that does not parse records
    // a non-fatal failure instead of ending the test.
    CChat chat;
    EXPECT_TRUE(chat.Read(thread.IsEmpty() ? CString("<chat></chat>") : thread));
    std::vector<CString> texts;
    for (const CChatMessage& message : chat.GetMessages())
        texts.push_back(message.message);
    return texts;
}

/// Types `text` after what the edit shows.
void TypeAtEnd(CEditEx* edit, const char* text) {
    // TypeText sends key events to the focused widget, so focusing and moving to the end make the
    // text follow the messages the edit already shows instead of going in at the start.
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QorTest::TypeText(edit, QorTest::ToQt(text));
}

void Click(CDialog& dialog, UINT id) {
    // The cast assumes the item with this id is a push button. click() runs the dialog's handler
    // before it returns, so effects can be checked right after.
    static_cast<QPushButton*>(dialog.GetDlgItem(id))->click();
}

class CorrectionDialogs : public CorrectionTest::CorrectionFixture {
protected:
    // Gives a dialog the fixture objects a host would set. All of them are borrowed, so the dialog
    // must not outlive the fixture members.
    template <class Dialog>
    void Hand(Dialog& dialog) {
        dialog.correction = correction.get();
        dialog.scheme = scheme.get();
        dialog.regionArray = &results->Register();
        dialog.connection = connection.get();
    }

    // The messages of the thread that the fixture stores with the correction, for checks that
    // nothing was added.
    const std::vector<CString> first{"первое сообщение"};
};

TEST_F(CorrectionDialogs, InputStoresATypedCommentWithTheConditionUnchanged) {
    CCorrectionInputDlg dialog;
    Hand(dialog);
    // LeftOpen shows that storing a comment does not close the dialog.
    EXPECT_EQ(QorTest::RunModal(dialog,
                                [&] {
                                    TypeAtEnd(dialog.ChatEdit(), "исправить отчество");
                                    Click(dialog, CCorrectionInputDlg::IdChangeComment);
                                }),
              QorTest::LeftOpen);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Комментарий успешно внесен в базу данных.");
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    // Stored reads the row itself, so condition 10 there and in memory shows that the comment
    // button changed only the comment.
    const auto [condition, comment] = Stored();
    EXPECT_EQ(condition, 10);
    EXPECT_EQ(Messages(comment), (std::vector<CString>{"первое сообщение", "исправить отчество"}));
    // The new message carries the login that the fixture put into the settings.
    EXPECT_NE(comment.Find("<operator>оператор1</operator>"), -1) << comment.GetString();
    EXPECT_EQ(correction->GetConditionCode(), 10);
}

TEST_F(CorrectionDialogs, InputWithNothingNewStoresTheThreadUnchanged) {
    CCorrectionInputDlg dialog;
    Hand(dialog);
    // With the edit untouched, the store still runs and reports success, but the thread keeps only
    // the fixture's message.
    QorTest::RunModal(dialog, [&] { Click(dialog, CCorrectionInputDlg::IdChangeComment); });
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Комментарий успешно внесен в базу данных.");
    EXPECT_EQ(Messages(Stored().second), first);
}

// The chat lets an empty edit pass with its text as the error; nothing may be stored then.
TEST_F(CorrectionDialogs, InputWithAnEmptyEditStoresNothing) {
    const CString before = Stored().second;
    CCorrectionInputDlg dialog;
    Hand(dialog);
    QorTest::RunModal(dialog, [&] {
        // clear empties the whole edit, shown messages included. The resulting box has no icon
        // bits, and the stored comment must equal the one read before.
        dialog.ChatEdit()->clear();
        Click(dialog, CCorrectionInputDlg::IdChangeComment);
    });
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Пустая строка едита!");
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, 0u);
    EXPECT_EQ(Stored().second, before);
}

// The thread in memory kept the message of a failed store, so a retry stored it twice.
TEST_F(CorrectionDialogs, InputRetryAfterAFailedStoreStoresTheMessageOnce) {
    CCorrectionInputDlg dialog;
    Hand(dialog);
    const CGuid id = correction->GetCorrectionID();
    QorTest::RunModal(dialog, [&] {
        TypeAtEnd(dialog.ChatEdit(), "повтор");
        // A fresh guid matches no row, so the first click fails with the error box. Restoring the
        // id lets the second click succeed, and "повтор" must then appear exactly once after
        // "первое сообщение".
        correction->SetCorrectionID(CGuid::New());
        Click(dialog, CCorrectionInputDlg::IdChangeComment);
        correction->SetCorrectionID(id);
        Click(dialog, CCorrectionInputDlg::IdChangeComment);
    });
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Коррекция не найдена.");
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_EQ(notifier.Boxes()[1].text, "Комментарий успешно внесен в базу данных.");
    EXPECT_EQ(Messages(Stored().second), (std::vector<CString>{"первое сообщение", "повтор"}));
}

// With the connection lost while the server committed, the dialog kept the thread it had read
// and offered the retry, though nobody knew what the server held.
TEST_F(CorrectionDialogs, InputCommitOfUnknownOutcomeOfferedARetryOnOldData) {
    CCorrectionInputDlg dialog;
    Hand(dialog);
    // Another station's thread meanwhile: the dialog no longer shows what is stored.
    ASSERT_TRUE(DbTest::Exec(
        db,
        "UPDATE dbo.ac_Corrections SET CorrectionComment = ? "
        "WHERE CorrectionID = CAST(? AS uuid)",
        {CDatabaseParam(Thread("другая станция")), CDatabaseParam(region->correctionId)}));
    DbTest::SessionEndingCommit trap(db, "dbo.ac_Corrections", "CorrectionID",
                                     region->correctionId);
    // The trap makes the commit's outcome unknown to the dialog. The dialog then closes with
    // IDCANCEL, and the box says both that the outcome is unknown and that the record was reread.
    EXPECT_EQ(QorTest::RunModal(dialog,
                                [&] {
                                    TypeAtEnd(dialog.ChatEdit(), "дошло ли");
                                    Click(dialog, CCorrectionInputDlg::IdChangeComment);
                                }),
              IDCANCEL);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    const CString text = notifier.Boxes()[0].text;
    EXPECT_NE(text.Find("неизвестно, сохранены ли изменения"), -1) << text.GetString();
    EXPECT_NE(text.Find("Запись перечитана с сервера"), -1) << text.GetString();
    // Only the other station's message is stored, and the correction in memory equals the stored
    // comment, so the dialog took over the reread row and kept the connection open.
    EXPECT_EQ(Messages(Stored().second), std::vector<CString>{"другая станция"});
    EXPECT_EQ(correction->GetCorrectionComment(), Stored().second);
    EXPECT_TRUE(connection->IsOpen());
}

TEST_F(CorrectionDialogs, InputPageAddsMaterialsButNoBlanks) {
    CCorrectionInputDlg dialog;
    Hand(dialog);
    // InitDialog alone builds the pages without a modal run, so their buttons can be inspected
    // directly.
    dialog.InitDialog();
    ASSERT_EQ(dialog.Pages().size(), 1u);
    QWidget* page = dialog.Pages()[0];
    EXPECT_FALSE(page->isHidden());
    EXPECT_FALSE(QorControl::GetDlgItem(page, CCorrectionAppendixPage::IdMultiAdd)->isEnabled());
    for (UINT id : {CCorrectionAppendixPage::IdAdd, CCorrectionAppendixPage::IdDelete,
                    CCorrectionAppendixPage::IdOpen}) {
        QWidget* button = QorControl::GetDlgItem(page, id);
        EXPECT_TRUE(button->isEnabled() && !button->isHidden()) << id;
    }
}

TEST_F(CorrectionDialogs, ProcessHandsTheDecisionBackAndStoresNothing) {
    // Taken once before all cases: the process dialog only hands its decision back in result, so
    // the stored comment and condition 10 must survive every case.
    const CString stored = Stored().second;
    // One row per case: how the edit is changed, which button is clicked, the expected return, the
    // condition code in result, the messages of the returned comment and the expected box text.
    // For example, satisfy with an empty edit returns IDOK with code 100 and an empty comment,
    // while decline with an empty edit stays open and asks for a comment.
    struct Case {
        const char* name;
        std::function<void(CCorrectionProcessDlg&)> edit;
        UINT button;
        int returned;
        long code;
        std::vector<CString> messages;  // of the comment handed back; none: empty comment
        const char* box;
    };
    auto clear = [](CCorrectionProcessDlg& d) { d.ChatEdit()->clear(); };
    auto type = [](CCorrectionProcessDlg& d) { TypeAtEnd(d.ChatEdit(), "отказать"); };
    auto keep = [](CCorrectionProcessDlg&) {};
    // Switches the chat to the "regional" edition and replaces the fixture message in the edit, so
    // an earlier message is changed; the dialog refuses this and stays open.
    auto overwrite = [](CCorrectionProcessDlg& d) {
        d.Chat().SetEdition("regional", "regional");
        CString text = QorControl::GetWindowText(d.ChatEdit());
        text.Replace("первое сообщение", "чужое");
        QorControl::SetWindowText(d.ChatEdit(), text + "ответ");
    };
    using P = CCorrectionProcessDlg;
    // clang-format off
    const Case cases[] = {
        {"satisfy, empty edit", clear,     P::IdSatisfy, IDOK,               100, {},                                  nullptr},
        {"decline, empty edit", clear,     P::IdDecline, QorTest::LeftOpen,  101, {},                                  "Введите комментарий."},
        {"decline, typed",      type,      P::IdDecline, IDOK,               101, {"первое сообщение", "отказать"},    nullptr},
        {"decline, old thread", keep,      P::IdDecline, IDOK,               101, {"первое сообщение"},                nullptr},
        {"overwritten",         overwrite, P::IdDecline, QorTest::LeftOpen,  101, {},                                  "Запрещено затирать предыдущие сообщения!"},
        {"abort",               type,      P::IdAbort,   P::Aborted,         0,   {},                                  nullptr},
        {"close",               type,      IDCANCEL,     IDCANCEL,           0,   {},                                  nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reads its boxes from its own recorder, so boxes from earlier cases are not
        // counted.
        Platform::RecordingNotifier boxes;
        CCorrectionProcessDlg dialog;
        Hand(dialog);
        EXPECT_EQ(QorTest::RunModal(dialog,
                                    [&] {
                                        c.edit(dialog);
                                        Click(dialog, c.button);
                                    }),
                  c.returned);
        // Checked for every case: abort and close leave the code at 0, and the decline cases give
        // 101 even when the dialog stays open.
        EXPECT_EQ(dialog.result.ConditionCode, c.code);
        // The comment is compared only on IDOK; an empty message list there means the comment must
        // be empty.
        if (c.returned == IDOK) {
            if (c.messages.empty())
                EXPECT_TRUE(dialog.result.Comment.IsEmpty());
            else
                EXPECT_EQ(Messages(dialog.result.Comment), c.messages);
        }
        if (c.box) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, c.box);
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
        }
        EXPECT_EQ(Stored().second, stored);
        EXPECT_EQ(Stored().first, 10);
    }
    // A separate dialog, set up without a run, shows that the request-submit and detain buttons
    // are hidden on the process dialog.
    CCorrectionProcessDlg dialog;
    Hand(dialog);
    dialog.InitDialog();
    for (UINT id : {CCorrectionProcessDlg::IdRequestSubmit, CCorrectionProcessDlg::IdDetain})
        EXPECT_TRUE(dialog.GetDlgItem(id)->isHidden());
}

TEST_F(CorrectionDialogs, SubmitKeepsNewAppendicesInMemoryForTheHost) {
    QorTest::TempDir temp;
    temp.Write("a.tif", "AAA");
    temp.Write("c.tif", "CCC");
    // Opened appendices are copied into the "view" subfolder of the temp dir, where the copy of
    // a.tif is checked after the run.
    CObjectAppendix::SetDefaultFolder(temp.Text("view"));
    // The chooser supplies the answer of the multi-add file dialog, and the opener records open
    // requests instead of starting a viewer.
    QorTest::RecordingFileChooser chooser;
    QorTest::RecordingFileOpener opener;
    const CString stored = Stored().second;
    const long rows = AppendixRows();
    // Held in a unique_ptr so the dialog can be destroyed before checking that the appendix it
    // handed out survives.
    auto dialog = std::make_unique<CCorrectionSubmitDlg>();
    Hand(*dialog);
    QorTest::RunModal(*dialog, [&] {
        auto* combo = static_cast<QComboBox*>(dialog->GetDlgItem(CCorrectionBaseDlg::IdPageCombo));
        // Two pages: the stored appendices first, then the new ones, titled "Новые приложения".
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(QorControl::FromQt(combo->itemText(1)), "Новые приложения");
        QWidget* storedPage = dialog->Pages()[0];
        // The page of stored appendices only allows opening; adding and deleting are hidden.
        for (UINT id : {CCorrectionAppendixPage::IdMultiAdd, CCorrectionAppendixPage::IdAdd,
                        CCorrectionAppendixPage::IdDelete})
            EXPECT_TRUE(QorControl::GetDlgItem(storedPage, id)->isHidden()) << id;
        EXPECT_FALSE(
            QorControl::GetDlgItem(storedPage, CCorrectionAppendixPage::IdOpen)->isHidden());

        auto* added = dynamic_cast<CCorrectionNewAppendixPage*>(dialog->Pages()[1]);
        ASSERT_NE(added, nullptr);
        // Both files are added, a.tif is selected and opened, and the confirmation is answered
        // IDYES so a.tif is deleted; only c.tif stays.
        chooser.Answer(std::vector<CString>{temp.Text("a.tif"), temp.Text("c.tif")});
        added->OnMultiAdd();
        added->List()->SetSelectionMark(0);
        added->OnOpen();
        notifier.Answer(IDYES);
        added->OnDelete();

        // With an empty edit, the two clicks give a single box between them, the one asking for a
        // comment, so nothing is stored.
        dialog->ChatEdit()->clear();
        Click(*dialog, CCorrectionSubmitDlg::IdChangeComment);
        Click(*dialog, CCorrectionSubmitDlg::IdSubmit);
    });
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Удалить приложение 'a.tif'?");
    EXPECT_EQ(notifier.Boxes()[1].text, "Введите комментарий.");
    EXPECT_EQ(notifier.Boxes()[1].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    ASSERT_EQ(opener.Requests().size(), 1u);
    EXPECT_EQ(temp.Read("view/a.tif"), "AAA");
    // The stored comment and the appendix row count are unchanged: new appendices stay in the
    // dialog and are not written.
    EXPECT_EQ(Stored().second, stored);
    EXPECT_EQ(AppendixRows(), rows);
    // The host takes them over: one left, content in memory.
    ASSERT_EQ(dialog->GetNewAppendixes().Size(), 1u);
    // The smart pointer keeps the appendix alive after the dialog is destroyed, with its content
    // still loaded, as a host taking it over needs.
    _smart_ptr_t<CCorrectionAppendix> kept = dialog->GetNewAppendixes().Get(0);
    dialog.reset();
    EXPECT_EQ(kept->GetFileName(), "c.tif");
    EXPECT_EQ(kept->IsLoaded(), 1);
    // Clears the default folder so that later tests do not write into the removed temp dir.
    CObjectAppendix::SetDefaultFolder("");
}

class CorrectionView : public CorrectionDialogs {
protected:
    /// `count` corrections, each with its own identifier and new surname.
    CCorrectionArray List(int count) {
        // Each entry is loaded again from the same row, then gets a fresh id and the surname
        // "Фамилия i", so entries can be told apart in the compare list.
        CCorrectionArray list;
        for (int i = 0; i < count; ++i) {
            _smart_ptr_t<CCorrection> listed(Load().release());
            listed->SetCorrectionID(CGuid::New());
            listed->SetNewSurname(FormatWithInt("Фамилия %d", i));
            list.Add(listed);
        }
        return list;
    }
    // Like the base Hand, but also hands over the list and the current correction. All pointers
    // are borrowed.
    void Hand(CCorrectionViewDlg& dialog, CCorrectionArray& list, CCorrection* current) {
        dialog.corrections = &list;
        dialog.current = current;
        dialog.scheme = scheme.get();
        dialog.regionArray = &results->Register();
        dialog.connection = connection.get();
    }
    /// The position shown, read from the list, and the states of both paging buttons.
    static std::tuple<CString, bool, bool> Shown(CCorrectionViewDlg& dialog) {
        // The cell at row 3, column 3 is where these tests expect the new surname of the shown
        // correction.
        return {dialog.CompareList()->GetItemText(3, 3),
                dialog.GetDlgItem(CCorrectionViewDlg::IdPrev)->isEnabled(),
                dialog.GetDlgItem(CCorrectionViewDlg::IdNext)->isEnabled()};
    }
};

TEST_F(CorrectionView, PagesFromTheCurrentCorrection) {
    CCorrectionArray list = List(3);
    CCorrectionViewDlg dialog;
    // The current correction is entry 1, so the dialog starts there, with both paging buttons
    // enabled.
    Hand(dialog, list, list.Get(1).get());
    dialog.InitDialog();
    using S = std::tuple<CString, bool, bool>;
    EXPECT_EQ(Shown(dialog), (S{"Фамилия 1", true, true}));
    dialog.OnPrev();
    EXPECT_EQ(Shown(dialog), (S{"Фамилия 0", false, true}));
    // Paging past either end keeps the index: OnPrev at 0 stays at 0, and OnNext at 2 stays at 2.
    dialog.OnPrev();
    EXPECT_EQ(dialog.index, 0);
    dialog.OnNext();
    dialog.OnNext();
    EXPECT_EQ(Shown(dialog), (S{"Фамилия 2", true, false}));
    dialog.OnNext();
    EXPECT_EQ(dialog.index, 2);
    const CString thread = QorControl::GetWindowText(dialog.ChatEdit());
    // The shown thread starts with a "Коррекция создана" line, still contains the fixture message,
    // and cannot be edited.
    EXPECT_EQ(thread.Find("Коррекция создана\r\n"), 0) << thread.GetString();
    EXPECT_NE(thread.Find("первое сообщение"), -1);
    EXPECT_TRUE(dialog.ChatEdit()->isReadOnly());
    EXPECT_TRUE(dialog.GetDlgItem(CCorrectionViewDlg::IdIdentifier)->isHidden());
    EXPECT_TRUE(notifier.Boxes().empty());
}

TEST_F(CorrectionView, UnlistedCurrentShowsTheLastAndOneCorrectionNoPaging) {
    using S = std::tuple<CString, bool, bool>;
    CCorrectionArray three = List(3);
    CCorrectionViewDlg unlisted;
    // The fixture correction is not in the list, so the dialog starts at the last entry, index 2.
    // A one-entry list with no current shows that entry and disables both buttons.
    Hand(unlisted, three, correction.get());
    unlisted.InitDialog();
    EXPECT_EQ(Shown(unlisted), (S{"Фамилия 2", true, false}));

    CCorrectionArray one = List(1);
    CCorrectionViewDlg single;
    Hand(single, one, nullptr);
    single.InitDialog();
    EXPECT_EQ(Shown(single), (S{"Фамилия 0", false, false}));
}

TEST_F(CorrectionView, AnEmptyListSaysSoAndShowsNoWindow) {
    CCorrectionArray none;
    CCorrectionViewDlg dialog;
    Hand(dialog, none, nullptr);
    // An empty list ends DoModal with IDCANCEL after an information box, and the window is never
    // shown.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Коррекция была удалена.");
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
}

}  // namespace
}  // namespace CorrectionDialogsDbTest
