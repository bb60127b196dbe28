#pragma once

// The appeal protocol printer: prepares the protocol's worksheets as cell lists and writes them
// into the template workbook through the spreadsheet automation members.
#include <map>
#include <vector>

#include "AppealsManagerDrivers.h"
#include "CKorvaneSettings.h"
#include "CString.h"
#include "CTOvoExtendedData.h"
#include "Collections.h"
#include "DispatchDriver.h"
#include "QorControlACExport.h"
#include "_non_copyable_t.h"

class CAppeal;
class CAppealArray;

// Thin drivers over the spreadsheet objects; each member is one call by its fixed identifier.
namespace ExcelWrapper {

class QOR_CONTROLAC_API CRange : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void put_Value2(const Variant& value);
    LPDISPATCH get_Borders();
    Variant Delete(const Variant& shift);
};

class QOR_CONTROLAC_API CBorders : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    Variant get_Count();
    LPDISPATCH get_Item(const Variant& index);
};

class QOR_CONTROLAC_API CBorder : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void put_LineStyle(const Variant& style);
};

class QOR_CONTROLAC_API CWorksheet : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH get_Range(const Variant& first, const Variant& last);
    void put_Visible(long visible);
};

class QOR_CONTROLAC_API CWorksheets : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH get_Item(const Variant& index);
};

class QOR_CONTROLAC_API CWorkbook : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH get_Worksheets();
    void SaveAs(const Variant& fileName, const Variant& format, const Variant& password,
                const Variant& writePassword, const Variant& readOnlyRecommended,
                const Variant& createBackup, long accessMode, const Variant& conflictResolution,
                const Variant& addToMru, const Variant& textCodepage,
                const Variant& textVisualLayout);
    void PrintOut(const Variant& from, const Variant& to, const Variant& copies,
                  const Variant& preview, const Variant& activePrinter, const Variant& printToFile,
                  const Variant& collate);
    void Close(const Variant& saveChanges, const Variant& fileName, const Variant& routeWorkbook);
};

class QOR_CONTROLAC_API CWorkbooks : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    /// The file name, then twelve arguments usually missing.
    LPDISPATCH Open(LPCSTR fileName, const std::vector<Variant>& rest);
    void Close();
};

class QOR_CONTROLAC_API CApplication : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void put_DisplayAlerts(bool alerts);
    LPDISPATCH get_Workbooks();
    void Quit();
};

}  // namespace ExcelWrapper

class QOR_CONTROLAC_API CAppealPrinter : public _non_copyable_t {
public:
    /// One cell entry of a prepared page; `kind` says what the rendering does with it.
    struct QOR_CONTROLAC_API cell_t {
        cell_t(int kind, int row, int column, const CString& name, const CString& value,
               int rowStep = 0, int columnStep = 0);

        CString name;
        int kind = 0;
        int columnStep = 0;
        int rowStep = 0;
        int column = 0;
        int row = 0;
        std::vector<CString> values;
    };

    /// One prepared worksheet: its entries keyed by insertion order.
    struct QOR_CONTROLAC_API page_t {
        page_t(const CString& name = CString(), BOOL hide = FALSE);
        /// Appends `cell` under the next sequence number.
        void Add(const cell_t& cell);

        CString name;
        BOOL hide = FALSE;
        std::map<int, cell_t> cells;
    };

    /// The description of one protocol run; never owns the appeal or the drivers.
    struct QOR_CONTROLAC_API Print2AP {
        Print2AP(const CAppeal* appeal, ExcelWrapper::CWorksheet* sheet1,
                 ExcelWrapper::CWorksheet* sheet2, ExcelWrapper::CWorksheet* sheet3);

        const CAppeal* Appeal = nullptr;
        BOOL IsOral = FALSE;
        BOOL IsOralFull = FALSE;
        BOOL WithoutSheet2 = FALSE;
        BOOL IsJavExam = FALSE;
        BOOL IsTovoExam = FALSE;
        BOOL IsExchanged = FALSE;
        short Kind = 1;
        ExcelWrapper::CWorksheet* Sheet1 = nullptr;
        ExcelWrapper::CWorksheet* Sheet2 = nullptr;
        ExcelWrapper::CWorksheet* Sheet3 = nullptr;
        CString ExamKindText;
        CString SubjectWord;
        CString Text1;
        CString Text2;
        CString Text3;
    };

    CAppealPrinter();
    virtual ~CAppealPrinter();

    void ClearData();
    long GetREGION() const { return REGION; }
    /// The manager session and its callback's two interfaces, each a new reference to the
    /// object; empty when unset.
    AppealsMngrDrivers::IAppealsMngrPtr GetManager() const { return Manager; }
    AppealsMngrDrivers::IPrintAppealCallbackPtr GetCallback1() const { return Callback1; }
    AppealsMngrDrivers::IRVCallbackPtr GetCallback2() const { return Callback2; }
    CKorvaneSettings GetSettings() const { return Settings; }

    /// Prints one protocol: fills a copy of the template, saves it in the appeal's image folder
    /// and sends it to `printer` (empty: the current printer). Non-zero when saved and sent;
    /// 0 with the reason put in front of `*error` (may be null). `out` is set to 0.
    int _DoPrintProtocol(const CAppeal& appeal, const CKorvaneSettings& settings,
                         const CString& printer, long& out, short& kind, CString* error);
    /// Prepares page `page` of the run `data` into `Pages`; with `hide` the page is stored
    /// marked hidden. Throws a framework exception when a source the page needs is missing.
    void PreparePage(long page, const Print2AP& data, int hide);
    /// Appends the answer matrix of `task` (its rows in key order from `firstRow`, every third
    /// column from `firstColumn`) to `page`; FALSE, adding nothing, when `answers` lacks the task.
    static BOOL PrepareMatrix(page_t& page, long task, long firstRow, long firstColumn,
                              const std::vector<CTOvoExtendedData::tovo_marks_data_t>& answers);
    /// Prints `file` on the printer named by `v8` (missing: the current one); the template is
    /// opened beside it only to check its worksheets. `v1` to `v7` are not used. Failures are
    /// appended to `*error`, which must not be null.
    static bool PrintOut(const char* templatePath, const char* file, const Variant& v1,
                         const Variant& v2, const Variant& v3, const Variant& v4, const Variant& v5,
                         const Variant& v6, const Variant& v7, const Variant& v8, CString* error);
    /// Writes the prepared pages into the worksheets of `workbook` and hides the hidden ones.
    void Render(ExcelWrapper::CWorkbook& workbook);

    // Scanned sheets and recordings through the appeals manager. Each returns non-zero on
    // success and 0 with the reason in `*error` (null allowed unless said otherwise).

    /// Opens a manager session for `region` and keeps a copy of `settings` for the calls below.
    int DoInitManager(const long& region, const CKorvaneSettings& settings, CString* error);
    /// Prints the sheets of one appeal; `status` 3 when all were printed, 2 when one was not.
    /// `error` must not be null. Manager errors are raised to the caller.
    int DoPrintSheets(const CAppeal& appeal, const CString& folder, long& status, CString* error);
    /// Prints the sheets of several appeals, one status per appeal.
    int DoPrintSheets(const CAppealArray& appeals, const CString& folder, CArray<long>& statuses,
                      CString* error);
    /// Describes one appeal and its sheet items to the manager under the next key.
    int FindAndPrintSingle(const CAppeal& appeal, AppealsMngrDrivers::IRVPupilsPtr& pupils,
                           CStringArray& keys, const CString& folder, long& status, CString* error);
    /// Reads back, key by key, whether every sheet item of the pupil was found.
    int GetPrintedState(AppealsMngrDrivers::IRVPupilsPtr pupils, CStringArray& keys,
                        CArray<long>& statuses, CString* error);
    /// Describes the recording of one appeal to be saved into `folder`.
    int FindAndSaveAudio(const CAppeal& appeal, AppealsMngrDrivers::IRVPupilsPtr& pupils,
                         CStringArray& keys, const CString& folder, long& status, CString* error);
    /// Saves the recordings of several appeals into `folder`.
    int DoFindAndSaveAudio(const CAppealArray& appeals, const CString& folder,
                           CArray<long>& statuses, CString* error);

    // Fillers of a workbook the caller opened from the three-sheet template; a failing call or a
    // missing source raises _com_error, leaving the cells written so far.
    void FillFirstSheet(const Print2AP& data);
    void FillSecondSheet(const Print2AP& data);
    void FillThirdSheet(const Print2AP& data);

    std::map<int, page_t> Pages;
    long REGION = 0;
    CKorvaneSettings Settings;
    AppealsMngrDrivers::IAppealsMngrPtr Manager;
    AppealsMngrDrivers::IPrintAppealCallbackPtr Callback1;
    AppealsMngrDrivers::IRVCallbackPtr Callback2;
};

namespace AppendixPrinterNS {

/// Prints the protocol of `appeal` (types 1 and 2 as an appeal, others as a recheck); reports
/// nothing.
QOR_CONTROLAC_API void DoPrintProtocol(const CAppeal& appeal, const CKorvaneSettings& settings,
                                       const CString& printer);

}  // namespace AppendixPrinterNS
