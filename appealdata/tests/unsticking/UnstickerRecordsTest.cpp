// Unstickings and results offered for annulment in memory: new records are empty, clearing
// empties what was set, the plain unsticking and the array copy what they hold.
#include <gtest/gtest.h>

#include <utility>

#include "CResultAnnihilator.h"
#include "CUnsticker.h"

namespace {

// A fixed GUID given as text, so one member is built from a string rather than by CGuid::New.
const char kGuid[] = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";

// A new unsticking has region 0, null IDs, no linked objects and no region; ClearData on it leaves
// it that way.
TEST(UnstickerRecords, NewUnstickerIsEmpty) {
    CUnsticker unsticker;
    EXPECT_EQ(unsticker.GetREGIONCODE(), 0);
    EXPECT_TRUE(unsticker.GetUnstickerID().IsNull());
    EXPECT_TRUE(unsticker.GetHumanTestFK().IsNull());
    EXPECT_TRUE(unsticker.GetOldParticipantFK().IsNull());
    EXPECT_TRUE(unsticker.GetNewParticipantFK().IsNull());
    EXPECT_FALSE(unsticker.GetParticipant());
    EXPECT_FALSE(unsticker.GetHumanTest());
    EXPECT_FALSE(unsticker.GetOldParticipant());
    EXPECT_FALSE(unsticker.GetNewParticipant());
    EXPECT_EQ(unsticker.GetREGION(), nullptr);
    unsticker.ClearData();
    EXPECT_TRUE(unsticker.GetUnstickerID().IsNull());
    EXPECT_FALSE(unsticker.GetHumanTest());
}

// Pointers to getter and setter members let one table drive all eight text members through the
// empty, set and cleared checks.
TEST(UnstickerRecords, AnnihilatorValuesAreKeptAndCleared) {
    using Getter = CString (CResultAnnihilator::*)() const;
    using Setter = void (CResultAnnihilator::*)(const CString&);
    struct Row {
        Getter get;
        Setter set;
        const char* value;
    };
    // clang-format off
    const Row rows[] = {
        {&CResultAnnihilator::GetSurname,        &CResultAnnihilator::SetSurname,        "Иванов"},
        {&CResultAnnihilator::GetName,           &CResultAnnihilator::SetName,           "Пётр"},
        {&CResultAnnihilator::GetSecondName,     &CResultAnnihilator::SetSecondName,     "Сергеевич"},
        {&CResultAnnihilator::GetDocumentSeries, &CResultAnnihilator::SetDocumentSeries, "4509"},
        {&CResultAnnihilator::GetDocumentNumber, &CResultAnnihilator::SetDocumentNumber, "123456"},
        {&CResultAnnihilator::GetDescription,    &CResultAnnihilator::SetDescription,    "Нарушение порядка"},
        {&CResultAnnihilator::GetSubjectName,    &CResultAnnihilator::SetSubjectName,    "Математика"},
        {&CResultAnnihilator::GetExamDate,       &CResultAnnihilator::SetExamDate,       "01.06.2026"},
    };
    // clang-format on
    CResultAnnihilator annihilator;
    EXPECT_EQ(annihilator.GetREGIONCODE(), 0);
    EXPECT_EQ(annihilator.GetSubjectCode(), 0);
    EXPECT_EQ(annihilator.GetMark100(), 0);
    EXPECT_EQ(annihilator.GetREGION(), nullptr);
    for (const Row& row : rows)
        EXPECT_TRUE((annihilator.*row.get)().IsEmpty()) << row.value;

    for (const Row& row : rows)
        (annihilator.*row.set)(row.value);
    annihilator.SetREGIONCODE(77);
    annihilator.SetSubjectCode(2);
    annihilator.SetMark100(81);
    // Each text lands in its own member.
    for (const Row& row : rows)
        EXPECT_EQ((annihilator.*row.get)(), row.value);
    EXPECT_EQ(annihilator.GetREGIONCODE(), 77);
    EXPECT_EQ(annihilator.GetSubjectCode(), 2);
    EXPECT_EQ(annihilator.GetMark100(), 81);

    // ClearData must empty the texts and zero the three numbers.
    annihilator.ClearData();
    for (const Row& row : rows)
        EXPECT_TRUE((annihilator.*row.get)().IsEmpty()) << row.value;
    EXPECT_EQ(annihilator.GetREGIONCODE(), 0);
    EXPECT_EQ(annihilator.GetSubjectCode(), 0);
    EXPECT_EQ(annihilator.GetMark100(), 0);
}

// A default UNSTICKER is zero and null; copy and move construction and assignment must each carry
// all five members.
TEST(UnstickerRecords, PlainUnstickerCopiesEveryMember) {
    UNSTICKER empty;
    EXPECT_EQ(empty.REGIONCODE, 0);
    EXPECT_TRUE(empty.UnstickerID.IsNull());
    EXPECT_TRUE(empty.HumanTestFK.IsNull());
    EXPECT_TRUE(empty.OldParticipantFK.IsNull());
    EXPECT_TRUE(empty.NewParticipantFK.IsNull());

    UNSTICKER source;
    source.REGIONCODE = 50;
    source.UnstickerID = CGuid::New();
    source.HumanTestFK = CGuid::New();
    source.OldParticipantFK = CGuid::New();
    source.NewParticipantFK = CString(kGuid);
    // source is never moved from, so it stays a fixed reference for every comparison.
    const auto sameAsSource = [&source](const UNSTICKER& copy) {
        EXPECT_EQ(copy.REGIONCODE, source.REGIONCODE);
        EXPECT_EQ(copy.UnstickerID, source.UnstickerID);
        EXPECT_EQ(copy.HumanTestFK, source.HumanTestFK);
        EXPECT_EQ(copy.OldParticipantFK, source.OldParticipantFK);
        EXPECT_EQ(copy.NewParticipantFK, source.NewParticipantFK);
    };
    UNSTICKER copied(source);
    sameAsSource(copied);
    UNSTICKER assigned;
    assigned = source;
    sameAsSource(assigned);
    // Moves from the copies only after each has been checked.
    UNSTICKER moved(std::move(copied));
    sameAsSource(moved);
    UNSTICKER moveAssigned;
    moveAssigned = std::move(assigned);
    sameAsSource(moveAssigned);
}

// Copying an array shares its row objects rather than duplicating them.
TEST(UnstickerRecords, AnnihilatorArrayCopiesShareTheRows) {
    CResultAnnihilatorArray rows;
    _smart_ptr_t<CResultAnnihilator> row(new CResultAnnihilator);
    row->SetSurname("Петрова");
    rows.Add(row);

    CResultAnnihilatorArray copied(rows);
    ASSERT_EQ(copied.Size(), 1u);
    // The raw pointers are compared, so the copy must hold the very same row object.
    EXPECT_EQ(copied.Get(0).get(), row.get());
    CResultAnnihilatorArray assigned;
    assigned = rows;
    ASSERT_EQ(assigned.Size(), 1u);
    EXPECT_EQ(assigned.Get(0).get(), row.get());
    CResultAnnihilatorArray moved(std::move(copied));
    ASSERT_EQ(moved.Size(), 1u);
    // The moved-to array is checked by the row's content.
    EXPECT_EQ(moved.Get(0)->GetSurname(), "Петрова");
}

}  // namespace
