#pragma once

// A recording double of the recognition application with one open batch, for tests of the code
// that drives the application (package loading, the error viewer). It is a tree of
// DispatchDouble objects sharing one call log, registered under its ProgID while it lives:
//   Application -> BatchDocument -> BatchPages -> BatchPage <number>
//                                -> TextWindow -> TextDocument -> Fields -> Field <name>
//                                -> BatchWindow
// Opening a page (BatchPages.OpenPage) makes its recognised fields the text document's;
// CurrentPage = -1 closes it. Every double answers only what it is set up for; a test adds or
// overrides answers through the accessors. The double must outlive the wrappers that use it.
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "DispatchDouble.h"
#include "ObjectFactory.h"
#include "Variant.h"
#include "VariantArray.h"

namespace VantisTest {

/// The ProgID the double is registered under.
inline constexpr char kProgId[] = "Vantis.Application";

/// One page of the batch.
struct PageData {
    // The page number as the application reports it, which need not equal its position. Item,
    // OpenPage and CurrentPage work by this number, while PageNumber maps a 1-based position to
    // it.
    long number = 0;
    BOOL hasText = TRUE;
    BOOL hasImage = TRUE;
    CString imageFileName;
    CString textFileName;
    CString textTemplateName;
    CString blockTemplateName;
    /// Recognised field names and values, in the application's order.
    std::vector<std::pair<CString, CString>> fields;
};

// Not copyable, because the registration lambda and every handler hold raw pointers into this
// instance's objects.
class VantisDouble {
public:
    // The page and field objects must exist before SetUp runs, because SetUp copies m_pageObjects
    // and m_fieldObjects into its handlers by value; an object made after SetUp would not be
    // reachable through Item or GetFieldByName.
    explicit VantisDouble(std::vector<PageData> pages = {})
        : m_state(std::make_shared<State>()), m_log(std::make_shared<DispatchCallLog>()) {
        m_state->pages = std::move(pages);
        m_app = Make("Application");
        m_doc = Make("BatchDocument");
        m_pagesObject = Make("BatchPages");
        m_batchWindow = Make("BatchWindow");
        m_textWindow = Make("TextWindow");
        m_textDoc = Make("TextDocument");
        m_fields = Make("Fields");
        for (const PageData& page : m_state->pages) {
            CString label;
            label.Format("BatchPage %ld", page.number);
            m_pageObjects.push_back(Make(label));
            SetUpPage(*m_pageObjects.back(), page);
            // A field name shared by several pages gets a single object. Its Text handler then
            // reads the value from whichever page is open when it is called.
            for (const auto& field : page.fields)
                if (!m_fieldObjects.count(field.first))
                    m_fieldObjects[field.first] = MakeField(field.first);
        }
        SetUp();
        // The factory hands out the application with an added reference, so the caller owns it, as
        // with NewAppReference.
        DispatchDouble* app = m_app;
        m_registration.emplace(kProgId, [app]() -> IDispatch* {
            app->AddRef();
            return app;
        });
    }

    VantisDouble(const VantisDouble&) = delete;
    VantisDouble& operator=(const VantisDouble&) = delete;

    ~VantisDouble() {
        // The registration is withdrawn first, so the factory cannot hand out the application
        // while the objects are being released.
        m_registration.reset();
        for (DispatchDouble* object : m_all)
            object->Release();
    }

    DispatchDouble& App() { return *m_app; }
    DispatchDouble& BatchDocument() { return *m_doc; }
    DispatchDouble& Pages() { return *m_pagesObject; }
    DispatchDouble& BatchWindow() { return *m_batchWindow; }
    DispatchDouble& TextWindow() { return *m_textWindow; }
    DispatchDouble& TextDocument() { return *m_textDoc; }
    DispatchDouble& Fields() { return *m_fields; }
    /// The page at a position of the batch (0 = first).
    DispatchDouble& Page(size_t position) { return *m_pageObjects.at(position); }
    /// The field object of a recognised name that some page has.
    DispatchDouble& Field(const CString& name) { return *m_fieldObjects.at(name); }

    /// A new reference to the application object, as the host would hand it over.
    IDispatch* NewAppReference() {
        m_app->AddRef();
        return m_app;
    }

    const DispatchCallLog& Log() const { return *m_log; }
    /// The calls so far as "Object.Member" texts, in order.
    std::vector<CString> CallNames() const {
        std::vector<CString> names;
        for (const DispatchCall& call : *m_log)
            names.push_back(call.object + "." + call.name);
        return names;
    }
    /// The number of the open page; -1 when none is open.
    long OpenPage() const { return m_state->open; }
    /// The name of the field activated last; empty when none was.
    const CString& ActiveField() const { return m_state->activeField; }
    /// Every object of the double holds exactly the one reference the double owns.
    bool AllReleased() const {
        for (DispatchDouble* object : m_all)
            if (object->GetRefCount() != 1)
                return false;
        return true;
    }

private:
    // Kept behind a shared_ptr that each handler lambda captures, so every object sees the same
    // open page and active field.
    struct State {
        std::vector<PageData> pages;
        long open = -1;
        CString activeField;

        // Finds the first page whose number equals open. It returns nullptr when open is -1 or
        // names a page the batch lacks, and the field handlers then report no fields.
        const PageData* Open() const {
            for (const PageData& page : pages)
                if (page.number == open)
                    return &page;
            return nullptr;
        }
    };

    // A null result pointer is allowed and still yields S_OK, so a caller that discards the return
    // value does not fail.
    static HRESULT Give(Variant* result, Variant value) {
        if (result)
            *result = std::move(value);
        return S_OK;
    }

    static HRESULT BadArguments(const std::vector<Variant>& args, size_t count) {
        return args.size() == count ? S_OK : DISP_E_BADPARAMCOUNT;
    }

    // Accepts any value that Variant::Convert can turn into VT_I4. On failure it returns false and
    // leaves out unchanged.
    static bool ReadLong(const Variant& value, long* out) {
        Variant converted;
        if (FAILED(Variant::Convert(value, VT_I4, &converted)))
            return false;
        *out = converted.GetI4();
        return true;
    }

    // The new object's only owner is m_all, which the destructor releases.
    DispatchDouble* Make(const CString& label) {
        auto* object = new DispatchDouble(label, m_log);
        m_all.push_back(object);
        return object;
    }

    // An object getter that hands out a new reference, as the application does.
    static void Object(DispatchDouble& owner, const CString& name, DispatchDouble* object) {
        owner.On(name, DISPATCH_PROPERTYGET,
                 [object](const std::vector<Variant>&, Variant* result, EXCEPINFO*) {
                     return Give(result, Variant(static_cast<IDispatch*>(object)));
                 });
    }

    DispatchDouble* MakeField(const CString& name) {
        DispatchDouble* field = Make("Field " + name);
        std::shared_ptr<State> state = m_state;
        field->Returns("Name", DISPATCH_PROPERTYGET, Variant(name));
        // The value is looked up at call time, so it is empty while no page is open or when the
        // open page lacks this name.
        field->On("Text", DISPATCH_PROPERTYGET,
                  [state, name](const std::vector<Variant>&, Variant* result, EXCEPINFO*) {
                      CString text;
                      if (const PageData* page = state->Open())
                          for (const auto& f : page->fields)
                              if (f.first == name)
                                  text = f.second;
                      return Give(result, Variant(text));
                  });
        // Only records the name for ActiveField; it does not check that the open page has this
        // field.
        field->On("Activate", DISPATCH_METHOD,
                  [state, name](const std::vector<Variant>& args, Variant*, EXCEPINFO*) {
                      if (FAILED(BadArguments(args, 0)))
                          return static_cast<HRESULT>(DISP_E_BADPARAMCOUNT);
                      state->activeField = name;
                      return static_cast<HRESULT>(S_OK);
                  });
        return field;
    }

    static void SetUpPage(DispatchDouble& object, const PageData& page) {
        object.Returns("Number", DISPATCH_PROPERTYGET, Variant(page.number));
        object.Returns("HasText", DISPATCH_PROPERTYGET, Variant::FromBool(page.hasText));
        object.Returns("HasImage", DISPATCH_PROPERTYGET, Variant::FromBool(page.hasImage));
        object.Returns("ImageFileName", DISPATCH_PROPERTYGET, Variant(page.imageFileName));
        object.Returns("TextFileName", DISPATCH_PROPERTYGET, Variant(page.textFileName));
        object.Returns("TextTemplateName", DISPATCH_PROPERTYGET, Variant(page.textTemplateName));
        object.Returns("BlockTemplateName", DISPATCH_PROPERTYGET, Variant(page.blockTemplateName));
    }

    void SetUp() {
        std::shared_ptr<State> state = m_state;
        // The text document is reachable from both the batch document and the text window, and
        // both paths return the same object.
        Object(*m_app, "BatchDocument", m_doc);
        Object(*m_doc, "Pages", m_pagesObject);
        Object(*m_doc, "TextWindow", m_textWindow);
        Object(*m_doc, "TextDocument", m_textDoc);
        Object(*m_doc, "BatchWindow", m_batchWindow);
        Object(*m_textWindow, "TextDocument", m_textDoc);
        Object(*m_textDoc, "Fields", m_fields);

        m_pagesObject->On("Count", DISPATCH_PROPERTYGET,
                          [state](const std::vector<Variant>&, Variant* result, EXCEPINFO*) {
                              return Give(result, Variant(static_cast<long>(state->pages.size())));
                          });
        // Positions are 1-based. With pages numbered 10 and 20, PageNumber(2) gives 20, while
        // PageNumber(0) or PageNumber(3) gives DISP_E_BADINDEX.
        m_pagesObject->On("PageNumber", DISPATCH_METHOD,
                          [state](const std::vector<Variant>& args, Variant* result, EXCEPINFO*) {
                              long position = 0;
                              if (args.size() != 1)
                                  return static_cast<HRESULT>(DISP_E_BADPARAMCOUNT);
                              if (!ReadLong(args[0], &position))
                                  return static_cast<HRESULT>(DISP_E_TYPEMISMATCH);
                              if (position < 1 || position > static_cast<long>(state->pages.size()))
                                  return static_cast<HRESULT>(DISP_E_BADINDEX);
                              return Give(result, Variant(state->pages[position - 1].number));
                          });
        // Index i of this copy matches state->pages[i], because the constructor built both in the
        // same loop.
        std::vector<DispatchDouble*> pageObjects = m_pageObjects;
        // Looks up by page number, not position, and answers both as a method and as a property
        // get. With pages 10 and 20, Item(20) returns the second page object and Item(2) returns
        // DISP_E_BADINDEX.
        m_pagesObject->On(
            "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
            [state, pageObjects](const std::vector<Variant>& args, Variant* result, EXCEPINFO*) {
                long number = 0;
                if (args.size() != 1)
                    return static_cast<HRESULT>(DISP_E_BADPARAMCOUNT);
                if (!ReadLong(args[0], &number))
                    return static_cast<HRESULT>(DISP_E_TYPEMISMATCH);
                for (size_t i = 0; i < state->pages.size(); ++i)
                    if (state->pages[i].number == number)
                        return Give(result, Variant(static_cast<IDispatch*>(pageObjects[i])));
                return static_cast<HRESULT>(DISP_E_BADINDEX);
            });
        m_pagesObject->On("OpenPage", DISPATCH_METHOD,
                          [state](const std::vector<Variant>& args, Variant*, EXCEPINFO*) {
                              long number = 0;
                              // Four arguments are required, but only the first, the page number,
                              // is read.
                              if (args.size() != 4)
                                  return static_cast<HRESULT>(DISP_E_BADPARAMCOUNT);
                              if (!ReadLong(args[0], &number))
                                  return static_cast<HRESULT>(DISP_E_TYPEMISMATCH);
                              // open is set before the lookup, so an unknown number still closes
                              // any page while the call returns DISP_E_BADINDEX.
                              state->open = number;
                              return static_cast<HRESULT>(state->Open() ? S_OK : DISP_E_BADINDEX);
                          });
        m_pagesObject->On("CurrentPage", DISPATCH_PROPERTYPUT,
                          [state](const std::vector<Variant>& args, Variant*, EXCEPINFO*) {
                              long number = 0;
                              if (args.size() != 1)
                                  return static_cast<HRESULT>(DISP_E_BADPARAMCOUNT);
                              if (!ReadLong(args[0], &number))
                                  return static_cast<HRESULT>(DISP_E_TYPEMISMATCH);
                              // Any number is accepted with S_OK, including -1, which leaves no
                              // page open.
                              state->open = number;
                              return static_cast<HRESULT>(S_OK);
                          });
        m_pagesObject->On("CurrentPage", DISPATCH_PROPERTYGET,
                          [state](const std::vector<Variant>&, Variant* result, EXCEPINFO*) {
                              return Give(result, Variant(state->open));
                          });

        // Two text arrays from index 0, the names and the values of the open page's fields.
        m_textDoc->On(
            "GetFieldsAndValues", DISPATCH_METHOD,
            [state](const std::vector<Variant>& args, Variant*, EXCEPINFO*) {
                // Both arguments must be by-reference variants, because the name and value arrays
                // are written through them.
                if (args.size() != 2 || args[0].Type() != (VT_BYREF | VT_VARIANT) ||
                    args[1].Type() != (VT_BYREF | VT_VARIANT))
                    return static_cast<HRESULT>(DISP_E_TYPEMISMATCH);
                const PageData* page = state->Open();
                // With no open page, both arrays are returned with zero elements rather than
                // failing.
                ULONG count = page ? static_cast<ULONG>(page->fields.size()) : 0;
                VariantArray names(VT_BSTR, 0, count), values(VT_BSTR, 0, count);
                for (ULONG i = 0; i < count; ++i) {
                    // The names and values share an index, so element i of each array belongs to
                    // the same field.
                    names.PutElement(static_cast<LONG>(i), Variant(page->fields[i].first));
                    values.PutElement(static_cast<LONG>(i), Variant(page->fields[i].second));
                }
                *args[0].GetByRefVariant() = Variant(std::move(names));
                *args[1].GetByRefVariant() = Variant(std::move(values));
                return static_cast<HRESULT>(S_OK);
            });

        m_fields->On("Count", DISPATCH_PROPERTYGET,
                     [state](const std::vector<Variant>&, Variant* result, EXCEPINFO*) {
                         const PageData* page = state->Open();
                         return Give(result,
                                     Variant(page ? static_cast<long>(page->fields.size()) : 0L));
                     });
        // The handler captures its own copy of the name-to-object map, fixed at this point.
        std::map<CString, DispatchDouble*> fieldObjects = m_fieldObjects;
        m_fields->On("GetFieldByName", DISPATCH_METHOD,
                     [fieldObjects](const std::vector<Variant>& args, Variant* result,
                                    EXCEPINFO* exception) {
                         // Only a BSTR argument is accepted; other types are not converted and
                         // give DISP_E_TYPEMISMATCH.
                         if (args.size() != 1 || args[0].Type() != VT_BSTR)
                             return static_cast<HRESULT>(DISP_E_TYPEMISMATCH);
                         // The search covers fields of every page, not only the open one.
                         auto it = fieldObjects.find(args[0].GetText());
                         if (it == fieldObjects.end()) {
                             // The EXCEPINFO is filled only when the caller supplied one; the
                             // DISP_E_EXCEPTION code is returned in either case.
                             if (exception) {
                                 exception->scode = E_INVALIDARG;
                                 exception->Description = "Field not found: " + args[0].GetText();
                             }
                             return static_cast<HRESULT>(DISP_E_EXCEPTION);
                         }
                         return Give(result, Variant(static_cast<IDispatch*>(it->second)));
                     });
    }

    std::shared_ptr<State> m_state;
    // Shared with every DispatchDouble made by Make, so CallNames lists calls across all objects
    // in the order they happened.
    std::shared_ptr<DispatchCallLog> m_log;
    // Holds every object made by Make, which is the set released by the destructor and checked by
    // AllReleased.
    std::vector<DispatchDouble*> m_all;
    DispatchDouble* m_app = nullptr;
    DispatchDouble* m_doc = nullptr;
    DispatchDouble* m_pagesObject = nullptr;
    DispatchDouble* m_batchWindow = nullptr;
    DispatchDouble* m_textWindow = nullptr;
    DispatchDouble* m_textDoc = nullptr;
    DispatchDouble* m_fields = nullptr;
    std::vector<DispatchDouble*> m_pageObjects;
    std::map<CString, DispatchDouble*> m_fieldObjects;
    // Held in an optional, so the destructor can end the registration before it releases the
    // objects.
    std::optional<ObjectFactory::Registration> m_registration;
};

}  // namespace VantisTest
