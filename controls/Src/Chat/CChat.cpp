/*
 * Keeps a chat thread between operators as a list of messages and moves it among three forms: the
 * XML stored in the database, the list itself, and the lines shown in a dialog edit. Init names
 * the edit and the connection. Read parses stored text into the list, or wraps text with no chat
 * element as one message. Write rebuilds the XML from the list, DisplayText renders the list into
 * the edit, and ReadAnswer takes the operator's new text from the edit and appends it. Each step
 * reports problems through the error string it is given.
 */
#include "CChat.h"

#include <time.h>

#include <QWidget>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <sstream>

#include "CCommentCreater.h"
#include "CConnectionDB.h"
#include "CException.h"
#include "DialogItems.h"
#include "QorEdition.h"
#include "UtilErrors.h"

namespace {

// One stored message, holding the level number followed by operator, time and message, each passed
// through Escape before it is inserted.
const char kBlockFormat[] =
    "\r\n<answer>       \r\n<level>%d</level>       \r\n<operator>%s</operator>       \r\n"
    "<time>%s</time>       \r\n<message>%s</message>\r\n</answer>";
// One shown line, for example "<Рег.><op><03-14 09:05><hi/>": the level label, operator and time
// in brackets, then the message closed by "/>".
const char kLineFormat[] = "<%s><%s><%s><%s/>\r\n";

// Maps the stored level code to its label; any code other than 0, 1 or 2 gives null, and
// DisplayText refuses that.
const char* LevelLabel(LONG level) {
    switch (level) {
        case 0:
            return "????";
        case 1:
            return "Рег.";
        case 2:
            return "Фед.";
        default:
            return nullptr;
    }
}

/// The local time now; hour and minute -1 and the date 0 when it cannot be had.
tm LocalNow() {
    tm now{};
    time_t t = time(nullptr);
    if (t == time_t(-1) || !localtime_r(&t, &now)) {
        now = tm{};
        // The stamps add 1900 and 1, so these values print the year and month as 0.
        now.tm_year = -1900;
        now.tm_mon = -1;
        now.tm_hour = -1;
        now.tm_min = -1;
    }
    return now;
}

// Month, day, hour and minute, as MM-DD HH:MM; ReadAnswer stamps new answers with it.
CString ShortStamp() {
    const tm now = LocalNow();
    CString text;
    text.Format("%02d-%02d %02d:%02d", now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min);
    return text;
}

// Adds the year, as YYYY-MM-DD HH:MM; Read stamps the message made from text without a chat
// element with it.
CString LongStamp() {
    const tm now = LocalNow();
    CString text;
    text.Format("%04d-%02d-%02d %02d:%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                now.tm_hour, now.tm_min);
    return text;
}

/// Operator text must not be able to forge elements of the chat, and "&" must read back.
CString Escape(CString text) {
    // The ampersand is replaced first, so the entities added by the next two replacements are not
    // escaped a second time.
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    return text;
}

// Deletes the exception after taking its message, so every catch of a CException pointer here
// frees it.
CString TakeMessage(CException* e) {
    CString text = UTIL::GetExceptionMessage(e);
    e->Delete();
    return text;
}

CString FormatWithNumber(const char* format, long number) {
    CString text;
    text.Format(format, int(number));
    return text;
}

}  // namespace

CChat::CChat() : m_editionName(QorEdition::LatinShort), m_editionText(QorEdition::LatinFull) {
    m_messages.reserve(200);
}

CChat::CChat(const CChat& other) = default;
CChat& CChat::operator=(const CChat& other) = default;
CChat::~CChat() = default;

// Clearing the stored XML lets the next Read treat text without a chat element as a single
// message.
void CChat::Init(QWidget* dialog, UINT editId, CConnectionDB* connection) {
    m_dialog = dialog;
    m_editId = editId;
    m_connection = connection;
    m_xmlText.Empty();
}

void CChat::SetEdition(const CString& name, const CString& fullText) {
    m_editionName = name;
    m_editionText = fullText;
}

// An edition name containing "regional" gives level 1, and any other name gives level 2.
LONG CChat::OwnLevel() const {
    return m_editionName.Find("regional") >= 0 ? 1 : 2;
}

QWidget* CChat::Edit() const {
    return QorControl::GetDlgItem(m_dialog, m_editId);
}

BOOL CChat::Read(CString text, CString* error) {
    CCommentCreater comment(error, "CChat::Read");
    // Empty text leaves the list untouched and succeeds.
    if (text.IsEmpty())
        return TRUE;
    try {
        m_sourceText = text;
        m_messages.clear();
        // The whole text becomes one message only when neither the last written XML nor the new
        // text has a chat element; Write then builds XML from that message.
        if (m_xmlText.Find("<chat>") < 0 && text.Find("<chat>") < 0) {
            CChatMessage legacy;
            legacy.level = OwnLevel();
            legacy.time = LongStamp();
            legacy.message = text;
            m_messages.push_back(legacy);
            if (!Write(error)) {
                comment.AddError("Ошибка при чтении!\n");
                return FALSE;
            }
            return TRUE;
        }
        namespace pt = boost::property_tree;
        pt::ptree tree;
        std::istringstream in(text.str());
        // read_xml throws ptree_error on malformed text, and get_child throws it when there is no
        // chat root; both go to the first catch.
        pt::read_xml(in, tree, 0);
        const pt::ptree& chat = tree.get_child("chat");
        for (const auto& [name, answer] : chat) {
            // Children other than answer elements are skipped, missing fields default to level 0
            // or empty text, and answers with no message are dropped.
            if (name != "answer")
                continue;
            CChatMessage message;
            message.level = answer.get<int>("level", 0);
            message.operatorName = answer.get<std::string>("operator", "");
            message.time = answer.get<std::string>("time", "");
            message.message = answer.get<std::string>("message", "");
            if (!message.message.IsEmpty())
                m_messages.push_back(message);
        }
        return TRUE;
    } catch (const boost::property_tree::ptree_error& e) {
        CString text2;
        text2.Format("Неправильный формат xml в БД при чтении дерева!\n%s", e.what());
        comment.AddError(text2);
        return FALSE;
    } catch (CException* e) {
        comment.AddError(TakeMessage(e));
        return FALSE;
    }
}

BOOL CChat::Write(CString* error) {
    CCommentCreater comment(error, "CChat::Write");
    try {
        // Cleared first, so an exception leaves no stale XML behind.
        m_xmlText.Empty();
        CString blocks;
        for (const CChatMessage& message : m_messages) {
            CString text = message.message;
            // Older stations stored the shown line itself; only its message part is kept.
            if (text.Find("><") >= 0) {
                // For "<Рег.><op><03-14 09:05><hi/>" only "hi" is kept: the text after the last
                // '<', with "/>" removed.
                text = text.Mid(text.ReverseFind('<') + 1);
                text.Replace("/>", "");
            }
            blocks.AppendFormat(kBlockFormat, int(message.level),
                                Escape(message.operatorName).GetString(),
                                Escape(message.time).GetString(), Escape(text).GetString());
        }
        m_xmlText = "<chat>" + blocks + "</chat>";
        return TRUE;
    } catch (CException* e) {
        comment.AddError(TakeMessage(e));
        return FALSE;
    }
}

BOOL CChat::DisplayText(int showCondition, CString* error) {
    CCommentCreater comment(error, "CChat::DisplayText");
    // An empty list is only noted and is not a failure, unless a condition line is to be shown.
    if (m_messages.empty() && showCondition == 0) {
        comment.CreateComment("Пустой массив сообщений при отрисовке!\n", 0);
        return TRUE;
    }
    // A single message that holds a whole chat element is stored XML taken as plain text, so it is
    // parsed into separate messages before display.
    if (m_messages.size() == 1 && m_messages[0].message.Find("<chat>") >= 0 &&
        m_messages[0].message.Find("</chat>") >= 0) {
        const CString text = m_messages[0].message;
        m_messages.clear();
        if (!Read(text, error))
            return FALSE;
    }
    QWidget* edit = Edit();
    if (!edit) {
        comment.CreateComment(FormatWithNumber("Нулевой указатель на едит '%d'!\n", long(m_editId)),
                              0);
        return FALSE;
    }
    CString lines;
    for (const CChatMessage& message : m_messages) {
        const char* label = LevelLabel(message.level);
        if (!label) {
            comment.CreateComment(
                FormatWithNumber("Неизвестный код уровня '%d'", long(message.level)), 0);
            return FALSE;
        }
        CString own;
        own.Format("<%s>", label);
        // A message that already contains its own level tag is added as it stands; all others are
        // formatted with kLineFormat.
        if (message.message.Find(own) >= 0)
            lines += message.message;
        else
            lines.AppendFormat(kLineFormat, label, message.operatorName.GetString(),
                               message.time.GetString(), message.message.GetString());
    }
    // With a non-zero showCondition, the condition heads the edit on its own line; ReadAnswer
    // strips it off again.
    if (showCondition != 0 && !m_condition.IsEmpty())
        lines = m_condition + "\r\n" + lines;
    QorControl::SetWindowText(edit, lines);
    return TRUE;
}

BOOL CChat::ReadAnswer(CString* error) {
    CCommentCreater comment(error, "CChat::ReadAnswer");
    try {
        QWidget* edit = Edit();
        if (!edit) {
            comment.CreateComment(
                FormatWithNumber("Ошибка получения указателя на едит '%d'!\n", long(m_editId)), 0);
            return FALSE;
        }
        // The whole edit: the shown thread alone may pass any cut, and the answer follows it.
        CString text = QorControl::GetWindowText(edit);
        // The condition line stands above the messages; it is not the operator's answer.
        if (!m_condition.IsEmpty() && text.Find(m_condition + "\r\n") == 0)
            text = text.Mid(m_condition.GetLength() + 2);
        if (text.IsEmpty()) {
            comment.CreateComment("Пустая строка едита!", 0);
            return TRUE;
        }
        CString answer;
        // With no "/>" the edit holds no shown lines, so the whole text is the answer.
        if (text.Find("/>") < 0) {
            answer = text;
        } else {
            const int first = text.Find('<');
            // Six or more characters before the first '<' are taken as an answer typed above the
            // thread.
            if (first > 5) {
                answer = text.Left(first);
            } else {
                // Otherwise the answer is whatever follows the last '>'; a bare line break there
                // means nothing was typed.
                answer = text.Mid(text.ReverseFind('>') + 1);
                if (answer == "\r\n")
                    return TRUE;
                // In the regional edition, if the last message no longer appears in the edit, the
                // text between the last '<' and the last '/' must be exactly as long as that
                // message, or the edit is refused.
                if (m_editionText.Find("regional") >= 0 && !m_messages.empty() &&
                    text.Find(m_messages.back().message) < 0) {
                    const int lt = text.ReverseFind('<');
                    const int slash = text.ReverseFind('/');
                    // For example, "...<hello/>" with '<' at 20 and '/' at 26 gives 26 - 20 - 1 =
                    // 5, the length of "hello".
                    const int between = slash > lt ? slash - lt - 1 : 0;
                    if (between != m_messages.back().message.GetLength()) {
                        comment.CreateComment("Запрещено затирать предыдущие сообщения!", 0);
                        return FALSE;
                    }
                }
            }
            // Line breaks are removed, so the answer is stored as one line.
            answer.Replace("\r\n", "");
        }
        CChatMessage message;
        message.level = OwnLevel();
        // Without a connection the operator name stays empty.
        if (m_connection)
            message.operatorName = m_connection->GetSettings().GetKVLogin();
        message.time = ShortStamp();
        message.message = answer;
        // An empty answer adds nothing but still counts as success.
        if (!message.message.IsEmpty())
            m_messages.push_back(message);
        return TRUE;
    } catch (CException* e) {
        comment.AddError(TakeMessage(e));
        return FALSE;
    }
}
