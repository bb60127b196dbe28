/*
 * Keeps the station's command, menu, toolbar, string and dialog tables as constant data in an
 * unnamed namespace and hands them out through lookup functions. Commands are found by a linear
 * scan of the command table. Strings, toolbar texts and dialog sizes come from ordered maps; an id
 * that is not there gives an empty string or an invalid size. A string entry may hold two parts
 * split at its first newline, which Prompt and ToolTip take apart. Icons are either the current
 * style's standard icons or small rounded squares with letters drawn by one helper.
 */
#include "StationResources.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <map>

namespace StationResources {

namespace {

using H = Handler;
using E = Enabling;

// clang-format off
const std::vector<Command> CommandTable = {
    {ID_FILE_NEW,           "&Создать\tCtrl+N",                QKeySequence(Qt::CTRL | Qt::Key_N),      0, H::Application, E::NewAllowed,      false},
    {ID_FILE_OPEN,          "&Открыть...\tCtrl+O",             QKeySequence(Qt::CTRL | Qt::Key_O),      1, H::Application, E::Always,          false},
    {ID_FILE_CLOSE,         "&Закрыть",                        QKeySequence(),                         -1, H::Document,    E::WithDocument,    false},
    {ID_FILE_SAVE,          "&Сохранить\tCtrl+S",              QKeySequence(Qt::CTRL | Qt::Key_S),      3, H::Document,    E::WithDocument,    false},
    {ID_FILE_SAVE_AS,       "&Сохранить как...",               QKeySequence(),                         -1, H::Document,    E::WithDocument,    false},
    {ID_FILE_PRINT_SETUP,   "&Настройка принтера...",          QKeySequence(),                         -1, H::Application, E::Always,          false},
    {ID_FILE_PRINT,         "&Печать...\tCtrl+P",              QKeySequence(Qt::CTRL | Qt::Key_P),      8, H::View,        E::WithView,        false},
    {ID_FILE_PRINT_DIRECT,  "",                                QKeySequence(),                         -1, H::View,        E::WithView,        false},
    {ID_FILE_PRINT_PREVIEW, "&Предварительный просмотр",       QKeySequence(),                         -1, H::View,        E::WithView,        false},
    {57616,                 "Последний документ",              QKeySequence(),                         -1, H::Application, E::WithRecentEntry, false},
    {57617,                 "",                                QKeySequence(),                         -1, H::Application, E::WithRecentEntry, false},
    {57618,                 "",                                QKeySequence(),                         -1, H::Application, E::WithRecentEntry, false},
    {57619,                 "",                                QKeySequence(),                         -1, H::Application, E::WithRecentEntry, false},
    {ID_APP_ABOUT,          "&О программе...",                 QKeySequence(),                         -1, H::Application, E::Always,          false},
    {ID_APP_EXIT,           "&Выход",                          QKeySequence(),                         -1, H::Application, E::Always,          false},
    {ID_VIEW_TOOLBAR,       "&Панель инструментов",            QKeySequence(),                         -1, H::MainFrame,   E::Always,          true},
    {ID_VIEW_STATUS_BAR,    "&Строка состояния",               QKeySequence(),                         -1, H::MainFrame,   E::Always,          true},
    {ID_VIEW_LIST,          "&Список бланков",                 QKeySequence(),                         -1, H::MainFrame,   E::Always,          true},
    {ID_ADD_SHEET,          "&Добавить бланк\tCtrl + Insert",  QKeySequence(Qt::CTRL | Qt::Key_Insert), 5, H::View,        E::NewAllowed,      false},
    {ID_DELETE_SHEET,       "&Удалить бланк\tCtrl+Delete",     QKeySequence(Qt::CTRL | Qt::Key_Delete), 6, H::View,        E::DeleteAllowed,   false},
    {ID_CHECK,              "&Проверить бланки\tF10",          QKeySequence(Qt::Key_F10),               7, H::Document,    E::WithDocument,    false},
    {ID_PREV_SHEET,         "&Предыдущий бланк\tPgUp",         QKeySequence(Qt::Key_PageUp),           -1, H::View,        E::WithView,        false},
    {ID_NEXT_SHEET,         "&Следующий бланк\tPgDn",          QKeySequence(Qt::Key_PageDown),         -1, H::View,        E::WithView,        false},
    {ID_RENUMBER,           "Перенумеровать",                  QKeySequence(),                         -1, H::Document,    E::WithDocument,    false},
    {ID_OUTER_COLOR,        "&Цвет внешней рамки",             QKeySequence(),                         -1, H::MainFrame,   E::Always,          false},
    {ID_INNER_COLOR,        "&Цвет внутренней рамки",          QKeySequence(),                         -1, H::MainFrame,   E::Always,          false},
    {ID_FORMAT,             "&Формат файла",                   QKeySequence(),                         -1, H::MainFrame,   E::Always,          false},
    {ID_ENTER_KEY,          "",                                QKeySequence(Qt::Key_Return),           -1, H::View,        E::WithView,        false},
    {ID_NEXT_FIELD,         "",                                QKeySequence(Qt::Key_Tab),              -1, H::View,        E::WithView,        false},
    {ID_PREV_FIELD,         "",                                QKeySequence(Qt::SHIFT | Qt::Key_Tab),  -1, H::View,        E::WithView,        false},
    {ID_F6,                 "",                                QKeySequence(Qt::Key_F6),               -1, H::None,        E::Nothing,         false},
};

// The three submenus below appear unchanged in both menu bars, so a change here shows with and
// without a document.
const std::vector<UINT> ViewMenu = {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_LIST};
const std::vector<UINT> OptionsMenu = {ID_OUTER_COLOR, ID_INNER_COLOR, ID_FORMAT};
const std::vector<UINT> HelpMenu = {ID_APP_ABOUT};

// The menu bar without a document: a 0 item is a separator, and only the first recent-file id is
// listed here.
const std::vector<Menu> MainMenu = {
    {"&Файл", {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_PRINT_SETUP, 0, ID_FILE_MRU_FILE1, 0, ID_APP_EXIT}},
    {"&Вид", ViewMenu},
    {"&Опции", OptionsMenu},
    {"&Справка", HelpMenu},
};

// The menu bar while a document is open; it adds the document commands under File and the whole
// edit menu.
const std::vector<Menu> DocumentMenu = {
    {"&Файл", {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, 0,
               ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, 0, ID_FILE_MRU_FILE1, 0,
               ID_APP_EXIT}},
    {"&Правка", {ID_ADD_SHEET, ID_DELETE_SHEET, ID_CHECK, ID_PREV_SHEET, ID_NEXT_SHEET, ID_RENUMBER}},
    {"&Вид", ViewMenu},
    {"&Опции", OptionsMenu},
    {"&Справка", HelpMenu},
};

// Each command's toolbarPosition in the command table is its index in this vector, counting
// separators: ID_FILE_SAVE has position 3 and ID_ADD_SHEET has 5. Moving a button here means
// changing that column as well.
const std::vector<UINT> Toolbar = {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_SAVE, 0,
                                   ID_ADD_SHEET, ID_DELETE_SHEET, ID_CHECK, ID_FILE_PRINT};

// Only the seven buttons listed here have a caption; a separator id 0 or any other id gets an
// empty text.
const std::map<UINT, const char*> ToolbarTexts = {
    {ID_FILE_NEW, "Создать"},    {ID_FILE_OPEN, "Открыть"},     {ID_FILE_SAVE, "Сохранить"},
    {ID_ADD_SHEET, "Добавить"},  {ID_DELETE_SHEET, "Удалить"},  {ID_CHECK, "Проверить"},
    {ID_FILE_PRINT, "Печать"},
};

// Keys are command ids and other ids from the header's enum, such as 32785 for ID_ADD_SHEET. A
// text with a newline is split by Prompt and ToolTip; one without a newline is only a prompt.
const std::map<UINT, const char*> StringTable = {
    {128,   "Quillet"},
    {129,   "\nQZ\nQZ\n\n\nQuillet.Document\nQZ Document"},
    {32771, "Перенумеровать бланки\nПеренумеровать"},
    {32783, "Следующий бланк\nСледующий"},
    {32784, "Предыдущий бланк\nПредыдущий"},
    {32785, "Добавить бланк\nДобавить"},
    {32786, "Удалить бланк\nУдалить"},
    {32788, "Цвет внешней рамки\nЦвет внешней рамки"},
    {32789, "Формат файла\nФормат"},
    {32790, "Цвет внутренней рамки\nЦвет внутренней рамки"},
    {32791, "Цвет внутренней рамки\nЦвет внутренней рамки"},
    {32793, "Проверить бланки\nПроверить"},
    {32872, "Отображает или скрывает список бланков"},
    {57345, "Готов"},
    {57346, "Готов"},
    {57600, "Создание нового документа\nСоздать"},
    {57601, "Открытие документа\nОткрыть"},
    {57602, "Закрытие текущего документа"},
    {57603, "Сохранение текущего документа\nСохранить"},
    {57604, "Сохранение текущего документа под новым именем"},
    {57606, "Настройка свойств принтера"},
    {57607, "Печать текущего документа\nПечать"},
    {57609, "Предварительный просмотр\nПредварительный просмотр"},
    {57616, "Открыть последний документ"},
    {57664, "Краткая информация о программе"},
    {57665, "Завершение работы с программой\nВыход"},
    {59136, "EXT"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {59140, "OVR"},
    {59141, "REC"},
    {59392, "Отображает или скрывает панель инструментов"},
    {59393, "Отображает или скрывает строку состояния"},
    {59394, "Загружается файл..."},
    {59395, "Сохраняется файл..."},
    {59396, "Проверяется файл..."},
};

// Sizes are in dialog units, not pixels; DialogPixels turns them into pixels with the base units
// below.
const std::map<UINT, QSize> Dialogs = {
    {IDD_ABOUTBOX, {235, 50}}, {IDD_QUILLET_FORM, {150, 100}}, {IDD_LIST, {120, 180}},
    {IDD_CREATE, {313, 179}},  {IDD_FORMAT, {198, 103}},
};
// clang-format on

// Dialog base units of "MS Sans Serif" 8 points: a unit is a quarter of the average character
// width across and an eighth of the height down.
constexpr int BaseUnitX = 6;
constexpr int BaseUnitY = 13;

// Draws a ToolbarImageSize-square image (32 pixels) with a filled rounded square and the text
// centred on it in bold white, on a transparent ground.
QPixmap Letters(const QString& text, const QColor& colour) {
    QPixmap pixmap(ToolbarImageSize, ToolbarImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    // Inset by one pixel on every side, so the 30-by-30 square ends one pixel short of the
    // 32-pixel edge and antialiasing is not clipped.
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // Two letters such as "QZ" get a 13-pixel font so they fit side by side; a single sign such as
    // "+" or "Q" gets 20 pixels.
    font.setPixelSize(text.size() > 1 ? 13 : 20);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

}  // namespace

// The vector is a namespace-level constant, so the reference and any pointer into it stay valid
// for the whole run.
const std::vector<Command>& Commands() {
    return CommandTable;
}

// Linear scan in table order; with no entry for the id the result is null, which callers must
// check.
const Command* FindCommand(UINT id) {
    for (const Command& command : CommandTable)
        if (command.id == id)
            return &command;
    return nullptr;
}

const std::vector<Menu>& MenuBar(UINT id) {
    // Only IDR_QUILLETTYPE selects the document menu; IDR_MAINFRAME and every other id give the
    // menu without a document.
    return id == IDR_QUILLETTYPE ? DocumentMenu : MainMenu;
}

const std::vector<UINT>& ToolbarButtons() {
    return Toolbar;
}

CString ToolbarText(UINT id) {
    const auto found = ToolbarTexts.find(id);
    // Converts the stored text to a CString on each call; an unknown id gives an empty CString.
    return found == ToolbarTexts.end() ? CString() : CString(found->second);
}

// Unknown ids give an empty CString, and Prompt and ToolTip then give empty results too.
CString LoadString(UINT id) {
    const auto found = StringTable.find(id);
    return found == StringTable.end() ? CString() : CString(found->second);
}

CString Prompt(UINT id) {
    const CString text = LoadString(id);
    // Example: 32785 holds "Добавить бланк\nДобавить", so the cut is at index 14 and the prompt is
    // "Добавить бланк"; 57602 has no newline, so its whole text is the prompt.
    const int cut = text.Find('\n');
    return cut < 0 ? text : text.Left(cut);
}

CString ToolTip(UINT id) {
    const CString text = LoadString(id);
    // The tool tip is everything after the first newline: "Добавить" for 32785. A text without a
    // newline gives an empty tip, not the prompt.
    const int cut = text.Find('\n');
    return cut < 0 ? CString() : text.Mid(cut + 1);
}

QFont DialogFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QSize DialogUnits(UINT id) {
    const auto found = Dialogs.find(id);
    // An unknown id gives a default QSize, which is invalid (-1 by -1).
    return found == Dialogs.end() ? QSize() : found->second;
}

QSize DialogPixels(UINT id) {
    const QSize units = DialogUnits(id);
    // Integer division truncates: the about box's 235 by 50 units becomes 235*6/4 = 352 by 50*13/8
    // = 81 pixels. An unknown id keeps -1 by -1, since -6/4 and -13/8 both truncate to -1.
    return QSize(units.width() * BaseUnitX / 4, units.height() * BaseUnitY / 8);
}

QIcon Icon(UINT id) {
    // IDR_QUILLETTYPE gets a green "QZ" square; every other id, the main frame's included, gets a
    // blue "Q".
    return QIcon(
        Letters(id == IDR_QUILLETTYPE ? QStringLiteral("QZ") : QStringLiteral("Q"),
                id == IDR_QUILLETTYPE ? QColor(0x2E, 0x6B, 0x3A) : QColor(0x1F, 0x3F, 0x7F)));
}

QIcon CommandIcon(UINT id) {
    // The standard icons depend on the application's current style, so they can differ between
    // platforms; ids without a toolbar image fall to the default and get a null icon.
    QStyle* style = QApplication::style();
    switch (id) {
        case ID_FILE_NEW:
            return style->standardIcon(QStyle::SP_FileIcon);
        case ID_FILE_OPEN:
            return style->standardIcon(QStyle::SP_DialogOpenButton);
        case ID_FILE_SAVE:
            return style->standardIcon(QStyle::SP_DialogSaveButton);
        case ID_ADD_SHEET:
            return QIcon(Letters(QStringLiteral("+"), QColor(0x2E, 0x6B, 0x3A)));
        case ID_DELETE_SHEET:
            return QIcon(Letters(QStringLiteral("−"), QColor(0x9F, 0x1F, 0x1F)));
        case ID_CHECK:
            return style->standardIcon(QStyle::SP_DialogApplyButton);
        case ID_FILE_PRINT:
            return QIcon(Letters(QStringLiteral("P"), QColor(0x40, 0x40, 0x40)));
        default:
            return QIcon();
    }
}

}  // namespace StationResources
