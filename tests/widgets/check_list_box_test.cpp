/*
 * Checks TMvCheckListBox, a list box whose items carry a check state and an enabled flag beside
 * their text and data, shown as check boxes, check marks or radio buttons. The fixture puts a box
 * in a TLobby window, counts OnClickCheck calls and records the indexes sent to OnStateChange,
 * which cases compare with the clicks and keys they send. Cases cover the sheet of check pictures,
 * drawing a disabled list, keeping states through item moves, bad indexes, radio rules, toggling
 * by mouse and keys, widths and tool tips. Further cases read and write stored descriptions
 * against an ancestor and save states to the settings file through a TFormPlacement.
 */
#include "widgets/check_list_box.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>
#include <memory>

#include "harness.h"
#include "list_test_support.h"
#include "support/temp_folder.h"
#include "support/text/profile_file.h"
#include "widgets/check_images.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

using test::ClickClient;
using test::PixelOf;
using test::PressKey;
// Colour of the green tick, counted to tell ticked cells from the others.
constexpr TColor kTick = 0x008000;

// An empty window class; its name takes part in the settings section, Net\TLobbyPlayers.
class TLobby : public QWidget {};

class CheckListBox : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<TLobby>();
        window_->resize(300, 200);
        box_ = new TMvCheckListBox(window_.get());
        // Counts clicks that change a check and checks that the sender is the box itself.
        box_->OnClickCheck = [this](QObject* sender) {
            EXPECT_EQ(sender, box_);
            ++clickChecks_;
        };
        box_->OnStateChange = [this](QObject*, int index) { changed_.push_back(index); };
        window_->show();
    }
    void TearDown() override { window_.reset(); }

    void Fill(std::initializer_list<const char*> texts) {
        for (const char* text : texts) box_->Items().Add(QString::fromUtf8(text));
    }
    // A point on an item's check strip, 8 pixels from the left inside the 18-pixel strip, and one
    // on its text at 40; both 5 pixels below the item's top.
    QPoint OnCheck(int index) const { return QPoint(8, box_->ItemRect(index).Top + 5); }
    QPoint OnText(int index) const { return QPoint(40, box_->ItemRect(index).Top + 5); }

    std::unique_ptr<TLobby> window_;
    TMvCheckListBox* box_ = nullptr;
    int clickChecks_ = 0;
    std::vector<int> changed_;
};

// Counts pixels of the given colour in the area, both edges included.
int CountOf(const QImage& image, const QRect& area, TColor color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += PixelOf(image, x, y) == color;
    return count;
}

TEST_F(CheckListBox, PicturesKeepTheirCellsApart) {
    // The pictures form one sheet of 16 x 13 cells, six across and three down: cell n sits at
    // column n % 6, row n / 6.
    const QImage& images = CheckImages().Image();
    ASSERT_EQ(images.size(), QSize(96, 39));
    EXPECT_EQ(CheckImages().TransparentColor(), clFuchsia) << "the bottom-left pixel is the key";
    const auto cell = [&](int index) { return images.copy((index % 6) * 16, (index / 6) * 13, 16, 13); };
    // Only the empty check box and the empty check mark square look alike.
    const auto alike = [](int a, int b) { return b - a == 12 && (a == 0 || a == 3); };
    for (int index = 0; index < 18; ++index)
        for (int other = index + 1; other < 18; ++other)
            EXPECT_EQ(cell(index) == cell(other), alike(index, other)) << index << " and " << other;
    const QRect whole(0, 0, 16, 13);
    EXPECT_GT(CountOf(cell(13), whole, kTick), 20) << "the green tick";
    EXPECT_EQ(CountOf(cell(12), whole, kTick), 0);
    EXPECT_EQ(CountOf(cell(16), whole, kTick), 0) << "disabled: outlined";
    EXPECT_GT(CountOf(cell(1), whole, clBlack), CountOf(cell(0), whole, clBlack)) << "a black tick";
    EXPECT_GT(CountOf(cell(4), whole, clSilver), CountOf(cell(1), whole, clSilver)) << "grey when disabled";
}

TEST_F(CheckListBox, DisabledListStillDrawsEnabledItems) {
    box_->setEnabled(false);
    box_->SetCheckKind(TCheckKind::ckCheckMarks);
    box_->SetColor(clBtnFace);
    Fill({"Север", "Юг"});
    box_->SetChecked(1, true);
    // The item height follows the font but never falls below the 13-pixel cell.
    const int h = box_->ItemHeight();
    EXPECT_EQ(h, std::max(QFontMetrics(box_->font()).height(), 13));
    const QImage image = test::Grab(*box_);
    // The cell is centred in the 18-pixel strip: one pixel in, (h - 13) / 2 down.
    const QImage drawn = image.copy(2 + 1, 2 + h + (h - 13) / 2, 16, 13);
    const QImage& cells = CheckImages().Image();
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 16; ++x) {
            // Cell 13, the ticked mark, lies at column 1, row 2 of the sheet, so at x 16, y 26;
            // its key-coloured pixels must show the list colour, and the disabled list still draws
            // this enabled cell, not cell 16.
            const TColor expected = PixelOf(cells, 16 + x, 26 + y);
            EXPECT_EQ(PixelOf(drawn, x, y), expected == clFuchsia ? ColorToRGB(clBtnFace) : expected)
                << "cell 13 at " << x << "," << y;
        }
    EXPECT_EQ(CountOf(image, QRect(2, 2, 18, h), kTick), 0) << "item 0 unchecked";
    EXPECT_EQ(PixelOf(image, 2 + 18 + 1, 2 + 1), ColorToRGB(clBtnFace)) << "the text area in the list's colour";
}

TEST_F(CheckListBox, StatesOfItemsAndBadIndexes) {
    Fill({"a", "b"});
    // SetObject attaches data to an item; state, enabled flag and data move together through
    // Exchange, and Put changes only the text.
    box_->Items().SetObject(0, 7);
    EXPECT_EQ(box_->Items().Objects(0), 7);
    EXPECT_FALSE(box_->Checked(0));
    box_->SetChecked(0, true);
    box_->SetEnabledItem(1, false);
    EXPECT_EQ(box_->Items().Objects(0), 7) << "the data stays beside the state";
    box_->Items().Exchange(0, 1);
    EXPECT_TRUE(box_->Checked(1));
    EXPECT_FALSE(box_->EnabledItem(0));
    EXPECT_EQ(box_->Items().Objects(1), 7);
    box_->Items().Put(1, "renamed");
    EXPECT_TRUE(box_->Checked(1)) << "a new text keeps the state";
    // Indexes past the end or below zero throw EStringListError.
    EXPECT_THROW(box_->SetChecked(2, true), EStringListError);
    EXPECT_THROW(box_->Checked(-1), EStringListError);
    EXPECT_THROW(box_->SetEnabledItem(5, true), EStringListError);

    box_->Clear();
    Fill({"c", "d"});
    EXPECT_FALSE(box_->Checked(0));
    EXPECT_TRUE(box_->EnabledItem(0) && box_->EnabledItem(1)) << "after Clear items start unchecked and enabled";
    // Only SetChecked(0, true) reported a change; disabling, Exchange, Put, Clear and the failed
    // calls did not.
    EXPECT_EQ(changed_, std::vector<int>({0}));
}

TEST_F(CheckListBox, OneRadioItemStaysChecked) {
    Fill({"0", "1", "2"});
    box_->SetCheckKind(TCheckKind::ckRadioButtons);
    EXPECT_EQ(box_->CheckedIndex(), 0) << "a list with no checked item gets item 0";
    box_->SetChecked(2, true);
    EXPECT_FALSE(box_->Checked(0));
    EXPECT_EQ(box_->CheckedIndex(), 2);
    box_->SetChecked(2, false);
    EXPECT_TRUE(box_->Checked(2)) << "unchecking the checked item does nothing";
    box_->SetState(1, TCheckBoxState::cbGrayed);
    EXPECT_EQ(box_->State(1), TCheckBoxState::cbUnchecked) << "radio items are never grayed";
    // A negative index moves the check from item 2 to item 0.
    box_->SetCheckedIndex(-4);
    EXPECT_EQ(box_->CheckedIndex(), 0);
    ClickClient(*box_, OnCheck(0));
    EXPECT_TRUE(box_->Checked(0)) << "a click does not clear the checked radio item";
    PressKey(*box_, 0, "+");
    EXPECT_EQ(box_->CheckedIndex(), 0) << "+ is for check boxes and marks only";
}

TEST_F(CheckListBox, ClicksAndKeysToggleEnabledItems) {
    box_->SetCheckKind(TCheckKind::ckCheckMarks);
    box_->SetAllowGrayed(true);
    Fill({"a", "b", "c"});
    // With grays allowed, each click on the check strip steps unchecked, grayed, checked and back
    // to unchecked.
    const TCheckBoxState cycle[] = {TCheckBoxState::cbGrayed, TCheckBoxState::cbChecked, TCheckBoxState::cbUnchecked};
    for (const TCheckBoxState expected : cycle) {
        ClickClient(*box_, OnCheck(1));
        EXPECT_EQ(box_->State(1), expected);
    }
    EXPECT_EQ(clickChecks_, 3);
    ClickClient(*box_, OnText(1));
    EXPECT_EQ(box_->State(1), TCheckBoxState::cbUnchecked) << "the text does not toggle";
    EXPECT_EQ(box_->ItemIndex(), 1);

    box_->SetAllowGrayed(false);
    PressKey(*box_, 0, " ");
    EXPECT_TRUE(box_->Checked(1)) << "space toggles the current item";
    box_->SetEnabledItem(2, false);
    ClickClient(*box_, OnCheck(2));
    EXPECT_FALSE(box_->Checked(2)) << "disabled items stay";
    PressKey(*box_, 0, "+");
    EXPECT_TRUE(box_->Checked(0));
    EXPECT_FALSE(box_->Checked(2));
    PressKey(*box_, 0, "-");
    EXPECT_FALSE(box_->Checked(0) || box_->Checked(1));
    // OnClickCheck counts the three strip clicks, the space key and one call each for + and -,
    // though - unchecks two items; the text click and the disabled item add nothing.
    EXPECT_EQ(clickChecks_, 3 + 1 + 2);
}

TEST_F(CheckListBox, ItemsAreWiderByTheCheckStrip) {
    box_->Items().Add("Название");
    EXPECT_EQ(box_->CheckWidth(), 18);
    // HorizontalExtent is the text width with one extra "x" added, plus the 18-pixel strip.
    EXPECT_EQ(box_->HorizontalExtent(), QFontMetrics(box_->font()).horizontalAdvance("Названиеx") + 18)
        << "scrolls sideways by default";
    QFont big = box_->font();
    big.setPixelSize(30);
    box_->setFont(big);
    EXPECT_EQ(box_->ItemHeight(), QFontMetrics(big).height()) << "the height follows the font";
    box_->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    box_->SetItemHeight(60);
    EXPECT_EQ(box_->ItemHeight(), 60) << "owner-drawn: at least ItemHeight";
}

// Columns share the width: a text wider than its column is cut short and shows
// whole as the item's tool tip; one column scrolls sideways to it instead.
TEST_F(CheckListBox, ACutTextShowsWholeAsItsToolTip) {
    box_->setGeometry(0, 0, 200, 100);
    box_->SetColumns(2);
    Fill({"Константинова (Арвения)", "Ян"});
    // Item 1 is short, so it gives no tip; with 0 columns item 0 stays whole and the list scrolls
    // sideways instead; in 2 columns of a 200-pixel box item 0 is cut and its tool tip is
    // accepted.
    const struct {
        int index;
        int columns;
        bool tip;
    } cases[] = {{1, 2, false}, {0, 0, false}, {0, 2, true}};
    for (const auto& c : cases) {
        box_->SetColumns(c.columns);
        const QPoint at = box_->ClientRect().topLeft() + ToQRect(box_->ItemRect(c.index)).center();
        QHelpEvent help(QEvent::ToolTip, at, box_->mapToGlobal(at));
        QCoreApplication::sendEvent(box_, &help);
        EXPECT_EQ(help.isAccepted(), c.tip) << "item " << c.index << " in " << c.columns << " columns";
    }
    EXPECT_EQ(QToolTip::text().toStdString(), "Константинова (Арвения)");
}

TEST_F(CheckListBox, ReadsStoredDescriptions) {
    TCheckListDescription current;
    current.InternalVersion = 202;
    // Version 202 stores three values per item: the text, a state number and the enabled flag;
    // here 0 is unchecked and 1 checked.
    current.Strings = std::vector<TStoredValue>{std::string("1"), 0, true, std::string("2"), 1, true};
    box_->ReadDescription(current);
    ASSERT_EQ(box_->Items().Count(), 2);
    EXPECT_FALSE(box_->Checked(0));
    EXPECT_TRUE(box_->Checked(1));
    EXPECT_TRUE(box_->EnabledItem(0) && box_->EnabledItem(1));
    EXPECT_TRUE(changed_.empty()) << "reading is not a change";

    struct Old {
        int32_t version;
        std::vector<TStoredValue> strings;
        TCheckBoxState state;
        bool enabled;
    };
    // Version 0 stores the text, a checked flag and an enabled flag; version 1 adds a state number
    // after them, and its 2 gives a grayed item over the checked flag.
    const Old old[] = {
        {0, {std::string("x"), true, false}, TCheckBoxState::cbChecked, false},
        {1, {std::string("x"), true, true, 2}, TCheckBoxState::cbGrayed, true},
    };
    for (const Old& o : old) {
        box_->ReadDescription({o.version, o.strings});
        ASSERT_EQ(box_->Items().Count(), 1);
        EXPECT_EQ(box_->State(0), o.state) << o.version;
        EXPECT_EQ(box_->EnabledItem(0), o.enabled) << o.version;
    }

    // Rejected in turn: a missing enabled flag, state 3 out of range, a number where the text
    // belongs, and a flag where the state number belongs; each throws EReadError and leaves the
    // items as they were.
    const std::vector<TStoredValue> broken[] = {
        {std::string("x"), 0},
        {std::string("x"), 3, true},
        {1, 0, true},
        {std::string("x"), true, true},
    };
    for (const auto& strings : broken) {
        EXPECT_THROW(box_->ReadDescription({202, strings}), EReadError);
        EXPECT_EQ(box_->Items().ToStringList(), QStringList({"x"})) << "nothing changed";
    }

    box_->SetCheckKind(TCheckKind::ckRadioButtons);
    box_->ReadDescription(current);
    box_->SetCheckKind(TCheckKind::ckCheckBoxes);
    // Both items are stored unchecked, so reading them as radio items must put the check on item
    // 0.
    current.Strings = std::vector<TStoredValue>{std::string("a"), 0, true, std::string("b"), 0, true};
    box_->SetCheckKind(TCheckKind::ckRadioButtons);
    box_->ReadDescription(current);
    EXPECT_EQ(box_->CheckedIndex(), 0) << "radio items loaded without a check get item 0";
}

TEST_F(CheckListBox, WritesWhatDiffersFromTheAncestor) {
    // With no ancestor, version 202 is always written, while Strings is empty as long as the list
    // has no items.
    EXPECT_EQ(box_->WriteDescription().InternalVersion, 202);
    EXPECT_FALSE(box_->WriteDescription().Strings) << "no items, nothing to write";
    Fill({"One", "Two"});
    box_->SetState(1, TCheckBoxState::cbGrayed);
    box_->SetEnabledItem(0, false);
    const TCheckListDescription written = box_->WriteDescription();
    ASSERT_TRUE(written.Strings);
    // Item 0 is unchecked and disabled; item 1 is grayed, state 2, and enabled.
    EXPECT_EQ(*written.Strings, (std::vector<TStoredValue>{std::string("One"), 0, false, std::string("Two"), 2, true}));

    TMvCheckListBox ancestor;
    ancestor.ReadDescription(written);
    // Against an ancestor read from the same description, neither the version nor the strings are
    // written.
    EXPECT_FALSE(box_->WriteDescription(&ancestor).InternalVersion);
    EXPECT_FALSE(box_->WriteDescription(&ancestor).Strings) << "same items";
    ancestor.Items().Put(1, "TWO");
    EXPECT_FALSE(box_->WriteDescription(&ancestor).Strings) << "texts compare without regard to case";
    ancestor.SetEnabledItem(0, true);
    // Enabling item 0 in the ancestor is a difference, so the strings are written again.
    EXPECT_TRUE(box_->WriteDescription(&ancestor).Strings) << "the first item counts too";
    ancestor.ReadDescription(written);
    box_->Clear();
    EXPECT_TRUE(box_->WriteDescription(&ancestor).Strings) << "an emptied list is written";
}

TEST_F(CheckListBox, StatesLiveInTheSettingsFile) {
    testing::TempFolder folder;
    const std::string file = folder.File("marvolt.INI");
    // The box saves under the placement's section Net, followed by the window class name and the
    // box's object name.
    TFormPlacement storage(window_.get());
    storage.IniFileName = file;
    storage.IniSection = "Net";
    box_->setObjectName("Players");
    box_->SetIniStorage(&storage);
    Fill({"a", "b", "c"});
    box_->SetChecked(1, true);
    box_->SetState(2, TCheckBoxState::cbGrayed);
    TIniFile ini(file);
    // A stale key is planted to show that saving rewrites the whole section, leaving only Count
    // and Item0 to Item2.
    ini.WriteString("Net\\TLobbyPlayers", "Stale", "1");
    storage.Active = false;
    storage.SaveFormPlacement();
    EXPECT_EQ(ini.ReadSectionValues("Net\\TLobbyPlayers"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Count", "3"}, {"Item0", "0"}, {"Item1", "1"}, {"Item2", "2"}}));

    // Item0 gets 7, out of range, Item1 gets 0 and Count gets 9, more than the three items;
    // restoring skips item 0, unchecks item 1 and reads item 2 as stored.
    ini.WriteString("Net\\TLobbyPlayers", "Item0", "7");
    ini.WriteString("Net\\TLobbyPlayers", "Item1", "0");
    ini.WriteString("Net\\TLobbyPlayers", "Count", "9");
    box_->SetState(0, TCheckBoxState::cbGrayed);
    box_->SetState(2, TCheckBoxState::cbUnchecked);
    storage.Active = true;
    storage.RestoreFormPlacement();
    EXPECT_EQ(box_->State(0), TCheckBoxState::cbGrayed) << "a state outside 0..2 is skipped";
    EXPECT_EQ(box_->State(1), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(box_->State(2), TCheckBoxState::cbGrayed) << "Count is limited to the items";

    box_->SetIniStorage(nullptr);
    EXPECT_EQ(box_->IniStorage(), nullptr);
}

}  // namespace
}  // namespace mv
