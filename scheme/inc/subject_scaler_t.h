#pragma once

// The rules that turn one subject's primary marks into scale marks, as the scheme keeps them per
// subject code. The scheme only holds, copies and empties them; their loading and saving work on
// these values.
#include <map>
#include <vector>

#include "CGuid.h"
#include "CString.h"

namespace SCHEME {

template <class Compare>
struct subject_scaler_t {
    /// One task of a scaling group.
    struct scaling_task {
        CGuid TaskID{CGuid::NullGuid};
        long TaskTypeCode = -1;
        long TaskNumber = -1;
        long Mark = -1;
    };
    /// A named set of tasks with its own borders; its minimum scale mark is its key in `Groups`.
    struct scaling_group {
        CGuid GroupID{CGuid::NullGuid};
        long GroupTypeCode = 2;
        CString GroupName;
        long TestTypeCode = -1;
        std::vector<scaling_task> Tasks;
        std::map<long, long> Borders;
        long GroupMarkMinimum = -1;
    };

    subject_scaler_t() = default;
    /// The i-th primary mark becomes the border of scale mark i + 2.
    subject_scaler_t(long testTypeCode, long subjectCode,
                     const std::vector<long>& primaryMarks = std::vector<long>())
        : TestTypeCode(testTypeCode), SubjectCode(subjectCode) {
        for (size_t i = 0; i < primaryMarks.size(); ++i)
            Borders[primaryMarks[i]] = long(i) + 2;
    }

    using GroupMap = std::multimap<long, scaling_group>;

    /// Removes the first border of that scale mark, then adds the pair unless the primary mark
    /// still has a border (which stays). 1 when no border had the scale mark.
    int SetBorder(long primaryMark, long scaleMark) {
        int none = 1;
        for (auto it = Borders.begin(); it != Borders.end(); ++it) {
            if (it->second == scaleMark) {
                Borders.erase(it);
                none = 0;
                break;
            }
        }
        Borders.emplace(primaryMark, scaleMark);
        return none;
    }

    /// The group under `key` with that name and type, or with that ID.
    scaling_group* FindGroup(long key, const CGuid& id, const CString& name, long type) {
        auto [first, last] = Groups.equal_range(key);
        for (auto it = first; it != last; ++it) {
            const scaling_group& group = it->second;
            if ((group.GroupName == name && group.GroupTypeCode == type) || group.GroupID == id)
                return &it->second;
        }
        return nullptr;
    }
    /// The found group's ID text; 0 when there is none.
    int FindGroup(long key, const CGuid& id, const CString& name, long type, CString& foundID) {
        const scaling_group* group = FindGroup(key, id, name, type);
        if (!group)
            return 0;
        foundID = group->GroupID.AsText();
        return 1;
    }
    /// The found group takes the name, type and ID; 0 when there is none.
    int UpdateGroup(long key, const CGuid& id, const CString& name, long type) {
        scaling_group* group = FindGroup(key, id, name, type);
        if (!group)
            return 0;
        group->GroupName = name;
        group->GroupTypeCode = type;
        group->GroupID = id;
        return 1;
    }
    /// The group with that key and ID.
    scaling_group* GetGroup(long key, const CGuid& id) {
        auto [first, last] = Groups.equal_range(key);
        for (auto it = first; it != last; ++it)
            if (it->second.GroupID == id)
                return &it->second;
        return nullptr;
    }
    /// Makes the group with that key and ID the current one; 0 when there is none.
    int SelectGroup(const CGuid& id, long key) {
        if (!GetGroup(key, id))
            return 0;
        m_hasCurrentGroup = true;
        m_currentGroupKey = key;
        m_currentGroupID = id;
        return 1;
    }
    /// The current group and its key; null when none is selected.
    scaling_group* GetCurrentGroup(long& key) {
        scaling_group* group =
            m_hasCurrentGroup ? GetGroup(m_currentGroupKey, m_currentGroupID) : nullptr;
        if (group)
            key = m_currentGroupKey;
        return group;
    }
    int AddGroup(long key, const scaling_group& group) {
        Groups.emplace(key, group);
        return 1;
    }
    /// Sets (or adds) a border of the group with that key and ID; 0 when there is none.
    int SetGroupBorder(long key, const CGuid& id, long primaryMark, long scaleMark) {
        scaling_group* group = GetGroup(key, id);
        if (!group)
            return 0;
        group->Borders[primaryMark] = scaleMark;
        return 1;
    }
    /// A task of that type and number gets the mark, or is added; a missing group is added as
    /// a default group with that ID.
    int AddGroupTask(long key, const CGuid& groupID, const CGuid& taskID, long taskType,
                     long taskNumber, long mark) {
        scaling_group* group = GetGroup(key, groupID);
        if (!group) {
            scaling_group added;
            added.GroupID = groupID;
            group = &Groups.emplace(key, added)->second;
        }
        for (scaling_task& task : group->Tasks) {
            if (task.TaskTypeCode == taskType && task.TaskNumber == taskNumber) {
                task.Mark = mark;
                return 1;
            }
        }
        scaling_task task;
        task.TaskID = taskID;
        task.TaskTypeCode = taskType;
        task.TaskNumber = taskNumber;
        task.Mark = mark;
        group->Tasks.push_back(task);
        return 1;
    }

    long TestTypeCode = 0;
    long SubjectCode = -1;
    /// Primary mark to scale mark, for the borders of no group.
    std::map<long, long> Borders;
    /// Scaling groups by their minimum scale mark.
    GroupMap Groups;

private:
    // The group loading works on, by key and ID (positions would not survive a copy).
    bool m_hasCurrentGroup = false;
    long m_currentGroupKey = 0;
    CGuid m_currentGroupID{CGuid::NullGuid};
};

}  // namespace SCHEME
