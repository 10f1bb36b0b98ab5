#pragma once
// The one chat of a network session: every line goes into each window's chat
// pane (lobby, waiting screen, main window), into the chat log when the
// preferences keep one, and lights the main window's lamp. Lines from peers
// are plain text: never markup, never a format.
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mv {

// Lines a chat pane keeps.
constexpr int kChatPaneLines = 49;

// Appends one plain line in the colour (0x00BBGGRR), bold or not; keeps the
// newest 49 lines; shows the scroll bar only when the lines outgrow the
// `visibleLines` the pane shows, and scrolls to the last line.
void AddRichLine(QTextEdit& pane, const std::string& line, uint32_t colour, bool bold, int visibleLines);

class TChat {
public:
    // A window's pane; a pane that is destroyed drops out by itself.
    void AddPane(QTextEdit* pane, int visibleLines);
    void SetLamp(QWidget* lamp) { lamp_ = lamp; }
    void ClearPanes();

    // "<sender> text" into every pane (bold unless the sender is the local
    // player, any case), into the log, and the lamp lit.
    void ShowChatMessage(const std::string& sender, const std::string& text, uint32_t colour);
    // The game's own word, said by nobody: the text alone, in bold, the same way.
    void ShowNotice(const std::string& text, uint32_t colour);
    // A line to every peer, this one included; nothing without a session.
    void SendAllMessage(const std::string& text, uint32_t colour);

    // Makes `entry` a chat entry: at most kMaxChatEntry characters, and Enter
    // sends its trimmed text in black and empties it. Blanks alone send nothing.
    void InstallEntry(QLineEdit* entry);
    // What Enter does in an entry; also for windows that take keys themselves.
    void EntryEnter(QLineEdit& entry);

    // What the session provides: the local player's name and the sending of a
    // chat line. Unset: no name and nothing sent.
    std::function<std::string()> LocalPlayerName;
    std::function<void(const std::string& text, uint32_t colour)> SendToAll;
    // The log's settings: whether to keep it, and its file. Unset: the
    // preferences' check box and file name.
    std::function<bool()> LogEnabled;
    std::function<std::string()> LogFileName;

    // True once writing the log failed: no more attempts this session.
    bool LogBroken() const { return logBroken_; }

private:
    void ShowLine(const std::string& line, uint32_t colour, bool bold);
    void WriteLog(const std::string& line);

    struct Pane {
        QPointer<QTextEdit> edit;
        int visibleLines;
    };
    std::vector<Pane> panes_;
    QPointer<QWidget> lamp_;
    bool logBroken_ = false;
};

// The program's chat.
TChat& Chat();

}  // namespace mv
