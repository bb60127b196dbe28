/*
 * Holds which project kind is open. OpenProject looks the kind up in ProjectKinds by full name or
 * by code, then stores its names together with the given use and type. CloseProject resets them to
 * ptNone, puNone and empty names. Failures return 0 with a message in error; success returns 1.
 */
#include "CQorProjectSetting.h"

#include "QorProjectKinds.h"

CQorProjectSetting::~CQorProjectSetting() {
    CloseProject();
}

int CQorProjectSetting::OpenProject(const CString& name, ProjectUse use, CString& error) {
    const ProjectKinds::Names* kind = ProjectKinds::ByFullName(name);
    if (!kind) {
        error.Format("Не известное называние проекта '%s'", name.GetString());
        return 0;
    }
    return OpenProject(ProjectType(kind->code), use, error);
}

int CQorProjectSetting::OpenProject(ProjectType type, ProjectUse use, CString& error) {
    // Closing first means a failed open leaves no project open, not the previous one.
    CloseProject();
    const ProjectKinds::Names* kind = ProjectKinds::ByCode(type);
    if (!kind) {
        error.Format("Неизвестный тип проекта (%d)", int(type));
        return 0;
    }
    m_name = kind->fullName;
    m_shortName = kind->shortName;
    m_use = use;
    m_type = type;
    return 1;
}

void CQorProjectSetting::CloseProject() {
    m_type = ptNone;
    m_use = puNone;
    m_name.Empty();
    m_shortName.Empty();
}

int CQorProjectSetting::LoadSetting(CString& /*error*/) {
    return 1;
}

int CQorProjectSetting::SaveSetting(CString& /*error*/) {
    return 1;
}
