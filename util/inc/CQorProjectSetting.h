#pragma once

#include "CString.h"
#include "QorUtilExport.h"

/// The testing programme a host works for: 1 "Тарвекс", 2 "Лумекс", 3 "Тимарон", 4 "ВАРМ",
/// with short names; closed (type 0) until a programme is opened.
class QOR_UTIL_API CQorProjectSetting {
public:
    enum ProjectType : int32_t { ptNone = 0, ptTarvex = 1, ptLumex = 2, ptTimaron = 3, ptVarm = 4 };
    /// Stored as given; the library gives the codes no meaning.
    enum ProjectUse : int32_t { puNone = 0 };

    CQorProjectSetting() = default;
    CQorProjectSetting(const CQorProjectSetting& other) = default;
    CQorProjectSetting& operator=(const CQorProjectSetting& other) = default;
    virtual ~CQorProjectSetting();

    /// Opens the programme whose full name matches byte for byte; 0 with
    /// "Не известное называние проекта '...'" (the setting unchanged) when none does.
    virtual int OpenProject(const CString& name, ProjectUse use, CString& error);
    /// Closes, then opens programme `type`; 0 with "Неизвестный тип проекта (N)" and the setting
    /// closed for another type.
    virtual int OpenProject(ProjectType type, ProjectUse use, CString& error);
    virtual void CloseProject();
    virtual int LoadSetting(CString& error);
    virtual int SaveSetting(CString& error);

    ProjectType GetProjectTypeId() const { return m_type; }
    ProjectUse GetProjectUse() const { return m_use; }
    CString GetProjectName() const { return m_name; }
    CString GetProjectShortName() const { return m_shortName; }

private:
    ProjectType m_type = ptNone;
    ProjectUse m_use = puNone;
    CString m_name;
    CString m_shortName;
};
