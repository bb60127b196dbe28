#pragma once

// Which tab pages the dialogs showing one appeal create, and the one place that makes them.
#include <functional>
#include <vector>

#include "QorControlACExport.h"
#include "_smart_array_t.h"

class CAppealAppendix;
class CAppealAppendixArray;
class CAppealDataPage;
class CConnectionDB;
class CKorvaneSettings;
namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

namespace AppealPages {

enum Kind { Barcode, Appendix, NewAppendix, Task, FinalInterviewTask, Decision };
enum Host { ProcessDialog, SubmitDialog, ViewDialog };

/// The pages `host` creates, in order, for an appeal of `appealType` whose result has test type
/// `testTypeCode`. The decision page is made for appeals on procedure (type 2), the only ones it
/// is offered for; the view dialog shows a final interview's own task page.
QOR_CONTROLAC_API std::vector<Kind> PageSet(Host host, long appealType, long testTypeCode);

/// The template a page of `kind` is created from.
QOR_CONTROLAC_API unsigned TemplateId(Kind kind);

/// What a page is made with.
struct Objects {
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CConnectionDB* connection = nullptr;
    CKorvaneSettings* settings = nullptr;
    long windowType = 1;
    CAppealAppendixArray* newAppendixes = nullptr;
};

using Factory = std::function<CAppealDataPage*(Kind kind, int readOnly, const Objects&)>;

/// Replaces the maker of pages (a host's or a test's own pages); an empty one restores the
/// library's.
QOR_CONTROLAC_API void SetFactory(Factory factory);
/// A new page of `kind`, not yet created as a window; null when there is none of that kind.
QOR_CONTROLAC_API CAppealDataPage* Create(Kind kind, int readOnly, const Objects& objects);

}  // namespace AppealPages
