/*
 * Drives an appeals-manager COM object to print the sheets of appeals and to save their audio
 * recordings. DoInitManager must run first: it creates and opens Manager, sets up the
 * Callback1/Callback2 pair, registers the sheet kinds, and stores REGION and a password-free copy
 * of the settings, all of which the other methods read. DoPrintSheets builds Manager's pupil
 * collection through FindAndPrintSingle, one pupil per appeal under keys Key_1, Key_2 and so on,
 * each holding one item per sheet to print. It then runs Manager.Process with the callback, and
 * GetPrintedState looks each pupil up again by key to turn the found flags of its sheets into
 * statuses. DoFindAndSaveAudio fills the same collection with audio items only and processes it
 * with no callback and no status read-back.
 */
#include <utility>
#include <vector>

#include "AppealsManager.h"
#include "AppendixPrinter.h"
#include "CAppeal.h"
#include "CCommentCreater.h"
#include "CException.h"
#include "CHumanTest.h"
#include "CSubject.h"
#include "ObjectFactory.h"
#include "WipeText.h"

namespace {

namespace AM = AppealsManager;
using namespace AppealsMngrDrivers;

// Each is passed to CCommentCreater by the method of the same name, together with the caller's
// error text.
const char kInit[] = "CAppealPrinter::DoInitManager";
const char kPrint[] = "CAppealPrinter::DoPrintSheets";
const char kSingle[] = "CAppealPrinter::FindAndPrintSingle";
const char kState[] = "CAppealPrinter::GetPrintedState";
const char kAudio[] = "CAppealPrinter::FindAndSaveAudio";

/// The sheet kinds, in the order they are registered, with their names in messages.
struct SheetKind {
    // Code put on sheet items with PutKind and registered with the manager.
    LONG kind;
    // Name the kind is registered under in DoInitManager.
    const char* registered;
    // Name KindName gives for the kind in error messages.
    const char* shown;
};
// clang-format off
constexpr SheetKind kSheetKinds[] = {
    {0,  "Регистрационный",       "Регистрационный бланк"},
    {1,  "Бланк ответов №1",      "Бланк ответов №1"},
    {2,  "Бланк ответов №2",      "Бланк ответов №2"},
    {3,  "Протоколы",             "Бланк протоколов"},
    {5,  "Аудио протоколы",       "Устный протокол"},
    {9,  "Аудио регистрационный", "Устный регистрационный"},
    {99, "Аудиозаписи",           "Аудио файл"},
};
// clang-format on

CString KindName(LONG kind) {
    // Linear search over the seven entries. A code that is not in the table, such as 4, falls
    // through to a message that carries the number.
    for (const SheetKind& known : kSheetKinds)
        if (known.kind == kind)
            return known.shown;
    CString text;
    text.Format("Неизвестный тип бланка '%d'!", static_cast<int>(kind));
    return text;
}

/// The appeal's GUID as the manager takes it: upper case, no braces.
CString GuidText(const CGuid& id) {
    // For example, "{ab12-cd34}" becomes "AB12-CD34".
    CString text = id.AsText();
    text.Remove('{');
    text.Remove('}');
    text.MakeUpper();
    return text;
}

CString ExceptionText(CException* e) {
    // The zeroed buffer yields an empty string if no message is written. An MFC exception caught
    // by pointer must be Delete()d by the catcher, so the text is taken into the returned CString
    // first.
    char buffer[1024] = {};
    e->GetErrorMessage(buffer, sizeof buffer);
    e->Delete();
    return buffer;
}

CString CreationFailure(const char* what, HRESULT code) {
    CString text;
    // The HRESULT prints as eight hex digits of its unsigned bit pattern, so 0x80070005 shows as
    // 80070005, followed by the system's text for it.
    text.Format("%s\r\nКод[%08X]: %s", what, static_cast<unsigned>(code),
                _com_error(code).ErrorMessage().GetString());
    return text;
}

/// A sheet's file name as the manager looks it up: lower case, without a "-(...)" tail.
CString SheetFileText(const CAppealSheet& sheet) {
    CString file = sheet.GetSheetFile();
    file.MakeLower();
    // For example, "Sheet01-(2).TIF" gives "sheet01". A "-(" at position 0 is not cut, because
    // tail must be positive.
    const int tail = file.Find("-(");
    return tail > 0 ? file.Left(tail) : file;
}

/// Answer sheet No. 2's image path, lower case, ending at its first ".tif".
CString ImagePathText(const CAppealSheet& sheet) {
    CString path = sheet.GetImagePath();
    path.MakeLower();
    // For example, "D:\Img\A.TIF.bak" gives "d:\img\a.tif", and ".tiff" is cut to ".tif". A path
    // with no ".tif" after position 0 is kept whole, lower-cased.
    const int tif = path.Find(".tif");
    return tif > 0 ? path.Left(tif + 4) : path;
}

/// The name of an oral sheet's recording when printing.
CString AudioName(const CAppealSheet& oral) {
    CString name;
    // A nonzero image number 42 gives "0000042". Otherwise a barcode of 13 or more characters,
    // such as "ABCDE1234567X", gives "0" plus its characters 5 to 11, "01234567". Otherwise the
    // name is empty.
    if (oral.GetImageNumber() != 0)
        name.Format("%07ld", oral.GetImageNumber());
    else if (oral.GetBarcode().GetLength() >= 13)
        name = "0" + oral.GetBarcode().Mid(5, 7);
    return name;
}

/// `folder` and `name` joined with the folder's own separator: Windows folders go to the manager
/// as they are stored, local ones with a slash.
CString JoinFolder(const CString& folder, const CString& name) {
    if (folder.IsEmpty())
        return name;
    // Safe to index because the empty case has already returned.
    const char last = folder[folder.GetLength() - 1];
    if (last == '/' || last == '\\')
        return folder + name;
    // Any slash anywhere picks "/", so "//srv/share" with "AB12" gives "//srv/share/AB12", while
    // "D:\img" gives "D:\img\AB12".
    return folder + (folder.Find('/') >= 0 ? "/" : "\\") + name;
}

bool Present(const _smart_ptr_t<CAppealSheet>& sheet) {
    // A null sheet and a sheet flagged empty count alike as absent, so no item is added for
    // either.
    return sheet && !sheet->GetIsEmpty();
}

/// What a sheet item is made of: the appeal's sources, all present.
struct AppealSources {
    _smart_ptr_t<CParticipant> participant;
    _smart_ptr_t<CHumanTest> test;
    _smart_ptr_t<CAppealBarcodeData> barcodes;
};

AppealSources Sources(const CAppeal& appeal) {
    AppealSources sources{appeal.GetParticipant(), appeal.GetHumanTest(), appeal.GetBarcodes()};
    // A missing source throws E_POINTER. FindAndPrintSingle catches it, records the message and
    // returns 0.
    if (!sources.participant || !sources.test || !sources.barcodes)
        throw _com_error(E_POINTER);
    return sources;
}

CString NextKey(CStringArray& keys) {
    CString key;
    // The number is the count of keys before the add plus one. So the key at index i of keys is
    // "Key_<i+1>", and GetPrintedState pairs it with statuses[i].
    key.Format("Key_%d", static_cast<int>(keys.GetSize() + 1));
    keys.Add(key);
    return key;
}

long TestType(const CAppeal& appeal) {
    const _smart_ptr_t<CHumanTest> test = appeal.GetHumanTest();
    // Appeals without a test count as type 0, so they are never treated as type 3.
    return test ? test->GetTestTypeCode() : 0;
}

/// Copies the settings field by field: assignment would put default folders in place of empty
/// ones, and the readiness rule looks at the folder as handed over. Only the session needed the
/// passwords, so the copy keeps none.
void CopyWithoutPasswords(const CKorvaneSettings& from, CKorvaneSettings& to) {
    to.SetSection(from.GetSection());
    to.SetNetworkServer(from.GetNetworkServer());
    to.SetUserID(from.GetUserID());
    to.SetUserLogin(from.GetUserLogin());
    // These wipe the target's own password fields, so a password kept from an earlier
    // DoInitManager is cleared as well.
    QorControlAC::Internal::WipeText(to.GetUserPasswordRef());
    to.SetSqlLogin(from.GetSqlLogin());
    QorControlAC::Internal::WipeText(to.GetSqlPasswordRef());
    to.SetDesktopProjects(from.GetDesktopProjects());
    to.SetImageSheets(from.GetImageSheets());
    to.SetPrintList(from.GetPrintList());
    to.SetPrintAll(from.GetPrintAll());
    to.SetNotPrintR(from.GetNotPrintR());
    to.SetAnotherSheetsC(from.GetAnotherSheetsC());
    to.SetPrintAddComplect(from.GetPrintAddComplect());
    to.SetViewAppendix(from.GetViewAppendix());
}

bool ManagerMayPrint(const IAppealsMngrPtr& manager, const CKorvaneSettings& settings) {
    const CString projects = settings.GetDesktopProjects();
    // An empty folder, ".\" or "C:\" passes without asking Manager. Any other folder needs
    // Manager.IsReady().
    if (projects.IsEmpty() || projects == ".\\" || projects == "C:\\")
        return true;
    return manager.IsReady();
}

}  // namespace

int CAppealPrinter::DoInitManager(const long& region, const CKorvaneSettings& settings,
                                  CString* error) {
    CCommentCreater comment(error, kInit);
    // State from an earlier initialisation is cleared before REGION is set, so a failed call
    // leaves no stale manager behind.
    ClearData();
    REGION = region;
    try {
        AM::Register();
        IDispatch* object = nullptr;
        // Each failure returns 0 with the reason in error, and Settings is then left as ClearData
        // left it.
        if (HRESULT hr = ObjectFactory::Create(AM::kManagerProgId, &object); FAILED(hr)) {
            comment.CreateComment(CreationFailure("Ошибка создания объекта IAppealsMngr.", hr), 0);
            return 0;
        }
        // Open gets the password from the caller's settings. Only the copy stored at the end drops
        // it.
        Manager.AttachDispatch(CSlotDriver(object).Query(AM::kIID_IAppealsMngr));
        Manager.Open(settings.GetNetworkServer(), CString(), settings.GetUserLogin(),
                     settings.GetUserPassword(), settings.GetDesktopProjects(),
                     settings.GetImageSheets(), REGION);
        object = nullptr;
        if (HRESULT hr = ObjectFactory::Create(AM::kCallbackProgId, &object); FAILED(hr)) {
            comment.CreateComment(
                CreationFailure("Ошибка создания объекта IPrintAppealCallback.", hr), 0);
            return 0;
        }
        Callback1.AttachDispatch(CSlotDriver(object).Query(AM::kIID_IPrintAppealCallback));
        // Callback2 is released before it is reassigned, and a failed query is reported as its own
        // error rather than as the generic COM failure.
        Callback2.ReleaseDispatch();
        try {
            Callback2 = Callback1.QueryRVCallback();
        } catch (const _com_error& e) {
            comment.CreateComment(
                CreationFailure("Ошибка опроса интерфейса IRVCallback.", e.Error()), 0);
            return 0;
        }
        // Every row of kSheetKinds is registered in table order before any sheet item can name its
        // kind.
        for (const SheetKind& kind : kSheetKinds)
            Manager.AddSheetKind(kind.kind, kind.registered);
    } catch (const _com_error& e) {
        comment.CreateComment(e.ErrorMessage(), 0);
        return 0;
    } catch (CException* e) {
        comment.CreateComment(ExceptionText(e), 0);
        return 0;
    }
    // This is reached only on success, so Settings changes only when the manager is fully set up.
    CopyWithoutPasswords(settings, Settings);
    return 1;
}

int CAppealPrinter::DoPrintSheets(const CAppeal& appeal, const CString& folder, long& status,
                                  CString* error) {
    CCommentCreater comment(error, kPrint);
    // If the manager is not ready, the call reports success with nothing printed and status
    // untouched.
    if (!ManagerMayPrint(Manager, Settings))
        return 1;
    // Type 3 appeals are passed to the callback with an empty ID instead of their GUID.
    Callback1.SetAppeal(REGION, TestType(appeal) == 3 ? CString() : GuidText(appeal.GetAppealID()));
    IRVPupilsPtr pupils = Manager.GetPupils();
    CStringArray keys;
    if (!FindAndPrintSingle(appeal, pupils, keys, folder, status, error)) {
        comment.AddError("Ошибка поиска бланков для апелляции");
        return 0;
    }
    // A null or empty pupil collection after a successful fill is still a failure.
    if (!pupils || pupils.GetCount() < 1) {
        comment.AddError("Ошибка поиска бланков! Участники не найдены.");
        return 0;
    }
    // A Process result of 2 fails the call. The third argument is true when the print-list setting
    // is nonzero.
    if (Manager.Process(pupils, Callback2, Settings.GetPrintList() != 0) == 2) {
        CString text;
        text.Format("Not printed.\n%s", error ? error->GetString() : "");
        comment.AddError(text);
        return 0;
    }
    // A one-element array lets the shared GetPrintedState serve the single case. Its one key goes
    // with index 0.
    CArray<long> statuses;
    statuses.Add(status);
    GetPrintedState(pupils, keys, statuses, error);
    // Any non-empty error text at this point fails the call, and status keeps the value
    // FindAndPrintSingle set.
    if (error && !error->IsEmpty()) {
        CString text;
        text.Format("Ошибка при получении статуса печати.\n%s", error->GetString());
        comment.AddError(text);
        return 0;
    }
    status = statuses[0];
    return 1;
}

int CAppealPrinter::DoPrintSheets(const CAppealArray& appeals, const CString& folder,
                                  CArray<long>& statuses, CString* error) {
    CCommentCreater comment(error, kPrint);
    try {
        // Every appeal starts at status 1. If the manager is not ready, the call returns success
        // with all entries still 1.
        statuses.RemoveAll();
        for (unsigned long i = 0; i < appeals.Size(); ++i)
            statuses.Add(1);
        if (!ManagerMayPrint(Manager, Settings))
            return 1;
        bool oneOfTypeThree = false;
        std::vector<CString> ids;
        for (const _smart_ptr_t<CAppeal>& appeal : appeals) {
            // A single type 3 appeal means SetAppeals is skipped for the whole batch. A null
            // appeal keeps an empty ID, so the ids stay in step with the appeals.
            oneOfTypeThree = oneOfTypeThree || (appeal && TestType(*appeal) == 3);
            ids.push_back(appeal ? GuidText(appeal->GetAppealID()) : CString());
        }
        if (!oneOfTypeThree)
            Callback1.SetAppeals(REGION, ids);
        IRVPupilsPtr pupils = Manager.GetPupils();
        CStringArray keys;
        bool failed = false;
        // A failing appeal does not stop the loop. The others are still added, printed and given
        // their statuses.
        for (unsigned long i = 0; i < appeals.Size(); ++i) {
            const _smart_ptr_t<CAppeal>& appeal = appeals.Get(i);
            if (!appeal || !FindAndPrintSingle(*appeal, pupils, keys, folder, statuses[i], error))
                failed = true;
        }
        // Nothing printed fails here as for one appeal, so no caller registers the printing.
        if (Manager.Process(pupils, Callback2, Settings.GetPrintList() != 0) == 2) {
            CString text;
            text.Format("Not printed.\n%s", error ? error->GetString() : "");
            comment.AddError(text);
            return 0;
        }
        // Errors found while reading statuses are left in error, but the batch still returns 1, as
        // it does when failed is set.
        GetPrintedState(pupils, keys, statuses, error);
        if (failed)
            comment.AddError("При поиске и печати бланков обнаружены ошибки!");
        return 1;
    } catch (const _com_error& e) {
        comment.CreateComment(e.ErrorMessage(), 0);
    } catch (CException* e) {
        comment.CreateComment(ExceptionText(e), 0);
    }
    return 0;
}

int CAppealPrinter::FindAndPrintSingle(const CAppeal& appeal, IRVPupilsPtr& pupils,
                                       CStringArray& keys, const CString& /*folder*/, long& status,
                                       CString* error) {
    status = 0;
    CCommentCreater comment(error, kSingle);
    status = 1;
    // The key comes first, so keys stay in step with the appeals even when one fails.
    const CString key = NextKey(keys);
    try {
        // All sources are checked before any pupil is added. A missing one leaves only the key,
        // which GetPrintedState then reports as a participant not found.
        const AppealSources sources = Sources(appeal);
        const CHumanTest& test = *sources.test;
        const CParticipant& participant = *sources.participant;
        const _smart_ptr_t<CAppealSheet> ab = sources.barcodes->GetBarcode_AB();
        const _smart_ptr_t<CAppealSheet> c = sources.barcodes->GetBarcode_C();
        const _smart_ptr_t<CAppealSheet> r = sources.barcodes->GetBarcode_R();
        const _smart_ptr_t<CAppealSheet> d = sources.barcodes->GetBarcode_D();
        const _smart_ptr_t<CAppealSheet> ro = sources.barcodes->GetBarcode_RO();
        const long type = test.GetTestTypeCode();
        const long subject = test.GetSubjectCode();
        const bool addComplect = Settings.GetPrintAddComplect();
        // This is true only when the subject's short name carries the marker and the subject code
        // is 23, 25 or 28. Such appeals also get the registration sheet.
        const bool krun = test.GetSubject() &&
                          test.GetSubject()->GetShortName().Find("(КРУН)") >= 0 &&
                          (subject == 23 || subject == 25 || subject == 28);

        // The pupil goes into the shared collection under this call's key, so GetPrintedState can
        // find it again.
        IAppealPupilPtr pupil = pupils.Add(key);
        IAppealSheetsPtr sheets = pupil.GetSheets();
        pupil.PutAppealID(GuidText(appeal.GetAppealID()));
        pupil.PutSurname(participant.GetSurname());
        pupil.PutName(participant.GetName());
        pupil.PutSecondName(participant.GetSecondName());
        pupil.PutDocSeries(participant.GetDocumentSeries());
        pupil.PutDocNumber(participant.GetDocumentNumber());

        auto item = [&](const char* itemKey, LONG kind) {
            IAppealSheetPtr sheet = sheets.Add(itemKey);
            sheet.PutKind(kind);
            return sheet;
        };
        auto number = [](long value) {
            CString text;
            text.Format("%ld", value);
            return text;
        };
        // Adds an item for a sheet already printed. Only kind 9 has its state set to 0, and the
        // image number is passed as a number.
        auto printed = [&](const char* itemKey, LONG kind, const CAppealSheet& sheet) {
            IAppealSheetPtr added = item(itemKey, kind);
            added.PutBarcode(sheet.GetBarcode());
            added.PutFile(SheetFileText(sheet));
            if (kind == 9)
                added.PutState(0);
            added.PutNumber(sheet.GetImageNumber());
            added.PutProject(sheet.GetProjectName());
        };
        // Every answer-sheet item is kind 2. The image number is passed as text, and the number
        // slot gets the test's variant code instead.
        auto answers2 = [&](const char* itemKey, const CAppealSheet& sheet, const CString& file) {
            IAppealSheetPtr added = item(itemKey, 2);
            added.PutBarcode(sheet.GetBarcode());
            added.PutFile(file);
            added.PutImageNumber(number(sheet.GetImageNumber()));
            added.PutNumber(test.GetVariantCode());
            added.PutProject(sheet.GetProjectName());
        };

        // Answer sheet 1 is skipped for extra sets, for types 5, 7 and 8, for type 4 with subject
        // 25, and for type 6 with subjects 23, 25 and 28.
        if (Present(ab) && !addComplect && type != 5 && type != 7 && type != 8 &&
            !(type == 4 && subject == 25) &&
            !(type == 6 && (subject == 23 || subject == 25 || subject == 28)))
            printed("Key_1_", 1, *ab);
        // Answer sheet 2 does not depend on the extra-set setting. With AnotherSheetsC on, a
        // second identical item is added under Key_2_2_.
        if (subject != 22 && subject != 25 && Present(c) && !(type == 6 && subject == 28)) {
            answers2("Key_2_", *c, ImagePathText(*c));
            if (Settings.GetAnotherSheetsC())
                answers2("Key_2_2_", *c, ImagePathText(*c));
        }
        // Registration also needs either type 5, 7 or 8, or the krun condition, checked below.
        const bool registration = !Settings.GetNotPrintR() && Present(r) && !addComplect;
        if (registration && (type == 5 || type == 7 || type == 8))
            printed("Key_R_", 0, *r);
        if (registration && krun)
            printed("Key_R_", 0, *r);
        if (Present(ro) && !addComplect)
            printed("Key_9_", 9, *ro);
        // The D sheet is also added as answer sheet 2 only when its cut, lower-case file name
        // contains "p4".
        if (Present(d) && !addComplect && SheetFileText(*d).Find("p4") >= 0)
            answers2("Key_4_", *d, SheetFileText(*d));
        // A present D sheet always gets an audio item. Its image slot holds the RO barcode, or is
        // empty without RO, and its folder is the image-sheets folder joined with the appeal GUID.
        if (Present(d) && !addComplect) {
            IAppealSheetPtr audio = item("Key_99_", AM::kAudioKind);
            audio.PutImageNumber(ro ? ro->GetBarcode() : CString());
            audio.PutBarcode(AudioName(*d));
            audio.PutFolder(JoinFolder(Settings.GetImageSheets(), GuidText(appeal.GetAppealID())));
            audio.PutState(0);
        }
    } catch (const _com_error& e) {
        comment.CreateComment(e.ErrorMessage(), 0);
        return 0;
    } catch (CException* e) {
        comment.CreateComment(ExceptionText(e), 0);
        return 0;
    }
    return 1;
}

int CAppealPrinter::GetPrintedState(IRVPupilsPtr pupils, CStringArray& keys, CArray<long>& statuses,
                                    CString* error) {
    CCommentCreater comment(error, kState);
    // The array is padded with 1 so that every key has a slot, while the caller's existing entries
    // are kept.
    while (statuses.GetSize() < keys.GetSize())
        statuses.Add(1);
    int found = 0;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        IAppealPupilPtr pupil = pupils.GetItem(keys[i]);
        // A missing pupil is reported, but its status keeps its prior value and the other keys are
        // still checked.
        if (!pupil) {
            CString text;
            text.Format("Участник не найден по ключу '%s'.", keys[i].GetString());
            comment.AddError(text);
            continue;
        }
        // A pupil found sets status 3. A pupil with no sheets keeps it.
        found = 1;
        statuses[i] = 3;
        IAppealSheetsPtr sheets = pupil.GetSheets();
        const LONG count = sheets.GetCount();
        // Items are indexed from 1. The first sheet that is missing or not found sets status 2 and
        // ends the check for this pupil, so only one error is added per pupil.
        for (LONG index = 1; index <= count; ++index) {
            IAppealSheetPtr sheet = sheets.GetItem(index);
            CString text;
            if (!sheet)
                text.Format("Не найден бланк по индексу '%d'\n", static_cast<int>(index));
            else if (!sheet.GetFound())
                text.Format("В проектах Ocrion не найден бланк типа '%s'!",
                            KindName(sheet.GetKind()).GetString());
            else
                continue;
            comment.AddError(text);
            statuses[i] = 2;
            break;
        }
    }
    // Returns 1 if at least one key found its pupil, else 0.
    return found;
}

int CAppealPrinter::FindAndSaveAudio(const CAppeal& appeal, IRVPupilsPtr& pupils,
                                     CStringArray& keys, const CString& folder, long& /*status*/,
                                     CString* error) {
    CCommentCreater comment(error, kAudio);
    const CString key = NextKey(keys);
    try {
        // The pupil is added before the barcodes are checked. A failure here therefore leaves a
        // pupil with no sheets in the collection.
        IAppealPupilPtr pupil = pupils.Add(key);
        IAppealSheetsPtr sheets = pupil.GetSheets();
        const _smart_ptr_t<CAppealBarcodeData> barcodes = appeal.GetBarcodes();
        if (!barcodes)
            throw _com_error(E_POINTER);
        const _smart_ptr_t<CAppealSheet> d = barcodes->GetBarcode_D();
        const _smart_ptr_t<CAppealSheet> ro = barcodes->GetBarcode_RO();
        // No D sheet means no audio item, and the call returns 0 without writing to error.
        if (!Present(d))
            return 0;
        IAppealSheetPtr audio = sheets.Add("Key_99_");
        audio.PutKind(AM::kAudioKind);
        audio.PutImageNumber(ro ? ro->GetBarcode() : CString());
        CString name;
        // Unlike AudioName, the image number is always used, padded to eight digits, so 42 gives
        // "00000042". The folder is taken as passed.
        name.Format("%08ld", d->GetImageNumber());
        audio.PutBarcode(name);
        audio.PutFolder(folder);
        audio.PutState(0);
        audio.PutProject(d->GetProjectName());
    } catch (const _com_error& e) {
        comment.CreateComment(e.ErrorMessage(), 0);
        return 0;
    } catch (CException* e) {
        comment.CreateComment(ExceptionText(e), 0);
        return 0;
    }
    return 1;
}

int CAppealPrinter::DoFindAndSaveAudio(const CAppealArray& appeals, const CString& folder,
                                       CArray<long>& statuses, CString* error) {
    IRVPupilsPtr pupils = Manager.GetPupils();
    CStringArray keys;
    for (unsigned long i = 0; i < appeals.Size(); ++i) {
        long unused = 1;
        // Appeals beyond the end of statuses write to a local instead. FindAndSaveAudio does not
        // use status anyway.
        long& status = static_cast<INT_PTR>(i) < statuses.GetSize() ? statuses[i] : unused;
        // Null appeals are skipped without taking a key.
        if (const _smart_ptr_t<CAppeal>& appeal = appeals.Get(i))
            FindAndSaveAudio(*appeal, pupils, keys, folder, status, error);
    }
    // The result is not checked, and the collection is released after Process, so the call always
    // returns 1.
    Manager.Process(pupils, IRVCallbackPtr(), false);
    pupils.ReleaseDispatch();
    return 1;
}
