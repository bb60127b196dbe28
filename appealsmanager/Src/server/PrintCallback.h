#pragma once

// The print callback: the host tells it which appeals the next processing prints. Only the
// region and the appeals' identifier texts cross, never an address, and it only keeps them.
#include <vector>

#include "CString.h"
#include "QorAppealsManagerExport.h"
#include "SlotObject.h"

namespace AppealsManager {

class QOR_APPEALS_MANAGER_API PrintCallback : public SlotObject {
public:
    explicit PrintCallback(std::shared_ptr<const CallObserver> observer = nullptr);

    LONG GetRegion() const { return m_region; }
    const std::vector<CString>& GetAppealIds() const { return m_appealIds; }

protected:
    HRESULT Call(const SlotInfo& slot, const std::vector<Variant>& args, Variant* result) override;

private:
    LONG m_region = 0;
    std::vector<CString> m_appealIds;
};

}  // namespace AppealsManager
