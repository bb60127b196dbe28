/*
 * An appendix page for appendixes added during submission. Store fills a given appendix from a
 * file and links it to the page's correction, scheme and region array.
 */
#include "CCorrectionNewAppendixPage.h"

#include "RbdRegionArray.h"

CCorrectionNewAppendixPage::CCorrectionNewAppendixPage(SCHEME::CScheme* scheme,
                                                       RBD::CRegionArray* regionArray,
                                                       CConnectionDB* connection, int readOnly,
                                                       QWidget* parent)
    : CCorrectionAppendixPageBase(scheme, regionArray, connection, readOnly, parent) {}

CCorrectionNewAppendixPage::~CCorrectionNewAppendixPage() = default;

// Stops at the first failing step and returns false. InitPointers runs only after LoadFile
// succeeds and dereferences correction, scheme and regionArray, so all three must be set by then.
bool CCorrectionNewAppendixPage::Store(CCorrectionAppendix& appendix, const CString& path,
                                       CString* error) {
    // The content stays in memory: the dialog hands it over.
    return appendix.LoadFile(path, error) &&
           appendix.InitPointers(*correction, *scheme, *regionArray, error);
}
