// A record cut short or damaged: the element is marked invalid with the cause's text and the
// reader leaves with a scheme exception whose context names the record's position and key.
#include <gtest/gtest.h>

#include "CBlobData.h"
#include "CCurator.h"
#include "CDepartment.h"
#include "CField.h"
#include "CFieldArray.h"
#include "CRegion.h"
#include "CSchemeException.h"
#include "CSheetConformity.h"
#include "CSheetConformityArray.h"
#include "RecordBytes.h"

namespace RecordErrorTest {
namespace {

using namespace SCHEME;
using RecordBytes::Int32;
using RecordBytes::ShortText;

/// Reads with `read` and gives the scheme exception's whole text; fails when none comes.
template <class Read>
CString SchemeError(const std::string& bytes, Read read) {
    // Stays empty when read finishes without throwing; the ADD_FAILURE below then marks the test
    // failed.
    CString text;
    RecordBytes::Load(bytes, [&](CArchive& archive) {
        try {
            read(archive);
            ADD_FAILURE() << "the record was read whole";
        } catch (CSchemeException* e) {
            // The exception's full text is taken before Delete frees the object.
            text = e->GetFullMessage();
            e->Delete();
        }
    });
    return text;
}

bool StartsWith(const CString& text, const CString& start) {
    return text.Left(start.GetLength()) == start;
}

TEST(RecordErrors, DictionaryRecordsNameTheirPositionAndKey) {
    const std::string region = Int32(7) + ShortText("Центр");
    // The bracketed prefix is the position, in eight hex digits, where the failing record starts;
    // the assert below confirms the region record is 10 bytes, which is 0x0A.
    const std::string offset = "[0000000A]: ";  // the region record above is 10 bytes long
    ASSERT_EQ(region.size(), 10u);

    CRegion first;
    CCurator curator;
    // The curator record holds code 5 and a name, then ends, so its read fails after the name. The
    // region read first stays valid, and the message names code 5.
    CString text = SchemeError(region + Int32(5) + ShortText("Иван"),
                               [&](CArchive& archive) { archive >> first >> curator; });
    EXPECT_TRUE(StartsWith(text, offset + "Ошибка при чтении куратора региона: 5"))
        << text.GetString();
    EXPECT_EQ(first.IsValid(), 1);
    EXPECT_EQ(curator.IsValid(), 0);
    EXPECT_FALSE(curator.GetErrorMessage().IsEmpty());
    EXPECT_NE(text.Find(curator.GetErrorMessage()), -1);
    EXPECT_STREQ(curator.GetCuratorName(), "Иван");  // what was read before the failure stays

    CDepartment department;
    // The department record breaks off after a code, a name and one integer, so its message names
    // the key '0101' in quotes.
    text = SchemeError(region + ShortText("0101") + ShortText("Имя") + Int32(1),
                       [&](CArchive& archive) { archive >> first >> department; });
    EXPECT_TRUE(StartsWith(text, offset + "Ошибка при чтении представительства: '0101'"))
        << text.GetString();
    EXPECT_EQ(department.IsValid(), 0);

    CRegion cut;
    // The region record breaks off inside its name, so reading region 9 fails and the message
    // carries its code.
    text = SchemeError(region + Int32(9) +
                           "\x05"
                           "ab",
                       [&](CArchive& archive) { archive >> first >> cut; });
    EXPECT_TRUE(StartsWith(text, offset + "Ошибка при чтении региона: 9")) << text.GetString();
    EXPECT_EQ(cut.IsValid(), 0);
}

TEST(RecordErrors, FieldNamesItsIDAndTheHighestBefore) {
    // LastFieldID is reset, and reading field 7 raises it to 7, which the second field's message
    // shows as "прд.: 7".
    CFieldArray::LastFieldID = 0;
    FIELD record;
    record.FieldID = 7;
    record.FieldName = "Семь";
    const std::string whole = RecordBytes::StoreOne(*CField::Create(record));
    CField first;
    CField second;
    const CString text = SchemeError(whole + Int32(9) + ShortText("Девять") + Int32(1),
                                     [&](CArchive& archive) { archive >> first >> second; });
    CString expected;
    // The offset is the length of the whole first record, where the second one starts.
    expected.Format("[%08X]: Ошибка при чтении справочного поля (бланка): 9 (прд.: 7):",
                    unsigned(whole.size()));
    EXPECT_TRUE(StartsWith(text, expected)) << text.GetString();
    EXPECT_EQ(second.IsValid(), 0);
    // The failed field 9 does not raise LastFieldID past 7.
    EXPECT_EQ(CFieldArray::LastFieldID, 7);
}

TEST(RecordErrors, ConformityContextCarriesTheCause) {
    // Last ID 3 is what the message shows as the one before; the record of ID 4 breaks off after
    // one more integer.
    CSheetConformityArray::LastSheetConformityID = 3;
    CSheetConformity conformity;
    const CString text =
        SchemeError(Int32(4) + Int32(1), [&](CArchive& archive) { archive >> conformity; });
    // The context line is followed by the conformity's own error text, each ending in CRLF.
    const CString expected =
        "[00000000]: Ошибка при чтении соответствия поля бланка: 4 (прд.: 3):\r\n" +
        conformity.GetErrorMessage() + "\r\n";
    EXPECT_TRUE(StartsWith(text, expected)) << text.GetString();
    EXPECT_EQ(conformity.IsValid(), 0);
}

// A blob record whose file ends early used to be taken with zeros in place of the missing bytes.
TEST(RecordErrors, ShortBlobRecordIsAReadErrorNotZeroFill) {
    CBlobData blob;
    const CString text =
        SchemeError(Int32(10) + "\x01\x02\x03\x04", [&](CArchive& archive) { archive >> blob; });
    EXPECT_TRUE(StartsWith(text, "[00000000]: Ошибка при чтении изображения бланка:"))
        << text.GetString();
    EXPECT_EQ(blob.IsValid(), 0);
    EXPECT_FALSE(blob.GetErrorMessage().IsEmpty());
    EXPECT_EQ(blob.m_hData, nullptr);
    EXPECT_EQ(blob.m_dwDataLength, 0u);

    // The copy of an invalid blob is invalid too, with its own (empty) block.
    const CBlobData copied(blob);
    EXPECT_EQ(copied.IsValid(), 0);
    EXPECT_STREQ(copied.GetErrorMessage(), blob.GetErrorMessage());
}

TEST(RecordErrors, BlobLengthBeyondTheFileAllocatesNothing) {
    CBlobData blob;
    // The length reads as 0xFFFFFFF0, far beyond the three bytes that follow, so the read fails
    // with the length left at 0.
    const CString text = SchemeError(Int32(long(0xFFFFFFF0UL)) + "\xAA\xBB\xCC",
                                     [&](CArchive& archive) { archive >> blob; });
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(blob.IsValid(), 0);
    EXPECT_EQ(blob.m_dwDataLength, 0u);
}

TEST(RecordErrors, ValidBlobCopyAfterAFailedReadKeepsItsBytesSeparate) {
    CBlobData source;
    RecordBytes::Load(Int32(2) + "\x01\x02", [&](CArchive& archive) { archive >> source; });
    CBlobData target;
    // Reading length 3 with no bytes makes target invalid. Assigning a valid blob must bring
    // validity back, clear the error text and give target its own two-byte block.
    SchemeError(Int32(3), [&](CArchive& archive) { archive >> target; });
    target = source;
    EXPECT_EQ(target.IsValid(), 1);
    EXPECT_STREQ(target.GetErrorMessage(), "");
    EXPECT_NE(target.m_hData, source.m_hData);
    EXPECT_EQ(target.m_dwDataLength, 2u);
}

}  // namespace
}  // namespace RecordErrorTest
