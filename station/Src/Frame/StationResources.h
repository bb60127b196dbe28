#pragma once

// The station's commands and resources: every command with its menu text, key, toolbar place,
// the object that handles it and when it is enabled; the two menus and the toolbar built from
// them; the string table, the dialog sizes, the icons and the version texts.
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QSize>
#include <vector>

#include "CString.h"
#include "WinTypes.h"

namespace StationResources {

enum : UINT {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_FILE4 = 57619,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 32773,
    ID_VIEW_LIST = 32872,
    ID_ADD_SHEET = 32785,
    ID_DELETE_SHEET = 32786,
    ID_CHECK = 32793,
    ID_PREV_SHEET = 32784,
    ID_NEXT_SHEET = 32783,
    ID_RENUMBER = 32771,
    ID_OUTER_COLOR = 32788,
    ID_INNER_COLOR = 32791,
    ID_FORMAT = 32789,
    ID_ENTER_KEY = 32772,
    ID_NEXT_FIELD = 32777,
    ID_PREV_FIELD = 32778,
    ID_F6 = 32781,
    AFX_IDW_TOOLBAR = 59392,
    AFX_IDW_STATUS_BAR = 59393,
    IDR_MAINFRAME = 128,
    IDR_QUILLETTYPE = 129,
    IDD_ABOUTBOX = 100,
    IDD_QUILLET_FORM = 101,
    IDD_LIST = 130,
    IDD_CREATE = 131,
    IDD_FORMAT = 139,
};

/// Who answers a command (the framework's routing: view, document, frames, application).
enum class Handler { View, Document, ChildFrame, MainFrame, Application, None };

/// When a command may run.
enum class Enabling {
    Always,
    WithDocument,
    WithView,
    /// The new-commands-disabled flag is 0.
    NewAllowed,
    /// New allowed and, with a current document, at least two forms in it.
    DeleteAllowed,
    /// The recent-file list has the command's entry.
    WithRecentEntry,
    /// No handler: the key is taken and nothing happens.
    Nothing,
};

struct Command {
    UINT id;
    /// Menu text as the menus show it (empty: in no menu).
    const char* menuText;
    /// The accelerator; empty when the command has none.
    QKeySequence key;
    /// Position on toolbar 128, -1 when not there.
    int toolbarPosition;
    Handler handler;
    Enabling enabling;
    /// Checked in the menu while its bar is visible.
    bool checkable;
};

/// Every command of the station, in menu order.
const std::vector<Command>& Commands();
/// The command with the id; null when there is none.
const Command* FindCommand(UINT id);

/// The items of a menu: a command id or 0 for a separator.
struct Menu {
    const char* title;
    std::vector<UINT> items;
};
/// Menu 128 (no document) and 129 (a document open).
const std::vector<Menu>& MenuBar(UINT id);

/// Toolbar 128: nine positions, 0 a separator.
const std::vector<UINT>& ToolbarButtons();
/// The text under a toolbar button.
CString ToolbarText(UINT id);
/// The pixel size of a toolbar button image.
inline constexpr int ToolbarImageSize = 32;

/// The string table entry; empty when there is none.
CString LoadString(UINT id);
/// A command's prompt (the part before "\n") and tool tip (after it).
CString Prompt(UINT id);
CString ToolTip(UINT id);

/// The dialogs' font, "MS Sans Serif" 8 points; fontconfig gives its nearest match.
QFont DialogFont();
/// A dialog's size in dialog units and in pixels of its font ("MS Sans Serif", 8 points).
QSize DialogUnits(UINT id);
QSize DialogPixels(UINT id);

/// Icon 128 (main frame and dialogs) or 129 (documents); a command's toolbar image.
QIcon Icon(UINT id);
QIcon CommandIcon(UINT id);

/// The version resource.
inline constexpr char FileVersion[] = "14.2.140.1";
inline constexpr char ProductVersion[] = "14.0.0.0";
inline constexpr char ProductName[] = "Quillet";

}  // namespace StationResources
