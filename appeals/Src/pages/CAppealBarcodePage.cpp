/*
 * The barcode page of an appeal. It lists the appeal's non-empty sheets with file name, image
 * number, barcode and image path, and offers printing the sheets, printing the protocol and
 * registering the printing. Register runs the appeal's action with a result code in a transaction.
 * After the commit, it copies the new condition and comment into the in-memory appeal and
 * initialises it again. Printing sheets may register after a successful print or, if the operator
 * agrees, after a failed one. Printing the protocol registers for some test types. Without
 * settings, all three buttons are disabled.
 */
#include "CAppealBarcodePage.h"

#include <algorithm>

#include <QPushButton>
#include <QResizeEvent>

#include "AppendixPrinter.h"
#include "CAppeal.h"
#include "CConnectionDB.h"
#include "CHumanTest.h"
#include "CKorvaneSettings.h"
#include "CReportCtrl.h"
#include "DialogItems.h"

namespace {

using namespace AppealFrame;

QPushButton* Button(QWidget* page, UINT id, const char* text) {
    auto* button = new QPushButton(QorControl::ToQt(text), page);
    QorControl::SetDlgCtrlID(button, id);
    // The width is the text's size hint plus 12 pixels, with a minimum of 110, so short captions
    // still get a full-size button.
    button->resize(std::max(button->sizeHint().width() + 12, 110), 24);
    return button;
}

long TypeCode(const CAppeal& appeal) {
    // Uses the resolved type object's code when present, and otherwise the stored code.
    return appeal.GetAppealType() ? appeal.GetAppealType()->code : appeal.GetAppealTypeCode();
}

long ConditionCode(const CAppeal& appeal) {
    return appeal.GetConditionCode();
}

long TestTypeCode(const CAppeal& appeal) {
    const _smart_ptr_t<CHumanTest> test = appeal.GetHumanTest();
    return test ? test->GetTestTypeCode() : 0;
}

}  // namespace

CAppealBarcodePage::CAppealBarcodePage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                                       CConnectionDB* connection, int readOnly, QWidget* parent)
    : CAppealDataPage(scheme, regionArray, connection, readOnly, parent) {
    // Template 5011: the list of sheets and the three commands.
    m_sheets = new CReportCtrl(this);
    QorControl::SetDlgCtrlID(m_sheets, IDC_SHEETS);
    m_printSheets = Button(this, IDC_PRINT_SHEETS, "Печать комплектов");
    m_printProtocol = Button(this, IDC_PRINT_PROTOCOL, "Печать протокола");
    m_registratePrint = Button(this, IDC_REGISTRATE_PRINT, "Регистрация печати");
    QObject::connect(m_printSheets, &QPushButton::clicked, this, [this] { OnPrintSheets(); });
    QObject::connect(m_printProtocol, &QPushButton::clicked, this, [this] { OnPrintProtocol(); });
    QObject::connect(m_registratePrint, &QPushButton::clicked, this,
                     [this] { OnRegistratePrint(); });
}

CAppealBarcodePage::~CAppealBarcodePage() = default;

BOOL CAppealBarcodePage::OnInitDialog() {
    CAppealDataPage::OnInitDialog();
    m_sheets->SetExtendedStyle(CReportCtrl::LVS_EX_FLATSB | CReportCtrl::LVS_EX_FULLROWSELECT |
                               CReportCtrl::LVS_EX_GRIDLINES);
    const struct {
        const char* heading;
        int width;
    } columns[] = {{"Тип бланка", 150},
                   {"Имя файла", 150},
                   {"Номер изображения", 40},
                   {"Штрих-код", 150},
                   {"Имя файла изображения", 150}};
    int index = 0;
    for (const auto& column : columns)
        m_sheets->InsertColumn(index++, column.heading, CReportCtrl::LVCFMT_LEFT, column.width);
    // A read-only page hides the register button, and OnSize then leaves it out of the button row.
    if (readOnly)
        m_registratePrint->hide();
    if (!settings) {
        m_printSheets->setEnabled(false);
        m_registratePrint->setEnabled(false);
        m_printProtocol->setEnabled(false);
    }
    return TRUE;
}

CString CAppealBarcodePage::PageName() {
    return "Имена файлов, номера изображений и штрих-коды";
}

void CAppealBarcodePage::resizeEvent(QResizeEvent* event) {
    CAppealDataPage::resizeEvent(event);
    OnSize(0, event->size().width(), event->size().height());
}

void CAppealBarcodePage::OnSize(UINT, int cx, int cy) {
    // The list leaves 30 pixels at the bottom for the buttons. The buttons are placed from right
    // to left, 3 pixels above the bottom edge and 5 pixels apart. With a width of 600 and buttons
    // 110 wide, the register button goes at x 490, the protocol button at 375 and the sheets
    // button at 260.
    m_sheets->setGeometry(0, 0, cx, std::max(cy - 30, 0));
    int right = cx;
    auto place = [&](QPushButton* button) {
        button->move(right - button->width(), cy - 3 - button->height());
        right -= button->width() + 5;
    };
    // A read-only page leaves its hidden register button where it is.
    if (!readOnly)
        place(m_registratePrint);
    place(m_printProtocol);
    place(m_printSheets);
}

void CAppealBarcodePage::UpdatePage(const CAppeal* appeal) {
    CAppealDataPage::UpdatePage(appeal);
    // Type 5 hides the protocol button and renames the sheets button.
    if (appeal && TypeCode(*appeal) == 5) {
        m_printProtocol->hide();
        QorControl::SetWindowText(m_printSheets, "Печать работы");
    }
    m_sheets->DeleteAllItems();
    if (!appeal || !appeal->GetBarcodes())
        return;
    const _smart_ptr_t<CAppealBarcodeData> barcodes = appeal->GetBarcodes();
    const std::pair<_smart_ptr_t<CAppealSheet>, const char*> rows[] = {
        {barcodes->GetBarcode_AB(), "Бланк кратких ответов"},
        {barcodes->GetBarcode_C(), "Бланк развёрнутых ответов"},
        {barcodes->GetBarcode_R(), "Бланк регистрации"},
        {barcodes->GetBarcode_D(), "Бланк устных ответов"},
        {barcodes->GetBarcode_RO(), "Бланк регистрации (устный)"},
    };
    for (const auto& [sheet, caption] : rows) {
        // Missing or empty sheets get no row, so there can be fewer than five rows, in the order
        // of this array.
        if (!sheet || sheet->GetIsEmpty())
            continue;
        const int row = m_sheets->InsertItem(m_sheets->GetItemCount(), caption);
        _UpdateItem(row, sheet.get());
    }
}

void CAppealBarcodePage::_UpdateItem(long row, const CAppealSheet* sheet) {
    const int r = static_cast<int>(row);
    m_sheets->SetItemData(r, reinterpret_cast<DWORD_PTR>(sheet));
    // A sheet with no file and image number -1 shows a fixed note instead of a file name. Its
    // image number column then shows -1 through %02d.
    const bool elsewhere = sheet->GetSheetFile().IsEmpty() && sheet->GetImageNumber() == -1;
    m_sheets->SetItemText(
        r, 1,
        elsewhere ? CString("Бланки №2 обрабатывались в другом регионе") : sheet->GetSheetFile());
    m_sheets->SetItemText(r, 2, FormatWithInt("%02d", static_cast<int>(sheet->GetImageNumber())));
    m_sheets->SetItemText(r, 3, sheet->GetBarcode());
    m_sheets->SetItemText(r, 4, sheet->GetImagePath());
}

bool CAppealBarcodePage::Register(long code) {
    APPEALRESULT result;
    result.ResultCode = static_cast<int>(code);
    result.WindowType = 1;
    CString error;
    CTransactionScope transaction(*connection);
    // The action changes the stored row; the dialog's appeal follows it below.
    auto& stored = const_cast<CAppeal&>(*appeal);
    // Condition, comment and initialisation are updated only after a successful commit. Any
    // failure rolls back, marks the appeal as changed elsewhere and returns false.
    if (!transaction.Begin(&error) ||
        !stored.DoAction(result, static_cast<CDatabase&>(*connection), &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        ChangedElsewhere();
        ShowError(error);
        return false;
    }
    // The dialog's checks read the appeal in memory: it takes what was committed.
    stored.SetConditionCode(result.ResultCode);
    if (!result.Comment.IsEmpty())
        stored.SetAppealComment(result.Comment);
    // Initialisation runs again only when both the scheme and the region array are set.
    if (scheme && regionArray)
        stored.InitAppeal(*scheme, *regionArray, &error, false);
    ChangeStored();
    return true;
}

void CAppealBarcodePage::OnRegistratePrint() {
    if (!appeal)
        return;
    // Condition 11 is what Register(11) stores, so a second click reports it instead of running
    // the action again.
    if (ConditionCode(*appeal) == 11) {
        ShowInfo("Печать бланков уже зарегистрирована.");
        return;
    }
    if (Register(11))
        ShowInfo("Печать бланков успешно зарегистрирована.");
}

void CAppealBarcodePage::OnPrintSheets() {
    CAppealPrinter printer;
    if (!appeal) {
        ShowError("Апелляция не выбрана!");
        return;
    }
    if (!settings)
        return;
    CString error;
    if (!printer.DoInitManager(appeal->GetREGIONCODE(), *settings, &error)) {
        ShowError(error);
        return;
    }
    long status = 0;
    // COM errors from printing are shown with their description, or with the system message when
    // the description is empty.
    try {
        if (!printer.DoPrintSheets(*appeal, CString(), status, &error)) {
            ShowError(error);
            return;
        }
    } catch (const _com_error& e) {
        ShowError(e.Description().IsEmpty() ? e.ErrorMessage() : e.Description());
        return;
    }
    const long type = TypeCode(*appeal);
    // An editable page, or type 3 on any page, registers when status is above 2 and the condition
    // is 10: code 12 for type 3, and 11 otherwise. A read-only page of any other type only reports
    // success. A status of 2 or less on any page falls through to the question below.
    if (!readOnly || type == 3) {
        if (status > 2) {
            if (ConditionCode(*appeal) == 10 && !Register(type == 3 ? 12 : 11))
                return;
            ChangeStored();
            ShowInfo("Бланки распечатаны.");
            return;
        }
    } else if (status > 2) {
        ShowInfo("Бланки распечатаны.");
        return;
    }
    if (!AskYesNo("Бланки не были распечатаны.\nВсе равно зарегистрировать печать бланков?"))
        return;
    // After the operator agrees, condition 10 registers code 11 even for type 3. Any other
    // condition only marks the appeal as changed.
    if (ConditionCode(*appeal) == 10)
        Register(11);
    else
        ChangeStored();
}

int CAppealBarcodePage::_PrintProtocol(short kind, CString* error) {
    CAppealPrinter printer;
    long out = 0;
    // Uses appeal and settings without checking them; OnPrintProtocol checks both first.
    return printer._DoPrintProtocol(*appeal, *settings, CString(), out, kind, error);
}

void CAppealBarcodePage::OnPrintProtocol() {
    if (!appeal || !settings)
        return;
    CWaitNotice notice("Идет печать протокола...", this);
    const long type = TypeCode(*appeal);
    // Types 1 and 2 print kind 1, and every other type prints kind 2.
    short kind = type == 1 || type == 2 ? 1 : 2;
    CString error;
    const _smart_ptr_t<CHumanTest> test = appeal->GetHumanTest();
    CDatabase& database = *connection;
    // The test's subtests and LoadTovoData run before printing. An appeal without a test skips
    // both loads.
    if (test && (!test->LoadSubtests(database, &error) || !test->LoadTovoData(database, &error))) {
        notice.ErrorBox(error);
        return;
    }
    const int printed = _PrintProtocol(kind, &error);
    notice.Close();
    if (!printed) {
        ShowError(error);
        return;
    }
    ShowInfo("Протокол успешно отправлен на печать.");
    // A read-only view registers nothing: it must not move a processed appeal back to 11.
    const long testType = TestTypeCode(*appeal);
    // Test types 5 and 7 go through OnRegistratePrint, which refuses when the condition is already
    // 11.
    if ((testType == 5 || testType == 7) && !readOnly)
        OnRegistratePrint();
}
