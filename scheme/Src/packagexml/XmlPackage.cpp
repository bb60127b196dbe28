/*
 * Writes and reads a package as XML: a "batch" root with condition, version and crc attributes,
 * holding one "Page" per non-blank form. A Page has one "Block" per sheet field in sheet order
 * and, when the form has attachments, the files embedded as unpadded Base32 with their size and
 * SHA-1. The root's crc is a hash of the two-digit condition, the version and each saved form's
 * text; loading stores that value and a recomputed RealCRC in the header. Loading builds all forms
 * aside and hands them to the package only after the whole file has been read; a page also accepts
 * the older "block"/"blockName" layout for fields it lacks. CSheetValue::SaveXML and LoadXML check
 * the document and forward to the page functions.
 */
#include "XmlPackage.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "Base32Utils.h"
#include "CCommentCreater.h"
#include "CField.h"
#include "CSheet.h"
#include "CSheetConformity.h"
#include "CSheetConformityArray.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "CSimpleCRC.h"
#include "FormText.h"
#include "PathOnDisk.h"
#include "Text.h"
#include "WrBaseMSXML.h"

namespace QorDat::Internal {

namespace {

// Field type codes as GetFieldTypeCode returns them.
const long kPackageMarkField = 1;
const long kStaticField = 2;

// Releases a DOM handle at the end of a scope.
template <class T>
class Held {
public:
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { Reset(); }
    // Releases whatever is held before handing out the address, so reusing a Held as an
    // out-parameter does not leak the previous handle; copying is deleted so each handle is
    // released once.
    T** operator&() {
        Reset();
        return &m_p;
    }
    operator T*() const { return m_p; }

private:
    void Reset() {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }
    T* m_p = nullptr;
};

/// The bridge's messages, the outermost step first, each ending a line.
CString Messages(const _wr_xml_error& failure) {
    CString text;
    // Walks from the last entry to the first so the outermost step is printed first.
    for (int i = failure.GetSize() - 1; i >= 0; --i)
        text += failure.GetAt(i) + "\n";
    return text;
}

CString BaseName(const CString& path) {
    const std::string& text = path.str();
    const size_t slash = text.find_last_of("/\\");
    // The text after the last slash or backslash; e.g. "a\\b/c.png" gives "c.png", a path with
    // neither is returned whole.
    return CString(slash == std::string::npos ? text : text.substr(slash + 1));
}

bool ReadWholeFile(const CString& path, std::string& bytes) {
    std::ifstream in(Platform::ToDiskPath(path.str()), std::ios::binary);
    if (!in)
        return false;
    // An empty file reads as success with no bytes.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

/// The sheet field name the sheet binds to a database field code; empty when it binds none.
CString ConformityName(const SCHEME::CSheet* sheet, long code) {
    if (!sheet || !sheet->GetConformities())
        return CString();
    const auto conformity = sheet->GetConformities()->GetByDatabaseField(code);
    return conformity ? conformity->GetSheetFieldName() : CString();
}

long VisibleBoxes(const SCHEME::CField& kind) {
    const long boxes = kind.GetBoxCountX() * kind.GetBoxCountY();
    // Counts set mask bits the way recognition does, the bit index wrapping at 32.
    const unsigned long mask = static_cast<unsigned long>(kind.GetVisibleMask()) & 0xFFFFFFFFUL;
    long visible = 0;
    for (long box = 0; box < boxes; ++box)
        if (mask & (1UL << (box % 32)))
            ++visible;
    return visible;
}

bool WriteAttachments(const CSheetValue& form, CWrBaseMSXML& document, IXMLDOMElement* page,
                      CCommentCreater& comment) {
    // A form without attachments gets no "Attachments" element at all.
    if (form.GetAttachments().empty())
        return true;
    Held<IXMLDOMElement> attachments;
    document.AddElement(page, "Attachments", &attachments);
    for (const auto& [blockName, files] : form.GetAttachments()) {
        Held<IXMLDOMElement> block;
        document.AddElement(attachments, "Attachment", &block);
        document.SetAttributeValue(block, "BlockName", blockName.GetString());
        // A null file list still leaves an "Attachment" element carrying only its BlockName.
        if (!files)
            continue;
        for (const CString& path : files->FilePaths) {
            // The file goes in as it is now: its size and digest are taken from the bytes
            // written, so the three always agree.
            std::string bytes;
            if (!ReadWholeFile(path, bytes)) {
                comment.CreateComment("Не удалось открыть файл '" + path + "'.", 0);
                return false;
            }
            // Size is written as a long and the digest call takes an unsigned length, so a file
            // must fit in 32 bits.
            if (bytes.size() > 0xFFFFFFFFULL) {
                comment.CreateComment("Файл '" + path + "' слишком велик для пакета.", 0);
                return false;
            }
            Held<IXMLDOMElement> file;
            document.AddElement(block, "File", &file);
            document.SetAttributeValue(file, "Name", BaseName(path).GetString());
            document.SetAttributeValue(file, "Size", long(bytes.size()));
            document.SetAttributeValue(
                file, "Crc", CSimpleCRC::GetSha1(bytes.data(), unsigned(bytes.size())).GetString());
            // The file's bytes are the element's text, Base32 without padding.
            document.SetTextValue(file, Base32Unpadded(bytes).c_str());
        }
    }
    return true;
}

/// The list's node at `index` as an element when it is an element named `tag`; null otherwise.
void ChildElement(IXMLDOMNodeList* children, long index, const char* tag,
                  Held<IXMLDOMElement>& element) {
    Held<IXMLDOMNode> node;
    CWrBaseMSXML::GetNodeFromList(children, index, &node);
    DOMNodeType type = NODE_INVALID;
    CWrBaseMSXML::GetType(node, type);
    CString name;
    CWrBaseMSXML::GetName(node, name);
    // Any other node leaves `element` null, which callers test.
    if (type == NODE_ELEMENT && name == tag)
        CWrBaseMSXML::GetNodeAsElement(node, &element);
}

/// Elements named "block" of the older layout, by their "blockName".
using OldBlocks = std::map<CString, CString>;

void CollectOldBlocks(CWrBaseMSXML& document, IXMLDOMNodeList* children, long count,
                      OldBlocks& blocks) {
    for (long i = 0; i < count; ++i) {
        Held<IXMLDOMElement> element;
        ChildElement(children, i, "block", element);
        if (!element)
            continue;
        CString key;
        CWrBaseMSXML::GetAttributeValue(element, "blockName", key);
        // Blocks without a blockName are ignored.
        if (key.IsEmpty())
            continue;
        CString text;
        document.GetTextValue(element, text);
        // emplace keeps the first block of a repeated name.
        blocks.emplace(key, text);
    }
}

}  // namespace

std::string Base32Unpadded(const std::string& bytes) {
    // Each group of five bytes encodes to eight characters, so `groups` rounds the length up to
    // whole groups.
    const size_t groups = (bytes.size() + 4) / 5;
    // The encoder pads each last group to 8 characters: room for all of them.
    std::string text(groups * 8, '\0');
    Cryptography::Base32Utils::base32_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             int(bytes.size()),
                                             reinterpret_cast<unsigned char*>(text.data()));
    // Trims the padding to ceil(bits / 5) characters; e.g. 6 bytes give a 16-character buffer cut
    // to (48 + 4) / 5 = 10.
    text.resize((bytes.size() * 8 + 4) / 5);
    return text;
}

int SaveXMLPage(const CSheetValue& form, CWrBaseMSXML& document, IXMLDOMElement* parent,
                CString* error) {
    CCommentCreater comment(error, "CSheetValue::SaveXML");
    try {
        Held<IXMLDOMElement> page;
        document.AddElement(parent, "Page", &page);
        CString pageNumber;
        try {
            // A form without a value for this code writes an empty PageNumber.
            pageNumber = form.GetValueByDatabaseFieldCode(1, 1);
        } catch (const std::out_of_range&) {
        }
        document.SetAttributeValue(page, "PageNumber", pageNumber.GetString());
        document.SetAttributeValue(page, "PageTemplate", "1");
        document.SetAttributeValue(page, "CRC", form.GetControlSum().GetString());
        const SCHEME::CSheet* sheet = form.GetSheet();
        if (const auto fields =
                sheet ? sheet->GetFields() : _smart_ptr_t<SCHEME::CSheetFieldArray>()) {
            long position = 0;
            for (const auto& field : *fields) {
                Held<IXMLDOMElement> block;
                document.AddElement(page, "Block", &block);
                // Null field entries still get a Block, with an empty name, so block positions
                // follow the sheet's.
                document.SetAttributeValue(block, "BlockName",
                                           field ? field->GetFieldName().GetString() : "");
                document.SetTextValue(block, form.GetValueAt(position).GetString());
                ++position;
            }
        }
        return WriteAttachments(form, document, page, comment) ? 1 : 0;
    } catch (const _wr_xml_error& failure) {
        comment.CreateComment("Ошибка сохранения XML элемента.\n" + Messages(failure), 0);
        return 0;
    }
}

int LoadXMLPage(CSheetValue& form, CWrBaseMSXML& document, IXMLDOMElement* page, CString* error) {
    CCommentCreater comment(error, "CSheetValue::LoadXML");
    try {
        CString crc;
        CWrBaseMSXML::GetAttributeValue(page, "CRC", crc);
        form.SetControlSum(crc);

        Held<IXMLDOMNodeList> children;
        CWrBaseMSXML::GetChildNodes(page, &children);
        long childCount = 0;
        if (children)
            CWrBaseMSXML::GetNodeListLength(children, childCount);

        const SCHEME::CSheet* sheet = form.GetSheet();
        // Read-only static fields are skipped unless they are the fields bound to codes 420 or
        // 421.
        const CString exerciseName = ConformityName(sheet, 420);
        const CString criterionName = ConformityName(sheet, 421);
        OldBlocks oldBlocks;
        // An empty array lets the loop run zero times when the sheet has no fields.
        static const SCHEME::CSheetFieldArray none;
        const auto fields = sheet ? sheet->GetFields() : _smart_ptr_t<SCHEME::CSheetFieldArray>();
        long position = -1;
        for (const auto& field : fields ? *fields : none) {
            ++position;
            if (!field)
                continue;
            const SCHEME::CField* kind = field->GetField();
            const CString name = field->GetFieldName();
            if (kind && kind->GetFieldTypeCode() == kStaticField && kind->GetIsReadOnly() &&
                name != exerciseName && name != criterionName)
                continue;

            // The name is bound as a variable, never spliced into the expression: any quote
            // it holds stays a character of the name.
            Held<IXMLDOMNodeList> matches;
            CWrBaseMSXML::GetPathedNodeList(page, "Block[@BlockName=$name]", {{"name", name}},
                                            &matches);
            long matchCount = 0;
            if (matches)
                CWrBaseMSXML::GetNodeListLength(matches, matchCount);
            CString value;
            if (matchCount > 0) {
                Held<IXMLDOMNode> node;
                // When several Blocks share a name, the last one gives the value.
                CWrBaseMSXML::GetNodeFromList(matches, matchCount - 1, &node);
                Held<IXMLDOMElement> element;
                CWrBaseMSXML::GetNodeAsElement(node, &element);
                document.GetTextValue(element, value);
            } else {
                const CString missing = "Не найден тег 'Block[@BlockName='" + name + "']'.";
                // A page with no children has no old-layout blocks to fall back on either.
                if (childCount == 0) {
                    comment.CreateComment(missing, 0);
                    return 0;
                }
                if (oldBlocks.empty())
                    CollectOldBlocks(document, children, childCount, oldBlocks);
                const auto found = oldBlocks.find(name);
                if (found == oldBlocks.end()) {
                    comment.CreateComment(missing, 0);
                    return 0;
                }
                value = found->second;
                // Taken out once used, so each old block serves one field.
                oldBlocks.erase(found);
            }
            if (kind && kind->GetFieldTypeCode() == kPackageMarkField) {
                if (!kind->GetIsSingle()) {
                    const long boxes = VisibleBoxes(*kind);
                    // Multi-box mark values are padded with '0' to the visible box count; e.g. "1"
                    // with three visible boxes becomes "100".
                    while (value.GetLength() < boxes)
                        value += '0';
                } else if (value.IsEmpty()) {
                    value = "0";
                }
            }
            form.SetValueAt(value, position);
        }

        // The form's text is the values it now holds, so the package read back computes the
        // same control sum its writer stored.
        CStringArray& pieces = form.GetValuePieces();
        // Replaces the pieces with the text of the values just set; GetValuesString's result is
        // not used here.
        pieces.RemoveAll();
        pieces.Add(FormText(form));
        form.GetValuesString();
        return 1;
    } catch (const _wr_xml_error& failure) {
        comment.CreateComment("Ошибка загрузки XML элемента.\n" + Messages(failure), 0);
        return 0;
    }
}

int SaveXMLPackage(const CSheetValueArray& package, const CString& path, CString* error) {
    CCommentCreater comment(error, "CSheetValueArray::_SaveXML");
    try {
        const package_header_t& header = package.GetHeader();
        CWrBaseMSXML document;
        document.CreateDocument();
        document.AddProcessingInstruction("xml", "version=\"1.0\" encoding=\"utf-8\"");
        Held<IXMLDOMElement> root;
        document.CreateRoot("batch", &root);
        document.SetAttributeValue(root, "owner", "Norvell");
        document.SetAttributeValue(root, "condition", long(header.Condition));
        document.SetAttributeValue(root, "version", header.Version.ToShortString().GetString());
        // Blank forms are left out of the file, so the stored sum covers only the pages it holds:
        // a sum taken over the blank ones too could never be verified from the file.
        CString summed;
        // The sum text starts as in the reader: condition 3 and version "1.2" give "031.2".
        summed.Format("%02d", int(header.Condition));
        summed += header.Version.ToShortString();
        for (const auto& form : package) {
            // Null and blank forms are left out of both the pages and the sum.
            if (!form || form->GetIsBlank())
                continue;
            summed += FormText(*form);
            if (!SaveXMLPage(*form, document, root, error)) {
                comment.AddError("Ошибка сохранения бланка.");
                return 0;
            }
        }
        document.SetAttributeValue(root, "crc", Text::HashS(summed).GetString());
        document.SaveToFile(path.GetString(), false);
        return 1;
    } catch (const _wr_xml_error& failure) {
        comment.CreateComment("Ошибка сохранения XML документа.\n" + Messages(failure), 0);
        return 0;
    }
}

int LoadXMLPackage(CSheetValueArray& package, const CString& path,
                   const SCHEME::CSubjectSheet* subjectSheet, CString* error) {
    CCommentCreater comment(error, "CSheetValueArray::_LoadXML");
    // Everything is read aside and taken over only once the whole file has been read.
    package_header_t header = package.GetHeader();
    std::vector<_smart_ptr_t<CSheetValue>> forms;
    try {
        CWrBaseMSXML document;
        document.CreateDocument();
        document.LoadFromPureFile(path.GetString());
        Held<IXMLDOMElement> root;
        document.GetRoot(&root);
        if (!root) {
            comment.CreateComment(
                "Ошибка загрузки XML документа.\nВ документе нет корневого "
                "элемента.\n",
                0);
            return 0;
        }
        CString condition;
        CWrBaseMSXML::GetAttributeValue(root, "condition", condition);
        // An absent condition or version keeps the package's previous one.
        if (!condition.IsEmpty())
            header.Condition = std::strtol(condition.GetString(), nullptr, 10);
        CString version;
        CWrBaseMSXML::GetAttributeValue(root, "version", version);
        if (!version.IsEmpty())
            header.Version = version;
        CString crc;
        CWrBaseMSXML::GetAttributeValue(root, "crc", crc);
        header.CRC = crc.MakeUpper();

        CString text;
        text.Format("%02d", int(header.Condition));
        // Uses the version text as it stands in the file; an absent version adds nothing.
        text += version;

        Held<IXMLDOMNodeList> children;
        CWrBaseMSXML::GetChildNodes(root, &children);
        long count = 0;
        if (children)
            CWrBaseMSXML::GetNodeListLength(children, count);
        for (long i = 0; i < count; ++i) {
            Held<IXMLDOMElement> page;
            // Children other than "Page" elements are passed over.
            ChildElement(children, i, "Page", page);
            if (!page)
                continue;
            _smart_ptr_t<CSheetValue> form(new CSheetValue);
            if (!form->Init(package.GetScheme(), subjectSheet, error)) {
                comment.AddError("Ошибка инициализации бланка.");
                return 0;
            }
            if (!LoadXMLPage(*form, document, page, error)) {
                comment.AddError("Ошибка загрузки данных бланка.");
                return 0;
            }
            // Each form's values string comes from the pieces LoadXMLPage set, the same text the
            // writer hashed.
            text += form->GetValuesString();
            forms.push_back(form);
        }
        // Kept beside the stored CRC, which is upper-cased as read.
        header.RealCRC = Text::HashS(text);
    } catch (const _wr_xml_error& failure) {
        comment.CreateComment("Ошибка загрузки XML документа.\n" + Messages(failure), 0);
        return 0;
    }
    package.GetHeader() = header;
    for (auto& form : forms)
        package.Add(form);
    return 1;
}

}  // namespace QorDat::Internal

namespace {

int NoDocument(CString* error, const char* scope) {
    CCommentCreater(error, scope).CreateComment("Не задан XML документ.", 0);
    return 0;
}

}  // namespace

int CSheetValue::SaveXML(CWrBaseMSXML* document, IXMLDOMElement* parent, CString* error) const {
    // Without a document nothing is written and the error says so.
    if (!document)
        return NoDocument(error, "CSheetValue::SaveXML");
    return QorDat::Internal::SaveXMLPage(*this, *document, parent, error);
}

int CSheetValue::LoadXML(CWrBaseMSXML* document, IXMLDOMElement* page, CString* error) {
    // Without a document the form is left unchanged.
    if (!document)
        return NoDocument(error, "CSheetValue::LoadXML");
    return QorDat::Internal::LoadXMLPage(*this, *document, page, error);
}
