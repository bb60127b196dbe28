#include "Selector.h"

#include <boost/tokenizer.hpp>

#include "ModulePath.h"
#include "UtilSystemInternal.h"

Selector::Selector(const char* filename)
    : _fileName(filename ? filename : ""), _plainName(_fileName) {}

Selector::~Selector() = default;

bool Selector::Open(std::string filename) {
    if (!filename.empty())
        _plainName = filename;
    // The plain name is kept apart, so opening again without a name reads the same file instead
    // of putting the program folder in front of the full path a second time.
    _fileName = std::string(Platform::ProgramFolder().GetString()) + "/" + _plainName;
    _selection = pugi::xpath_node_set();
    _result = _doc.load_file(QorUtil::Internal::SystemDiskPath(_fileName).c_str(),
                             pugi::parse_default, pugi::encoding_auto);
    if (!_result)
        _doc.reset();  // nothing of a half-read file is offered
    return static_cast<bool>(_result);
}

bool Selector::IsOpen() const {
    return static_cast<bool>(_result);
}

const char* Selector::GetError() const {
    return _result.description();
}

std::string Selector::GetFileName() const {
    return _fileName;
}

bool Selector::ResetSelection(const char* xpath) {
    _selection = pugi::xpath_node_set();
    if (!xpath)
        return false;
    try {
        _selection = _doc.select_nodes(xpath);
        // A reverse axis or a union comes back in another order; entries are indexed in the
        // order they stand in the file.
        _selection.sort();
    } catch (const pugi::xpath_exception&) {
        _selection = pugi::xpath_node_set();
    }
    return !_selection.empty();
}

pugi::xml_node Selector::_Entry(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _selection.size())
        return pugi::xml_node();
    return _selection[static_cast<size_t>(index)].node();
}

std::vector<std::string> Selector::GetNames() const {
    std::vector<std::string> names;
    names.reserve(_selection.size());
    for (const pugi::xpath_node& entry : _selection)
        names.emplace_back(entry.node().attribute("name").value());
    return names;
}

std::string Selector::GetSql(int index) const {
    return _Entry(index).first_child().value();
}

std::string Selector::GetAddFunc(int index) const {
    return _Entry(index).attribute("addfunc").value();
}

std::set<std::string> Selector::GetRequired(int index) const {
    const std::string required = _Entry(index).attribute("required").value();
    boost::char_separator<char> separator(";");
    boost::tokenizer<boost::char_separator<char>> parts(required, separator);
    return std::set<std::string>(parts.begin(), parts.end());
}

std::string Selector::GetComboName(const char* xpath) const {
    if (!xpath)
        return std::string();
    try {
        pugi::xpath_node first = _doc.select_node(xpath);
        return first.node().attribute("comboheader").value();
    } catch (const pugi::xpath_exception&) {
        return std::string();
    }
}
