#pragma once

#include "CPage.h"

/// A page that may load its data later and may offer a data export.
class QOR_CONTROL_API CPageEx : public CPage {
public:
    explicit CPageEx(UINT templateId = 0, QWidget* parent = nullptr);
    ~CPageEx() override;

    /// FALSE here.
    virtual BOOL IsEnableDataExport();
    virtual void DoDataExport();
    int GetIsNeedLoad() const { return m_needLoad; }

protected:
    int m_needLoad = 0;
};
