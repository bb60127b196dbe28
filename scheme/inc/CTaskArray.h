#pragma once

// A variant's tasks, indexed by ID, by main number and by task type and number once linked.
#include "CCheckTypeArray.h"
#include "CString.h"
#include "CTask.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

namespace SCHEME {

class CVariant;
struct configuration_t;

class QOR_DAT_API CTaskArray : public _smart_array_t<CTask> {
public:
    /// The greatest task ID seen.
    static long LastTaskID;

    NumberIndex GetIdMap() const { return m_idMap; }
    NumberIndex GetMainNumberMap() const { return m_mainNumberMap; }
    /// Keyed by task type x 100 + number within the type.
    NumberIndex GetTaskNumberMap() const { return m_taskNumberMap; }

    _smart_ptr_t<CTask> GetByID(const long& id) const;
    /// Task type -1: by main number; otherwise by the number within that task type.
    _smart_ptr_t<CTask> GetByNumber(const long& number, const long& taskType) const;

    /// Links every task, sorts (DoSort1) and rebuilds the three indexes.
    int InitTaskArray(const CCheckTypeArray& checkTypes, const CVariant* variant,
                      const long& variantID, CString* err);
    template <class Scheme, class Variant>
    int InitTaskArray(const Scheme& scheme, const Variant& variant, CString* err) {
        const auto checkTypes = scheme.GetCheckTypes();
        return InitTaskArray(checkTypes ? *checkTypes : CCheckTypeArray(), &variant,
                             variant.GetVariantID(), err);
    }
    /// By task type, then number within the type; every task's categories by code.
    void DoSort1();
    /// By main number; every task's categories by code.
    void DoSort2();

    /// Reads past a count and that many task records.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);

private:
    void SortCategories();

    NumberIndex m_idMap;
    NumberIndex m_mainNumberMap;
    NumberIndex m_taskNumberMap;
};

}  // namespace SCHEME
