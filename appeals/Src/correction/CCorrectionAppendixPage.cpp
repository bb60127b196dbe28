/*
 * Binds the appendix list page to the database. Each override here runs one database step on a
 * correction's appendix and leaves list handling to CCorrectionAppendixPageBase. Open loads the
 * content, hands it to the base to write out and open, and frees it afterwards. Store runs file
 * load, row insert, content save and pointer setup inside one transaction. Remove deletes the row
 * in its own transaction, and Find matches a listed appendix by region code and ID.
 */
#include "CCorrectionAppendixPage.h"

#include "AppealFrame.h"
#include "CConnectionDB.h"
#include "RbdRegionArray.h"

CCorrectionAppendixPage::CCorrectionAppendixPage(SCHEME::CScheme* scheme,
                                                 RBD::CRegionArray* regionArray,
                                                 CConnectionDB* connection, int readOnly,
                                                 QWidget* parent)
    : CCorrectionAppendixPageBase(scheme, regionArray, connection, readOnly, parent) {}

CCorrectionAppendixPage::~CCorrectionAppendixPage() = default;

CCorrectionAppendixArray* CCorrectionAppendixPage::Appendixes() const {
    // Null when no correction is shown; callers check for that before using the array.
    return correction ? correction->GetAppendixes().get() : nullptr;
}

void CCorrectionAppendixPage::Open(CCorrectionAppendix& appendix,
                                   AppealFrame::CWaitNotice& notice) {
    CString error;
    // The content is let go whichever way the step ends.
    struct Release {
        CCorrectionAppendix& appendix;
        // Runs on either return, after a failed load or after the base has opened the file.
        ~Release() {
            if (appendix.GetAppendixData())
                appendix.GetAppendixData()->FreeData();
        }
    } release{appendix};
    // A failed load shows its message and the file is not opened.
    if (!connection || !appendix.LoadData(*connection, &error))
        return (void)notice.ErrorBox(error);
    CCorrectionAppendixPageBase::Open(appendix, notice);
}

bool CCorrectionAppendixPage::Store(CCorrectionAppendix& appendix, const CString& path,
                                    CString* error) {
    AppealFrame::CTransactionScope transaction(*connection);
    // The steps run in order and the first failure stops the chain with its message in error. The
    // file is read before the row is inserted, the content is saved once the row exists, and the
    // pointers to correction, scheme and regions are set before the commit.
    if (!transaction.Begin(error) || !appendix.LoadFile(path, error) ||
        !appendix.InsertDB(*connection, error) || !appendix.SaveData(*connection, error) ||
        !appendix.InitPointers(*correction, *scheme, *regionArray, error) ||
        !transaction.Commit(error))
        return false;
    // After the commit the content is kept in the database, so the memory copy is released.
    if (appendix.GetAppendixData())
        appendix.GetAppendixData()->FreeData();
    return true;
}

_smart_ptr_t<CCorrectionAppendix> CCorrectionAppendixPage::Find(
    const CCorrectionAppendix* shown) const {
    const CCorrectionAppendixArray* appendixes = Appendixes();
    if (!shown || !appendixes)
        return {};
    // Matching by keys rather than by pointer finds the array's element for the row's appendix.
    return appendixes->GetByID(shown->GetREGIONCODE(), shown->GetCorrectionAppendixID());
}

bool CCorrectionAppendixPage::Remove(CCorrectionAppendix& appendix, CString* error) {
    AppealFrame::CTransactionScope transaction(*connection);
    return transaction.Begin(error) && appendix.DeleteDB(*connection, error) &&
           transaction.Commit(error);
}
