/*
 * Decides which data pages an appeal dialog shows, and builds them. PageSet lists the page kinds
 * for a host dialog, appeal type and test type. TemplateId maps each kind to the template id
 * passed to the page's Create. Create constructs a page, either through the factory installed with
 * SetFactory or with the built-in constructors. The installed factory is process-wide state held
 * in a function-local static, and while it tests true the built-in switch is bypassed for every
 * kind.
 */
#include "AppealPageSet.h"

#include "CAppealAppendixPage.h"
#include "CAppealBarcodePage.h"
#include "CAppealDataPage.h"
#include "CAppealDecisionPage.h"
#include "CAppealFinalInterviewTaskPage.h"
#include "CAppealNewAppendixPage.h"
#include "CAppealTaskPage.h"

namespace AppealPages {

// Pages are created and offered in the order of this list. For example, SubmitDialog with appeal
// type 2 yields Barcode, Appendix, NewAppendix, Task, Decision. ViewDialog with test type code 9
// and appeal type 1 yields Barcode, Appendix, FinalInterviewTask.
std::vector<Kind> PageSet(Host host, long appealType, long testTypeCode) {
    std::vector<Kind> kinds = {Barcode, Appendix};
    if (host == SubmitDialog)
        kinds.push_back(NewAppendix);
    kinds.push_back(host == ViewDialog && testTypeCode == 9 ? FinalInterviewTask : Task);
    if (appealType == 2)
        kinds.push_back(Decision);
    return kinds;
}

// Appendix and NewAppendix share one template; a kind outside the switch gives 0.
unsigned TemplateId(Kind kind) {
    switch (kind) {
        case Barcode:
            return 5011;
        case Appendix:
        case NewAppendix:
            return 29006;
        case Task:
            return 5010;
        case FinalInterviewTask:
            return 15013;
        case Decision:
            return 5015;
    }
    return 0;
}

namespace {

// A default-constructed factory tests false, so Create uses the built-in pages until SetFactory
// installs one.
Factory& CurrentFactory() {
    static Factory factory;
    return factory;
}

}  // namespace

// Affects every later Create call; a factory that tests false brings back the built-in
// construction.
void SetFactory(Factory factory) {
    CurrentFactory() = std::move(factory);
}

// Returns a new page that the caller owns; CAppealBaseDlg deletes its pages. readOnly is passed
// through unchanged. Of the built-in pages, only barcode, appendix and new-appendix pages receive
// settings, and only the new-appendix page also gets newAppendixes. A kind outside the switch
// yields nullptr, which AddPages skips.
CAppealDataPage* Create(Kind kind, int readOnly, const Objects& objects) {
    if (const Factory& factory = CurrentFactory())
        return factory(kind, readOnly, objects);
    switch (kind) {
        case Barcode: {
            auto* page = new CAppealBarcodePage(objects.scheme, objects.regionArray,
                                                objects.connection, readOnly);
            page->settings = objects.settings;
            return page;
        }
        case Appendix: {
            auto* page = new CAppealAppendixPage(objects.scheme, objects.regionArray,
                                                 objects.connection, readOnly);
            page->settings = objects.settings;
            return page;
        }
        case NewAppendix: {
            auto* page = new CAppealNewAppendixPage(objects.scheme, objects.regionArray,
                                                    objects.connection, readOnly);
            page->settings = objects.settings;
            page->newAppendixes = objects.newAppendixes;
            return page;
        }
        case Task:
            return new CAppealTaskPage(objects.scheme, objects.regionArray, objects.connection,
                                       readOnly);
        case FinalInterviewTask:
            return new CAppealFinalInterviewTaskPage(objects.scheme, objects.regionArray,
                                                     objects.connection, readOnly);
        case Decision:
            return new CAppealDecisionPage(objects.scheme, objects.regionArray, objects.connection,
                                           readOnly);
    }
    return nullptr;
}

}  // namespace AppealPages
