#include "AppealPageSet.h"

#include "CAppealDataPage.h"

namespace AppealPages {

std::vector<Kind> PageSet(Host host, long appealType, long testTypeCode) {
    std::vector<Kind> kinds = {Barcode, Appendix};
    if (host == SubmitDialog)
        kinds.push_back(NewAppendix);
    kinds.push_back(host == ViewDialog && testTypeCode == 9 ? FinalInterviewTask : Task);
    if (appealType == 2)
        kinds.push_back(Decision);
    return kinds;
}

namespace {

Factory& CurrentFactory() {
    static Factory factory;
    return factory;
}

}  // namespace

void SetFactory(Factory factory) {
    CurrentFactory() = std::move(factory);
}

CAppealDataPage* Create(Kind kind, int readOnly, const Objects& objects) {
    if (const Factory& factory = CurrentFactory())
        return factory(kind, readOnly, objects);
    // The tab pages join the library with their own layer; until then no page is made.
    return nullptr;
}

}  // namespace AppealPages
