#pragma once

#include <vector>

#include "CChatMessage.h"
#include "CString.h"
#include "QorControlExport.h"
#include "WinTypes.h"

class CConnectionDB;
class QWidget;

/// The dialogue between regional and federal operators about one record, kept as an XML text
/// that the record's dialog stores. Shows the messages as lines in a multi-line edit of the
/// dialog and takes the operator's new message from it.
class QOR_CONTROL_API CChat {
public:
    CChat();
    CChat(const CChat& other);
    CChat& operator=(const CChat& other);
    ~CChat();

    /// Binds the chat to the edit `editId` of `dialog` (null: no window) and to the connection
    /// that names the operator; empties the XML text.
    void Init(QWidget* dialog, UINT editId, CConnectionDB* connection);
    void SetCondition(const CString& condition) { m_condition = condition; }

    /// Replaces the messages by those of a chat text; a text that is no chat becomes one message.
    BOOL Read(CString text, CString* error = nullptr);
    /// Writes the message lines (after the condition line when asked) into the edit.
    BOOL DisplayText(int showCondition, CString* error = nullptr);
    /// Appends what the operator typed into the edit after the shown lines.
    BOOL ReadAnswer(CString* error = nullptr);
    /// Rebuilds the XML text from the messages.
    BOOL Write(CString* error = nullptr);
    CString GetXmlText() const { return m_xmlText; }

    const std::vector<CChatMessage>& GetMessages() const { return m_messages; }

    /// The edition the station runs as: its name decides the level of new messages (1 when it
    /// contains "regional", else 2) and its full text whether earlier messages may be
    /// overwritten in the edit. The product's own edition by default.
    void SetEdition(const CString& name, const CString& fullText);

private:
    LONG OwnLevel() const;
    QWidget* Edit() const;

    QWidget* m_dialog = nullptr;
    CConnectionDB* m_connection = nullptr;
    CString m_xmlText;
    CString m_sourceText;
    UINT m_editId = 0;
    CString m_condition;
    std::vector<CChatMessage> m_messages;
    CString m_editionName;
    CString m_editionText;
};
