// The chat's panes, entries and log: the 49-line cap, bold for other
// players, plain text only, and a log that fails without stopping the chat.
#include "ui/network/chat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "../ui_test_app.h"
#include "engine/game_host.h"
#include "engine/headless_host.h"
#include "support/folder_lock.h"

namespace mv::test {
namespace {

// Fixture that gives the chat two panes, a lamp and stubbed callbacks, so each test sees what the
// chat shows, sends and logs without a network.
class ChatTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        chat.AddPane(&lobby, 22);
        chat.AddPane(&main, 30);
        chat.SetLamp(&lamp);
        // The tests below write this name in other cases, and only the case-blind match keeps a
        // line in normal weight.
        chat.LocalPlayerName = [] { return std::string("Анна"); };
        // Records each outgoing line with its colour instead of sending it, so the entry test can
        // check exactly what would go out.
        chat.SendToAll = [this](const std::string& text, uint32_t colour) { sent.push_back({text, colour}); };
        // Both lambdas read the fixture's fields at each call, so a test can switch the log on or
        // point it at another file partway through.
        chat.LogEnabled = [this] { return logOn; };
        chat.LogFileName = [this] { return logFile; };
    }

    // Moves the cursor to the end of the block, so the format read is that of the line's last
    // character rather than of the line before it.
    static QTextCharFormat FormatOfLine(QTextEdit& pane, int line) {
        QTextCursor cursor(pane.document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::EndOfBlock);
        return cursor.charFormat();
    }
    static std::string Read(const std::string& file) {
        std::ostringstream text;
        // Binary mode keeps the log's "\r\n" endings intact for the checks on exact line ends.
        text << std::ifstream(file, std::ios::binary).rdbuf();
        return text.str();
    }

    // Declared first so it is initialised before the widgets below, since Qt widgets need an
    // application object to exist.
    QApplication& app = TestApp();  // before the widgets
    TChat chat;
    QTextEdit lobby;
    QTextEdit main;
    QWidget lamp;
    std::vector<std::pair<std::string, uint32_t>> sent;
    bool logOn = false;
    std::string logFile;
};

// With the 49-line cap, after 60 lines the oldest kept is 60 - 49 + 1 = 12, and the scroll bar
// comes on at the 23rd line, not the 22nd.
TEST_F(ChatTest, APaneKeepsTheNewest49LinesAndScrollsOnlyWhenFull) {
    for (int i = 1; i <= 22; ++i) AddRichLine(lobby, "line " + std::to_string(i), 0, false, 22);
    EXPECT_EQ(lobby.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    AddRichLine(lobby, "line 23", 0, false, 22);
    EXPECT_EQ(lobby.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    for (int i = 24; i <= 60; ++i) AddRichLine(lobby, "line " + std::to_string(i), 0, false, 22);
    ASSERT_EQ(lobby.document()->blockCount(), kChatPaneLines);
    EXPECT_EQ(lobby.document()->firstBlock().text(), "line 12");
    EXPECT_EQ(lobby.document()->lastBlock().text(), "line 60");
}

// Colours are read with red in the low byte: 0x00FF0000 shows as blue and 0xFF0000FF as red,
// because the top byte is dropped.
TEST_F(ChatTest, OthersAreBoldIgnoringCaseAndColoursKeepTheirLow24Bits) {
    chat.ShowChatMessage("аННА", "моя строка", 0x00FF0000);
    chat.ShowChatMessage("Борис", "его строка", 0xFF0000FF);
    for (QTextEdit* pane : {&lobby, &main}) {
        EXPECT_EQ(pane->document()->findBlockByNumber(0).text(), "<аННА> моя строка");
        EXPECT_EQ(FormatOfLine(*pane, 0).fontWeight(), QFont::Normal);
        EXPECT_EQ(FormatOfLine(*pane, 0).foreground().color(), QColor(0, 0, 255));
        EXPECT_EQ(FormatOfLine(*pane, 1).fontWeight(), QFont::Bold);
        EXPECT_EQ(FormatOfLine(*pane, 1).foreground().color(), QColor(255, 0, 0));
    }
    EXPECT_FALSE(lamp.isHidden());
}

// The "\r\n" becomes two spaces, and 0x000000FF becomes red.
TEST_F(ChatTest, TheGamesNoticeIsSaidByNobodyInBoldInEveryPane) {
    chat.ShowNotice("Игру можно продолжить:\r\nБорис", 0x000000FF);
    for (QTextEdit* pane : {&lobby, &main}) {
        EXPECT_EQ(pane->toPlainText(), "Игру можно продолжить:  Борис");
        EXPECT_EQ(FormatOfLine(*pane, 0).fontWeight(), QFont::Bold);
        EXPECT_EQ(FormatOfLine(*pane, 0).foreground().color(), QColor(255, 0, 0));
    }
    EXPECT_FALSE(lamp.isHidden());
}

// Markup, entities and format codes stay literal text, and a line break cannot start a forged
// second line.
TEST_F(ChatTest, HostileTextStaysPlainOnOneLine) {
    chat.ShowChatMessage("<b>%s</b>", "<img src=x>&lt;\r\n<Анна> forged %1", 0);
    ASSERT_EQ(main.document()->blockCount(), 1);
    EXPECT_EQ(main.toPlainText(), "<<b>%s</b>> <img src=x>&lt;  <Анна> forged %1");
    EXPECT_EQ(FormatOfLine(main, 0).fontWeight(), QFont::Bold);
}

// Enter is tried both through a direct call and through the entry's returnPressed signal, which
// InstallEntry hooks up.
TEST_F(ChatTest, EnterSendsTheTrimmedEntryAndBlanksSendNothing) {
    QLineEdit entry;
    chat.InstallEntry(&entry);
    EXPECT_EQ(entry.maxLength(), 1000);
    entry.setText("   ");
    chat.EntryEnter(entry);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(entry.text(), "   ");
    entry.setText("  привет всем\t");
    emit entry.returnPressed();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::pair<std::string, uint32_t>{"привет всем", 0}));
    EXPECT_EQ(entry.text(), "");
}

TEST_F(ChatTest, EveryShownLineIsLoggedAndAFailingLogStopsOnceWithOneMessage) {
    TempFolder folder;
    logOn = true;
    logFile = (folder.Path() / "chat.txt").string();
    // In the log the "\n" becomes a single space and the line ends with "\r\n", so the file holds
    // exactly one line.
    chat.ShowChatMessage("Борис", "раз\nдва", 0);
    const std::string log = Read(logFile);
    EXPECT_TRUE(log.ends_with(" <Борис> раз два\r\n")) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);

    HeadlessHost host;
    ScopedHost scope(host);
    // A folder that does not exist makes the write fail. The two messages that follow bring one
    // host message, and both are still shown.
    logFile = (folder.Path() / "missing" / "chat.txt").string();
    lamp.hide();
    chat.ShowChatMessage("Борис", "три", 0);
    chat.ShowChatMessage("Борис", "четыре", 0);
    EXPECT_TRUE(chat.LogBroken());
    EXPECT_EQ(host.Texts(HostCall::Message).size(), 1u);
    EXPECT_FALSE(lamp.isHidden());  // the line was shown all the same
    EXPECT_EQ(main.document()->lastBlock().text(), "<Борис> четыре");
}

TEST_F(ChatTest, ASecondCopyThatGoesOnWritesNoLog) {
    TempFolder folder;
    logOn = true;
    logFile = folder.Write("chat.txt", "the first copy's line\r\n");
    // While shared files are left alone, the line is shown but the log is neither written nor
    // marked broken.
    LeaveSharedFilesAlone(true);
    chat.ShowChatMessage("Борис", "раз", 0);
    LeaveSharedFilesAlone(false);
    EXPECT_EQ(Read(logFile), "the first copy's line\r\n");
    EXPECT_FALSE(chat.LogBroken());
    EXPECT_EQ(main.document()->lastBlock().text(), "<Борис> раз");
}

}  // namespace
}  // namespace mv::test
