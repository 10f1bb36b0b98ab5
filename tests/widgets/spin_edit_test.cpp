/*
 * Tests a numeric line edit with a spin button, in integer, float and hex modes with an optional
 * minimum and maximum. The fixture puts a 100x30 CountingSpinEdit in a 300x200 dialog and counts
 * OnChange, top-click and bottom-click notices, and the edit's Beep override counts refusals. The
 * tests drive the edit through direct calls such as UpClick and SetValue, through synthetic key,
 * mouse and focus events, and through changes to the default locale. The dialog also lets Enter
 * reach a default button.
 */
#include "widgets/spin_edit.h"

#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <limits>

#include "harness.h"

namespace mv {
namespace {

// Counts the refusals instead of sounding them.
class CountingSpinEdit : public TMvSpinEdit {
public:
    using TMvSpinEdit::TMvSpinEdit;
    // beeps counts how many times Beep was called.
    int beeps = 0;

protected:
    void Beep() override { ++beeps; }
};

// Key sends only a press with no release, and its text is what the edit would insert.
void Key(QWidget& widget, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &press);
}

// Click sends a left press followed by a release at the same point.
void Click(QWidget& widget, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }
}

class SpinEdit : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<QDialog>();
        window_->resize(300, 200);
        box_ = new CountingSpinEdit(window_.get());
        box_->setGeometry(10, 10, 100, 30);
        box_->OnChange = [this](QObject* sender) {
            EXPECT_EQ(sender, box_);
            ++changes_;
        };
        box_->OnTopClick = [this](QObject*) { ++tops_; };
        box_->OnBottomClick = [this](QObject*) { ++bottoms_; };
        window_->show();
    }
    void TearDown() override { window_.reset(); }

    std::unique_ptr<QDialog> window_;
    CountingSpinEdit* box_ = nullptr;
    int changes_ = 0;
    int tops_ = 0;
    int bottoms_ = 0;
};

TEST_F(SpinEdit, StartsAtZeroAndStepsWithinTheRange) {
    EXPECT_EQ(box_->text(), "0");
    box_->SetMaxValue(999999);
    box_->SetValue(999999);
    EXPECT_EQ(changes_, 1);
    // At the maximum, a step up leaves the text unchanged, so OnChange stays quiet, but OnTopClick
    // still fires.
    box_->UpClick(nullptr);
    EXPECT_EQ(box_->text(), "999999");
    EXPECT_EQ(changes_, 1) << "the text did not change";
    EXPECT_EQ(tops_, 1) << "the top click fires anyway";
    // The modified flag is cleared first, so the check below shows that the step sets it.
    box_->setModified(false);
    box_->DownClick(nullptr);
    EXPECT_EQ(box_->text(), "999998");
    EXPECT_EQ(changes_, 2) << "one notice per step";
    EXPECT_TRUE(box_->isModified());
    EXPECT_EQ(bottoms_, 1);
    box_->SetValue(999998);
    EXPECT_EQ(changes_, 2) << "the same text fires nothing";

    // With the minimum and maximum both 0 there is no range, so -5000000 is kept as it is.
    box_->SetMaxValue(0);
    box_->SetValue(-5e6L);
    EXPECT_EQ(box_->text(), "-5000000") << "equal bounds: no range";
    // Setting a new range does not clamp the text that is already there.
    box_->SetMinValue(1);
    box_->SetMaxValue(2);
    EXPECT_EQ(box_->text(), "-5000000") << "a new range leaves the text";
}

TEST_F(SpinEdit, TextThatIsNoNumberReadsAsTheMinimum) {
    box_->SetMinValue(1.7L);
    box_->SetMaxValue(10);
    box_->setText("abc");
    // In integer mode the 1.7 minimum reads as 1.
    EXPECT_EQ(box_->Value(), 1);
    EXPECT_EQ(box_->AsInteger(), 1);
    box_->SetValueType(TValueType::vtFloat);
    box_->setText("abc");
    EXPECT_EQ(box_->Value(), 1.7L);
    // In float mode the minimum is 1.7, and one step gives 2.7, shown with two decimals.
    box_->UpClick(nullptr);
    EXPECT_EQ(box_->text(), "2.70");
    // "-" is no number, so it reads as 1.7. A step down to 0.7 falls below the minimum, and the
    // text comes back as 1.70.
    box_->setText("-");
    box_->DownClick(nullptr);
    EXPECT_EQ(box_->text(), "1.70") << "0.7 is below the minimum";
}

// The box follows the player's locale, as a desktop program does; the test
// application's own is C.
TEST_F(SpinEdit, FloatsShowAndReadTheLocalesDecimalSeparator) {
    const struct {
        QLocale locale;
        const char* shown;
        const char* foreign;  // the other separator: no number here
    } cases[] = {
        {QLocale::c(), "2.70", "2,70"},
        {QLocale(QLocale::Russian, QLocale::Russia), "2,70", "2.70"},
        {QLocale(QLocale::German, QLocale::Germany), "2,70", "2.70"},
    };
    box_->SetValueType(TValueType::vtFloat);
    box_->SetMinValue(-1);
    box_->SetMaxValue(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // The default locale is switched for each case and set back to C after the loop.
        QLocale::setDefault(c.locale);
        box_->SetValue(2.7L);
        EXPECT_EQ(box_->text(), c.shown);
        // Changing the 7 to a 5 gives 2.50 or 2,50, which must read as 2.5 in the matching locale.
        box_->setText(QString::fromLatin1(c.shown).replace(u'7', u'5'));
        EXPECT_EQ(box_->Value(), 2.5L);
        box_->setText(c.foreign);
        EXPECT_EQ(box_->Value(), -1) << "reads as the minimum";
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(SpinEdit, AsIntegerTruncatesWithin32Bits) {
    box_->SetValueType(TValueType::vtFloat);
    // Values are truncated toward zero, and anything beyond the int32 range is clamped to its
    // limit.
    const struct {
        Extended value;
        int32_t expected;
    } cases[] = {
        {2.9L, 2},
        {-2.9L, -2},
        {1e12L, std::numeric_limits<int32_t>::max()},
        {-1e12L, std::numeric_limits<int32_t>::min()},
        {1e4000L, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        box_->SetValue(c.value);
        EXPECT_EQ(box_->AsInteger(), c.expected) << double(c.value);
    }
    box_->SetValueType(TValueType::vtInteger);
    // SetAsInteger writes the number as plain integer text.
    box_->SetAsInteger(-12);
    EXPECT_EQ(box_->text(), "-12");
}

TEST_F(SpinEdit, TypeAndDecimalsRewriteTheNumber) {
    box_->SetValueType(TValueType::vtFloat);
    box_->SetValue(3);
    // Float mode shows two decimals until SetDecimal changes that.
    EXPECT_EQ(box_->text(), "3.00");
    box_->SetDecimal(4);
    EXPECT_EQ(box_->text(), "3.0000");
    box_->SetValue(2.5L);
    box_->SetIncrement(0.3L);
    // Switching to integer mode rounds 2.5 to 2, half to even. An increment of 0.3 rounds to 0 and
    // is then replaced by 1.
    box_->SetValueType(TValueType::vtInteger);
    EXPECT_EQ(box_->text(), "2") << "halves to even";
    EXPECT_EQ(box_->Increment(), 1) << "0.3 rounds to 0, which becomes 1";
    box_->SetValueType(TValueType::vtFloat);
    box_->SetIncrement(2.5L);
    // Hex mode rounds the increment of 2.5 to 2 in the same way.
    box_->SetValueType(TValueType::vtHex);
    EXPECT_EQ(box_->Increment(), 2);
    box_->SetValue(255);
    EXPECT_EQ(box_->text(), "FF");
    box_->SetValueType(TValueType::vtInteger);
    // Switching modes rewrites the value, so FF becomes 255 and then FF again.
    EXPECT_EQ(box_->text(), "255") << "the number survives the switch, not its digits";
    box_->SetValueType(TValueType::vtHex);
    EXPECT_EQ(box_->text(), "FF");
}

TEST_F(SpinEdit, StepComparesTextsWithoutCase) {
    box_->SetValueType(TValueType::vtHex);
    box_->SetMaxValue(255);
    box_->setText("ff");
    changes_ = 0;
    // At the maximum of 255 the step rewrites "ff" as "FF". The two texts are compared without
    // case, so no OnChange fires.
    box_->UpClick(nullptr);
    EXPECT_EQ(box_->text(), "FF");
    EXPECT_EQ(changes_, 0) << "the same number in other letters is no change";
}

TEST_F(SpinEdit, KeysTypeOnlyWhatTheBoxAccepts) {
    box_->setText("12");
    box_->end(false);
    // A letter is refused with a beep, while digits and backspace edit the text.
    Key(*box_, Qt::Key_A, "a");
    EXPECT_EQ(box_->text(), "12");
    EXPECT_EQ(box_->beeps, 1);
    Key(*box_, Qt::Key_3, "3");
    Key(*box_, Qt::Key_Backspace, "\b");
    Key(*box_, Qt::Key_Backspace, "\b");
    EXPECT_EQ(box_->text(), "1");
    // An arrow key steps the value and fires the matching click notice.
    Key(*box_, Qt::Key_Up);
    EXPECT_EQ(box_->text(), "2");
    EXPECT_EQ(tops_, 1);
    Key(*box_, Qt::Key_Down);
    Key(*box_, Qt::Key_Down);
    EXPECT_EQ(box_->text(), "0");
    // With arrow keys off, Up does nothing and does not beep.
    box_->SetArrowKeys(false);
    Key(*box_, Qt::Key_Up);
    EXPECT_EQ(box_->text(), "0");
    EXPECT_EQ(box_->beeps, 1);
}

TEST_F(SpinEdit, WithoutTheEditorOnlyStepsChangeTheText) {
    auto* ok = new QPushButton("Ok", window_.get());
    ok->setDefault(true);
    ok->show();
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    box_->SetEditorEnabled(false);
    box_->setText("12");
    box_->end(false);
    // Five edit keys are refused and the text stays at "12", but only three of them beep.
    Key(*box_, Qt::Key_5, "5");
    Key(*box_, Qt::Key_Backspace, "\b");
    Key(*box_, Qt::Key_Period, ".");
    Key(*box_, Qt::Key_Delete, "\x7f");
    box_->home(false);
    Key(*box_, Qt::Key_Delete, "\x7f");
    EXPECT_EQ(box_->text(), "12");
    EXPECT_EQ(box_->beeps, 3);
    QApplication::clipboard()->setText("99");
    box_->selectAll();
    // Paste and cut are refused as well, while Up still steps.
    Key(*box_, Qt::Key_V, "\x16", Qt::ControlModifier);
    Key(*box_, Qt::Key_X, "\x18", Qt::ControlModifier);
    EXPECT_EQ(box_->text(), "12") << "no cut or paste";
    Key(*box_, Qt::Key_Up);
    EXPECT_EQ(box_->text(), "13");
    // Return is passed on, so the dialog's default button is clicked.
    Key(*box_, Qt::Key_Return, "\r");
    EXPECT_EQ(pressed, 1) << "Enter reaches the default button";
}

TEST_F(SpinEdit, ReadOnlyBoxOnlyBeepsOnSteps) {
    box_->SetReadOnly(true);
    // In read-only mode each step, by call or by key, beeps and changes nothing, and no click
    // notice fires.
    box_->UpClick(nullptr);
    Key(*box_, Qt::Key_Down);
    EXPECT_EQ(box_->text(), "0");
    EXPECT_EQ(box_->beeps, 2);
    EXPECT_EQ(tops_ + bottoms_, 0);
    box_->SetEditorEnabled(false);
    // With the editor disabled, clearing ReadOnly leaves the box read-only.
    box_->SetReadOnly(false);
    EXPECT_TRUE(box_->isReadOnly()) << "still no typing without the editor";
}

TEST_F(SpinEdit, LeavingTheBoxBringsTheTextIntoTheRange) {
    box_->SetMinValue(1);
    box_->SetMaxValue(10);
    const auto leave = [&](Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(box_, &out);
    };
    box_->setText("50");
    // Losing focus to a popup keeps 50, but leaving with Tab clamps it to the maximum of 10.
    leave(Qt::PopupFocusReason);
    EXPECT_EQ(box_->text(), "50") << "a menu opening is no leaving";
    leave(Qt::TabFocusReason);
    EXPECT_EQ(box_->text(), "10");
    // "x" reads as the minimum of 1, which is in range, so the text is left alone.
    box_->setText("x");
    leave(Qt::TabFocusReason);
    EXPECT_EQ(box_->text(), "x") << "no number reads as the minimum, which is in range";
}

TEST_F(SpinEdit, TooShortBoxGrowsToItsFont) {
    // The box may be no shorter than its font height plus 5, and a bigger font makes it grow
    // again.
    const int minimum = QFontMetrics(box_->font()).height() + 5;
    box_->setGeometry(10, 10, 100, 5);
    EXPECT_EQ(box_->height(), minimum);
    QFont bigger = box_->font();
    bigger.setPixelSize(30);
    box_->setFont(bigger);
    EXPECT_EQ(box_->height(), QFontMetrics(bigger).height() + 5);
}

// Where the button goes in the box's coordinates, and the room left for the text.
QRect ButtonArea(const TMvSpinEdit& box) {
    // The button's origin is mapped into the box's coordinates.
    const TMvSpinButton* button = box.Button();
    return QRect(button->mapTo(&box, QPoint(0, 0)), button->size());
}

TEST_F(SpinEdit, DiagonalButtonSitsAtTheEdgeInsideTheFrame) {
    box_->setFrame(false);
    test::Grab(*box_);  // the next paint notices the frame
    // Without a frame the button is a 30x30 square at the trailing edge, and the text keeps a
    // margin of 30 + 2 = 32 on that side. In right-to-left layout the square moves to x = 0, and
    // the margins become 31 and 1.
    EXPECT_EQ(ButtonArea(*box_), QRect(70, 0, 30, 30));
    EXPECT_EQ(box_->textMargins(), QMargins(0, 0, 32, 0));
    box_->setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(ButtonArea(*box_), QRect(0, 0, 30, 30));
    EXPECT_EQ(box_->textMargins(), QMargins(31, 0, 1, 0));

    // The test style's frame is 1 pixel wide. Framed, the square is as tall as
    // the client plus one row above it, which the frame hides.
    box_->setFrame(true);
    box_->setLayoutDirection(Qt::LeftToRight);
    box_->resize(100, 31);
    // Framed at 100x31, the square starts at 100 - 1 - 30 = 69. The parent that holds it is
    // clipped to 29 rows, starting at y = 1.
    EXPECT_EQ(ButtonArea(*box_), QRect(69, 0, 30, 30));
    EXPECT_EQ(box_->Button()->parentWidget()->geometry(), QRect(69, 1, 30, 29)) << "clipped by the frame";
    EXPECT_EQ(box_->ButtonWidth(), 30);
    EXPECT_EQ(box_->textMargins(), QMargins(0, 0, 32, 0));
    box_->setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(ButtonArea(*box_), QRect(0, 0, 30, 30));
    EXPECT_EQ(box_->Button()->parentWidget()->geometry(), QRect(1, 1, 29, 29));
}

TEST_F(SpinEdit, ButtonPressFocusesTheBoxAndSteps) {
    QApplication::setActiveWindow(window_.get());
    auto* other = new QPushButton(window_.get());
    other->show();
    other->setFocus();
    // A press on the button moves focus into the box even though another widget had it. The
    // top-left corner steps up and the bottom-right corner steps down.
    Click(*box_->Button(), {3, 3});
    EXPECT_TRUE(box_->hasFocus());
    EXPECT_EQ(box_->text(), "1");
    Click(*box_->Button(), {box_->Button()->width() - 3, box_->Button()->height() - 3});
    EXPECT_EQ(box_->text(), "0");
    EXPECT_EQ(tops_, 1);
    EXPECT_EQ(bottoms_, 1);
}

TEST_F(SpinEdit, StandardButtonStepsToo) {
    // The standard kind removes the diagonal button and uses an up-down control at most 15 pixels
    // wide. It sits inside the 1 pixel frame and is 30 - 2 = 28 pixels tall, and the text margin
    // is that width plus 2.
    box_->SetButtonKind(TSpinButtonKind::bkStandard);
    ASSERT_EQ(box_->Button(), nullptr);
    TMvUpDown* upDown = box_->UpDown();
    ASSERT_NE(upDown, nullptr);
    const int width = TMvUpDown::StandardWidth();
    EXPECT_LE(width, 15);
    EXPECT_EQ(upDown->geometry(), QRect(100 - 1 - width, 1, width, 28));
    EXPECT_EQ(box_->textMargins(), QMargins(0, 0, width + 2, 0));
    const auto arrows = upDown->findChildren<QWidget*>();
    ASSERT_EQ(arrows.size(), 2);
    // The first arrow child steps up and the second steps down.
    Click(*arrows[0], {2, 2});
    EXPECT_EQ(box_->text(), "1");
    Click(*arrows[1], {2, 2});
    Click(*arrows[1], {2, 2});
    EXPECT_EQ(box_->text(), "-1");
    EXPECT_EQ(tops_, 1);
    EXPECT_EQ(bottoms_, 2);
    // Switching back to the diagonal kind removes the up-down control and brings the button back.
    box_->SetButtonKind(TSpinButtonKind::bkDiagonal);
    EXPECT_EQ(box_->UpDown(), nullptr);
    EXPECT_NE(box_->Button(), nullptr);
}

TEST_F(SpinEdit, NoChangeNoticeWhileTheBoxGoes) {
    // Destroying the dialog must not fire OnChange, and the lambda fails the test if it does.
    box_->OnChange = [](QObject*) { FAIL() << "no notice during teardown"; };
    window_.reset();
}

}  // namespace
}  // namespace mv
