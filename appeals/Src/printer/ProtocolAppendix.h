#pragma once

// The appendix pages of the protocol (pages 4 to 9), apart from the records they come from.
#include <vector>

#include "AppendixPrinter.h"
#include "CString.h"
#include "CTOvoExtendedData.h"
#include "ProtocolWords.h"
#include "QorControlACExport.h"

namespace SCHEME {
class CTasksConfig;
}

namespace AppendixPrinterWords {

/// One task of a variant with what the pages show of it.
struct TaskLine {
    long number = 0;
    /// 1 short answer, 2 detailed answer, 3 oral part.
    long type = 0;
    /// The label on the appendix page of its part.
    CString label;
    /// Whether its part holds an answer of this number.
    BOOL answered = FALSE;
    CString answer;
    /// The answer's category ("%d"); empty without an answer.
    CString category;
};

/// The texts of pages 4 to 9 drawn from the appeal's records.
struct Appendix {
    long subjectCode = 0;
    /// The variant's tasks in their array's order.
    std::vector<TaskLine> tasks;
    /// The tasks of the oral subject's first variant, labelled by its configuration.
    std::vector<TaskLine> oralTasks;
    /// Categories of the oral answers 1 to 8 ("X" without one), for a variant without oral tasks.
    std::vector<CString> oralCategories;
    CString variantCode;
    BOOL hasAudioVariant = FALSE;
    CString audioVariantCode;
    CString primaryMark;
    CString mark5;
    CString primaryMarkB;
    CString primaryMarkC;
    CString primaryMarkD;
    CString examDate;
    CString stuffCode;
    CString barcodeR;
    CString checkSum;
    CString agreementDate;
};

/// The label of task `number` (main number `main`) of part `type` (1 to 3) on its appendix page;
/// `config` may be null.
QOR_CONTROLAC_API CString TaskLabel(SCHEME::CTasksConfig* config, long type, long main,
                                    long number);

/// Page 4: changes on the short-answer sheet.
QOR_CONTROLAC_API void AddShortAnswerAppendix(CAppealPrinter::page_t& page, const Words& words,
                                              const Appendix& texts);
/// Page 5: changes on the detailed-answer sheets.
QOR_CONTROLAC_API void AddDetailedAnswerAppendix(CAppealPrinter::page_t& page, const Words& words,
                                                 const Appendix& texts);
/// Page 6: changes in the oral part.
QOR_CONTROLAC_API void AddOralAppendix(CAppealPrinter::page_t& page,
                                       const CAppealPrinter::Print2AP& data, const Words& words,
                                       const Appendix& texts);
/// Page 7: the brief protocol of the marks before the review; its row deletions come last.
QOR_CONTROLAC_API void AddBriefProtocol(CAppealPrinter::page_t& page,
                                        const CAppealPrinter::Print2AP& data, const Words& words,
                                        const Appendix& texts);
/// Page 9: the answer protocol of a computer-delivered exam, with the matrix of task 25.
QOR_CONTROLAC_API void AddAnswerProtocol(
    CAppealPrinter::page_t& page, const Appendix& texts,
    const std::vector<CTOvoExtendedData::tovo_marks_data_t>& answers);

}  // namespace AppendixPrinterWords
