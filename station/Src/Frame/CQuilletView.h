#pragma once

#include <QWidget>

#include "FormInterfaces.h"

class CQuilletDoc;

/// The view of the open document's current form. It holds no field controls yet, so there is
/// nothing to store or show; the document talks to it only through IFormView.
class CQuilletView : public QWidget, public IFormView {
public:
    explicit CQuilletView(CQuilletDoc* document, QWidget* parent = nullptr);
    ~CQuilletView() override;

    void StoreSheet() override;
    void ShowSheet(BOOL store) override;
    void RedrawFrame() override;

    CQuilletDoc* GetDocument() const { return m_document; }

private:
    CQuilletDoc* m_document;
};
