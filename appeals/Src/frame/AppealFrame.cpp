// Window types, host objects, key table 5030 and the texts shared by the appeal dialogs.
#include "AppealFrame.h"

#include <cxxabi.h>

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "AppealUtils.h"
#include "CAppeal.h"
#include "Logging.h"

namespace AppealFrame {

// Maps a window type to the mask of appeal types it lists. Appeal windows use the fixed mask 3,
// rechecks combine two types, reviews take composition only, and any other type gets 0.
long WindowTypeMask(long windowType) {
    using AppealUtils::ConvertToMask;
    switch (windowType) {
        case WindowAppeal:
            return 3;
        case WindowRecheck:
            return ConvertToMask(AppealUtils::RegionalRecheck) |
                   ConvertToMask(AppealUtils::Recheck);
        case WindowReview:
            return ConvertToMask(AppealUtils::Composition);
        default:
            return 0;
    }
}

// An unknown window type gives an empty word.
CString WindowTypeWord(long windowType) {
    switch (windowType) {
        case WindowAppeal:
            return "апелляция";
        case WindowRecheck:
            return "перепроверка";
        case WindowReview:
            return "пересмотр";
        default:
            return CString();
    }
}

const CEnum& OfferedAppealTypes() {
    // The table is built once, on first use, from AppealTypeTexts in its order, and later calls
    // return the same table.
    static const CEnum offered = [] {
        CEnum table;
        // Type 3 rechecks come from outside; the dialogs serve them but never create one.
        for (const CEnum::CItem& item : AppealTypeTexts())
            if (item.code != AppealUtils::Recheck)
                table.Add(item);
        return table;
    }();
    return offered;
}

namespace {

// __cxa_demangle allocates with malloc, so the result is released with free. When demangling
// fails, the mangled name is returned instead.
std::string ClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

// Checks the objects in order and stops at the first null one. It logs that object's name under
// the dialog's demangled class name and returns the name. It returns null when every object is
// set, and only then may the dialog open.
const char* MissingHostObject(const std::type_info& dialog,
                              const std::vector<HostObject>& objects) {
    for (const HostObject& required : objects) {
        if (required.object)
            continue;
        const std::string name = ClassName(dialog);
        const std::string function = name + "::DoModal";
        QorUtilLibrary::Logging::Trace(QorUtilLibrary::Logging::Level::Error, "QorControlAC",
                                       "Src\\AppealFrame", function.c_str(), __LINE__,
                                       "%s: не задан объект %s, диалог не открыт.\r\n",
                                       name.c_str(), required.name);
        return required.name;
    }
    return nullptr;
}

// Only AcceleratorTableId has keys; any other identifier gets a shared empty table.
const std::vector<AcceleratorKey>& AcceleratorTable(UINT tableId) {
    // clang-format off
    static const std::vector<AcceleratorKey> table5030 = {
        {(Qt::CTRL | Qt::Key_F).toCombined(), ID_ACCEL_CTRL_F},
        {Qt::Key_F1, ID_ACCEL_F1},   {Qt::Key_F2, ID_ACCEL_F2},   {Qt::Key_F3, ID_ACCEL_F3},
        {Qt::Key_F4, ID_ACCEL_F4},   {Qt::Key_F5, ID_ACCEL_F5},   {Qt::Key_F6, ID_ACCEL_F6},
        {Qt::Key_F7, ID_ACCEL_F7},   {Qt::Key_F8, ID_ACCEL_F8},   {Qt::Key_F9, ID_ACCEL_F9},
        {Qt::Key_F10, ID_ACCEL_F10}, {Qt::Key_F11, ID_ACCEL_F11}, {Qt::Key_F12, ID_ACCEL_F12},
        {(Qt::CTRL | Qt::Key_P).toCombined(), ID_ACCEL_CTRL_P},
        {(Qt::CTRL | Qt::Key_V).toCombined(), ID_ACCEL_CTRL_V},
    };
    // clang-format on
    static const std::vector<AcceleratorKey> none;
    return tableId == AcceleratorTableId ? table5030 : none;
}

// Each key is bound to the first binding whose command matches and whose handler is set, so a key
// never gets two shortcuts. Keys without such a binding are left out. The shortcuts are children
// of the dialog, which frees them, and they act only while its window is active.
void InstallAccelerators(QWidget* dialog, const std::vector<CommandBinding>& bindings) {
    for (const AcceleratorKey& key : AcceleratorTable(AcceleratorTableId)) {
        for (const CommandBinding& binding : bindings) {
            if (binding.first != key.command || !binding.second)
                continue;
            auto* shortcut = new QShortcut(QKeySequence(key.key), dialog);
            shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QShortcut::activated, dialog, binding.second);
            break;
        }
    }
}

}  // namespace AppealFrame

CString FormatWithInt(const char* format, int value) {
    CString text;
    text.Format(format, value);
    return text;
}

CString FormatWithText(const char* format, const CString& value) {
    CString text;
    text.Format(format, value.GetString());
    return text;
}

CStoredChangeFlag::~CStoredChangeFlag() = default;

// The search starts at the widget itself and walks up the parents; the first CStoredChangeFlag
// found is used.
CStoredChangeFlag* CStoredChangeFlag::Find(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* flag = dynamic_cast<CStoredChangeFlag*>(w))
            return flag;
    return nullptr;
}
