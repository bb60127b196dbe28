#pragma once

// The third expert check of one subject's detailed answers: from the marks two experts gave
// criterion by criterion (the protocols), the subject's task group of rules decides which
// positions go to a third expert; with the third expert's marks it gives the final mark of every
// position. Built-in rule groups exist for the known subject codes.
//
// Protocols hold at most MaxPositions marks (the mask's width). Input beyond what the rules can
// address (longer protocols, rule positions past the mask, lists of unequal length) is not
// thrown: it is left out and described by GetErrorMessage.
#include <bitset>
#include <map>
#include <vector>

#include "CString.h"
#include "CTaskGroup.h"
#include "QorDatExport.h"
#include "position_options_s.h"

class CDatabase;
class CDatabaseParam;
namespace Database {
class CRecordsetEx;
}

class QOR_DAT_API CThirdCheck {
public:
    static constexpr unsigned MaxPositions = 20;
    using Mask = std::bitset<MaxPositions>;
    using Protocol = std::vector<long>;
    using OptionMap = std::map<long, SCHEME::position_options_s>;

    /// The built-in groups, no subject chosen.
    CThirdCheck();
    /// See Initiate(subjectCode, subjectID).
    CThirdCheck(long subjectCode, long subjectID);
    /// See Initiate(subjectCode, group, subjectID).
    CThirdCheck(long subjectCode, SCHEME::CTaskGroup& group, long subjectID);
    CThirdCheck(const CThirdCheck&) = default;
    CThirdCheck& operator=(const CThirdCheck&) = default;
    virtual ~CThirdCheck();

    /// Builds the built-in groups and, for a subject code below 50 that has one, takes it as the
    /// current group (otherwise the current group stays). Always 1.
    int Initiate(long subjectCode, long subjectID);
    /// Takes `group` as the current group; the built-in groups are not built. Always 1.
    int Initiate(long subjectCode, SCHEME::CTaskGroup& group, long subjectID);

    int Exists(long subjectCode) const { return m_groups.count(subjectCode) ? 1 : 0; }
    /// A copy of the built-in group of the code, or a default group.
    SCHEME::CTaskGroup Get(long subjectCode) const;
    /// The options of the subject's built-in group, which becomes the current group. Without
    /// one the user is told and the (normally empty) stand-in map is returned.
    OptionMap& GetOptions();
    SCHEME::CTaskGroup& GetGroup() { return m_group; }
    long GetSubjectCode() const { return m_subjectCode; }
    long GetSubjectID() const { return m_subjectID; }

    /// Expert codes and protocols cleared; results and the current group stay.
    void Reset();
    void AddToFirstProtocol(long mark) { m_protocol1.push_back(mark); }
    void AddToSecondProtocol(long mark) { m_protocol2.push_back(mark); }
    void AddToThirdProtocol(long mark) { m_protocol3.push_back(mark); }
    /// Inserts into the protocol of the expert with that code (first, second, third in that
    /// order of comparison); nothing for an unknown expert.
    void InsertToProtocol(long expertCode, unsigned position, long mark);

    long& GetFirstCode() { return m_firstCode; }
    long& GetSecondCode() { return m_secondCode; }
    void SetFirstCode(long code) { m_firstCode = code; }
    void SetSecondCode(long code) { m_secondCode = code; }
    void SetThirdCode(long code) { m_thirdCode = code; }
    const Protocol& GetProtocol1() const { return m_protocol1; }
    const Protocol& GetProtocol2() const { return m_protocol2; }
    const Protocol& GetProtocol3() const { return m_protocol3; }
    unsigned Protocol1Size() const { return unsigned(m_protocol1.size()); }
    unsigned Protocol2Size() const { return unsigned(m_protocol2.size()); }

    /// Applies the current group's rules when it is for `taskTypeCode`; returns the mask (bit p:
    /// position p goes to the third expert).
    unsigned long HasThirdCheck(long taskTypeCode);
    /// Final marks of every position: the third mark where the mask sends the position to the
    /// third expert, else the two marks' mean rounded half up (negative marks count 0). 1 when
    /// there were marks and every third-check position had a third mark.
    int CalculateFinalMarks(long& taskTypeCode);
    /// The results, computed first when the mask is not computed.
    std::vector<double>& GetFinalMarks(long& taskTypeCode);
    std::vector<long>& GetFinalMarksRounded(long& taskTypeCode);

    const Mask& GetMask() const { return m_mask; }
    unsigned long GetLongMask();
    /// Twenty '1' and '0', position 19 first.
    CString GetStringMask();

    /// The older rule by subject thresholds: positions whose marks differ by the subject's
    /// single-position threshold; when the sums differ by the subject's total threshold, every
    /// position whose marks differ. Always 1.
    int NeedThirdCheckOld(long& mask);

    /// What the last computation left out; empty when it used all of its input.
    CString GetErrorMessage() const;

    // The rules in dbo.sc_ThirdChecks: one row per option of the subject, its base and
    // dependency positions as a "criteries" XML text.

    /// Adds the subject's stored options to `group` (to GetOptions() without one); an option
    /// already held under the row's position stays. A group learns its task type and is marked
    /// loaded by a row, and empty when the subject has no rows. 1 on success.
    int LoadDB(CDatabase& database, SCHEME::CTaskGroup* group, CString* error = nullptr);
    /// Saves `options` (GetOptions() when null) as the subject's rows in one statement: new
    /// options (CheckOptionID -1) are inserted and take the server's ID, changed ones updated,
    /// the subject's rows no longer held deleted. Nothing is sent for no options. 1 on success.
    int MergeDB(CDatabase& database, long taskTypeCode, OptionMap* options,
                CString* error = nullptr);
    /// The criteries XML text of one option.
    static CString CriteriesXml(const SCHEME::position_options_s& options);

protected:
    /// The VALUES rows of MergeDB, one per option in key order, with their values in `params`;
    /// empty without options.
    CString PrepareValuesSQL(long taskTypeCode, OptionMap* options,
                             std::vector<CDatabaseParam>& params);
    /// Reads one row: 0 when its CheckOptionID is NULL. A row of the save's output
    /// (`outputRow`) updates the ID, TaskConfigFK and type of the option under its position; any
    /// other row adds its option unless the position is taken.
    int ReadNextRow(Database::CRecordsetEx& recordset, OptionMap* options, long& taskTypeCode,
                    int outputRow);

    /// Inserts before `position`, appends at the end; past the end it logs and inserts nothing.
    void InsertValue(Protocol* protocol, unsigned position, long mark);

private:
    void CreateGroups();
    void ApplyOption(const SCHEME::position_options_s& options, size_t count);
    /// Sets bit `position` when it is below `count`; a position the mask cannot hold is noted.
    void SetPosition(long position, size_t count);
    static void NoteError(CString& errors, const CString& text);
    static long Delta(long subjectCode);
    static long DeltaI(long subjectCode, long& unused);

    int m_computed = 0;
    unsigned long m_longMask = 0;
    CString m_stringMask;
    long m_subjectCode = 0;
    long m_subjectID = 0;
    long m_firstCode = 0;
    long m_secondCode = 0;
    long m_thirdCode = 0;
    Protocol m_protocol1;
    Protocol m_protocol2;
    Protocol m_protocol3;
    std::vector<double> m_finalMarks;
    std::vector<long> m_finalMarksRounded;
    SCHEME::CTaskGroup m_group;
    Mask m_mask;
    std::map<long, SCHEME::CTaskGroup> m_groups;
    OptionMap m_noOptions;
    CString m_maskErrors;   // of the last HasThirdCheck
    CString m_marksErrors;  // of the last CalculateFinalMarks
};
