/*
 * Sends each chat line to every registered pane, to the chat log and to the lamp, and turns a
 * player's typed entry into a line for all peers. Windows register their panes, their entry and
 * the lamp, and the session fills in the LocalPlayerName and SendToAll hooks. ShowChatMessage and
 * ShowNotice both end in ShowLine, which calls AddRichLine for each pane still alive and then
 * WriteLog. After its first failed write the log turns itself off for the rest of the session, and
 * the host reports that once.
 */
#include "ui/network/chat.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

#include "engine/game_host.h"
#include "support/folder_lock.h"
#include "support/text/chat_log.h"
#include "support/text/chat_text.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "support/text/settings_access.h"
#include "support/text/win1251.h"
#include "ui/form_registry.h"
#include "ui/windows/preference_form.h"
#include "widgets/colors.h"

namespace mv {

void AddRichLine(QTextEdit& pane, const std::string& line, uint32_t colour, bool bold, int visibleLines) {
    QTextDocument& document = *pane.document();
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(ToQColor(ChatColour(colour)));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    // A new block is added only when the document already has text, so the first line fills the
    // empty starting block and no blank line is left above it.
    if (!document.isEmpty()) cursor.insertBlock(QTextBlockFormat(), format);
    // insertText takes the text as it is: no markup is ever read from a line.
    cursor.insertText(QString::fromStdString(BlankControlCharacters(line)), format);
    // Each pass selects from the document start up to the start of the second block and deletes
    // it, dropping the oldest line; the 50th line removes the first, which leaves 49.
    while (document.blockCount() > kChatPaneLines) {
        QTextCursor first(&document);
        first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        first.removeSelectedText();
    }
    pane.setVerticalScrollBarPolicy(document.blockCount() > visibleLines ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
}

void TChat::AddPane(QTextEdit* pane, int visibleLines) {
    pane->setReadOnly(true);
    pane->setAcceptRichText(false);
    // A destroyed pane leaves a null QPointer behind; such entries are purged on each
    // registration, so reopened windows do not make the list grow.
    std::erase_if(panes_, [](const Pane& p) { return p.edit.isNull(); });
    panes_.push_back({pane, visibleLines});
}

void TChat::ClearPanes() {
    // A pane destroyed since the last AddPane is still listed, so each use tests the pointer.
    for (const Pane& pane : panes_)
        if (pane.edit) pane.edit->clear();
}

void TChat::ShowChatMessage(const std::string& sender, const std::string& text, uint32_t colour) {
    // Without the session hook the sender is compared with an empty name.
    const std::string local = LocalPlayerName ? LocalPlayerName() : std::string();
    // Control characters are blanked once here, so the panes and the log get the same text.
    ShowLine(BlankControlCharacters(ChatLine(sender, text)), colour, !SameNameIgnoringCase(sender, local));
}

void TChat::ShowNotice(const std::string& text, uint32_t colour) {
    ShowLine(BlankControlCharacters(text), colour, true);
}

void TChat::ShowLine(const std::string& line, uint32_t colour, bool bold) {
    for (const Pane& pane : panes_)
        if (pane.edit) AddRichLine(*pane.edit, line, colour, bold, pane.visibleLines);
    // The log gets the line once, however many panes there are, and also when there are none.
    WriteLog(line);
    if (lamp_) lamp_->show();
}

void TChat::SendAllMessage(const std::string& text, uint32_t colour) {
    if (SendToAll) SendToAll(text, colour);
}

void TChat::InstallEntry(QLineEdit* entry) {
    entry->setMaxLength(static_cast<int>(kMaxChatEntry));
    // The entry is the connection's context, so the connection goes away when the entry is
    // destroyed.
    QObject::connect(entry, &QLineEdit::returnPressed, entry, [this, entry] { EntryEnter(*entry); });
}

void TChat::EntryEnter(QLineEdit& entry) {
    const std::string text = TrimChatEntry(entry.text().toStdString());
    // A blank entry returns before clear(), so whatever the player typed stays in the box.
    if (text.empty()) return;
    entry.clear();
    SendAllMessage(text, clBlack);
}

void TChat::WriteLog(const std::string& line) {
    TPreference* preference = Preference();
    // A LogEnabled hook takes precedence; without it and without a preference form, no log is
    // written.
    const bool enabled = LogEnabled ? LogEnabled() : preference && preference->ChatLogCheck->isChecked();
    // A second copy of the game in one folder would write into the first one's log.
    if (!enabled || logBroken_ || SharedFilesLeftAlone()) return;
    // The file follows the same order: the hook, then the preference form's field, otherwise an
    // empty name passed on as it is.
    const std::string file = LogFileName  ? LogFileName()
                             : preference ? preference->ChatLogFileEdit->FileName().toStdString()
                                          : "";
    // The stamp pattern is read from the language file's Preferences section on every write, with
    // kDefaultTimeStampPattern as the fallback.
    const std::string pattern =
        IniReadString(Language.get(), "Preferences", "TimeStamp", std::string(kDefaultTimeStampPattern));
    const std::string error = AppendToChatLog(file, ChatLogRecord(pattern, LocalTimeNow(), line));
    if (error.empty()) return;
    // One message, then the chat goes on without its log: a chat line must never fail.
    logBroken_ = true;
    Host().ShowMessage(Format(GetText(7019, "Журнал чата не записывается (%s). Запись журнала выключена."), {error}));
}

TChat& Chat() {
    // A function-local static, built on the first call; every window shares this one object.
    static TChat chat;
    return chat;
}

}  // namespace mv
