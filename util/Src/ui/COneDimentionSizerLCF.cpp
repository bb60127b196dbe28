/*
 * Records how a control sits along one axis of its parent, so that its length and offset can be
 * worked out again when the parent's length changes. The low three bits of the style choose the
 * size rule: fixed length (0x01), fixed gap to the parent's length (0x02) or a share of the parent
 * (0x04). Bit 0x10 keeps the offset from the start and 0x40 keeps it from the end; otherwise the
 * control is centred. Initialize must succeed before GetNewCoordinates, which returns -7 while the
 * style is 0. Errors are negative codes from -1 to -9.
 */
#include "COneDimentionSizerLCF.h"

namespace {

constexpr unsigned char kSizeMask = 0x07;
constexpr unsigned char kPosMask = 0x70;

int BitCount(unsigned v) {
    return __builtin_popcount(v);
}

}  // namespace

COneDimentionSizerLCF::COneDimentionSizerLCF() = default;
COneDimentionSizerLCF::COneDimentionSizerLCF(const COneDimentionSizerLCF& other) = default;
COneDimentionSizerLCF& COneDimentionSizerLCF::operator=(const COneDimentionSizerLCF& other) =
    default;
COneDimentionSizerLCF::~COneDimentionSizerLCF() = default;

// Exactly one size bit must be set: style 0x10 gives -3, and 0x03 gives -4.
int COneDimentionSizerLCF::TestCorrectSizeStyle(unsigned char style) {
    int n = BitCount(style & kSizeMask);
    return n == 0 ? -3 : n > 1 ? -4 : 0;
}

int COneDimentionSizerLCF::TestCorrectPosStyle(unsigned char style) {
    int n = BitCount(style & kPosMask);
    return n == 0 ? -5 : n > 1 ? -6 : 0;
}

int COneDimentionSizerLCF::IsCorrectStyle(unsigned char style) {
    if (int r = TestCorrectSizeStyle(style))
        return r;
    return TestCorrectPosStyle(style);
}

int COneDimentionSizerLCF::IsCorrectPosition(int parentLength, int position, int length) {
    if (length > parentLength)
        return -1;
    if (position < 0 || position + length > parentLength)
        return -2;
    return 0;
}

int COneDimentionSizerLCF::Initialize(int parentLength, int position, int length,
                                      unsigned char style) {
    // The style is cleared first, so a failed Initialize leaves the sizer reporting -7 rather than
    // using its old rules.
    m_nStyle = 0;
    if (int r = IsCorrectStyle(style))
        return r;
    if (int r = IsCorrectPosition(parentLength, position, length))
        return r;
    m_nStyle = style;
    // Size is set up before position because the end-anchored offset needs the length.
    InitializeSize(parentLength, length);
    InitializePos(parentLength, position, length);
    return 0;
}

void COneDimentionSizerLCF::InitializeSize(int parentLength, int length) {
    if (m_nStyle & 0x01)
        m_nFixedLength = length;
    else if (m_nStyle & 0x02)
        m_nFixedLength = parentLength - length;
    else if (m_nStyle & 0x04)
        // A zero-length parent can only hold a zero-length control.
        m_fRatio = parentLength ? static_cast<float>(length) / static_cast<float>(parentLength) : 0;
}

void COneDimentionSizerLCF::InitializePos(int parentLength, int position, int length) {
    if (m_nStyle & 0x10)
        m_nFixedOffset = position;
    else if (m_nStyle & 0x40)
        m_nFixedOffset = parentLength - position - length;
    else
        m_nFixedOffset = 0;
}

int COneDimentionSizerLCF::GetNewControlSize(int parentLength) const {
    if (m_nStyle & 0x01)
        return m_nFixedLength;
    if (m_nStyle & 0x02)
        return parentLength - m_nFixedLength;
    // Truncates: a ratio of 0.25 in a parent of 300 gives 75.
    return static_cast<int>(static_cast<float>(parentLength) * m_fRatio);
}

int COneDimentionSizerLCF::GetNewControlPos(int parentLength, int length) const {
    if (m_nStyle & 0x10)
        return m_nFixedOffset;
    if (m_nStyle & 0x40)
        return parentLength - m_nFixedOffset - length;
    // Integer division places an odd remainder on the far side.
    return (parentLength - length) / 2;
}

int COneDimentionSizerLCF::IsNewSizeAndPosCorrect(int parentLength, int position, int length) {
    if (length > parentLength || length < 0)
        return -8;
    if (position < 0 || position + length > parentLength)
        return -9;
    return 0;
}

// The length comes first because the end-anchored and centred positions depend on it. A parent
// that has shrunk too far gives -8 or -9: a fixed length of 150 in a parent of 100 gives -8.
int COneDimentionSizerLCF::GetNewCoordinates(int parentLength, int& position, int& length) const {
    if (m_nStyle == 0)
        return -7;
    length = GetNewControlSize(parentLength);
    position = GetNewControlPos(parentLength, length);
    return IsNewSizeAndPosCorrect(parentLength, position, length);
}
