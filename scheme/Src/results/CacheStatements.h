#pragma once

// The statements that fill and clear the cache of a subject's variants, tasks and categories, in
// the form SQL Server is sent them, with every value bound (exported for the tests).
#include <vector>

#include "QorDatExport.h"
#include "admin/StatementBatch.h"

class CDbDialect;

namespace SCHEME {
class CCategory;
class CTask;
class CVariant;
}  // namespace SCHEME

namespace QorDat::Internal::CacheSql {

/// The procedures around filling and clearing the cache, called without arguments.
QOR_DAT_API Statement CreateCacheTables(const CDbDialect& dialect);
QOR_DAT_API Statement RemoveCacheTables(const CDbDialect& dialect);
/// One MERGE for all the rows; the lists must not be empty.
QOR_DAT_API Statement MergeVariants(const CDbDialect& dialect,
                                    const std::vector<const SCHEME::CVariant*>& variants);
QOR_DAT_API Statement MergeTasks(const CDbDialect& dialect,
                                 const std::vector<SCHEME::CTask*>& tasks);
QOR_DAT_API Statement MergeCategories(const CDbDialect& dialect,
                                      const std::vector<SCHEME::CCategory*>& categories);
/// The subject's categories, tasks and variants, in this order (the tables refer to each
/// other that way).
QOR_DAT_API StatementBatch ClearSubject(long subjectID);

}  // namespace QorDat::Internal::CacheSql
