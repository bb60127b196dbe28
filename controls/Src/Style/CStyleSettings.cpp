/*
 * Builds a style-settings dialog in code on a grid. Labels sit in the first column, with the
 * style, category and font lists, two colour buttons, bold, italic and underline toggles, a sample
 * text, and OK and Cancel. Each control gets its dialog id as it is added, and the constructor
 * then finds the lists and the font button again by id to connect them. OnInitDialog fills the
 * fonts and, when m_styles is given, the styles; choosing a style fills its categories. Each list
 * item carries the address of the settings or canvas it names, read back as a pointer when the
 * choice changes.
 */
#include "CStyleSettings.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "DialogItems.h"

using namespace QorControlLibrary::Colors;

namespace {

// The colour is kept in the button's "color" property, the only place the chosen colour is
// recorded; ColorButton reads it back as the dialog's starting colour.
void ShowColor(QPushButton* button, const QColor& color) {
    QPixmap swatch(32, 12);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
    button->setProperty("color", color);
}

/// A button that shows a colour and lets the operator pick another.
QPushButton* ColorButton(QWidget* parent, const QColor& color) {
    auto* button = new QPushButton(parent);
    ShowColor(button, color);
    QObject::connect(button, &QPushButton::clicked, button, [button] {
        const QColor chosen =
            QColorDialog::getColor(button->property("color").value<QColor>(), button);
        // A cancelled colour dialog returns an invalid colour and leaves the button as it was.
        if (chosen.isValid())
            ShowColor(button, chosen);
    });
    return button;
}

}  // namespace

CStyleSettings::CStyleSettings(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle(QorControl::ToQt("Диалоговое окно"));
    auto* grid = new QGridLayout(this);
    auto label = [this, grid](const char* text, int row, int column) {
        grid->addWidget(new QLabel(QorControl::ToQt(text), this), row, column);
    };
    // Each control gets its id before it joins the grid, so GetDlgItem and Combo can find it
    // afterwards; span widens it over neighbouring columns.
    auto add = [grid](QWidget* control, UINT id, int row, int column, int span = 1) {
        QorControl::SetDlgCtrlID(control, id);
        grid->addWidget(control, row, column, 1, span);
    };
    label("Стиль", 0, 0);
    add(new QComboBox(this), IdStyle, 0, 1, 3);
    label("Категории", 1, 0);
    add(new QComboBox(this), IdCategory, 1, 1, 3);
    label("Шрифт", 2, 0);
    add(new QComboBox(this), IdFont, 2, 1, 2);
    add(new QPushButton(QStringLiteral("..."), this), IdFontDialog, 2, 3);
    label("Цвет штрифта", 3, 0);
    add(ColorButton(this, Qt::black), IdTextColor, 3, 1);
    label("Цвет фона", 4, 0);
    add(ColorButton(this, Qt::white), IdBackColor, 4, 1);
    // The three toggles sit side by side in columns 1 to 3 of row 5.
    int column = 1;
    for (auto [text, id] : {std::pair{"Ж", UINT(IdBold)}, std::pair{"К", UINT(IdItalic)},
                            std::pair{"Ч", UINT(IdUnderline)}}) {
        auto* button = new QPushButton(QorControl::ToQt(text), this);
        button->setCheckable(true);
        add(button, id, 5, column++);
    }
    label("Пример", 6, 0);
    add(new QTextEdit(this), IdSample, 6, 1, 3);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    add(ok, IDOK, 7, 2);
    add(cancel, IDCANCEL, 7, 3);

    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // These lookups need the add calls above to have run first. activated fires only on a choice
    // by the operator, not on setCurrentIndex.
    QObject::connect(Combo(IdStyle), &QComboBox::activated, this, [this] { OnSelchangeStyle(); });
    QObject::connect(Combo(IdCategory), &QComboBox::activated, this,
                     [this] { OnSelchangeCategory(); });
    QObject::connect(qobject_cast<QPushButton*>(GetDlgItem(IdFontDialog)), &QPushButton::clicked,
                     this, [this] { OnFontDialog(); });
}

CStyleSettings::~CStyleSettings() = default;

QComboBox* CStyleSettings::Combo(UINT id) const {
    return qobject_cast<QComboBox*>(GetDlgItem(id));
}

void CStyleSettings::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BOOL CStyleSettings::OnInitDialog() {
    CDialog::OnInitDialog();
    // The fonts the system knows, in its own order.
    Combo(IdFont)->addItems(QFontDatabase::families());
    if (m_styles) {
        QComboBox* styles = Combo(IdStyle);
        // Item data holds the address of each settings entry inside *m_styles, so those entries
        // must stay in place while the dialog is open.
        for (auto& [style, settings] : *m_styles)
            styles->addItem(QorControl::ToQt(style.name),
                            QVariant::fromValue(reinterpret_cast<quintptr>(&settings)));
        if (styles->count() > 0) {
            styles->setCurrentIndex(0);
            // Called directly because setting the index in code does not emit activated.
            OnSelchangeStyle();
        }
    }
    return TRUE;
}

void CStyleSettings::OnSelchangeStyle() {
    QComboBox* styles = Combo(IdStyle);
    QComboBox* categories = Combo(IdCategory);
    // Cleared first, so with no style chosen or no settings behind it the category list stays
    // empty.
    categories->clear();
    if (styles->currentIndex() < 0)
        return;
    auto* settings =
        reinterpret_cast<_colored_font_settings_t*>(styles->currentData().value<quintptr>());
    if (!settings)
        return;
    for (auto& [category, canvas] : *settings)
        categories->addItem(QorControl::ToQt(category.name),
                            QVariant::fromValue(reinterpret_cast<quintptr>(&canvas)));
    if (categories->count() > 0)
        categories->setCurrentIndex(0);
}

void CStyleSettings::OnSelchangeCategory() {}

void CStyleSettings::OnFontDialog() {
    // The choice is only looked at, not taken over.
    bool chosen = false;
    QFontDialog::getFont(&chosen, font(), this);
}
