/*
 * Holds a spreadsheet package in memory and edits it in place, inflating zip entries and parsing
 * XML parts only when first needed. Load reads the content types, the package and workbook
 * relationships, the list of sheets and the shared strings; a sheet's own part is read on its
 * first use through Sheet, LoadSheet and ReadSheet, which put the cells into a SheetCells and the
 * rest of the part into a libxml2 tree. Every change marks its part through Touch, and Save writes
 * those parts anew while the others are copied from the package as read. Cell formats are never
 * edited in place: a changed format is appended as a copy and memoised in `derived`, so that cells
 * sharing a format keep it. The book's bounds on tree nodes and cell records are shared by all
 * parts, and Reading gives back what a failed part took.
 */
#include "SheetWorkbook.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "CellText.h"
#include "CodePage.h"
#include "PathOnDisk.h"
#include "SafeSave.h"
#include "SheetCells.h"
#include "XmlPart.h"
#include "ZipPackage.h"

namespace QorSheet {

using namespace Internal;

namespace {

// Load refuses a workbook listing more sheets than this, and AddSheet refuses to add beyond it.
constexpr size_t kMaxSheets = 1024;
// The shared strings are read without a tree and cost the book only their texts; their elements
// are bounded all the same, so that a part of millions of empty elements is not read through.
// A plain string takes two: room for a million, five times a list of 100,000 rows of two text
// columns.
constexpr size_t kMaxSharedStringElements = 1u << 21;

// The namespace of the r:id attribute of each <sheet> entry; it is also the prefix of the
// worksheet relationship type that AddSheet writes.
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Save switches the content type of the workbook's Override between this and kTemplateType, and
// IsTemplate compares with kTemplateType.
const char* const kWorkbookType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
const char* const kTemplateType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
// The content type given to the Override of each worksheet part made by AddSheet.
const char* const kSheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// The SpreadsheetML order of the children of <worksheet>, handed to EnsureChild wherever one of
// them may have to be made.
const std::vector<const char*> kSheetOrder = {"sheetPr",
                                              "dimension",
                                              "sheetViews",
                                              "sheetFormatPr",
                                              "cols",
                                              "sheetData",
                                              "sheetCalcPr",
                                              "sheetProtection",
                                              "protectedRanges",
                                              "scenarios",
                                              "autoFilter",
                                              "sortState",
                                              "dataConsolidate",
                                              "customSheetViews",
                                              "mergeCells",
                                              "phoneticPr",
                                              "conditionalFormatting",
                                              "dataValidations",
                                              "hyperlinks",
                                              "printOptions",
                                              "pageMargins",
                                              "pageSetup",
                                              "headerFooter",
                                              "rowBreaks",
                                              "colBreaks",
                                              "customProperties",
                                              "cellWatches",
                                              "ignoredErrors",
                                              "smartTags",
                                              "drawing",
                                              "legacyDrawing",
                                              "legacyDrawingHF",
                                              "picture",
                                              "oleObjects",
                                              "controls",
                                              "webPublishItems",
                                              "tableParts",
                                              "extLst"};
// The SpreadsheetML order of the children of <styleSheet>, handed to EnsureChild by StyleRoot.
const std::vector<const char*> kStyleOrder = {"numFmts",      "fonts",   "fills",      "borders",
                                              "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                              "tableStyles",  "colors",  "extLst"};
// The order of the edge elements of <border>, handed to EnsureChild by SetEdge.
const std::vector<const char*> kBorderOrder = {"left",   "start",    "right",    "end",       "top",
                                               "bottom", "diagonal", "vertical", "horizontal"};
const std::vector<const char*> kFontOrder = {"b",       "i",      "strike", "condense",  "extend",
                                             "outline", "shadow", "u",      "vertAlign", "sz",
                                             "color",   "name",   "family", "charset",   "scheme"};
// The order of the children of <sheetPr>, handed to EnsureChild when SetFitToPages makes
// <pageSetUpPr>.
const std::vector<const char*> kSheetPrOrder = {"tabColor", "outlinePr", "pageSetUpPr"};

// Refuses a request of the caller with `text`, where Damaged refuses what was read from the
// package.
[[noreturn]] void Fail(const char* text) {
    throw SheetFailure(text);
}

// Six significant digits: 10.5 gives "10.5" and 1234567 gives "1.23457e+06". The result is written
// into the part and also goes into memo keys, so two sizes equal to six digits share one derived
// font.
std::string FormatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// "B3:A1" is ordered into top 1, bottom 3, left 1, right 2; a reference without a colon, such as
// "C5", gives a one-cell area. The result is false when either end fails ParseRef.
bool ParseAreaRef(const std::string& ref, Area* area) {
    size_t colon = ref.find(':');
    std::string first = ref.substr(0, colon);
    std::string last = colon == std::string::npos ? first : ref.substr(colon + 1);
    if (!ParseRef(first, &area->top, &area->left) || !ParseRef(last, &area->bottom, &area->right))
        return false;
    if (area->top > area->bottom)
        std::swap(area->top, area->bottom);
    if (area->left > area->right)
        std::swap(area->left, area->right);
    return true;
}

// The 16 bytes are the room WriteRef requires.
std::string RefName(int row, int column) {
    char name[16];
    return std::string(name, WriteRef(name, row, column));
}

// A one-cell area is written as a single reference, which ParseAreaRef reads back as the same
// area.
std::string AreaRef(const Area& a) {
    std::string first = RefName(a.top, a.left);
    if (a.top == a.bottom && a.left == a.right)
        return first;
    return first + ":" + RefName(a.bottom, a.right);
}

// Bounds are inclusive, so areas that share even one cell overlap: A1:B2 and B2:C3 do, while A1:B2
// and C1:D2 do not.
bool Overlaps(const Area& a, const Area& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The names of the edge elements inside <border>; the last return answers a value outside the four
// cases.
const char* EdgeName(Edge edge) {
    switch (edge) {
        case Edge::Left:
            return "left";
        case Edge::Right:
            return "right";
        case Edge::Top:
            return "top";
        case Edge::Bottom:
            return "bottom";
    }
    return "left";
}

// A part name relative to the folder of `base` ("xl/workbook.xml" + "worksheets/sheet1.xml").
std::string ResolveTarget(const std::string& base, const std::string& target) {
    // A leading slash makes the target absolute within the package: "/xl/styles.xml" gives
    // "xl/styles.xml" whatever `base` is.
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    // The folder keeps its trailing slash; for a base without a slash, such as "" for the
    // package's own relationships, rfind gives npos and npos + 1 is 0, so the folder is empty.
    std::string folder = base.substr(0, base.rfind('/') + 1);
    std::string path = folder + target;
    std::vector<std::string> parts;
    size_t start = 0;
    // The test is `<=` so that the piece after the last slash is taken too; an empty piece from a
    // doubled or trailing slash is skipped.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string piece = path.substr(start, end - start);
        // ".." drops the last piece, and one with nothing left to drop is ignored:
        // "xl/workbook.xml" with "../../a.xml" gives "a.xml".
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty name gives "_rels/.rels", the
// package's own relationships, which Load reads through Rels("").
std::string RelsNameOf(const std::string& part) {
    size_t slash = part.rfind('/');
    std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

}  // namespace

// The cell reference for (row, column) as a CString, through WriteRef.
CString CellName(int row, int column) {
    return CString(RefName(row, column));
}

// Parses a reference such as "B3" through ParseRef; false for anything else.
bool ParseCellName(const CString& name, int* row, int* column) {
    return ParseRef(std::string_view(name.str()), row, column);
}

struct SheetState {
    // Read on first use: untouched sheets are copied as they came. The rest is set only once all
    // of the part is read; a sheet that failed has `loaded` and no cells.
    bool loaded = false;
    // The resolved part name; Load refuses two sheets naming one part, so each sheet owns its
    // tree.
    std::string part;
    // The node lives in the workbook's tree kept in `docs`, and carries the sheet's name, state
    // and r:id.
    xmlNode* entry = nullptr;  // <sheet> in the workbook part
    // Owned by `docs`, under the sheet's part name, once ReadSheet succeeds.
    xmlDoc* doc = nullptr;     // the part without its cells
    xmlNode* data = nullptr;   // its empty <sheetData>, where the cells are written
    // Null until the sheet's part has been read in full; Sheet tells a failed read from an unread
    // sheet by `loaded` with this null.
    std::unique_ptr<SheetCells> cells;
    // Read from <mergeCells> and written back into it by WriteMerges after each change.
    std::vector<Area> merges;
};

class Workbook::Impl {
public:
    // Name and bytes of each entry; the bytes stay empty until Bytes inflates them, and parts
    // added later are appended after the first `readCount`.
    ZipEntries entries;
    // The package as read: its first `readCount` entries are its entries in order, and those
    // saved unchanged are copied from it as stored.
    std::string original;
    // Save gives the index of each unchanged entry below this count to WriteZip, along with
    // `original`.
    size_t readCount = 0;
    // Entries of the package are inflated when first needed; `unread` marks those not yet.
    std::unique_ptr<ZipReader> reader;
    // Indexed as `entries`; it covers only the read entries, so added parts are always in memory.
    std::vector<bool> unread;
    // The parsed tree of each part, by name; each is parsed at most once.
    std::map<std::string, XmlDocPtr> docs;
    // Parts Save writes from their trees rather than from the bytes read.
    std::set<std::string> dirty;
    std::string workbookPart;
    std::string stylesPart;
    std::vector<SheetState> sheets;
    // The texts of the shared string items, indexed by the value of a cell whose type is "s".
    XmlTexts shared;
    // Keys are "xf|edge=style" for borders, "font|..." for fonts, "xf|style|..." for SetStyle and
    // "xf|text" for SetTextFormat, each giving the index appended for it.
    std::map<std::string, int> derived;  // memo of derived cell formats
    // Set by StyleRoot once the style sheet has the least lists; until then null.
    xmlNode* styleRoot = nullptr;
    // The children of each style list, in order; Append keeps a list in step with its tree, so
    // entries must only be added through it.
    std::map<std::string, std::vector<xmlNode*>> styleLists;
    // The edge line styles of each cell format, read once: clearing a frame asks for every cell
    // of it. Formats and borders are only ever added, never changed.
    std::vector<std::optional<std::array<std::string, 4>>> edgeStyles;
    // What the parts read so far have taken of the book's bounds on its trees and cells.
    size_t xmlNodesLeft = kMaxBookXmlNodes;
    // Taken by SheetCells::Split as the sheets' rows and cells are read.
    size_t cellRecordsLeft = kMaxBookCellRecords;
    // The parts whose content has been read.
    std::set<std::string> readParts;
    // Parts whose reading failed, with their failure: each later use fails the same way, and is
    // not taken for a second read.
    std::map<std::string, std::exception_ptr> unreadable;

    // Called before a part's content is read. Each part is read once, however many relationships
    // name it: a part read again costs its whole reading again, and a tree read again for another
    // use would be changed or freed under the first.
    void ReadOnce(const std::string& name) {
        // insert reports false for a name already read, which refuses the book.
        if (!readParts.insert(name).second)
            Damaged("часть " + name + " служит двум целям");
    }

    // Runs `read`, the reading of the part `name`. A reading that fails keeps none of what it
    // read, so what it took of the book's bounds is given back for the parts read after it; the
    // part keeps its failure for each later use.
    template <class Read>
    void Reading(const std::string& name, Read read) {
        // The budgets as they were, restored if `read` throws; the exception is kept and then
        // rethrown to the caller.
        const size_t nodes = xmlNodesLeft, records = cellRecordsLeft;
        try {
            read();
        } catch (...) {
            xmlNodesLeft = nodes;
            cellRecordsLeft = records;
            unreadable[name] = std::current_exception();
            throw;
        }
    }

    // A parsed tree is returned first, then a failure kept from an earlier reading, and only then
    // is the part read; null means the package has no entry of that name.
    xmlDoc* Doc(const std::string& name) {
        auto it = docs.find(name);
        if (it != docs.end())
            return it->second.get();
        if (auto failed = unreadable.find(name); failed != unreadable.end())
            std::rethrow_exception(failed->second);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].first == name) {
                ReadOnce(name);
                // The tree is stored only once ParseXmlPart returns, so a reading that throws
                // leaves no entry in `docs`.
                Reading(name, [&] { docs[name] = ParseXmlPart(Bytes(i), name, &xmlNodesLeft); });
                return docs[name].get();
            }
        return nullptr;
    }

    // An entry read from the package is inflated on the first request and kept; indexes past
    // `unread` are parts added in memory.
    const std::string& Bytes(size_t index) {
        if (index < unread.size() && unread[index]) {
            entries[index].second = reader->Read(index);
            unread[index] = false;
        }
        return entries[index].second;
    }
    // Unlike Doc, a missing part refuses the book.
    xmlNode* Root(const std::string& name) {
        xmlDoc* d = Doc(name);
        if (!d)
            Damaged("нет части " + name);
        return xmlDocGetRootElement(d);
    }
    void Touch(const std::string& name) { dirty.insert(name); }

    // An added entry has an index at or past `readCount`, so Save writes its bytes as given unless
    // it is dirty.
    void AddPart(const std::string& name, const std::string& bytes) {
        entries.emplace_back(name, bytes);
    }

    // Relationships of `part`: id -> (type, resolved target).
    std::map<std::string, std::pair<std::string, std::string>> Rels(const std::string& part) {
        // A part without a relationships part has none; when two relationships share an Id, the
        // later one is kept.
        std::map<std::string, std::pair<std::string, std::string>> out;
        xmlDoc* d = Doc(RelsNameOf(part));
        if (!d)
            return out;
        for (xmlNode* rel : Children(xmlDocGetRootElement(d), "Relationship"))
            out[Attr(rel, "Id")] = {Attr(rel, "Type"), ResolveTarget(part, Attr(rel, "Target"))};
        return out;
    }

    // The new Id is the smallest "rIdN" not in use: with rId1, rId2 and rId4 present it is rId3.
    // The relationships part must exist, as Root refuses one that does not.
    std::string AddRel(const std::string& part, const std::string& type,
                       const std::string& target) {
        xmlNode* root = Root(RelsNameOf(part));
        std::set<std::string> ids;
        for (xmlNode* rel : Children(root, "Relationship"))
            ids.insert(Attr(rel, "Id"));
        std::string id;
        for (int n = 1;; ++n) {
            id = "rId" + std::to_string(n);
            if (!ids.count(id))
                break;
        }
        xmlNode* rel = xmlAddChild(root, NewElement(root, "Relationship"));
        SetAttr(rel, "Id", id);
        SetAttr(rel, "Type", type);
        SetAttr(rel, "Target", target);
        Touch(RelsNameOf(part));
        return id;
    }

    // PartName is written absolute, with the leading slash that part names in `entries` do not
    // have.
    void AddOverride(const std::string& part, const char* type) {
        xmlNode* root = Root("[Content_Types].xml");
        xmlNode* o = xmlAddChild(root, NewElement(root, "Override"));
        SetAttr(o, "PartName", "/" + part);
        SetAttr(o, "ContentType", type);
        Touch("[Content_Types].xml");
    }

    // Refuses a name no sheet of the book may take: sheet `except` (0: none) is the one renamed.
    void CheckSheetName(const CString& name, int except) const {
        // At most 31 characters and none of the listed ones; the empty name is refused too.
        if (name.IsEmpty() || name.GetLength() > 31 || name.FindOneOf(":\\/?*[]") >= 0)
            Fail("Недопустимое имя листа.");
        // Names are compared without regard to case after converting each stored UTF-8 name to
        // code page 1251; `except` is 1-based, as sheet indexes are.
        for (size_t i = 0; i < sheets.size(); ++i)
            if (static_cast<int>(i) + 1 != except &&
                CString(CodePage::Utf8ToCp1251(Attr(sheets[i].entry, "name")))
                        .CompareNoCase(name) == 0)
                Fail("Лист с таким именем уже есть в книге.");
    }

    // The sheet's entry in the workbook, without its cells.
    SheetState& Entry(int index) {
        // Indexes are 1-based; this only finds the entry and reads nothing of the sheet's part.
        if (index < 1 || static_cast<size_t>(index) > sheets.size())
            Fail("Лист с таким номером не найден.");
        return sheets[static_cast<size_t>(index - 1)];
    }

    SheetState& Sheet(int index) {
        // Three cases: an unread sheet is read now; a read one is returned; one whose reading
        // failed rethrows the failure kept under its part.
        SheetState& s = Entry(index);
        if (!s.loaded)
            LoadSheet(s);
        else if (!s.cells)
            // Its reading failed: each later use fails the same way, and the part is not read
            // again.
            std::rethrow_exception(unreadable.at(s.part));
        return s;
    }
    // Reading a sheet on its first use changes the Impl, so the const overload goes through the
    // other one.
    const SheetState& Sheet(int index) const { return const_cast<Impl*>(this)->Sheet(index); }

    // An empty view when the package has no entry of that name.
    std::string_view RawBytes(const std::string& name) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].first == name)
                return Bytes(i);
        return std::string_view();
    }

    // Whether a sheet not yet read may be selected: its views come before its cells, and a
    // sheet that is only hidden needs no more of it.
    bool SelectedInPart(const std::string& name) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].first != name)
                continue;
            // For an entry not inflated yet, the reader answers from the stored entry.
            if (i < unread.size() && unread[i])
                return reader->FindsBefore(i, "tabSelected", "sheetData");
            const std::string& bytes = entries[i].second;
            // find gives npos when a name is absent, which is greater than any position: without
            // "tabSelected" the answer is false, and with it at 300 and "sheetData" at 900 it is
            // true.
            return bytes.find("tabSelected") < bytes.find("sheetData");
        }
        return false;
    }

    bool HasPart(const std::string& name) const {
        for (const auto& [n, bytes] : entries)
            if (n == name)
                return true;
        return false;
    }

    // Reads the sheet on its first use. It takes what was read only once all of its part is read:
    // a sheet whose reading failed keeps none of it, and is not used with half its content.
    void LoadSheet(SheetState& s) {
        // Set before reading, so that a failure leaves the sheet loaded without cells, the mark
        // Sheet uses to rethrow.
        s.loaded = true;
        Reading(s.part, [&] { ReadSheet(s); });
    }

    void ReadSheet(SheetState& s) {
        // Checked again here since AddSheet reads a part it has just added through LoadSheet.
        if (!HasPart(s.part))
            Damaged("нет листа " + s.part);
        ReadOnce(s.part);
        auto cells = std::make_unique<SheetCells>();
        std::string rest;
        const std::string_view bytes = RawBytes(s.part);
        // Split answers false, having taken nothing, for a part not in UTF-8.
        if (!cells->Split(bytes, s.part, &rest, &cellRecordsLeft)) {
            // Another encoding: read by libxml2 and written anew in UTF-8 first. That tree is
            // gone before the next is built, so what it takes is given back.
            size_t nodesLeft = xmlNodesLeft;
            // The temporary tree takes its nodes from a copy of the budget, so only the tree built
            // from `rest` below counts against the book.
            const std::string utf8 = SerializeXml(ParseXmlPart(bytes, s.part, &nodesLeft).get());
            if (!cells->Split(utf8, s.part, &rest, &cellRecordsLeft))
                Damaged("нечитаемый лист " + s.part);
        }
        // `rest` is the part with an empty <sheetData>; its tree is what later edits of views,
        // columns, merges and page setup change.
        XmlDocPtr doc = ParseXmlPart(rest, s.part, &xmlNodesLeft);
        xmlNode* root = xmlDocGetRootElement(doc.get());
        if (!IsElement(root, "worksheet"))
            Damaged("лист " + s.part + " не является листом с ячейками");
        // Made when the part has none, so that SerializePart always has a node to write the cells
        // into.
        xmlNode* data = EnsureChild(root, "sheetData", kSheetOrder);
        // A prefixed <sheetData>, such as one with prefix "x", gives "x:", and rows and cells
        // added later are written with it to match.
        if (data->ns && data->ns->prefix)
            cells->SetPrefix(std::string(reinterpret_cast<const char*>(data->ns->prefix)) + ":");
        std::vector<Area> merges;
        // A merge whose reference does not parse refuses the whole sheet.
        if (xmlNode* mc = FirstChild(root, "mergeCells"))
            for (xmlNode* m : Children(mc, "mergeCell")) {
                Area a;
                if (!ParseAreaRef(Attr(m, "ref"), &a))
                    Damaged("неверная область объединения в " + s.part);
                merges.push_back(a);
            }
        // Only here is anything kept: the tree goes into `docs` and the fields are set, the cells
        // last, so a failure above leaves the sheet with no cells.
        XmlDocPtr& kept = docs[s.part];
        kept = std::move(doc);
        s.doc = kept.get();
        s.data = data;
        s.merges = std::move(merges);
        s.cells = std::move(cells);
    }

    void Load(std::string_view bytes) {
        // The package is kept whole: the reader inflates from it and Save copies unchanged entries
        // from it.
        original.assign(bytes);
        reader = std::make_unique<ZipReader>(original);
        // Names only; each entry's bytes are read when Bytes first asks for them.
        for (const std::string& name : reader->Names())
            entries.emplace_back(name, std::string());
        readCount = entries.size();
        unread.assign(readCount, true);
        if (!Doc("[Content_Types].xml"))
            Damaged("нет описания типов частей");
        // Rels("") reads "_rels/.rels"; with several officeDocument relationships, the last in Id
        // order is kept.
        for (const auto& [id, rel] : Rels(""))
            if (rel.first.ends_with("/officeDocument"))
                workbookPart = rel.second;
        if (workbookPart.empty() || !Doc(workbookPart))
            Damaged("нет книги");
        auto rels = Rels(workbookPart);
        std::string sharedPart;
        for (const auto& [id, rel] : rels) {
            // The styles part is kept even when absent from the package; StyleRoot's Root then
            // refuses the book.
            if (rel.first.ends_with("/styles"))
                stylesPart = rel.second;
            // A shared strings relationship whose part is absent is passed over, and cells of type
            // "s" then read as empty.
            if (rel.first.ends_with("/sharedStrings") && HasPart(rel.second))
                sharedPart = rel.second;
        }
        // The order of the <sheet> elements gives the sheets their 1-based indexes.
        xmlNode* list = FirstChild(Root(workbookPart), "sheets");
        for (xmlNode* entry : Children(list, "sheet")) {
            if (sheets.size() >= kMaxSheets)
                Damaged("слишком много листов");
            // The sheet's part is found through its r:id, which must name a worksheet
            // relationship.
            auto it = rels.find(AttrNs(entry, "id", kRelNs));
            if (it == rels.end() || !it->second.first.ends_with("/worksheet"))
                Damaged("лист без содержимого или не с ячейками");
            SheetState s;
            s.part = it->second.second;
            s.entry = entry;
            if (!HasPart(s.part))
                Damaged("нет листа " + s.part);
            // Each sheet owns the tree of its part.
            for (const SheetState& other : sheets)
                if (other.part == s.part)
                    Damaged("два листа в одной части " + s.part);
            sheets.push_back(std::move(s));
        }
        if (sheets.empty())
            Damaged("в книге нет листов");
        // A part named for two uses would be read for each: refused before anything is read.
        std::set<std::string> uses;
        // An empty name, a book without styles or shared strings, is no use.
        auto use = [&](const std::string& part) {
            if (!part.empty() && !uses.insert(part).second)
                Damaged("часть " + part + " служит двум целям");
        };
        for (const std::string& part :
             {std::string("[Content_Types].xml"), RelsNameOf(""), workbookPart,
              RelsNameOf(workbookPart), stylesPart, sharedPart})
            use(part);
        for (const SheetState& s : sheets)
            use(s.part);
        // Read without a tree, up to kMaxSharedStringElements elements.
        if (!sharedPart.empty()) {
            ReadOnce(sharedPart);
            shared =
                ReadChildTexts(RawBytes(sharedPart), sharedPart, "si", kMaxSharedStringElements);
        }
    }

    // The content types entry of the workbook part, or null when there is none.
    xmlNode* WorkbookOverride() {
        for (xmlNode* o : Children(Root("[Content_Types].xml"), "Override"))
            if (Attr(o, "PartName") == "/" + workbookPart)
                return o;
        return nullptr;
    }

    // ---- cells ----
    CellRec& CellNode(SheetState& s, int row, int column) {
        // The bounds of a sheet; the cap on cells is only asked when a new cell would be made, so
        // existing cells can always be changed.
        if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
            Fail("Адрес ячейки вне листа.");
        if (!s.cells->Find(row, column) && s.cells->Count() >= kMaxCells)
            Fail("Слишком много ячеек на листе.");
        return s.cells->Ensure(row, column);
    }

    const CellRec* FindCell(const SheetState& s, int row, int column) const {
        return s.cells->Find(row, column);
    }

    // The part as it is now: a sheet's cells go into its <sheetData>.
    std::string SerializePart(const std::string& name) {
        // A loaded sheet is written from its tree with its cells filled into the empty
        // <sheetData>; any other part from its tree alone.
        for (const SheetState& s : sheets)
            if (s.cells && s.part == name) {
                XmlHole hole;
                hole.node = s.data;
                // The hole's size hint is as much as the part read.
                hole.empty = s.cells->Empty();
                hole.size = s.cells->SizeHint();
                hole.fill = [&s](XmlOutput& out) { s.cells->Write(out); };
                return SerializeXml(s.doc, &hole);
            }
        return SerializeXml(Doc(name));
    }

    static void CheckArea(const Area& a) {
        // Also refuses reversed areas, so callers can loop from top to bottom and left to right.
        if (a.top < 1 || a.left < 1 || a.bottom > kMaxRows || a.right > kMaxColumns ||
            a.top > a.bottom || a.left > a.right)
            Fail("Неверная область ячеек.");
    }

    void WriteMerges(SheetState& s) {
        // The element is rebuilt from `merges` each time: with none left, the sheet has no
        // <mergeCells>.
        xmlNode* root = xmlDocGetRootElement(s.doc);
        if (xmlNode* old = FirstChild(root, "mergeCells")) {
            xmlUnlinkNode(old);
            xmlFreeNode(old);
        }
        if (!s.merges.empty()) {
            xmlNode* mc = EnsureChild(root, "mergeCells", kSheetOrder);
            // count is the number of merges written.
            SetAttr(mc, "count", std::to_string(s.merges.size()));
            for (const Area& a : s.merges) {
                xmlNode* m = xmlAddChild(mc, NewElement(mc, "mergeCell"));
                SetAttr(m, "ref", AreaRef(a));
            }
        }
        Touch(s.part);
    }

    // ---- styles ----
    xmlNode* StyleRoot() {
        // The cached root is kept only after the least lists below are in place.
        if (styleRoot)
            return styleRoot;
        if (stylesPart.empty()) {
            // Under a name of its own: a part of the book already there is not read as styles.
            std::string file = "styles.xml";
            // The first of styles.xml, styles2.xml and so on that is not yet a part in the
            // workbook's folder.
            for (int n = 2; HasPart(ResolveTarget(workbookPart, file)); ++n)
                file = "styles" + std::to_string(n) + ".xml";
            stylesPart = ResolveTarget(workbookPart, file);
            AddPart(stylesPart,
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                    "main\"/>");
            // The target is relative to the workbook's folder, as ResolveTarget reads it.
            AddRel(workbookPart,
                   "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles",
                   file);
            AddOverride(stylesPart,
                        "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
        }
        xmlNode* root = Root(stylesPart);
        // The least a style sheet holds, so that format 0 exists to derive from.
        auto ensureList = [&](const char* list, const char* item, const char* xml) {
            // A list that is present with entries is left as it is; only an empty or missing one
            // is given its least entries.
            xmlNode* node = EnsureChild(root, list, kStyleOrder);
            if (Children(node, item).empty()) {
                xmlNode* parsed = nullptr;
                // The fragment is parsed in the context of the list node, so it takes the
                // namespace in force there.
                xmlParseInNodeContext(node, xml, static_cast<int>(std::strlen(xml)), 0, &parsed);
                if (parsed)
                    xmlAddChildList(node, parsed);
                // count follows the entries now present; the part is marked only when a list was
                // filled.
                SetAttr(node, "count", std::to_string(Children(node, item).size()));
                Touch(stylesPart);
            }
            return node;
        };
        ensureList("fonts", "font", "<font><sz val=\"10\"/><name val=\"Liberation Sans\"/></font>");
        ensureList("fills", "fill",
                   "<fill><patternFill patternType=\"none\"/></fill>"
                   "<fill><patternFill patternType=\"gray125\"/></fill>");
        ensureList("borders", "border",
                   "<border><left/><right/><top/><bottom/><diagonal/></border>");
        ensureList("cellXfs", "xf",
                   "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>");
        styleRoot = root;
        return root;
    }

    // The entries of a style list, kept at hand: every cell's border looks them up.
    const std::vector<xmlNode*>& StyleList(const char* list, const char* item) {
        auto it = styleLists.find(list);
        // Read from the tree once and kept; StyleRoot runs first, so the list element exists.
        if (it == styleLists.end())
            it = styleLists.emplace(list, Children(FirstChild(StyleRoot(), list), item)).first;
        return it->second;
    }

    int Append(const char* list, const char* item, xmlNode* node) {
        // The cached list is grown together with the tree, so later lookups see the new entry.
        std::vector<xmlNode*>& entries = const_cast<std::vector<xmlNode*>&>(StyleList(list, item));
        xmlNode* parent = FirstChild(StyleRoot(), list);
        xmlAddChild(parent, node);
        entries.push_back(node);
        SetAttr(parent, "count", std::to_string(entries.size()));
        Touch(stylesPart);
        // The new entry's index: with five entries before, it is 5.
        return static_cast<int>(entries.size() - 1);
    }

    xmlNode* Xf(int index) {
        const auto& xfs = StyleList("cellXfs", "xf");
        // An index outside the list falls back to format 0, which StyleRoot ensures exists.
        if (index < 0 || static_cast<size_t>(index) >= xfs.size())
            return xfs.front();
        return xfs[static_cast<size_t>(index)];
    }

    // No cell, or a cell without "s" (style -1), uses format 0.
    static int CellXf(const CellRec* cell) { return cell ? std::max(cell->style, 0) : 0; }

    xmlNode* BorderOfXf(int xf) {
        const auto& borders = StyleList("borders", "border");
        // A missing or unreadable borderId gives 0, and an id past the list gives the first
        // border.
        size_t id = static_cast<size_t>(ToInt(Attr(Xf(xf), "borderId"), 0));
        return id < borders.size() ? borders[id] : borders.front();
    }

    // A format like `xf` with its border changed by `change`; remembered by `key`.
    template <class F>
    int DeriveBorder(int xf, const std::string& key, F change) {
        // The key joins the source format and the change: format 3 given a thin left edge is
        // "3|left=thin", and later cells of format 3 with that change reuse the result.
        std::string memo = std::to_string(xf) + "|" + key;
        auto it = derived.find(memo);
        if (it != derived.end())
            return it->second;
        // A new border and a new format are appended, since other cells may share the source
        // format and its border.
        xmlNode* border = xmlCopyNode(BorderOfXf(xf), 1);
        change(border);
        int borderId = Append("borders", "border", border);
        xmlNode* copy = xmlCopyNode(Xf(xf), 1);
        SetAttr(copy, "borderId", std::to_string(borderId));
        SetAttr(copy, "applyBorder", "1");
        int result = Append("cellXfs", "xf", copy);
        derived[memo] = result;
        return result;
    }

    void SetEdge(xmlNode* border, const char* edge, const std::string& style) {
        xmlNode* e = EnsureChild(border, edge, kBorderOrder);
        // A border may carry both start and left, or end and right; the other name is removed so
        // one line remains.
        if (std::strcmp(edge, "left") == 0 || std::strcmp(edge, "right") == 0) {
            // Writers of the newer names mean the same edge; keep one.
            if (xmlNode* alias =
                    FirstChild(border, std::strcmp(edge, "left") == 0 ? "start" : "end")) {
                xmlUnlinkNode(alias);
                xmlFreeNode(alias);
            }
        }
        // The edge's children, such as its color, are dropped before the new line is written.
        xmlNode* child = e->children;
        while (child) {
            xmlNode* next = child->next;
            xmlUnlinkNode(child);
            xmlFreeNode(child);
            child = next;
        }
        // An empty style leaves the edge element without a line.
        if (style.empty()) {
            RemoveAttr(e, "style");
        } else {
            SetAttr(e, "style", style);
            xmlNode* color = xmlAddChild(e, NewElement(e, "color"));
            SetAttr(color, "indexed", "64");
        }
    }

    void SetCellBorder(SheetState& s, int row, int column, Edge edge, const std::string& style,
                       bool create) {
        const CellRec* found = s.cells->Find(row, column);
        // Without `create`, a missing cell or a cell with no line on that edge is left alone, so
        // clearing makes no cells and no formats.
        if (!create && (!found || EdgeStyleOfXf(CellXf(found), edge).empty()))
            return;
        CellRec* cell = &CellNode(s, row, column);
        int xf = CellXf(cell);
        const char* name = EdgeName(edge);
        int next = DeriveBorder(xf, std::string(name) + "=" + style,
                                [&](xmlNode* border) { SetEdge(border, name, style); });
        cell->style = next;
        Touch(s.part);
    }

    const std::string& EdgeStyleOfXf(int xf, Edge edge) {
        const size_t count = StyleList("cellXfs", "xf").size();
        const size_t key = xf < 0 || static_cast<size_t>(xf) >= count ? 0 : static_cast<size_t>(xf);
        // Formats appended since the last call get empty slots; slots already filled stay valid
        // since formats are never changed.
        if (edgeStyles.size() < count)
            edgeStyles.resize(count);
        // The array of each format is indexed by the Edge value.
        auto& known = edgeStyles[key];
        if (!known) {
            xmlNode* border = BorderOfXf(xf);
            known.emplace();
            for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) {
                xmlNode* node = FirstChild(border, EdgeName(e));
                // The newer names start and end stand in for left and right.
                if (!node && e == Edge::Left)
                    node = FirstChild(border, "start");
                if (!node && e == Edge::Right)
                    node = FirstChild(border, "end");
                std::string style = node ? Attr(node, "style") : std::string();
                (*known)[static_cast<size_t>(e)] = style == "none" ? std::string() : style;
            }
        }
        return (*known)[static_cast<size_t>(edge)];
    }
};

Workbook::Workbook(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Workbook::~Workbook() = default;

std::unique_ptr<Workbook> Workbook::Load(std::string_view bytes) {
    auto impl = std::make_unique<Impl>();
    impl->Load(bytes);
    return std::unique_ptr<Workbook>(new Workbook(std::move(impl)));
}

std::unique_ptr<Workbook> Workbook::LoadFile(const CString& path) {
    // A file that cannot be opened is refused, naming its path.
    std::ifstream in(Platform::ToDiskPath(path.str()), std::ios::binary);
    if (!in) {
        CString text;
        text.Format("Не удается открыть файл '%s'.", path.GetString());
        throw SheetFailure(text);
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // 64 << 20 is 67,108,864 bytes; tellg gives -1 when the size cannot be told, which is refused
    // too.
    if (size < 0 || size > (64 << 20)) {
        CString text;
        text.Format("Файл '%s' слишком велик для книги.", path.GetString());
        throw SheetFailure(text);
    }
    in.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    // A short read is refused, so a package is never loaded from part of its file.
    if (!in.read(bytes.data(), size)) {
        CString text;
        text.Format("Ошибка чтения файла '%s'.", path.GetString());
        throw SheetFailure(text);
    }
    return Load(bytes);
}

std::unique_ptr<Workbook> Workbook::CreateNew(int sheets) {
    // At least one sheet is made.
    if (sheets < 1)
        sheets = 1;
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    // The least package: content types, package relationships, a workbook with no sheets and its
    // empty relationships. With `readCount` 0 and no `original`, every entry is written from its
    // bytes or its tree.
    ZipEntries e;
    e.emplace_back("[Content_Types].xml",
                   head +
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                       "content-types\"><Default Extension=\"rels\" ContentType=\"application/"
                       "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
                       "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
                       "ContentType=\"" +
                       kWorkbookType + "\"/></Types>");
    e.emplace_back("_rels/.rels",
                   head +
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                       "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                       rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    e.emplace_back("xl/workbook.xml", head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                          "\"><bookViews><workbookView activeTab=\"0\"/>"
                                          "</bookViews><sheets/></workbook>");
    e.emplace_back("xl/_rels/workbook.xml.rels",
                   head +
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                       "relationships\"/>");
    auto impl = std::make_unique<Impl>();
    impl->entries = std::move(e);
    impl->workbookPart = "xl/workbook.xml";
    std::unique_ptr<Workbook> book(new Workbook(std::move(impl)));
    // Made before the sheets, so that the styles relationship takes rId1 and the sheets follow
    // from rId2.
    book->m_impl->StyleRoot();
    for (int i = 1; i <= sheets; ++i) {
        CString name;
        name.Format("Лист%d", i);
        book->AddSheet(name);
    }
    // Marked so that both are written from their trees, with what the sheets added to them.
    book->m_impl->Touch("[Content_Types].xml");
    book->m_impl->Touch("xl/workbook.xml");
    return book;
}

int Workbook::AddSheet(const CString& name) {
    Impl& m = *m_impl;
    // The same bound Load puts on a book read.
    if (m.sheets.size() >= kMaxSheets)
        Fail("Слишком много листов в книге.");
    // Under the names a renamed sheet may take: two sheets of one name are no book to a
    // spreadsheet program.
    m.CheckSheetName(name, 0);
    // A name the book names nowhere: not an entry, a type kept in the content types or the target
    // of a relationship of the workbook. Part names are alike whatever their letters' case.
    std::set<std::string> named;
    // Names are folded to lower case before they are compared.
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const auto& [entryName, bytes] : m.entries)
        named.insert(lower(entryName));
    for (xmlNode* o : Children(m.Root("[Content_Types].xml"), "Override")) {
        const std::string partName = Attr(o, "PartName");
        named.insert(lower(partName.starts_with('/') ? partName.substr(1) : partName));
    }
    for (const auto& [id, rel] : m.Rels(m.workbookPart))
        named.insert(lower(rel.second));
    std::string part;
    // The first sheetN.xml named nowhere: with sheet1 and sheet2 taken it is
    // xl/worksheets/sheet3.xml.
    for (int n = 1;; ++n) {
        part = "xl/worksheets/sheet" + std::to_string(n) + ".xml";
        if (!named.count(part))
            break;
    }
    m.AddPart(part,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
              "><sheetData/><pageMargins left=\"0.5\" right=\"0.5\" top=\"0.5\" "
              "bottom=\"0.5\" header=\"0.3\" footer=\"0.3\"/></worksheet>");
    // Read before the book names it: a sheet the book's bounds have no room for leaves the book
    // as it was, to be saved as it was.
    SheetState s;
    s.part = part;
    // On failure, the added entry is removed and its reading forgotten, so the same name may be
    // tried again and the book saves as before.
    try {
        m.LoadSheet(s);
    } catch (...) {
        m.entries.pop_back();
        m.readParts.erase(part);
        m.unreadable.erase(part);
        throw;
    }
    m.Touch(part);
    // The target is relative to the workbook's folder: for "xl/workbook.xml" it is
    // "worksheets/sheet3.xml".
    std::string id = m.AddRel(m.workbookPart, std::string(kRelNs) + "/worksheet",
                              part.substr(m.workbookPart.rfind('/') + 1));
    m.AddOverride(part, kSheetType);
    xmlNode* root = m.Root(m.workbookPart);
    // <sheets> is placed after the elements listed before it.
    xmlNode* list = EnsureChild(
        root, "sheets",
        {"fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets"});
    // The new sheetId is one more than the greatest present; unreadable ids count as 0.
    int sheetId = 0;
    for (xmlNode* s : Children(list, "sheet"))
        sheetId = std::max(sheetId, ToInt(Attr(s, "sheetId"), 0));
    xmlNode* entry = xmlAddChild(list, NewElement(list, "sheet"));
    SetAttr(entry, "name", CodePage::Cp1251ToUtf8(name.str()));
    SetAttr(entry, "sheetId", std::to_string(sheetId + 1));
    // The relationships namespace is found on the root, or declared there as "r".
    xmlNs* ns = xmlSearchNsByHref(root->doc, root, BAD_CAST kRelNs);
    if (!ns)
        ns = xmlNewNs(root, BAD_CAST kRelNs, BAD_CAST "r");
    xmlSetNsProp(entry, ns, BAD_CAST "id", BAD_CAST id.c_str());
    m.Touch(m.workbookPart);
    s.entry = entry;
    // The new sheet's index is its position at the end of the list.
    m.sheets.push_back(std::move(s));
    return static_cast<int>(m.sheets.size());
}

bool Workbook::IsTemplate() const {
    // True only when the workbook's Override carries the template type.
    xmlNode* o = m_impl->WorkbookOverride();
    return o && Attr(o, "ContentType") == kTemplateType;
}

std::string Workbook::Save(bool asTemplate) const {
    Impl& m = *m_impl;
    std::vector<ZipPart> out;
    // The parts written here are kept alive in `made` until WriteZip runs.
    std::deque<std::string> made;  // serialised parts; a deque keeps them in place for `out`
    for (size_t i = 0; i < m.entries.size(); ++i) {
        const auto& [name, bytes] = m.entries[i];
        // When the kind is switched, a copy of the content types is changed, so the book in memory
        // keeps its own kind.
        if (name == "[Content_Types].xml" && asTemplate != IsTemplate()) {
            XmlDocPtr copy(xmlCopyDoc(m.Doc(name), 1));
            for (xmlNode* o : Children(xmlDocGetRootElement(copy.get()), "Override"))
                if (Attr(o, "PartName") == "/" + m.workbookPart)
                    SetAttr(o, "ContentType", asTemplate ? kTemplateType : kWorkbookType);
            made.push_back(SerializeXml(copy.get()));
            out.push_back({name, made.back()});
        } else if (m.dirty.count(name)) {
            made.push_back(m.SerializePart(name));
            out.push_back({name, made.back()});
        } else if (i < m.readCount) {
            // An unchanged entry of the package read goes with its index into the original.
            out.push_back({name, bytes, static_cast<int64_t>(i)});
        } else {
            out.push_back({name, bytes});
        }
    }
    return WriteZip(out, m.original);
}

BOOL Workbook::SaveAs(const CString& path, bool asTemplate, CString* error) const {
    std::string bytes;
    // A SheetFailure is reported through `error` and FALSE; other exceptions pass to the caller.
    try {
        bytes = Save(asTemplate);
    } catch (const SheetFailure& failure) {
        if (error)
            *error = failure.Text();
        return FALSE;
    }
    // Only a package built in full reaches the disk.
    return Platform::SaveFileAtomically(path, bytes, error);
}

int Workbook::SheetCount() const {
    return static_cast<int>(m_impl->sheets.size());
}

CString Workbook::SheetName(int sheet) const {
    // Stored in UTF-8, answered in code page 1251.
    return CString(CodePage::Utf8ToCp1251(Attr(m_impl->Entry(sheet).entry, "name")));
}

void Workbook::SetSheetName(int sheet, const CString& name) {
    // Checked before anything changes; the sheet's own name is not counted as a duplicate.
    m_impl->CheckSheetName(name, sheet);
    SetAttr(m_impl->Entry(sheet).entry, "name", CodePage::Cp1251ToUtf8(name.str()));
    m_impl->Touch(m_impl->workbookPart);
}

Visibility Workbook::SheetVisibility(int sheet) const {
    std::string state = Attr(m_impl->Entry(sheet).entry, "state");
    // Any other state, or none, reads as visible.
    if (state == "hidden")
        return Visibility::Hidden;
    if (state == "veryHidden")
        return Visibility::VeryHidden;
    return Visibility::Visible;
}

void Workbook::SetSheetVisibility(int sheet, Visibility visibility) {
    Impl& m = *m_impl;
    SheetState& s = m.Entry(sheet);
    if (visibility == Visibility::Visible) {
        // Visible is the absence of the attribute.
        RemoveAttr(s.entry, "state");
    } else {
        int visible = 0;
        // At least one other sheet must stay visible.
        for (int i = 1; i <= SheetCount(); ++i)
            if (i != sheet && SheetVisibility(i) == Visibility::Visible)
                ++visible;
        if (visible == 0)
            Fail("Нельзя скрыть все листы книги.");
        // A hidden sheet must be neither selected nor the active one. Its views are read before
        // anything changes: a sheet that cannot be read is refused and stays as it was.
        if (s.loaded || m.SelectedInPart(s.part))
            m.Sheet(sheet);
        // Set before the active tab is moved below, so that the search for a visible sheet passes
        // over this one.
        SetAttr(s.entry, "state", visibility == Visibility::Hidden ? "hidden" : "veryHidden");
        // Only a read sheet has views to look at; an unread one was checked above to have no
        // selection before its cells.
        xmlNode* views = s.loaded ? FirstChild(xmlDocGetRootElement(s.doc), "sheetViews") : nullptr;
        if (views)
            for (xmlNode* v : Children(views, "sheetView"))
                if (!Attr(v, "tabSelected").empty()) {
                    RemoveAttr(v, "tabSelected");
                    m.Touch(s.part);
                }
        if (xmlNode* views = FirstChild(m.Root(m.workbookPart), "bookViews"))
            for (xmlNode* v : Children(views, "workbookView"))
                if (ToInt(Attr(v, "activeTab", "0"), 0) == sheet - 1)
                    for (int i = 1; i <= SheetCount(); ++i)
                        if (SheetVisibility(i) == Visibility::Visible) {
                            // The active tab moves to the first visible sheet, and firstSheet with
                            // it only when the view has one.
                            SetAttr(v, "activeTab", std::to_string(i - 1));
                            if (Attr(v, "firstSheet").size())
                                SetAttr(v, "firstSheet", std::to_string(i - 1));
                            break;
                        }
    }
    m.Touch(m.workbookPart);
}

void Workbook::SetText(int sheet, int row, int column, const CString& text) {
    Impl& m = *m_impl;
    SheetState& s = m.Sheet(sheet);
    CellRec& cell = m.CellNode(s, row, column);
    // Empty text clears the cell's text; the cell itself is kept.
    if (text.IsEmpty())
        s.cells->ClearText(cell);
    else
        s.cells->SetInlineText(cell, EncodeCellText(text));
    m.Touch(s.part);
}

CString Workbook::GetText(int sheet, int row, int column) const {
    const Impl& m = *m_impl;
    const SheetState& s = m.Sheet(sheet);
    const CellRec* cell = m.FindCell(s, row, column);
    // A cell that does not exist reads as empty.
    if (!cell)
        return CString();
    const std::string text = s.cells->StoredText(*cell);
    // A shared string cell holds the item's index; an index that does not parse, or is past the
    // list, reads as empty.
    if (cell->hasType && cell->type == "s") {
        int index = ToInt(text, -1);
        if (index < 0 || static_cast<size_t>(index) >= m.shared.Count())
            return CString();
        return DecodeCellText(std::string(m.shared.At(static_cast<size_t>(index))));
    }
    return DecodeCellText(text);
}

bool Workbook::HasCell(int sheet, int row, int column) const {
    // True for any cell the sheet holds, with or without text.
    return m_impl->FindCell(m_impl->Sheet(sheet), row, column) != nullptr;
}

std::vector<Area> Workbook::Merges(int sheet) const {
    return m_impl->Sheet(sheet).merges;
}

void Workbook::Merge(int sheet, const Area& area) {
    Impl::CheckArea(area);
    SheetState& s = m_impl->Sheet(sheet);
    // A merge equal to `area` is kept as it is, checked before overlap since an equal area also
    // overlaps.
    for (const Area& m : s.merges) {
        if (m == area)
            return;
        if (Overlaps(m, area))
            Fail("Нельзя объединить ячейки, пересекающиеся с другим объединением.");
    }
    // A one-cell area is not stored as a merge.
    if (area.top == area.bottom && area.left == area.right)
        return;
    s.merges.push_back(area);
    m_impl->WriteMerges(s);
}

void Workbook::DeleteShiftUp(int sheet, const Area& area) {
    Impl::CheckArea(area);
    Impl& m = *m_impl;
    SheetState& s = m.Sheet(sheet);
    // How far the cells below move up: rows 3 to 5 give 3.
    const int height = area.bottom - area.top + 1;
    // Check every merge first, so that a refused delete changes nothing.
    std::vector<Area> merges;
    for (const Area& g : s.merges) {
        // inBand: the merge lies within the deleted columns. touches: it shares a column with them
        // and reaches down to the deleted rows or below.
        bool inBand = g.left >= area.left && g.right <= area.right;
        bool touches = g.right >= area.left && g.left <= area.right && g.bottom >= area.top;
        if (!touches) {
            merges.push_back(g);
        } else if (inBand && g.top >= area.top && g.bottom <= area.bottom) {
            // Deleted with the cells.
        } else if (inBand && g.top > area.bottom) {
            // Below the deleted rows, moved up with its cells: with rows 3 to 5 of B:D deleted,
            // B8:C9 becomes B5:C6.
            merges.push_back({g.top - height, g.left, g.bottom - height, g.right});
        } else {
            // A merge crossing the deleted rows or the band's side edges would be cut, so the
            // whole delete is refused before any cell moves.
            Fail("Нельзя изменить часть объединенной ячейки.");
        }
    }
    // Only after every merge was accepted are the cells moved.
    s.cells->DeleteShiftUp(area.top, area.bottom, area.left, area.right);
    bool mergesChanged = merges != s.merges;
    s.merges = std::move(merges);
    // <mergeCells> is rewritten only when the list changed.
    if (mergesChanged)
        m.WriteMerges(s);
    m.Touch(s.part);
}

CString Workbook::BorderStyle(int sheet, int row, int column, Edge edge) const {
    Impl& m = *m_impl;
    const CellRec* cell = m.FindCell(m.Sheet(sheet), row, column);
    if (!cell)
        return CString();
    // A cell without a line on that edge answers the empty string.
    return CString(m.EdgeStyleOfXf(Impl::CellXf(cell), edge));
}

void Workbook::ClearEdge(int sheet, const Area& area, Edge edge) {
    Impl::CheckArea(area);
    Impl& m = *m_impl;
    SheetState& s = m.Sheet(sheet);
    // First the edge itself on each cell of the area, making no cells.
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c)
            m.SetCellBorder(s, r, c, edge, std::string(), false);
    // The same line may be stored on the neighbour as its facing edge.
    auto neighbour = [&](int r, int c, Edge facing) {
        // Neighbours outside the sheet are skipped.
        if (r >= 1 && c >= 1 && r <= kMaxRows && c <= kMaxColumns)
            m.SetCellBorder(s, r, c, facing, std::string(), false);
    };
    // Then the facing edge of each neighbour: clearing Left of B2:C2 also clears Right of A2 and
    // of B2.
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c)
            switch (edge) {
                case Edge::Left:
                    if (c == area.left)
                        neighbour(r, c - 1, Edge::Right);
                    else
                        m.SetCellBorder(s, r, c - 1, Edge::Right, std::string(), false);
                    break;
                case Edge::Right:
                    if (c == area.right)
                        neighbour(r, c + 1, Edge::Left);
                    else
                        m.SetCellBorder(s, r, c + 1, Edge::Left, std::string(), false);
                    break;
                case Edge::Top:
                    if (r == area.top)
                        neighbour(r - 1, c, Edge::Bottom);
                    else
                        m.SetCellBorder(s, r - 1, c, Edge::Bottom, std::string(), false);
                    break;
                case Edge::Bottom:
                    if (r == area.bottom)
                        neighbour(r + 1, c, Edge::Top);
                    else
                        m.SetCellBorder(s, r + 1, c, Edge::Top, std::string(), false);
                    break;
            }
}

void Workbook::SetBorders(int sheet, const Area& area, const CString& style) {
    Impl::CheckArea(area);
    Impl& m = *m_impl;
    SheetState& s = m.Sheet(sheet);
    // Every cell of the area gets all four edges, and cells are made where missing.
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c)
            for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom})
                m.SetCellBorder(s, r, c, e, style.str(), true);
}

void Workbook::SetEdgeStyle(int sheet, const Area& area, Edge edge, const CString& style) {
    if (style.IsEmpty())
        return ClearEdge(sheet, area, edge);
    Impl::CheckArea(area);
    Impl& m = *m_impl;
    SheetState& s = m.Sheet(sheet);
    // Only the named edge of each cell is set; neighbours are left as they are.
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c)
            m.SetCellBorder(s, r, c, edge, style.str(), true);
}

void Workbook::SetOutline(int sheet, const Area& area, const CString& style) {
    Impl::CheckArea(area);
    Impl& m = *m_impl;
    SheetState& s = m.Sheet(sheet);
    // Only the edge of the area: a corner cell gets two lines, and a one-row area gets both top
    // and bottom on each cell.
    for (int c = area.left; c <= area.right; ++c) {
        m.SetCellBorder(s, area.top, c, Edge::Top, style.str(), true);
        m.SetCellBorder(s, area.bottom, c, Edge::Bottom, style.str(), true);
    }
    for (int r = area.top; r <= area.bottom; ++r) {
        m.SetCellBorder(s, r, area.left, Edge::Left, style.str(), true);
        m.SetCellBorder(s, r, area.right, Edge::Right, style.str(), true);
    }
}

void Workbook::SetStyle(int sheet, const Area& area, const CellStyle& style) {
    Impl::CheckArea(area);
    Impl& m = *m_impl;
    SheetState& s = m.Sheet(sheet);
    // The font's key: font name, size, then "b" and "i" when set; equal keys share one font.
    std::string fontKey = style.font.str() + "|" + FormatNumber(style.size) + "|" +
                          (style.bold ? "b" : "") + (style.italic ? "i" : "");
    int fontId = -1;
    auto memo = m.derived.find("font|" + fontKey);
    if (memo != m.derived.end()) {
        fontId = memo->second;
    } else {
        xmlNode* fonts = FirstChild(m.StyleRoot(), "fonts");
        // The font is written as b, i, sz, name and charset, in that order.
        xmlNode* font = NewElement(fonts, "font");
        if (style.bold)
            xmlAddChild(font, NewElement(fonts, "b"));
        if (style.italic)
            xmlAddChild(font, NewElement(fonts, "i"));
        SetAttr(xmlAddChild(font, NewElement(fonts, "sz")), "val", FormatNumber(style.size));
        SetAttr(xmlAddChild(font, NewElement(fonts, "name")), "val",
                CodePage::Cp1251ToUtf8(style.font.str()));
        SetAttr(xmlAddChild(font, NewElement(fonts, "charset")), "val", "204");
        fontId = m.Append("fonts", "font", font);
        m.derived["font|" + fontKey] = fontId;
    }
    // Both arrays are indexed by the enum value and give the names written into <alignment>.
    static const char* const h[] = {"general", "left", "center", "right"};
    static const char* const v[] = {"bottom", "center", "top"};
    // The key of the whole request; with the source format in front, each source format is derived
    // once per request.
    std::string key = "style|" + fontKey + "|" + h[static_cast<int>(style.hAlign)] + "|" +
                      v[static_cast<int>(style.vAlign)] + (style.wrap ? "|w" : "|") +
                      (style.textFormat ? "@" : "");
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c) {
            CellRec& cell = m.CellNode(s, r, c);
            int xf = Impl::CellXf(&cell);
            std::string memoKey = std::to_string(xf) + "|" + key;
            auto it = m.derived.find(memoKey);
            int next;
            if (it != m.derived.end()) {
                next = it->second;
            } else {
                xmlNode* copy = xmlCopyNode(m.Xf(xf), 1);
                SetAttr(copy, "fontId", std::to_string(fontId));
                SetAttr(copy, "applyFont", "1");
                // A request without the text format resets the number format to 0.
                SetAttr(copy, "numFmtId", style.textFormat ? "49" : "0");
                if (style.textFormat)
                    SetAttr(copy, "applyNumberFormat", "1");
                // The source format's alignment is replaced whole.
                if (xmlNode* old = FirstChild(copy, "alignment")) {
                    xmlUnlinkNode(old);
                    xmlFreeNode(old);
                }
                xmlNode* align = NewElement(copy, "alignment");
                // <alignment> is put first among the format's children.
                if (copy->children)
                    xmlAddPrevSibling(copy->children, align);
                else
                    xmlAddChild(copy, align);
                if (style.hAlign != HAlign::General)
                    SetAttr(align, "horizontal", h[static_cast<int>(style.hAlign)]);
                if (style.vAlign != VAlign::Bottom)
                    SetAttr(align, "vertical", v[static_cast<int>(style.vAlign)]);
                if (style.wrap)
                    SetAttr(align, "wrapText", "1");
                SetAttr(copy, "applyAlignment", "1");
                next = m.Append("cellXfs", "xf", copy);
                m.derived[memoKey] = next;
            }
            // Set only after the format exists, so a cell always names a present format.
            cell.style = next;
        }
    m.Touch(s.part);
}

CellStyle Workbook::GetStyle(int sheet, int row, int column) const {
    Impl& m = *m_impl;
    CellStyle out;
    // A missing cell reads as format 0.
    xmlNode* xf = m.Xf(Impl::CellXf(m.FindCell(m.Sheet(sheet), row, column)));
    const auto& fonts = m.StyleList("fonts", "font");
    size_t fontId = static_cast<size_t>(ToInt(Attr(xf, "fontId"), 0));
    // A fontId past the list leaves the default font in `out`.
    if (fontId < fonts.size()) {
        xmlNode* font = fonts[fontId];
        out.font = CodePage::Utf8ToCp1251(Attr(FirstChild(font, "name"), "val"));
        // A font without sz reads as 10.
        out.size = std::atof(Attr(FirstChild(font, "sz"), "val", "10").c_str());
        out.bold = FirstChild(font, "b") != nullptr;
        out.italic = FirstChild(font, "i") != nullptr;
    }
    if (xmlNode* align = FirstChild(xf, "alignment")) {
        std::string h = Attr(align, "horizontal");
        out.hAlign = h == "left"     ? HAlign::Left
                     : h == "center" ? HAlign::Center
                     : h == "right"  ? HAlign::Right
                                     : HAlign::General;
        std::string v = Attr(align, "vertical");
        out.vAlign = v == "center" ? VAlign::Center : v == "top" ? VAlign::Top : VAlign::Bottom;
        // wrapText counts when "1" or "true".
        out.wrap = Attr(align, "wrapText") == "1" || Attr(align, "wrapText") == "true";
    }
    // Format 49 is what SetStyle and SetTextFormat write for text.
    out.textFormat = Attr(xf, "numFmtId") == "49";
    return out;
}

void Workbook::SetTextFormat(int sheet, const Area& area) {
    Impl::CheckArea(area);
    Impl& m = *m_impl;
    SheetState& s = m.Sheet(sheet);
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c) {
            CellRec& cell = m.CellNode(s, r, c);
            int xf = Impl::CellXf(&cell);
            // One derived format for each source format: every cell of format 4 gets the format
            // made for "4|text".
            std::string memoKey = std::to_string(xf) + "|text";
            auto it = m.derived.find(memoKey);
            int next;
            if (it != m.derived.end()) {
                next = it->second;
            } else {
                xmlNode* copy = xmlCopyNode(m.Xf(xf), 1);
                SetAttr(copy, "numFmtId", "49");
                SetAttr(copy, "applyNumberFormat", "1");
                next = m.Append("cellXfs", "xf", copy);
                m.derived[memoKey] = next;
            }
            cell.style = next;
        }
    m.Touch(s.part);
}

namespace {

// The <col> element that covers exactly `column`, splitting a wider one.
xmlNode* ColumnNode(xmlNode* root, int column) {
    // The first <col> covering `column` is narrowed to it, copies of it keeping the columns on
    // either side: min 2, max 6 and column 4 give 2 to 3, 4, and 5 to 6, each with the same width
    // and style.
    xmlNode* cols = EnsureChild(root, "cols", kSheetOrder);
    for (xmlNode* col : Children(cols, "col")) {
        int min = ToInt(Attr(col, "min"), 0), max = ToInt(Attr(col, "max"), 0);
        if (column < min || column > max)
            continue;
        if (min < column) {
            xmlNode* before = xmlAddPrevSibling(col, xmlCopyNode(col, 1));
            SetAttr(before, "max", std::to_string(column - 1));
        }
        if (max > column) {
            xmlNode* after = xmlAddNextSibling(col, xmlCopyNode(col, 1));
            SetAttr(after, "min", std::to_string(column + 1));
        }
        SetAttr(col, "min", std::to_string(column));
        SetAttr(col, "max", std::to_string(column));
        return col;
    }
    // With no <col> covering it, a new one is put before the first starting past `column`, to keep
    // the list ordered by min.
    xmlNode* col = NewElement(cols, "col");
    SetAttr(col, "min", std::to_string(column));
    SetAttr(col, "max", std::to_string(column));
    for (xmlNode* other : Children(cols, "col"))
        if (ToInt(Attr(other, "min"), 0) > column)
            return xmlAddPrevSibling(other, col);
    return xmlAddChild(cols, col);
}

}  // namespace

void Workbook::SetColumnWidth(int sheet, int column, double width) {
    // The comparison is written so that NaN is refused too.
    if (column < 1 || column > kMaxColumns || !(width >= 0 && width <= 255))
        Fail("Неверная ширина столбца.");
    SheetState& s = m_impl->Sheet(sheet);
    xmlNode* col = ColumnNode(xmlDocGetRootElement(s.doc), column);
    SetAttr(col, "width", FormatNumber(width));
    SetAttr(col, "customWidth", "1");
    m_impl->Touch(s.part);
}

double Workbook::ColumnWidth(int sheet, int column) const {
    const SheetState& s = m_impl->Sheet(sheet);
    xmlNode* cols = FirstChild(xmlDocGetRootElement(s.doc), "cols");
    // The first <col> covering the column gives its width; a column no <col> covers answers 0.
    for (xmlNode* col : Children(cols, "col"))
        if (column >= ToInt(Attr(col, "min"), 0) && column <= ToInt(Attr(col, "max"), 0))
            return std::atof(Attr(col, "width", "0").c_str());
    return 0;
}

void Workbook::SetRowHeight(int sheet, int row, double height) {
    // Up to 409; NaN is refused as well.
    if (row < 1 || row > kMaxRows || !(height >= 0 && height <= 409))
        Fail("Неверная высота строки.");
    SheetState& s = m_impl->Sheet(sheet);
    RowRec& node = s.cells->EnsureRow(row);
    // Written on the row's own attributes, the row being made if it has none.
    s.cells->SetRowAttr(node, "ht", FormatNumber(height));
    s.cells->SetRowAttr(node, "customHeight", "1");
    m_impl->Touch(s.part);
}

void Workbook::AutoFitColumns(int sheet, int firstColumn, int lastColumn) {
    SheetState& s = m_impl->Sheet(sheet);
    std::map<int, int> longest;
    std::vector<std::pair<int, int>> positions;
    // Positions are gathered first; each is then read through GetText.
    for (const RowRec& row : s.cells->Rows())
        for (const CellRec& cell : row.cells)
            positions.emplace_back(row.row, cell.column);
    for (const auto& pos : positions) {
        if (pos.second < firstColumn || pos.second > lastColumn)
            continue;
        // A merged cell's text spreads over its merge, not one column.
        bool merged = false;
        // Only merges wider than one column are passed over; a merge within one column counts.
        for (const Area& a : s.merges)
            merged = merged || (a.left != a.right && pos.first >= a.top && pos.first <= a.bottom &&
                                pos.second >= a.left && pos.second <= a.right);
        if (merged)
            continue;
        CString text = GetText(sheet, pos.first, pos.second);
        int line = 0, widest = 0;
        // The longest line in characters of the code page 1251 text, lines split by '\n'.
        for (char c : text.str()) {
            line = (c == '\n') ? 0 : line + 1;
            widest = std::max(widest, line);
        }
        longest[pos.second] = std::max(longest[pos.second], widest);
    }
    for (int c = firstColumn; c <= lastColumn; ++c) {
        auto it = longest.find(c);
        if (it != longest.end())
            SetColumnWidth(sheet, c, std::min(255.0, std::max(8.43, it->second * 1.1 + 2)));
    }
}

void Workbook::SetFitToPages(int sheet, int wide, int tall) {
    SheetState& s = m_impl->Sheet(sheet);
    xmlNode* root = xmlDocGetRootElement(s.doc);
    xmlNode* pr =
        EnsureChild(EnsureChild(root, "sheetPr", kSheetOrder), "pageSetUpPr", kSheetPrOrder);
    SetAttr(pr, "fitToPage", "1");
    EnsureChild(root, "pageMargins", kSheetOrder);
    xmlNode* setup = EnsureChild(root, "pageSetup", kSheetOrder);
    // Negative counts are written as 0.
    SetAttr(setup, "fitToWidth", std::to_string(std::max(0, wide)));
    SetAttr(setup, "fitToHeight", std::to_string(std::max(0, tall)));
    // A paper size present is kept.
    if (Attr(setup, "paperSize").empty())
        SetAttr(setup, "paperSize", "9");
    m_impl->Touch(s.part);
}

void Workbook::SetZoom(int sheet, int percent) {
    if (percent < 10 || percent > 400)
        Fail("Масштаб страницы должен быть от 10 до 400.");
    SheetState& s = m_impl->Sheet(sheet);
    xmlNode* root = xmlDocGetRootElement(s.doc);
    // Fitting is turned off, which FitToPages then reports as {-1, -1}.
    if (xmlNode* sheetPr = FirstChild(root, "sheetPr"))
        if (xmlNode* pr = FirstChild(sheetPr, "pageSetUpPr"))
            RemoveAttr(pr, "fitToPage");
    // pageMargins is made too when missing.
    EnsureChild(root, "pageMargins", kSheetOrder);
    SetAttr(EnsureChild(root, "pageSetup", kSheetOrder), "scale", std::to_string(percent));
    m_impl->Touch(s.part);
}

void Workbook::SetLandscape(int sheet, bool landscape) {
    SheetState& s = m_impl->Sheet(sheet);
    xmlNode* root = xmlDocGetRootElement(s.doc);
    EnsureChild(root, "pageMargins", kSheetOrder);
    SetAttr(EnsureChild(root, "pageSetup", kSheetOrder), "orientation",
            landscape ? "landscape" : "portrait");
    m_impl->Touch(s.part);
}

std::pair<int, int> Workbook::FitToPages(int sheet) const {
    const SheetState& s = m_impl->Sheet(sheet);
    xmlNode* root = xmlDocGetRootElement(s.doc);
    xmlNode* pr = FirstChild(FirstChild(root, "sheetPr"), "pageSetUpPr");
    // Not fitting gives {-1, -1}; fitToPage counts when "1" or "true".
    if (!pr || (Attr(pr, "fitToPage") != "1" && Attr(pr, "fitToPage") != "true"))
        return {-1, -1};
    xmlNode* setup = FirstChild(root, "pageSetup");
    // A missing count reads as 1.
    return {ToInt(Attr(setup, "fitToWidth", "1"), 1), ToInt(Attr(setup, "fitToHeight", "1"), 1)};
}

namespace {

std::string QuotedSheet(const std::string& utf8Name) {
    std::string quoted = "'";
    for (char c : utf8Name)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

void Workbook::SetPrintArea(int sheet, const Area& area) {
    Impl::CheckArea(area);
    Impl& m = *m_impl;
    SheetState& s = m.Sheet(sheet);
    xmlNode* root = m.Root(m.workbookPart);
    xmlNode* names =
        EnsureChild(root, "definedNames",
                    {"fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews",
                     "sheets", "functionGroups", "externalReferences", "definedNames", "calcPr"});
    xmlNode* found = nullptr;
    // The print area is the "_xlnm.Print_Area" name of the sheet's 0-based position; the last one
    // matching is rewritten.
    for (xmlNode* n : Children(names, "definedName"))
        if (Attr(n, "name") == "_xlnm.Print_Area" &&
            Attr(n, "localSheetId") == std::to_string(sheet - 1))
            found = n;
    if (!found) {
        found = xmlAddChild(names, NewElement(names, "definedName"));
        SetAttr(found, "name", "_xlnm.Print_Area");
        SetAttr(found, "localSheetId", std::to_string(sheet - 1));
    }
    auto absolute = [](int row, int column) {
        std::string name = RefName(row, column);
        size_t digits = name.find_first_of("0123456789");
        // The digits split the letters from the row: "B3" gives "$B$3".
        return "$" + name.substr(0, digits) + "$" + name.substr(digits);
    };
    // For a sheet named Data and A1:C10 this is "'Data'!$A$1:$C$10".
    std::string ref = QuotedSheet(Attr(s.entry, "name")) + "!" + absolute(area.top, area.left) +
                      ":" + absolute(area.bottom, area.right);
    // The old text of the name is replaced whole.
    xmlNodeSetContent(found, nullptr);
    xmlAddChild(found, xmlNewDocText(found->doc, BAD_CAST ref.c_str()));
    m.Touch(m.workbookPart);
}

void Workbook::ClearPrintArea(int sheet) {
    Impl& m = *m_impl;
    // The index is checked, refusing one without a sheet; the sheet's part is not read.
    m.Entry(sheet);
    xmlNode* names = FirstChild(m.Root(m.workbookPart), "definedNames");
    for (xmlNode* n : Children(names, "definedName"))
        if (Attr(n, "name") == "_xlnm.Print_Area" &&
            Attr(n, "localSheetId") == std::to_string(sheet - 1)) {
            xmlUnlinkNode(n);
            xmlFreeNode(n);
            // The workbook is marked only when a name was removed.
            m.Touch(m.workbookPart);
        }
}

bool Workbook::PrintArea(int sheet, Area* area) const {
    Impl& m = *m_impl;
    m.Entry(sheet);
    xmlNode* names = FirstChild(m.Root(m.workbookPart), "definedNames");
    for (xmlNode* n : Children(names, "definedName")) {
        if (Attr(n, "name") != "_xlnm.Print_Area" ||
            Attr(n, "localSheetId") != std::to_string(sheet - 1))
            continue;
        std::string text = TextOf(n);
        size_t bang = text.rfind('!');
        // The part after the last '!' with the dollars taken out: "'Data'!$A$1:$C$10" gives
        // A1:C10.
        std::string ref = bang == std::string::npos ? text : text.substr(bang + 1);
        ref.erase(std::remove(ref.begin(), ref.end(), '$'), ref.end());
        return ParseAreaRef(ref, area);
    }
    return false;
}

std::string Workbook::PartBytes(const std::string& name) const {
    Impl& m = *m_impl;
    for (size_t i = 0; i < m.entries.size(); ++i)
        if (m.entries[i].first == name)
            return m.dirty.count(name) ? m.SerializePart(name) : m.Bytes(i);
    return std::string();
}

std::vector<std::string> Workbook::PartNames() const {
    std::vector<std::string> out;
    // In entry order, parts added in memory last.
    for (const auto& [n, bytes] : m_impl->entries)
        out.push_back(n);
    return out;
}

}  // namespace QorSheet
