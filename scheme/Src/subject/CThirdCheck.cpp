/*
 * Decides which task positions need a third expert's mark and computes final marks from the
 * experts' protocols. CreateGroups builds rule groups per subject code into m_groups, and Initiate
 * copies the subject's group into m_group. Callers fill the three protocols through
 * InsertToProtocol, keyed by the expert codes. HasThirdCheck then applies m_group's rules to the
 * first two protocols, setting bits in m_mask, and CalculateFinalMarks takes the third mark at
 * flagged positions and the rounded mean elsewhere. m_computed links the two steps and is cleared
 * by Initiate and by failures, so the getters recompute.
 */
#include "CThirdCheck.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "Logging.h"
#include "Notifier.h"
#include "QorDatConstants.h"

using SCHEME::CTaskGroup;
using SCHEME::position_options_s;
namespace OptionType = SCHEME::OptionType;

namespace {

/// The mark at `position`, 0 where the protocol has none.
long Mark(const CThirdCheck::Protocol& protocol, long position) {
    // Example: position 5 of a three-mark protocol reads as 0, as does any negative position.
    return position >= 0 && size_t(position) < protocol.size() ? protocol[size_t(position)] : 0;
}

// Sums and differences use marks clamped at 0; only the sign-testing rules look at raw negatives.
long NonNegative(long mark) {
    return mark < 0 ? 0 : mark;
}

/// Positions from..to inclusive.
std::vector<long> Range(long from, long to) {
    std::vector<long> list;
    for (long p = from; p <= to; ++p)
        list.push_back(p);
    return list;
}

// One row of a built-in rule table. key becomes the option's key in the group, type an OptionType
// code, and border and limit the thresholds ApplyOption compares against. base lists compared
// positions and dependencies lists flagged positions.
struct BuiltInOption {
    long key;
    const char* name;
    long type;
    long border;
    long limit;
    std::vector<long> base;
    std::vector<long> dependencies;
    std::vector<long> taskNumbers;
};

// Builds a group of the given task type with one position option per row, each keyed by row.key.
CTaskGroup MakeGroup(long taskTypeCode, std::initializer_list<BuiltInOption> options) {
    CTaskGroup group(taskTypeCode);
    for (const BuiltInOption& row : options) {
        position_options_s option;
        option.OptionName = row.name;
        option.OptionType = OptionType::Codes(row.type);
        option.OptionBorder = row.border;
        option.OptionLimit = row.limit;
        option.Base = row.base;
        option.Dependencies = row.dependencies;
        option.TaskNumbers = row.taskNumbers;
        long key = row.key;
        group.AddPosition(key, option);
    }
    return group;
}

}  // namespace

// Only builds the rule table; no subject is chosen, so m_group keeps its constructed state.
CThirdCheck::CThirdCheck() {
    CreateGroups();
}

CThirdCheck::CThirdCheck(long subjectCode, long subjectID) {
    Initiate(subjectCode, subjectID);
}

CThirdCheck::CThirdCheck(long subjectCode, CTaskGroup& group, long subjectID) {
    Initiate(subjectCode, group, subjectID);
}

CThirdCheck::~CThirdCheck() = default;

// Rebuilds m_groups, then copies the subject's group into m_group only for codes below 50 that
// have one; otherwise m_group keeps its previous content. Example: code 94 is in m_groups but is
// not selected here.
int CThirdCheck::Initiate(long subjectCode, long subjectID) {
    CreateGroups();
    m_subjectID = subjectID;
    m_subjectCode = subjectCode;
    auto found = m_groups.find(subjectCode);
    if (subjectCode < 50 && found != m_groups.end())
        m_group = found->second;
    m_computed = 0;
    return 1;
}

// Takes the caller's group as given, without consulting m_groups.
int CThirdCheck::Initiate(long subjectCode, CTaskGroup& group, long subjectID) {
    m_subjectCode = subjectCode;
    m_subjectID = subjectID;
    m_group = group;
    m_computed = 0;
    return 1;
}

// Returns a copy; an unknown code yields a default-constructed group.
CTaskGroup CThirdCheck::Get(long subjectCode) const {
    auto found = m_groups.find(subjectCode);
    return found == m_groups.end() ? CTaskGroup() : found->second;
}

// Refreshes m_group from m_groups for the current subject and returns its options by reference, so
// edits reach m_group, not m_groups. This also replaces a group passed to Initiate. An unknown
// subject shows a message box and returns m_noOptions.
CThirdCheck::OptionMap& CThirdCheck::GetOptions() {
    auto found = m_groups.find(m_subjectCode);
    if (found == m_groups.end()) {
        CString text;
        text.Format(
            "Ошибка! предмет с кодом %ld не найден в правилах направления на третью проверку!!!",
            m_subjectCode);
        AfxMessageBox(text, MB_OK);
        return m_noOptions;
    }
    m_group = found->second;
    return m_group.GetOptions();
}

void CThirdCheck::Reset() {
    m_firstCode = m_secondCode = m_thirdCode = 0;
    m_protocol1.clear();
    m_protocol2.clear();
    m_protocol3.clear();
    m_mask.reset();
}

// Marks from an expert code matching none of the three are dropped. The comparison order decides
// ties: after Reset all codes are 0, so code 0 goes to the first protocol.
void CThirdCheck::InsertToProtocol(long expertCode, unsigned position, long mark) {
    if (expertCode == m_firstCode)
        InsertValue(&m_protocol1, position, mark);
    else if (expertCode == m_secondCode)
        InsertValue(&m_protocol2, position, mark);
    else if (expertCode == m_thirdCode)
        InsertValue(&m_protocol3, position, mark);
}

// Inserts before position, shifting later marks; position may equal the size to append. A larger
// position is logged and the mark dropped, so marks must arrive without gaps.
void CThirdCheck::InsertValue(Protocol* protocol, unsigned position, long mark) {
    if (position > protocol->size()) {
        QorUtilLibrary::Logging::Trace(QorUtilLibrary::Logging::Level::Error, QorDat::ModuleName,
                                       __FILE__, "CThirdCheck::InsertValue", __LINE__,
                                       "Ошибка добавления данных в протокол!!!\r\n");
        return;
    }
    protocol->insert(protocol->begin() + position, mark);
}

// Appends text on a new line only if errors does not already contain it, so a repeated rule
// problem appears once.
void CThirdCheck::NoteError(CString& errors, const CString& text) {
    if (errors.Find(text) < 0)
        errors += errors.IsEmpty() ? text : "\n" + text;
}

// The two texts are joined with a newline only when both are non-empty.
CString CThirdCheck::GetErrorMessage() const {
    if (m_maskErrors.IsEmpty() || m_marksErrors.IsEmpty())
        return m_maskErrors + m_marksErrors;
    return m_maskErrors + "\n" + m_marksErrors;
}

// Positions outside the protocol length are ignored silently. Positions inside it but beyond the
// mask's capacity are reported in m_maskErrors.
void CThirdCheck::SetPosition(long position, size_t count) {
    if (position < 0 || size_t(position) >= count)
        return;
    if (size_t(position) >= MaxPositions) {
        CString text;
        text.Format("Позиция %ld правила третьей проверки вне маски (0..%u).", position,
                    MaxPositions - 1);
        NoteError(m_maskErrors, text);
        return;
    }
    m_mask.set(size_t(position));
}

// Sums the clamped base marks of each expert into s1 and s2, then tests the rule type. setParallel
// flags the dependent paired with a firing base position; setAll flags every dependent.
void CThirdCheck::ApplyOption(const position_options_s& options, size_t count) {
    const auto& base = options.Base;
    const auto& deps = options.Dependencies;
    const long border = options.OptionBorder;
    const long limit = options.OptionLimit;
    long s1 = 0, s2 = 0;
    for (long b : base) {
        s1 += NonNegative(Mark(m_protocol1, b));
        s2 += NonNegative(Mark(m_protocol2, b));
    }
    // The k-th base position of a parallel rule belongs to the k-th dependent position.
    auto setParallel = [&](size_t k) {
        if (k < deps.size()) {
            SetPosition(deps[k], count);
            return;
        }
        CString text;
        text.Format("Правило третьей проверки \"%s\": позиций сравнения больше, чем зависимых.",
                    options.OptionName.GetString());
        NoteError(m_maskErrors, text);
    };
    auto setAll = [&]() {
        for (long d : deps)
            SetPosition(d, count);
    };
    switch (options.OptionType) {
        case OptionType::NegativeAgainstMark:
        case OptionType::Difference:
        case OptionType::DifferenceAtLeast: {
            long fired = 0;
            for (size_t k = 0; k < base.size(); ++k) {
                const long m1 = Mark(m_protocol1, base[k]), m2 = Mark(m_protocol2, base[k]);
                // NegativeAgainstMark fires when one expert gave a negative mark and the other at
                // least border. The difference types fire when the clamped marks differ by at
                // least border, e.g. marks 3 and 1 with border 2.
                const bool fires = options.OptionType == OptionType::NegativeAgainstMark
                                       ? (m1 < 0 && m2 >= border) || (m2 < 0 && m1 >= border)
                                       : std::labs(NonNegative(m1) - NonNegative(m2)) >= border;
                if (fires) {
                    ++fired;
                    setParallel(k);
                }
            }
            // When fewer than limit positions fired, the whole mask is cleared, including bits set
            // by rules applied earlier, so rule order matters.
            if (options.OptionType == OptionType::DifferenceAtLeast && fired < limit)
                m_mask.reset();
            break;
        }
        case OptionType::DifferenceUnderLimit:
            for (long b : base) {
                const long c1 = NonNegative(Mark(m_protocol1, b)),
                           c2 = NonNegative(Mark(m_protocol2, b));
                // Fires when either clamped mark is at most limit and the two differ by at least
                // border; the first such base position flags all dependents.
                if ((c1 <= limit || c2 <= limit) && std::labs(c1 - c2) >= border) {
                    setAll();
                    break;
                }
            }
            break;
        case OptionType::SumDifferencePositions:
            // Example: base marks (2,1) from one expert and (0,1) from the other give s1=3 and
            // s2=1. With border 2, only the dependent paired with base position 0, where the marks
            // differ, is flagged.
            if (std::labs(s1 - s2) >= border)
                for (size_t k = 0; k < base.size(); ++k)
                    if (NonNegative(Mark(m_protocol1, base[k])) !=
                        NonNegative(Mark(m_protocol2, base[k])))
                        setParallel(k);
            break;
        case OptionType::SumDifference:
            if (std::labs(s1 - s2) >= border)
                setAll();
            break;
        case OptionType::DifferenceCount: {
            long differing = 0;
            for (long b : base)
                if (std::labs(NonNegative(Mark(m_protocol1, b)) -
                              NonNegative(Mark(m_protocol2, b))) >= border)
                    ++differing;
            // At least limit base positions differing by border or more flag all dependents.
            if (differing >= limit)
                setAll();
            break;
        }
        // Every base position must have 0 from exactly one expert and a positive mark from the
        // other, and exactly one sum must be 0. An empty base passes the first test but fails the
        // second, since both sums are 0.
        case OptionType::ZeroAgainstMarks: {
            bool every = true;
            for (long b : base) {
                const long c1 = NonNegative(Mark(m_protocol1, b)),
                           c2 = NonNegative(Mark(m_protocol2, b));
                every = every && ((c1 == 0 && c2 > 0) || (c2 == 0 && c1 > 0));
            }
            if (every && ((s1 == 0) != (s2 == 0)))
                setAll();
            break;
        }
        case OptionType::ZeroBaseMarkedDependencies: {
            // z1 and z2 note an expert who gave less than 1 at some base position. If that same
            // expert gave a positive mark at any dependent, all base and dependent positions are
            // flagged.
            bool z1 = false, z2 = false;
            for (long b : base) {
                z1 = z1 || Mark(m_protocol1, b) < 1;
                z2 = z2 || Mark(m_protocol2, b) < 1;
            }
            bool marked = false;
            for (long d : deps)
                marked =
                    marked || (z1 && Mark(m_protocol1, d) > 0) || (z2 && Mark(m_protocol2, d) > 0);
            if ((z1 || z2) && marked) {
                for (long b : base)
                    SetPosition(b, count);
                setAll();
            }
            break;
        }
        // One base position with marks of opposite sign flags all dependents; a 0 counts as
        // neither sign.
        case OptionType::OppositeSigns:
            for (long b : base) {
                const long m1 = Mark(m_protocol1, b), m2 = Mark(m_protocol2, b);
                if ((m1 < 0 && m2 > 0) || (m1 > 0 && m2 < 0)) {
                    setAll();
                    break;
                }
            }
            break;
        default:
            break;
    }
}

// Rebuilds the mask from scratch. A taskTypeCode other than the group's leaves the mask empty but
// still marks the result as computed.
unsigned long CThirdCheck::HasThirdCheck(long taskTypeCode) {
    m_computed = 0;
    m_mask.reset();
    m_maskErrors.Empty();
    // count follows the longer protocol, so positions marked by only one expert are still tested.
    const size_t count = std::max(m_protocol1.size(), m_protocol2.size());
    if (taskTypeCode == m_group.GetTaskTypeCode())
        for (const auto& [key, options] : m_group.GetOptions())
            ApplyOption(options, count);
    m_computed = 1;
    return m_mask.to_ulong();
}

// Fills both final-mark lists with one entry per position up to count. Returns m_computed, which
// is 1 only when every flagged position had a third mark. Empty protocols, protocols that are too
// long and missing third marks return 0, so the next getter call recomputes.
int CThirdCheck::CalculateFinalMarks(long& taskTypeCode) {
    m_finalMarks.clear();
    m_finalMarksRounded.clear();
    m_marksErrors.Empty();
    if (!m_computed)
        HasThirdCheck(taskTypeCode);
    const size_t count = std::max(m_protocol1.size(), m_protocol2.size());
    if (count == 0) {
        m_computed = 0;
        return 0;
    }
    if (count > MaxPositions) {
        CString text;
        text.Format("Протокол эксперта длиннее %u позиций: итоговые баллы не рассчитаны.",
                    MaxPositions);
        NoteError(m_marksErrors, text);
        m_computed = 0;
        return 0;
    }
    if (m_protocol1.size() != m_protocol2.size())
        NoteError(m_marksErrors,
                  "Протоколы экспертов разной длины: недостающие баллы считаются нулевыми.");
    for (size_t i = 0; i < count; ++i) {
        // A flagged position that has a third mark takes that mark, clamped at 0, as final.
        if (m_mask.test(i) && i < m_protocol3.size()) {
            const long v = NonNegative(m_protocol3[i]);
            m_finalMarks.push_back(double(v));
            m_finalMarksRounded.push_back(v);
            continue;
        }
        // A missing third protocol is not reported, only a short one; in both cases m_computed
        // drops to 0.
        if (m_mask.test(i)) {
            // The position needed a third mark that is not there: the mean stands in.
            if (!m_protocol3.empty())
                NoteError(m_marksErrors,
                          "Протокол третьего эксперта короче позиций, направленных на третью "
                          "проверку.");
            m_computed = 0;
        }
        const long c1 = NonNegative(Mark(m_protocol1, long(i)));
        const long c2 = NonNegative(Mark(m_protocol2, long(i)));
        long v = c1;
        // Unequal marks take the mean with halves rounded up: 3 and 4 give 3.5, floor 3, remainder
        // 0.5 > 0.499999, so 4; 1 and 4 give 2.5, so 3.
        if (c1 != c2) {
            const double mean = (c1 + c2) * 0.5;
            v = long(std::floor(mean));
            if (mean - double(v) > 0.499999)
                ++v;
        }
        m_finalMarks.push_back(double(v));
        m_finalMarksRounded.push_back(v);
    }
    return m_computed;
}

// CalculateFinalMarks may leave m_computed at 0, and then every later call recomputes both steps.
std::vector<double>& CThirdCheck::GetFinalMarks(long& taskTypeCode) {
    if (!m_computed) {
        HasThirdCheck(taskTypeCode);
        CalculateFinalMarks(taskTypeCode);
    }
    return m_finalMarks;
}

std::vector<long>& CThirdCheck::GetFinalMarksRounded(long& taskTypeCode) {
    if (!m_computed) {
        HasThirdCheck(taskTypeCode);
        CalculateFinalMarks(taskTypeCode);
    }
    return m_finalMarksRounded;
}

// Caches the mask's unsigned long value in m_longMask and returns it.
unsigned long CThirdCheck::GetLongMask() {
    m_longMask = m_mask.to_ulong();
    return m_longMask;
}

// Text follows std::bitset order: the highest position comes first and position 0 comes last.
CString CThirdCheck::GetStringMask() {
    m_stringMask = m_mask.to_string().c_str();
    return m_stringMask;
}

// Sum threshold for NeedThirdCheckOld: 8 for subject code 1, otherwise 1000.
long CThirdCheck::Delta(long subjectCode) {
    return subjectCode == 1 ? 8 : 1000;
}

// Per-position threshold for NeedThirdCheckOld: 2 for codes 2 to 11, 13 and 18, 3 for code 12, and
// 1000 otherwise.
long CThirdCheck::DeltaI(long subjectCode, long&) {
    if ((subjectCode >= 2 && subjectCode <= 11) || subjectCode == 13 || subjectCode == 18)
        return 2;
    return subjectCode == 12 ? 3 : 1000;
}

// Flags a position whose raw mark difference reaches DeltaI. If the signed sum of differences
// reaches Delta in absolute value, every differing position is flagged instead. Bits wrap modulo
// 32, so position 33 shares bit 1 with position 1. Returns 1 in every path.
int CThirdCheck::NeedThirdCheckOld(long& mask) {
    uint32_t marked = 0, differing = 0;
    long sum = 0;
    long unused = 0;
    const long single = DeltaI(m_subjectCode, unused);
    const size_t count = std::max(m_protocol1.size(), m_protocol2.size());
    for (size_t i = 0; i < count; ++i) {
        const long d = Mark(m_protocol1, long(i)) - Mark(m_protocol2, long(i));
        const uint32_t bit = 1u << (i % 32);
        if (std::labs(d) >= single)
            marked |= bit;
        if (d != 0)
            differing |= bit;
        sum += d;
    }
    if (std::labs(sum) >= Delta(m_subjectCode))
        marked = differing;
    mask = long(int32_t(marked));
    return 1;
}

// Builds fixed rule groups and assigns each to its subject codes. try_emplace leaves codes already
// present alone, so a repeated call changes nothing. The table rows refer to the local groups,
// which are copied into m_groups before the function returns.
void CThirdCheck::CreateGroups() {
    // r(0, 2) yields positions 0, 1 and 2; rule rows read {key, name, type, border, limit, base,
    // dependencies, task numbers}.
    const auto r = Range;
    // clang-format off
    const CTaskGroup russian = MakeGroup(2, {
        {1, "1ИК1–1ИК3", 10, 1, 0, r(0, 2), r(0, 2), {1}},
        {2, "9", 10, 1, 0, r(3, 11), r(3, 11), {9}},
        {3, "K1-K12", 4, 10, 0, r(0, 11), r(0, 11), {}},
    });
    const CTaskGroup mathematics = MakeGroup(2, {
        {1, "20-25", 0, 1, 0, r(0, 5), r(0, 5), {}},
        {2, "20-25", 1, 2, 0, r(0, 5), r(0, 5), {}},
        {3, "20-25", 4, 4, 0, r(0, 5), r(0, 5), {}},
    });
    const CTaskGroup physics = MakeGroup(2, {
        {1, "17,20-25", 0, 1, 0, r(0, 6), r(0, 6), {}},
        {2, "17,20-25", 1, 2, 0, r(0, 6), r(0, 6), {}},
    });
    const CTaskGroup chemistry = MakeGroup(2, {
        {1, "К1-К12", 0, 1, 0, r(0, 11), r(0, 11), {}},
        {2, "T20-T23", 1, 2, 0, r(0, 3), r(0, 3), {}},
    });
    const CTaskGroup twelveCriteria = MakeGroup(2, {
        {1, "К1-К12", 0, 1, 0, r(0, 11), r(0, 11), {}},
        {2, "К1-К12", 1, 2, 0, r(0, 11), r(0, 11), {}},
    });
    const CTaskGroup oneTask = MakeGroup(2, {
        {1, "12", 0, 1, 0, {0}, {0}, {}},
        {2, "12", 1, 2, 0, {0}, {0}, {}},
    });
    const CTaskGroup languages = MakeGroup(2, {
        {1, "35", 10, 1, 0, r(0, 3), r(0, 3), {}},
        {2, "35K1->35(K1-K4)", 8, 1, 0, {0}, r(0, 3), {}},
        {3, "K1 - K4", 4, 3, 1, r(0, 3), r(0, 3), {}},
    });
    const CTaskGroup literature = MakeGroup(2, {
        {1, "1.1(1.2)", 4, 3, 0, r(0, 2), r(0, 2), {}},
        {2, "2.1(2.2)", 4, 3, 0, r(3, 5), r(3, 5), {}},
        {3, "3.1(3.2)", 4, 3, 0, r(6, 8), r(6, 8), {}},
        {4, "1.1(1.2)", 1, 2, 0, r(0, 2), r(0, 2), {}},
        {5, "2.1(2.2)", 1, 2, 0, r(3, 5), r(3, 5), {}},
        {6, "3.1(3.2)", 1, 2, 0, r(6, 8), r(6, 8), {}},
        {7, "4_sum", 4, 4, 0, r(9, 11), r(9, 11), {}},
        {8, "4_single", 1, 2, 0, r(9, 11), r(9, 11), {}},
        {9, "5_sum", 4, 8, 0, r(12, 19), r(12, 19), {}},
        {10, "5_single", 1, 2, 0, r(12, 19), r(12, 19), {}},
        {11, "1.1(1.2)", 8, 1, 0, {0}, r(0, 2), {}},
        {12, "2.1(2.2)", 8, 1, 0, {3}, r(3, 5), {}},
        {13, "3.1(3.2)", 8, 1, 0, {6}, r(6, 8), {}},
        {14, "4K1", 8, 1, 0, {9}, r(9, 11), {}},
        {15, "5K1", 8, 1, 0, {12}, r(12, 19), {}},
        {16, "ГК1-ГК3(сумм)", 4, 2, 0, r(17, 19), r(17, 19), {}},
        {17, "ГК1-ГК3", 1, 2, 0, r(17, 19), r(17, 19), {}},
        {18, "1.1(1.2)", 10, 1, 0, r(0, 2), r(0, 2), {}},
        {19, "2.1/2.2", 10, 1, 0, r(3, 5), r(3, 5), {}},
        {20, "3.1/3.2", 10, 1, 0, r(6, 8), r(6, 8), {}},
        {21, "4", 10, 1, 0, r(9, 11), r(9, 11), {}},
        {22, "5.1–5.5 ", 10, 1, 0, r(12, 19), r(12, 19), {}},
    });
    const CTaskGroup oralLanguages = MakeGroup(3, {
        {1, "1,2", 0, 1, 0, {0, 1}, {0, 1}, {}},
        {2, "3", 10, 1, 0, r(2, 4), r(2, 4), {}},
        {3, "1-3", 4, 5, 1, r(0, 4), r(0, 4), {}},
    });
    // Each row lists the subject codes that share one group; a code listed twice keeps its first
    // group.
    const struct { std::initializer_list<long> codes; const CTaskGroup& group; } table[] = {
        {{1, 94}, russian},
        {{2}, mathematics},
        {{3}, physics},
        {{4}, chemistry},
        {{5, 6, 7, 12, 17, 25}, twelveCriteria},
        {{8}, oneTask},
        {{9, 10, 11, 13}, languages},
        {{18}, literature},
        {{29, 30, 31, 33}, oralLanguages},
    };
    // clang-format on
    for (const auto& row : table)
        for (long code : row.codes)
            m_groups.try_emplace(code, row.group);
}
