#pragma once

// Binds the document, its child frame and its view, the one thing Qt's widgets do not give: a
// document made for New or Open gets a frame with a view in the main frame's middle once it has
// started; a document that fails to start is closed again and never becomes current. Closing a
// document takes its frame and view away with it, and closing its frame closes the document.
#include <QMdiArea>
#include <map>
#include <set>

#include "CQuilletDoc.h"
#include "Notifier.h"

template <class Doc, class Frame, class View>
class CDocTemplate {
public:
    CDocTemplate(UINT resourceId, const DocumentContext& context, QMdiArea* area)
        : m_resourceId(resourceId), m_context(context), m_area(area) {}
    ~CDocTemplate() {
        while (!m_documents.empty())
            Release(*m_documents.begin());
    }
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    UINT GetResourceId() const { return m_resourceId; }

    /// New: the document runs its own save question and create dialog. Null when cancelled.
    Doc* OpenNewDocument() {
        Doc* document = Create();
        if (!document->OnNewDocument()) {
            document->OnCloseDocument();
            return nullptr;
        }
        return Show(document);
    }

    /// Open: the current document is offered for saving and closed first (Cancel keeps it and
    /// opens nothing); a file that fails to load closes only the new document, and its reason is
    /// shown. Null when nothing opened.
    Doc* OpenDocumentFile(const CString& path) {
        if (CQuilletDoc* current = CQuilletDoc::GetCurrent(); current && !current->SaveAndClose())
            return nullptr;
        Doc* document = Create();
        CString error;
        if (!document->LoadFromFile(path, &error)) {
            document->OnCloseDocument();
            if (!error.IsEmpty())
                AfxMessageBox(error, MB_OK | MB_ICONSTOP);
            return nullptr;
        }
        return Show(document);
    }

    const std::set<Doc*>& Documents() const { return m_documents; }

private:
    Doc* Create() {
        Doc* document = new Doc(m_context);
        m_documents.insert(document);
        document->SetCloser([this](CQuilletDoc* closed) { Release(static_cast<Doc*>(closed)); });
        return document;
    }

    Doc* Show(Doc* document) {
        if (m_area) {
            auto* view = new View(document);
            auto* frame = new Frame(view);
            m_area->addSubWindow(frame);
            // The close box closes the document as File > Close does; Cancel keeps both.
            frame->SetCloseHandler([document, frame] { document->SaveAndClose(frame); });
            frame->showMaximized();
            document->SetView(view);
            m_frames[document] = frame;
        }
        return document;
    }

    void Release(Doc* document) {
        m_documents.erase(document);
        const auto frame = m_frames.find(document);
        if (frame != m_frames.end()) {
            document->SetView(nullptr);
            if (m_area)
                m_area->removeSubWindow(frame->second);
            delete frame->second;
            m_frames.erase(frame);
        }
        delete document;
    }

    UINT m_resourceId;
    DocumentContext m_context;
    QMdiArea* m_area;
    std::set<Doc*> m_documents;
    std::map<Doc*, Frame*> m_frames;
};
