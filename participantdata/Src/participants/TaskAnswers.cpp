// The subtest answers of the Tasks column, written and read byte by byte so that the stored
// form does not depend on the machine.
#include "TaskAnswers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace QorUseLoad::Internal {

namespace {

// Writes the byte count low byte first, then the bytes. For example, a 300-byte text gives 0x2C,
// 0x01 and its 300 bytes, while a 70000-byte text is written as a count of 65535 and its first
// 65535 bytes.
void PutText(std::vector<unsigned char>& out, const CString& text) {
    // A longer text is cut to the room its count has.
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()),
                                                   std::numeric_limits<std::uint16_t>::max());
    out.push_back(static_cast<unsigned char>(size & 0xFF));
    out.push_back(static_cast<unsigned char>(size >> 8));
    const char* bytes = text.GetString();
    out.insert(out.end(), bytes, bytes + size);
}

// Walks a byte buffer forward. Each read checks the bytes left before touching them and returns
// false instead of reading past the end.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t length) : m_data(data), m_left(length) {}
    bool AtEnd() const { return m_left == 0; }
    bool Text(CString& text) {
        if (m_left < 2)
            return false;
        // The two count bytes are combined low byte first, the same order PutText writes them.
        const std::size_t size = m_data[0] | (static_cast<std::size_t>(m_data[1]) << 8);
        Skip(2);
        if (m_left < size)
            return false;
        text = CString(reinterpret_cast<const char*>(m_data), static_cast<int>(size));
        Skip(size);
        return true;
    }
    bool Long(long& value) {
        if (m_left < 4)
            return false;
        const std::uint32_t bits = m_data[0] | (static_cast<std::uint32_t>(m_data[1]) << 8) |
                                   (static_cast<std::uint32_t>(m_data[2]) << 16) |
                                   (static_cast<std::uint32_t>(m_data[3]) << 24);
        // Passing through int32_t restores the sign, so bytes FF FF FF FF read as -1.
        value = static_cast<std::int32_t>(bits);
        Skip(4);
        return true;
    }

private:
    void Skip(std::size_t n) {
        m_data += n;
        m_left -= n;
    }
    const unsigned char* m_data;
    std::size_t m_left;
};

}  // namespace

// A null answer is written as a default CAnswer, so every array element yields one record. An
// empty array gives no bytes.
std::vector<unsigned char> EncodeTaskAnswers(const CAnswerArray& answers) {
    std::vector<unsigned char> out;
    for (const _smart_ptr_t<CAnswer>& answer : answers) {
        const CAnswer empty;
        const CAnswer& a = answer ? *answer : empty;
        PutText(out, a.GetAnswerValue());
        PutText(out, a.GetReplaceValue());
        // The category is stored as 32 signed bits, lowest byte first; for example, -2 becomes FE
        // FF FF FF.
        const auto bits =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(a.GetCategoryValue()));
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<unsigned char>((bits >> shift) & 0xFF));
    }
    return out;
}

int DecodeTaskAnswers(const unsigned char* data, std::size_t length, CAnswerArray& answers,
                      CString* error) {
    CAnswerArray read;
    Reader in(data, length);
    // Each record needs at least 8 bytes: two counts and the category. A trailing partial record
    // fails the whole call, while a zero length yields an empty array and a result of 1.
    while (!in.AtEnd()) {
        CString value, replace;
        long category = 0;
        if (!in.Text(value) || !in.Text(replace) || !in.Long(category)) {
            if (error)
                *error = "Ответы подтеста повреждены";
            return 0;
        }
        _smart_ptr_t<CAnswer> answer(new CAnswer);
        answer->SetAnswerValue(value);
        answer->SetReplaceValue(replace);
        answer->SetCategoryValue(category);
        read.Add(answer);
    }
    answers = std::move(read);
    return 1;
}

}  // namespace QorUseLoad::Internal
