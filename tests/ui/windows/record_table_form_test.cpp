/*
 * Tests for the hall of fame window. The fixture resets the game data and loads the program's own
 * settings, and MakeTable points each window's record file into a temporary folder. The tests
 * cover the layout and texts, the built-in table written when no file exists, how saves are shown
 * for each difficulty, a finished game entered through TQtHost, resetting after a question, and
 * the online records address. The last test opens the table from the title form. The file holds
 * RecordEntries as a raw byte copy, so the comparisons read it against the global array's memory.
 */
#include "ui/windows/record_table_form.h"

#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "../forms_fixture.h"
#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "engine/hall_of_fame.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "ui/windows/title_form.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

// A missing cell records a failure and gives empty text, so later checks fail without crashing.
QString CellText(TRecordTable& table, int row, const char* column) {
    QLabel* cell = table.RowPanels[std::size_t(row)]->findChild<QLabel*>(column);
    EXPECT_NE(cell, nullptr) << row << " " << column;
    return cell ? cell->text() : QString();
}

// The raw bytes of a record file; a file that cannot be opened gives an empty string.
std::string FileContent(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

class RecordTableTest : public FormsTest {
protected:
    // Game data and the language are reset before each test; RecordEntries is cleared afterwards
    // because the window fills that global.
    void SetUp() override {
        FormsTest::SetUp();
        ResetGameData();
        CreateLanguage(ProgramFolder() + "/marvolt.INI");
    }
    void TearDown() override {
        FormsTest::TearDown();
        RecordEntries = {};
    }
    // The window's file in a folder of the test's own, never beside the program.
    std::unique_ptr<TRecordTable> MakeTable() {
        auto table = std::make_unique<TRecordTable>();
        // Set before anything reads or writes the file, so the window never touches the file
        // beside the program.
        table->RecordFile = folder.File("dim.rec");
        return table;
    }
    TempFolder folder;
};

// The window is called by one name: its heading is its caption in capitals.
TEST_F(RecordTableTest, TheHeadingNamesTheWindowAsItsCaptionDoesInEveryLanguage) {
    CreateLanguage(CopyProgramSettings(folder));  // choosing a language writes to the file
    const auto made = MakeTable();
    TRecordTable& table = *made;
    // In each language section the heading must equal the window title in capitals, and the title
    // must not be empty.
    for (int language = 0; language < static_cast<int>(Language->Sections().size()); ++language) {
        Language->SetLanguage(language);
        table.ApplyLanguage();
        EXPECT_FALSE(table.windowTitle().isEmpty()) << language;
        EXPECT_EQ(table.Title->Caption(), table.windowTitle().toUpper()) << language;
    }
}

TEST_F(RecordTableTest, ControlsStandInTheirPlacesWithTheLanguagesTexts) {
    const auto made = MakeTable();
    TRecordTable& table = *made;
    // The layout is fixed for a 640 by 480 window.
    EXPECT_EQ(table.size(), QSize(640, 480));
    EXPECT_EQ(table.windowTitle().toStdString(), GetText(6000, ""));
    EXPECT_EQ(table.Title->Caption().toStdString(), "ЗАЛ СЛАВЫ");
    EXPECT_EQ(table.Title->geometry(), QRect(8, 10, 453, 44));
    EXPECT_EQ(table.ColumnCaptions->geometry(), QRect(32, 72, 581, 37));
    // The seven ranked rows lie 36 pixels apart, from 109 to 325. The eighth row, the last game,
    // sits lower at 394, below the caption at 366, and its rank shows a dash.
    const int tops[] = {109, 145, 181, 217, 253, 289, 325, 394};
    const char* names[] = {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "Panel6", "Panel7", "Panel9"};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(table.RowPanels[i]->objectName(), names[i]);
        EXPECT_EQ(table.RowPanels[i]->geometry(), QRect(3, tops[i], 616, 33)) << names[i];
        EXPECT_EQ(CellText(table, int(i), "Rank"), i < 7 ? QString::number(i + 1) : QString::fromUtf8("—")) << names[i];
    }
    EXPECT_EQ(table.RowPanels[0]->findChild<QLabel*>("Name")->geometry(), QRect(30, 4, 160, 25));
    EXPECT_EQ(table.RowPanels[0]->findChild<QLabel*>("SaveCount")->geometry().x(), 497);
    EXPECT_EQ(table.ColumnCaptions->findChild<QLabel*>("TotalStates")->text(), "Всего\nстран");
    EXPECT_EQ(table.LastGameTitle->pos(), QPoint(8, 366));
    EXPECT_EQ(table.LastGameTitle->text().toStdString(), "Ваша последняя игра");
    EXPECT_EQ(table.ResetButton->geometry(), QRect(4, 73, 26, 33));
    EXPECT_EQ(table.ResetButton->toolTip().toStdString(), "Рекорды по-умолчанию");
    EXPECT_EQ(table.OnlineRecordsButton->geometry(), QRect(212, 440, 157, 25));
    EXPECT_EQ(table.HowToEnterButton->geometry(), QRect(380, 440, 119, 25));
    EXPECT_EQ(table.CloseButton->geometry(), QRect(508, 440, 111, 25));
    EXPECT_EQ(table.CloseButton->Caption().toStdString(), "Закрыть");
    // These buttons exist but are hidden; other tests press them through Click to drive the
    // window.
    for (TMvSpeedButton* hidden :
         {table.SaveButton, table.LoadButton, table.RedrawButton, table.EnterLastGameButton, table.BuiltInButton})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
}

TEST_F(RecordTableTest, OpeningWithoutAFileWritesTheBuiltInTableAndShowsIt) {
    const auto made = MakeTable();
    TRecordTable& table = *made;
    table.PrepareActivation();
    // The new file must equal the first 384 bytes of RecordEntries, the entries stored as a raw
    // copy.
    EXPECT_EQ(FileContent(folder.Path() / "dim.rec"), std::string(reinterpret_cast<const char*>(&RecordEntries), 384));
    // The first built-in name comes from the language, text 1180, and so changes with it.
    EXPECT_EQ(CellText(table, 0, "Name").toStdString(), GetText(1180, ""));
    EXPECT_FALSE(CellText(table, 0, "Name").isEmpty());
    EXPECT_EQ(CellText(table, 0, "Points"), "81070");
    EXPECT_EQ(CellText(table, 0, "TotalStates"), "20");
    EXPECT_EQ(CellText(table, 0, "DestroyedStates"), "14");
    EXPECT_EQ(CellText(table, 0, "VictoryYear"), "80");
    EXPECT_EQ(CellText(table, 0, "ScienceSum"), "150");
    EXPECT_EQ(CellText(table, 0, "SaveCount"), "-");  // professional, but no saves
    EXPECT_EQ(CellText(table, 4, "SaveCount"), "1");
    // With no last game, every number column of the eighth row shows a dash.
    for (const char* column : {"Points", "TotalStates", "DestroyedStates", "VictoryYear", "ScienceSum", "SaveCount"})
        EXPECT_EQ(CellText(table, 7, column), "-") << column;
}

// Entries 5 and 6 get non-professional difficulty, so their saves turn into dashes. Entry 7 is
// professional with 4 saves, and its zero fields show as dashes. RedrawButton refreshes the rows
// from RecordEntries.
TEST_F(RecordTableTest, SavesAreShownOnlyForProfessionalEntries) {
    const auto made = MakeTable();
    TRecordTable& table = *made;
    RecordEntries = BuiltInRecordEntries();
    RecordEntries[5].Difficulty = kNormal;    // 2 saves
    RecordEntries[6].Difficulty = kTraining;  // 3 saves
    RecordEntries[7] = MakeRecordEntry("Игорь", 5, 0, 40, 0, 4, kProfessional);
    table.RedrawButton->Click();
    EXPECT_EQ(CellText(table, 4, "SaveCount"), "1");
    EXPECT_EQ(CellText(table, 5, "SaveCount"), "-");
    EXPECT_EQ(CellText(table, 6, "SaveCount"), "-");
    EXPECT_EQ(CellText(table, 7, "SaveCount"), "4");
    EXPECT_EQ(CellText(table, 7, "Name").toStdString(), "Игорь");
    EXPECT_EQ(CellText(table, 7, "DestroyedStates"), "-");
    EXPECT_EQ(CellText(table, 7, "ScienceSum"), "-");
}

// One human-led state, state 6, has won. The host's EnterHallOfFame puts the result into the table
// and writes it to the file.
TEST_F(RecordTableTest, TheEndOfAOneHumanGameEntersItThroughTheHost) {
    InstallForm(FormId::RecordTable, MakeTable());
    StateCount = 10;
    Year = 40;
    DifficultyLevel = kNormal;
    HumanWon = 1;
    SaveCount = 2;
    mGos[6].HumanPlayer = 1;
    mGos[6].PlayerName.assignUtf8("Олег");
    mGos[6].Destroyed = 9;
    TQtHost host;
    host.EnterHallOfFame();
    // 19^2 x 110 = 39710 points: fifth, with saves forgotten at normal difficulty.
    TRecordEntries saved{};
    // The result is checked in the file as read back, not only in memory.
    ASSERT_EQ(ReadRecordFile(folder.File("dim.rec"), saved), RecordFileStatus::Read);
    EXPECT_EQ(saved[4].Name.utf8(), "Олег");
    EXPECT_EQ(saved[4].Points, 39710);
    // Entry 7 is the last game and repeats the result.
    EXPECT_EQ(saved[7].Points, 39710);
    EXPECT_EQ(saved[7].SaveCount, 0);
    // The global save counter is cleared as well as the stored one.
    EXPECT_EQ(SaveCount, 0);
}

// An altered first entry is saved and shown. Answering No to the reset question keeps it, and
// answering Yes restores the built-in table both on screen and in the file.
TEST_F(RecordTableTest, ResettingAsksFirstThenPutsTheBuiltInTableInTheFile) {
    const auto made = MakeTable();
    TRecordTable& table = *made;
    table.PrepareActivation();
    RecordEntries[0] = MakeRecordEntry("Игорь", 20, 19, 2, 0, 0, kProfessional);
    // Writes the altered table, so the reset has something in the file to replace.
    table.SaveButton->Click();
    table.RedrawButton->Click();

    AnswerNextMessageBox(QMessageBox::No);
    table.ResetButton->Click();
    EXPECT_EQ(CellText(table, 0, "Name").toStdString(), "Игорь");

    AnswerNextMessageBox(QMessageBox::Yes);
    table.ResetButton->Click();
    EXPECT_EQ(CellText(table, 0, "Points"), "81070");
    const TRecordEntries builtIn = BuiltInRecordEntries();
    EXPECT_EQ(FileContent(folder.Path() / "dim.rec"), std::string(reinterpret_cast<const char*>(&builtIn), 384));
}

// Only a web address is accepted: a missing key, a file scheme, a plain path or free text each
// give an empty address.
TEST_F(RecordTableTest, TheOnLineRecordsAreOnlyWebAddressesFromTheSettings) {
    const struct {
        const char* urls;  // the [Urls] section's lines
        const char* address;
    } cases[] = {
        {"HallOfFame=https://example.org/top.html\n", "https://example.org/top.html"},
        {"", ""},
        {"HallOfFame=file:///etc/passwd\n", ""},
        {"HallOfFame=/usr/bin/xterm\n", ""},
        {"HallOfFame=not an address\n", ""},
    };
    for (const auto& c : cases) {
        // Each case rewrites the same file and builds a new language object from it.
        CreateLanguage(folder.Write("t.INI", std::string("[Languages]\nCount=1\n0=T\n[T]\n[Urls]\n") + c.urls));
        EXPECT_EQ(HallOfFameUrl().toStdString(), c.address) << c.urls;
    }
}

// The player always learns why no page opened.
TEST_F(RecordTableTest, TheOnLineRecordsButtonOpensTheAddressOrSaysWhyNot) {
    const struct {
        const char* urls;
        bool browserOpens;
        std::vector<std::string> opened;
        std::vector<std::string> messages;
    } cases[] = {
        // clang-format off
        {"HallOfFame=https://example.org/top.html\n", true, {"https://example.org/top.html"}, {}},
        {"HallOfFame=https://example.org/top.html\n", false, {"https://example.org/top.html"}, {"Не удалось открыть браузер со страницей рекордов:\r\nhttps://example.org/top.html"}},
        {"", true, {}, {"Адрес таблицы рекордов в Интернете не задан в настройках игры."}},
        {"HallOfFame=file:///etc/passwd\n", true, {}, {"Адрес таблицы рекордов в Интернете не задан в настройках игры."}},
        // clang-format on
    };
    for (const auto& c : cases) {
        CreateLanguage(folder.Write("t.INI", std::string("[Languages]\nCount=1\n0=T\n[T]\n[Urls]\n") + c.urls));
        const auto made = MakeTable();
        TRecordTable& table = *made;
        std::vector<std::string> opened, messages;
        // Returning false stands for a browser that failed to open; the window must then show the
        // address in a message.
        table.OpenUrl = [&](const QUrl& address) {
            opened.push_back(address.toString().toStdString());
            return c.browserOpens;
        };
        table.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
        table.OnlineRecordsButton->Click();
        EXPECT_EQ(opened, c.opened) << c.urls;
        EXPECT_EQ(messages, c.messages) << c.urls;
    }
}

TEST_F(RecordTableTest, TheTitlesButtonShowsTheTableInItsPlaceAndComesBack) {
    InstallForm(FormId::TitleForm, std::make_unique<TTitleForm>(ProgramFolder() + "/marvolt.INI"));
    InstallForm(FormId::RecordTable, MakeTable());
    TTitleForm& title = *TitleForm();
    TRecordTable& table = *RecordTable();
    EXPECT_FALSE(table.CloseButton->Glyph().Image().isNull());
    title.move(40, 30);
    title.show();
    bool titleHidden = false;
    // The title's button shows the table and does not return until it closes. This timer runs
    // inside that wait: it notes that the title is hidden, checks the built-in points and closes
    // the table.
    QTimer::singleShot(0, &table, [&] {
        titleHidden = !title.isVisible();
        EXPECT_EQ(CellText(table, 0, "Points"), "81070");
        table.CloseButton->Click();
    });
    title.HallOfFameButton->Click();
    EXPECT_TRUE(titleHidden);
    EXPECT_TRUE(title.isVisible());
    EXPECT_FALSE(table.isVisible());
    // The table is placed where the title form stood, and the title is shown again once the table
    // closes.
    EXPECT_EQ(table.pos(), title.pos());
}

}  // namespace
}  // namespace mv::test
