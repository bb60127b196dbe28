#pragma once

#include "CDialog.h"
#include "ColoredStyles.h"

class QComboBox;
class QPushButton;
class QTextEdit;

/// Lists the colour styles of a host, the categories of the chosen style and the fonts of the
/// system, with the colour, effect and sample controls of a category.
class QOR_CONTROL_API CStyleSettings : public CDialog {
public:
    enum : UINT {
        IDD = 25007,
        IdStyle = 25005,
        IdCategory = 25007,
        IdFont = 25013,
        IdTextColor = 25009,
        IdBackColor = 25011,
        IdBold = 25015,
        IdItalic = 25014,
        IdUnderline = 25016,
        IdSample = 25020,
        IdFontDialog = 25019,
    };

    explicit CStyleSettings(QWidget* parent = nullptr);
    ~CStyleSettings() override;

    /// The host's styles (not owned); set before the dialog is shown.
    void SetStyles(QorControlLibrary::Colors::colored_styles_t* styles) { m_styles = styles; }

    void OnSelchangeStyle();
    void OnSelchangeCategory();
    void OnFontDialog();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    QComboBox* Combo(UINT id) const;

    QorControlLibrary::Colors::colored_styles_t* m_styles = nullptr;
};
