#pragma once

#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "QorUtilExport.h"

/// Named SQL selections described in an XML file beside the program. The host picks a group of
/// entries with an XPath expression, then reads each entry's `name`, its SQL (the element's
/// first child), its `addfunc` and the names it requires (`required`, separated by ";").
class QOR_UTIL_API Selector {
public:
    /// Keeps the file name (relative to the program's folder); nothing is read yet.
    explicit Selector(const char* filename = "");
    ~Selector();
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;

    /// Reads the file from the program's folder; a non-empty `filename` replaces the kept name.
    bool Open(std::string filename);
    bool IsOpen() const;
    /// The parser's description of the last `Open`.
    const char* GetError() const;
    /// The full path of the file after `Open`, the name given before.
    std::string GetFileName() const;

    /// Selects the entries the expression finds; false (and no entries) when it finds none or
    /// is not a valid expression.
    bool ResetSelection(const char* xpath);
    std::vector<std::string> GetNames() const;
    /// The entry's SQL, `addfunc` and required names; empty for an index outside the selection.
    std::string GetSql(int index) const;
    std::string GetAddFunc(int index) const;
    std::set<std::string> GetRequired(int index) const;
    /// `comboheader` of the first node the expression finds; empty when there is none.
    std::string GetComboName(const char* xpath) const;

private:
    pugi::xml_node _Entry(int index) const;

    std::string _fileName;
    pugi::xml_document _doc;
    pugi::xml_parse_result _result;
    pugi::xpath_node_set _selection;
    std::string _plainName;
};
