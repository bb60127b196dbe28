#pragma once

// The appeal's stored appendices: each is shown from a local copy with its checksum, green when
// it is one of the participant's scanned sheets and blue when it is a deleted sheet image; an
// editable page adds one file with a comment, many files from the appeal's image folder, and
// deletes appendices, each change in its own transaction.
#include "CAppealAppendixPageBase.h"
#include "CString.h"
#include "Collections.h"
#include "QorControlACExport.h"
#include "_smart_ptr_t.h"

class CAppeal;
class CAppealAppendix;

class QOR_CONTROLAC_API CAppealAppendixPage : public CAppealAppendixPageBase {
public:
    enum : COLORREF {
        SheetColor = 0x7700,
        DeletedSheetColor = 0x990000,
    };

    CAppealAppendixPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                        CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CAppealAppendixPage() override;

    void UpdatePage(const CAppeal* appeal) override;
    CString PageName() override;
    /// Fills row `row` for `appendix`: its stored name, and from its local copy its checksum
    /// and colour. Content loaded for this is let go again.
    virtual void _UpdateItem(long row, CAppealAppendix* appendix);

    /// The local copy row `row` shows and opens; empty when it has none.
    CString CopyPath(int row) const;

    /// Checksums of the participant's scanned sheets and of deleted sheet images, of the appeal
    /// shown.
    CStringArray sheetCrcs;
    CStringArray deletedSheetCrcs;

    /// The SQL Server text of the sheet checksum query and its portable form, with the barcode
    /// bound.
    static const char* const kSheetCrcQuery;
    static const char* const kSheetCrcQueryPortable;

    /// Opens the checksum dialog of an appendix; the dialog's own layer installs it.
    using ChecksumViewer = void (*)(QWidget* parent, CAppealAppendix& appendix, CAppeal* appeal,
                                    CConnectionDB* connection);
    static void SetChecksumViewer(ChecksumViewer viewer);

protected:
    BOOL OnInitDialog() override;

    void OnOpen() override;
    void OnDelete() override;
    void OnFileCRC();

    CAppealAppendixArray* Appendixes() const override;
    /// Stores a new appendix read from `path` and shows it; 0 with the error.
    int AddRecord(_smart_ptr_t<CAppealAppendix> record, const CString& path,
                  CString* error) override;

private:
    void CollectSheetCrcs();
};
