#pragma once

#include "COrfoStack.h"
#include "CString.h"
#include "QorOrfoExport.h"

/// Decides whether a Russian word is the key word written with acceptable spelling mistakes.
/// Both words are reduced to a phonetic skeleton; the substitutions the two words do not share
/// count as errors against a budget that grows with the key's length and the tolerance.
/// One object serves one comparison: its stacks are not emptied in between.
class QOR_ORFO_API COrfoCheck {
public:
    COrfoCheck() = default;
    COrfoCheck(const COrfoCheck&) = default;
    COrfoCheck& operator=(const COrfoCheck&) = default;
    virtual ~COrfoCheck();

    /// 1 when `answer` is accepted as `key` with the given tolerance (3 for the answer checks),
    /// else 0. The caller's texts are left as they are.
    int Check(const CString& key, const CString& answer, int tolerance);

private:
    int FillStack(COrfoStack& stack, CString& word);
    int SingleForwardChange(COrfoStack& stack, CString& word, const CString& fragment,
                            const CString& replacement, int weight);
    int SingleReverseChange(CString& word, const COrfoChange& change);
    int GetShortageWeight(COrfoStack& keyStack, COrfoStack& answerStack, CString& key,
                          CString& answer);
    int CatchExceptions(CString& word);
    int _ReconcilePaired();

    COrfoStack _KeyStack;
    COrfoStack _AnswerStack;
    CString _Answer;
    CString _Key;
    int _Tolerance = 0;
};
