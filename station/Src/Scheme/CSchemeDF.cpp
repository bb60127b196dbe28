/*
 * Holds the station's scheme and department, and fills them either from the scheme file or, in the
 * inner use mode, from the operator's database after a log-in. LoadData reads the mode and
 * department from the registry, resets the held scheme and picks the path. InitPointers must run
 * after a successful LoadData, because LoadData's Reset clears the array pointers that
 * InitPointers takes from the scheme. In the inner use mode Connect gives the connection text, and
 * LoadInnerUse opens the database with it, loads the scheme, and overwrites the text before the
 * connection is closed.
 */
#include "CSchemeDF.h"

#include <algorithm>
#include <exception>

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CDepartmentArray.h"
#include "CException.h"
#include "CQORClient.h"
#include "CRegionArray.h"
#include "CScheme.h"
#include "CTestTypeArray.h"
#include "ComError.h"
#include "QorEdition.h"
#include "SchemeGlobal.h"
#include "UtilErrors.h"
#include "UtilTables.h"

namespace {

// The station's log-in: its code among the stations and the log-in through the authoriser.
constexpr short kStationCode = 1101;
constexpr long kAuthorizerLogIn = 2;
// Scheme content: subjects, regions and answer sheets, no keys.
constexpr long kSchemeContent = 3;
// Open without the driver's own dialog.
constexpr DWORD kNoDriverDialog = 8;

/// The connection text carries the password; its buffer is overwritten before it is let go.
void Wipe(CString& text) {
    // The characters are overwritten in the string's own storage before Empty runs, so the
    // password no longer sits in that buffer whatever Empty does with it.
    std::fill(text.str().begin(), text.str().end(), '\0');
    text.Empty();
}

}  // namespace

CSchemeDF::CSchemeDF() {
    // The constructor already installs an empty scheme, so GetScheme never returns an empty
    // pointer, even before any load.
    Reset();
}

CSchemeDF::~CSchemeDF() = default;

void CSchemeDF::Reset() {
    m_scheme = _smart_ptr_t<SCHEME::CScheme>(new SCHEME::CScheme);
    m_useMode = 0;
    m_innerUse = 0;
    m_departmentCode.Empty();
    m_departmentName.Empty();
    m_regions = nullptr;
    m_departments = nullptr;
    m_testTypes = nullptr;
}

BOOL CSchemeDF::LoadData(CString* err) {
    CCommentCreater comment(err, "CSchemeDF::LoadData");
    // The previous scheme and the cached pointers are dropped before anything is read, so a failed
    // load never leaves the old scheme in place.
    Reset();
    // The three registry reads run in order and stop at the first failure; its reason stays in err
    // with the general message added.
    if (!SCHEME::GLOBAL::GetUseMode(m_useMode, err) ||
        !SCHEME::GLOBAL::GetDepartmentCode(m_departmentCode, err) ||
        !SCHEME::GLOBAL::GetDepartmentName(m_departmentName, err)) {
        comment.AddError("Ошибка получения данных из реестра.");
        return FALSE;
    }
    // The inner use mode skips the file load completely; its result comes from the log-in and the
    // database.
    m_innerUse = SCHEME::GLOBAL::IsInnerUseMode(m_useMode);
    if (m_innerUse)
        return LoadInnerUse(err);
    if (!m_scheme->LoadFile(CString(), 0, err)) {
        comment.AddError("Ошибка загрузки данных.");
        return FALSE;
    }
    return TRUE;
}

BOOL CSchemeDF::InitPointers(CString* err) {
    CCommentCreater comment(err, "CSchemeDF::InitPointers");
    // Non-owning pointers into arrays the held scheme owns; they are taken even when the scheme's
    // own binding fails below.
    m_regions = m_scheme->GetRegions().get();
    m_departments = m_scheme->GetDepartments().get();
    m_testTypes = m_scheme->GetTestTypes().get();
    if (!m_scheme->InitPointers(err)) {
        comment.AddError("Ошибка инициализации схемы данных.");
        return FALSE;
    }
    return TRUE;
}

CString CSchemeDF::Connect(CString* err) {
    CString title;
    title.Format("Quillet %d (%s) v.%s", int(QorEdition::ReleaseYear), "ОЛК9",
                 QorEdition::LibraryVersion);
    // A failing log-in or profile step ends start-up with its text, never the program.
    try {
        // The client exists only inside this try block and is destroyed on every return and
        // exception path out of it.
        CQORClient client;
        // The station only needs the connection data: it answers no other station.
        client.SetListenAddress("127.0.0.1");
        int cancel = 0;
        // A failed or cancelled Initialize leaves its reason in err from the client and gives an
        // empty text.
        if (!client.Initialize(title, kStationCode, 0, cancel, 1, kAuthorizerLogIn, nullptr, err))
            return CString();
        return client.GetDBSettings()->GetConnectString();
    } catch (const _com_error& e) {
        // The COM error's description is used when it has one; otherwise the system message for
        // its code is shown.
        if (err)
            err->Format(
                "Ошибка авторизации:\r\n:Код [%d]: %s", int(e.Error()),
                (e.Description().IsEmpty() ? e.ErrorMessage() : e.Description()).GetString());
    } catch (CException* e) {
        if (err)
            *err = UTIL::GetExceptionMessage(e);
        // Exceptions of this family are thrown by pointer, so the caught object is released here
        // after its text has been copied.
        e->Delete();
    } catch (const std::exception& e) {
        if (err)
            *err = e.what();
    }
    // Every caught exception ends here with an empty result, which is how callers tell failure
    // from success.
    return CString();
}

BOOL CSchemeDF::LoadInnerUse(CString* err) {
    CCommentCreater comment(err, "CSchemeDF::LoadData");
    // An empty text means the log-in failed, and err already holds the reason, so no further
    // message is added.
    CString connect = Connect(err);
    if (connect.IsEmpty())
        return FALSE;
    BOOL loaded = FALSE;
    {
        CDatabase database;
        // The scheme load runs only when the database opened, since && stops at the first FALSE.
        loaded = UTIL::OpenDatabase(&database, connect, kNoDriverDialog, err) &&
                 m_scheme->LoadDB(kSchemeContent, database, 0, err);
        // The connection text is wiped whether or not the load succeeded, before the connection
        // closes and the block ends.
        Wipe(connect);
        if (database.IsOpen())
            database.Close();
    }
    if (!loaded)
        comment.AddError("Ошибка загрузки данных.");
    return loaded;
}
