#pragma once

#include "QorUtilExport.h"

/// Keeps one edge coordinate and one length of a control in step with its parent's length. The
/// style is one size bit (0x01 keep the length, 0x02 keep the margin, 0x04 keep the proportion)
/// and one position bit (0x10 keep the offset from the start, 0x20 centre, 0x40 keep the distance
/// from the end). Results: 0, or a negative code (-1 .. -9).
class QOR_UTIL_API COneDimentionSizerLCF {
public:
    COneDimentionSizerLCF();
    COneDimentionSizerLCF(const COneDimentionSizerLCF& other);
    COneDimentionSizerLCF& operator=(const COneDimentionSizerLCF& other);
    virtual ~COneDimentionSizerLCF();

    /// Takes the rule from the control's current place; the rule stays empty after an error.
    int Initialize(int parentLength, int position, int length, unsigned char style);
    /// The control's place for a new parent length (written even when the result is an error).
    int GetNewCoordinates(int parentLength, int& position, int& length) const;

    static int IsCorrectStyle(unsigned char style);
    static int IsCorrectPosition(int parentLength, int position, int length);
    static int TestCorrectSizeStyle(unsigned char style);
    static int TestCorrectPosStyle(unsigned char style);

protected:
    void InitializeSize(int parentLength, int length);
    void InitializePos(int parentLength, int position, int length);
    int GetNewControlSize(int parentLength) const;
    int GetNewControlPos(int parentLength, int length) const;
    static int IsNewSizeAndPosCorrect(int parentLength, int position, int length);

private:
    int m_nFixedLength = 0;
    int m_nFixedOffset = 0;
    float m_fRatio = 0;
    unsigned char m_nStyle = 0;
};
