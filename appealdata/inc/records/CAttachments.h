#pragma once

// The files attached to one owner as the attachment dialog walks them: each entry with its name,
// content and the database action it waits for. Initiating, the entry operations and storing
// are the appeal data library's.
#include <vector>

#include "CData.h"
#include "CGuid.h"
#include "CObjectIdentity.h"
#include "CString.h"
#include "DatabaseAction.h"
#include "QorACExport.h"
#include "_smart_ptr_t.h"

class CDatabase;

class QOR_AC_API CAttachments {
public:
    /// One attached file.
    struct Entry {
        CString id;
        CString name;
        _smart_ptr_t<CData> data;
        Database::ActionType action = Database::None;
    };

    CAttachments() : m_ObjectID(CString()) {}
    CAttachments(const CAttachments&) = default;
    CAttachments& operator=(const CAttachments&) = default;

    const int& IsInitiated() const { return m_Initiated; }
    const long& GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    const CGuid& GetObjectID() const { return m_ObjectID; }
    void SetObjectID(const CGuid& value) { m_ObjectID = value; }
    void UpdateForeignKey(long region, CGuid id) {
        m_RegionCode = region;
        m_ObjectID = id;
    }
    unsigned long Size() const { return static_cast<unsigned long>(m_Entries.size()); }

    /// Reads the owner's stored files (region `region`, object type `type`, identifier `id`).
    /// (QorAC)
    int Initiate(long& region, ObjectType::Codes type, CGuid& id, CDatabase& database,
                 CString* error);
    /// A new file waiting to be stored. (QorAC)
    int Add(const CString& name, const CString& originalName, const void* data, unsigned long size,
            CString* error);
    /// The entry at `index`: its name, content (owned by the collection) and action. (QorAC)
    int GetAt(unsigned long index, CString& name, const void*& data, unsigned long& size,
              Database::ActionType& action) const;
    /// New content for the entry at `index`; a stored one then waits for an update. (QorAC)
    int ChangeAt(unsigned long index, const CString& name, const void* data, unsigned long size,
                 int flag);
    /// Marks a stored entry for deletion, drops one never stored. (QorAC)
    int RemoveAt(unsigned long index);
    /// Runs the pending actions in the caller's transaction; on failure the entries keep their
    /// actions. (QorAC)
    int Store(CDatabase& database, CString* error);

private:
    int m_Initiated = 0;
    long m_RegionCode = 0;
    ObjectType::Codes m_Type = ObjectType::Appeal;
    std::vector<Entry> m_Entries;
    CGuid m_ObjectID;
};
