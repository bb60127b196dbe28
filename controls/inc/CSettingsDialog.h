#pragma once

#include "CPropertySheet.h"

/// The settings sheet "Настройки" into which a host puts its pages. Its OK button reads
/// "Применить" and stands where Cancel stood, Cancel reads "Отменить"; Apply is hidden.
class QOR_CONTROL_API CSettingsDialog : public CPropertySheet {
public:
    explicit CSettingsDialog(QWidget* parent = nullptr);
    ~CSettingsDialog() override;

    /// The tab text of a page.
    void SetPageTitle(int page, const CString& title);

protected:
    BOOL OnInitDialog() override;
};
