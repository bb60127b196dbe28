// A package filled from the batch the recognition application holds open: one form per page,
// with the values the application recognised on the page. The application is reached only
// through its automation wrappers; whatever it raises becomes error text here.
#include <exception>
#include <map>
#include <vector>

#include "CCommentCreater.h"
#include "CScheme.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "CSimpleCRC.h"
#include "IVantisBatchDoc.h"
#include "IVantisBatchPage.h"
#include "IVantisBatchPages.h"
#include "IVantisTextDoc.h"
#include "IVantisTextWnd.h"
#include "PackageLayout.h"
#include "ProgressMessages.h"
#include "RecognisedFields.h"
#include "VariantArray.h"

namespace {

using Fields = std::map<CString, CString>;

const char kPartialBlock[] = "Бланк записи";

CString Step(long position, long count) {
    CString text;
    text.Format("Загружается %d из %d", int(position), int(count));
    return text;
}

/// Put in front of the application's reason when a call failed; 0 before any page was reached.
CString PageFailure(long page) {
    if (page == 0)
        return "Ошибка обращения к пакету программы распознавания.";
    CString text;
    text.Format("Ошибка открытия страницы №%d", int(page));
    return text;
}

/// What the application said about a failed call; the code's text when it said nothing.
CString Reason(const _com_error& failure) {
    return failure.Description().IsEmpty() ? failure.ErrorMessage() : failure.Description();
}

/// The text of element `index` of a text array; false when it is not there or not text.
bool TextAt(const VariantArray& array, LONG index, CString& text) {
    Variant element;
    Variant converted;
    if (FAILED(array.GetElement(index, &element)) ||
        FAILED(Variant::Convert(element, VT_BSTR, &converted)))
        return false;
    text = converted.GetText();
    return true;
}

/// The recognised field names and values of the open page; false when the application failed
/// or the two arrays do not pair up index by index.
bool ReadFields(IVantisTextDoc& document, Fields& fields) {
    try {
        VARIANT names(VariantArray(VT_BSTR, 0, 1));
        VARIANT values(VariantArray(VT_BSTR, 0, 1));
        document.GetFieldsAndValues(&names, &values);
        if (!names.IsArray() || !values.IsArray())
            return false;
        const VariantArray& nameArray = names.GetArray();
        const VariantArray& valueArray = values.GetArray();
        if (nameArray.GetLowerBound() != valueArray.GetLowerBound() ||
            nameArray.GetUpperBound() != valueArray.GetUpperBound())
            return false;
        fields.clear();
        for (LONG i = nameArray.GetLowerBound(); i <= nameArray.GetUpperBound(); ++i) {
            CString name;
            CString value;
            if (!TextAt(nameArray, i, name) || !TextAt(valueArray, i, value))
                return false;
            fields[name] = value;
        }
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

/// The SHA-1 digest of the image in upper case; a failed first try is made once more.
CString ImageSum(const CString& path) {
    CSimpleCRC crc;
    CString sum = crc.CountFileCRC(path, CALG_SHA1);
    if (sum.IsEmpty())
        sum = crc.CountFileCRC(path, CALG_SHA1);
    sum.MakeUpper();
    return sum;
}

}  // namespace

int CSheetValue::LoadFR(std::map<CString, CString>& fields, int full,
                        std::vector<DatabaseField::Codes>& limits, CString* error) {
    return QorDat::Internal::LoadRecognisedFields(*this, fields, full, limits, error);
}

int CSheetValueArray::LoadFR(const CString& batchName, IDispatch* batchDocument, HWND progress,
                             CString* error) {
    CCommentCreater comment(error, "CSheetValueArray::LoadFR");
    std::vector<_smart_ptr_t<CSheetValue>> forms;
    std::map<CString, LONG> switches;
    // The number of the page being worked on, for the message when the application fails.
    long shown = 0;
    try {
        IVantisBatchDoc document;
        document.AttachDispatch(batchDocument, FALSE);
        IVantisBatchPages pages(document.GetPages());
        const long count = pages.GetCount();
        if (progress) {
            const CString title = "Загрузка данных...";
            SendMessage(progress, WM_PROGRESS_TITLE, 0, reinterpret_cast<LPARAM>(&title));
            SendMessage(progress, WM_PROGRESS_RANGE, WPARAM(count), LPARAM(-1));
        }

        QorDat::Internal::PackageLayout layout{m_Department};
        if (!QorDat::Internal::ReadPackageLayout(
                m_Scheme, batchName, layout,
                "[Загрузка д-та Lectivo]: некорректное название пакета Lectivo.", comment, error))
            return 0;

        // The first page of a block with text decides how the block's forms load.
        for (long position = 1; position <= count; ++position) {
            shown = position;
            const long number = pages.PageNumber(position);
            shown = number;
            IVantisBatchPage page(pages.Item(number));
            if (!page.GetHasText())
                continue;
            const CString block = page.GetBlockTemplateName();
            if (!switches.count(block))
                switches[block] = block == kPartialBlock ? 0 : 1;
        }

        IVantisBatchPages current(document.GetPages());
        for (long p = 1; p <= current.GetCount(); ++p) {
            shown = p;
            if (progress) {
                const CString text = Step(p, count);
                SendMessage(progress, WM_PROGRESS_TEXT, 0, reinterpret_cast<LPARAM>(&text));
                SendMessage(progress, WM_PROGRESS_RANGE, WPARAM(-1), LPARAM(p));
            }
            const long number = current.PageNumber(p);
            shown = number;
            IVantisBatchPage page(current.Item(number));
            const CString block = page.GetBlockTemplateName();
            const CString image = page.GetImageFileName();
            const CString text = page.GetTextFileName();

            _smart_ptr_t<CSheetValue> form(new CSheetValue);
            if (!form->Init(m_Scheme, layout.subjectSheet, error)) {
                comment.AddError("Ошибка инициализации бланка.");
                return 0;
            }
            form->SetTemplateBlockName(block);
            if (page.GetHasText()) {
                current.OpenPage(number, FALSE, TRUE, FALSE);
                Fields fields;
                bool read = false;
                {
                    IVantisTextWnd window(document.GetTextWindow());
                    IVantisTextDoc recognised(window.GetTextDocument());
                    read = ReadFields(recognised, fields);
                }
                if (!read) {
                    current.SetCurrentPage(-1);
                    comment.CreateComment("Ошибка получения значений полей.", 0);
                    return 0;
                }
                const auto found = switches.find(block);
                const int full = found == switches.end() ? 1 : int(found->second);
                if (!form->LoadFR(fields, full, m_Limits, error)) {
                    current.SetCurrentPage(-1);
                    comment.AddError("Ошибка загрузки бланка.");
                    return 0;
                }
                form->SetImageFilePath(image);
                form->SetTextFilePath(text);
                current.SetCurrentPage(-1);
                if (page.GetHasImage())
                    form->SetControlSum(ImageSum(image));
            } else {
                form->SetIsBlank(1);
            }
            forms.push_back(form);
        }
    } catch (const _com_error& failure) {
        comment.CreateComment(Reason(failure), 0);
        comment.AddError(PageFailure(shown));
        return 0;
    } catch (const std::exception& failure) {
        comment.CreateComment(CString(failure.what()), 0);
        comment.AddError(PageFailure(shown));
        return 0;
    }

    Clear();
    for (auto& form : forms) {
        form->SetFileName(batchName);
        Add(form);
    }
    m_SheetSwitches = switches;
    return 1;
}
