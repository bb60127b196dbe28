#include "FieldPointer.h"

#include "IVantisApp.h"
#include "IVantisBatchDoc.h"
#include "IVantisBatchPage.h"
#include "IVantisBatchPages.h"
#include "IVantisBatchWnd.h"
#include "IVantisField.h"
#include "IVantisFields.h"
#include "IVantisTextDoc.h"

namespace QorViewer::Internal {

void PointAtField(const IVantisApp& app, long pageNumber, const CString& fullFieldName) {
    try {
        // Each wrapper takes over the reference its getter handed out; they go in reverse order.
        IVantisApp application(app);
        IVantisBatchDoc batch(application.GetBatchDocument());
        IVantisBatchWnd batchWindow(batch.GetBatchWindow());
        IVantisBatchPages pages(batch.GetPages());
        IVantisBatchPage page(pages.Item(pageNumber));
        pages.OpenPage(pageNumber, TRUE, TRUE, TRUE);
        IVantisTextDoc text(batch.GetTextDocument());
        IVantisFields fields(text.GetFields());
        IVantisField field(fields.GetFieldByName(fullFieldName));
        field.Activate();
    } catch (...) {
        // The application may be busy, closed or without that page: nothing to report.
    }
}

}  // namespace QorViewer::Internal
