// The subject's part in the cache of variants, tasks and categories.
#include <algorithm>

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CSubject.h"
#include "CVariant.h"
#include "element/ElementRecord.h"
#include "results/CacheStatements.h"

namespace SCHEME {

namespace {

const char kNoVariants[] = "Перечень вариантов пуст";

}  // namespace

namespace CacheSql = QorDat::Internal::CacheSql;
using QorDat::Internal::StatementBatch;

// Works on the subject's variants whose code is in `variantCodes`, or on every variant when that
// list is empty. Each chosen variant adds its cacheable tasks and categories. The cache tables are
// created and the merges are run as one transaction. For example, codes {3} with variants coded 1
// and 3 merge only variant 3 and its units. Returns 0 with `kNoVariants` when the subject has no
// variants at all.
int CSubject::CacheVariants(std::vector<long>& variantCodes, CDatabase& database,
                            CString* error) const {
    CCommentCreater comment(error, "CSubject::CacheVariants");
    if (m_variants->Size() == 0) {
        comment.CreateComment(kNoVariants, 0);
        return 0;
    }
    std::vector<const CVariant*> variants;
    std::vector<CTask*> tasks;
    std::vector<CCategory*> categories;
    for (const _smart_ptr_t<CVariant>& variant : *m_variants) {
        // Null entries in the variant list are skipped, not reported.
        if (!variant)
            continue;
        if (!variantCodes.empty() && std::find(variantCodes.begin(), variantCodes.end(),
                                               variant->GetVariantCode()) == variantCodes.end())
            continue;
        variant->AddCacheableUnits(&tasks, &categories);
        variants.push_back(variant.get());
    }
    // A MERGE without rows is one the server refuses: tables with nothing to add are left out.
    const CDbDialect& dialect = database.GetDialect();
    StatementBatch batch;
    batch.Add(CacheSql::CreateCacheTables(dialect));
    if (!variants.empty())
        batch.Add(CacheSql::MergeVariants(dialect, variants));
    if (!tasks.empty())
        batch.Add(CacheSql::MergeTasks(dialect, tasks));
    if (!categories.empty())
        batch.Add(CacheSql::MergeCategories(dialect, categories));
    return QorDat::Internal::ExecuteInTransaction(database, comment, [&] { batch.Run(database); });
}

// Deletes the subject's cached categories, tasks and variants first, then removes the cache
// tables, all in one transaction. Returns 0 with `kNoVariants` when the subject has no variants.
int CSubject::ClearCache(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSubject::ClearCache");
    if (m_variants->Size() == 0) {
        comment.CreateComment(kNoVariants, 0);
        return 0;
    }
    StatementBatch batch = CacheSql::ClearSubject(m_subjectID);
    batch.Add(CacheSql::RemoveCacheTables(database.GetDialect()));
    return QorDat::Internal::ExecuteInTransaction(database, comment, [&] { batch.Run(database); });
}

}  // namespace SCHEME
