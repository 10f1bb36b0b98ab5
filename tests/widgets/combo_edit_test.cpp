/*
 * Drives TCustomComboEdit, a line edit with a button inside its border, through events sent
 * straight to the widgets. It checks the box's layout, read-only rules, focus selection, glyphs
 * and drop-down window. Each test gets a fresh 300 x 200 window holding a box at (10, 10), whose
 * OnButtonClick counts clicks. The expected rectangles take the box as 121 pixels wide.
 * DropDownEdit supplies a ValuePopup, so a test can set the value the drop-down would give and see
 * whether the box takes it.
 */
#include "widgets/combo_edit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <memory>

#include "harness.h"
#include "qstring_print.h"
#include "widgets/combo_edit_images.h"

namespace mv {
namespace {

using test::Grab;
using test::PixelOf;

// Sends a press and then a release at the given widget point. The release reports no held button,
// as a real one does. sendEvent delivers both at once, so no event loop has to run.
void Click(QWidget& widget, QPoint at = {3, 3}) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }
}

// Returns whether the receiver accepted the key, so tests can tell which keys the box claims for
// itself.
bool Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

// The popup's value is a plain public string that the tests read and set directly.
class ValuePopup : public TComboPopup {
public:
    using TComboPopup::TComboPopup;
    QString Value() const override { return value; }
    void SetValue(const QString& text) override { value = text; }
    QString value;
};

// A box with a drop-down window, as a list or calendar box would have.
class DropDownEdit : public TCustomComboEdit {
public:
    // The popup is a child of the box. Its 60 x 40 size is what the placement check subtracts from
    // the box's width.
    explicit DropDownEdit(QWidget* parent) : TCustomComboEdit(parent), popup(new ValuePopup(this)) {
        popup->resize(60, 40);
    }
    using TCustomComboEdit::ShowDropDown;
    ValuePopup* popup;
    int typedWhileDropped = 0;

protected:
    // Returning a window here is what gives the box a drop-down at all. Text typed while it shows
    // is counted in typedWhileDropped.
    TComboPopup* DropDownWindow() const override { return popup; }
    void DropDownTextChanged() override { ++typedWhileDropped; }
};

class ComboEdit : public test::WidgetTest {
protected:
    // The window is made active so that focus calls in the tests take effect.
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 200);
        box_ = new TCustomComboEdit(window_.get());
        box_->move(10, 10);
        box_->OnButtonClick = [this](QObject* sender) {
            EXPECT_EQ(sender, box_);
            ++clicks_;
        };
        window_->show();
        QApplication::setActiveWindow(window_.get());
    }
    // Destroying the window also deletes the box and every other widget parented to it.
    void TearDown() override { window_.reset(); }

    std::unique_ptr<QWidget> window_;
    TCustomComboEdit* box_ = nullptr;
    int clicks_ = 0;
};

// Each case sets the border and 3D style, then checks three things: the button holder's rectangle,
// the button's size, and the right text margin (border + button + 2). With a single 3D border, for
// example, the 2-pixel border puts the 21-wide button at 121 - 2 - 21 = 98 and the margin at 2 +
// 21 + 2 = 25. Without any border, the button takes the full 21-pixel height at x 100.
TEST_F(ComboEdit, ButtonSitsInsideTheBorderAndTheTextStopsBeforeIt) {
    struct Case {
        TBorderStyle style;
        bool ctl3D;
        QRect button;
        int textRight;
    };
    const Case cases[] = {
        {TBorderStyle::bsSingle, true, QRect(98, 2, 21, 17), 2 + 21 + 2},
        {TBorderStyle::bsSingle, false, QRect(99, 3, 21, 17), 1 + 21 + 2},
        {TBorderStyle::bsNone, false, QRect(100, 0, 21, 21), 21 + 2},
    };
    for (const Case& c : cases) {
        box_->SetBorderStyle(c.style);
        box_->SetCtl3D(c.ctl3D);
        // The button sits inside a parent widget, and that parent's geometry in box coordinates is
        // what the cases give.
        EXPECT_EQ(box_->Button()->parentWidget()->geometry(), c.button) << int(c.style) << c.ctl3D;
        EXPECT_EQ(box_->Button()->size(), c.button.size());
        EXPECT_EQ(box_->textMargins().right(), c.textRight);
    }
    box_->SetBorderStyle(TBorderStyle::bsSingle);
    box_->SetCtl3D(true);
    const QImage image = Grab(*box_);
    // The probes go from outside in: a shadow line, then a dark shadow line, a highlight at the
    // lower right corner, and the window colour inside. At x 98 the button's face column meets its
    // highlight column at x 99.
    EXPECT_EQ(PixelOf(image, 0, 0), ColorToRGB(clBtnShadow)) << "sunken border";
    EXPECT_EQ(PixelOf(image, 1, 1), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(PixelOf(image, 120, 20), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelOf(image, 10, 10), ColorToRGB(clWindow));
    EXPECT_EQ(PixelOf(image, 98, 10), ColorToRGB(clBtnFace)) << "the button's joining line";
    EXPECT_EQ(PixelOf(image, 99, 10), ColorToRGB(clBtnHighlight));
}

TEST_F(ComboEdit, ButtonWidthHidesNarrowButtonsAndRefusesTooWideOnes) {
    box_->SetButtonWidth(30);
    // The holder's x is 121 - 30 - 2 = 89, the inner right edge less the button width.
    EXPECT_EQ(box_->Button()->parentWidget()->geometry(), QRect(121 - 30 - 2, 2, 30, 17));
    // 117 is 121 less two 2-pixel borders, the whole inside width, so the width stays 30.
    box_->SetButtonWidth(117);
    EXPECT_EQ(box_->ButtonWidth(), 30) << "as wide as the inside: refused";
    // A 1-pixel button is hidden, and a width of 2 shows it again.
    box_->SetButtonWidth(1);
    EXPECT_FALSE(box_->Button()->parentWidget()->isVisibleTo(box_));
    box_->SetButtonWidth(2);
    EXPECT_TRUE(box_->Button()->parentWidget()->isVisibleTo(box_));
}

TEST_F(ComboEdit, NoLowerThanTheFontAllows) {
    // Asking for 5 pixels of height is clamped to the minimum of font height + 5. The button is 4
    // pixels lower than the box, one 2-pixel border above and one below.
    box_->resize(121, 5);
    EXPECT_EQ(box_->height(), box_->MinimumHeight());
    EXPECT_EQ(box_->MinimumHeight(), QFontMetrics(QApplication::font()).height() + 5);
    EXPECT_EQ(box_->Button()->height(), box_->height() - 4);
}

// Each pass counts one button click and one Alt+Down, so 2 means both pressed and 0 means neither
// did. Read-only blocks both unless AlwaysEnable is set. DirectInput off makes the edit read-only,
// yet the button still works there.
TEST_F(ComboEdit, ButtonAndClickKeyRespectReadOnly) {
    struct Case {
        bool readOnly;
        bool alwaysEnable;
        bool directInput;
        int clicks;
    };
    const Case cases[] = {
        {false, false, true, 2},
        {true, false, true, 0},
        {true, true, true, 2},
        {false, false, false, 2},
    };
    for (const Case& c : cases) {
        clicks_ = 0;
        box_->SetReadOnly(c.readOnly);
        box_->AlwaysEnable = c.alwaysEnable;
        box_->SetDirectInput(c.directInput);
        EXPECT_EQ(box_->isReadOnly(), c.readOnly || !c.directInput) << "the edit types only with DirectInput";
        Click(*box_->Button());
        // Alt+Down is accepted even in the read-only case where it adds no click.
        EXPECT_TRUE(Key(*box_, Qt::Key_Down, Qt::AltModifier)) << "Alt+Down is the box's";
        EXPECT_EQ(clicks_, c.clicks) << c.readOnly << c.alwaysEnable << c.directInput;
    }
    clicks_ = 0;
    box_->SetReadOnly(false);
    // Plain Down adds no click. Ctrl+B is then set as the click key and adds exactly one.
    Key(*box_, Qt::Key_Down);
    box_->ClickKey = QKeyCombination(Qt::CTRL | Qt::Key_B);
    Key(*box_, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(clicks_, 1) << "only the click key presses";
    // With width 0 there is no button, and the click key does nothing.
    box_->SetButtonWidth(0);
    Key(*box_, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(clicks_, 1) << "not without a button";
}

// Focus first moves to another edit, so each setFocus is a real entry into the box with
// TabFocusReason.
TEST_F(ComboEdit, EnteringSelectsTheTextOnlyForDirectInput) {
    auto* other = new QLineEdit(window_.get());
    other->show();
    box_->setText("marvchat.txt");
    for (const bool directInput : {true, false}) {
        other->setFocus(Qt::OtherFocusReason);
        box_->SetDirectInput(directInput);
        box_->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box_->hasFocus());
        EXPECT_EQ(box_->selectedText(), directInput ? "marvchat.txt" : "") << directInput;
    }
}

// Built-in glyph kinds are drawn to fit the button: an ellipsis 15 x 4, remade 9 wide for a
// 15-pixel button. A drop-down arrow is 7 x 4 and sets the button to the style's scroll bar width.
TEST_F(ComboEdit, GlyphKindsDrawTheirPictures) {
    box_->SetGlyphKind(TGlyphKind::gkEllipsis);
    EXPECT_EQ(box_->Glyph().Image().size(), QSize(15, 4));
    EXPECT_EQ(box_->NumGlyphs(), 1) << "one picture, though 15 x 4 is not square";
    box_->SetButtonWidth(15);
    EXPECT_EQ(box_->Glyph().Width(), 9) << "remade for the width";

    box_->SetGlyphKind(TGlyphKind::gkDropDown);
    EXPECT_EQ(box_->ButtonWidth(), box_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box_));
    EXPECT_EQ(box_->Glyph().Image().size(), QSize(7, 4));
    box_->SetNumGlyphs(3);
    // For a built-in kind, SetNumGlyphs has no effect.
    EXPECT_EQ(box_->NumGlyphs(), 1);

    QImage two(32, 16, QImage::Format_RGB32);
    two.fill(Qt::red);
    box_->SetGlyph(two);
    EXPECT_EQ(box_->GlyphKind(), TGlyphKind::gkCustom);
    // The 32 x 16 custom image counts as two square 16 x 16 pictures, and SetNumGlyphs can still
    // change that afterwards.
    EXPECT_EQ(box_->NumGlyphs(), 2);
    box_->SetNumGlyphs(1);
    EXPECT_EQ(box_->NumGlyphs(), 1);
}

// The picture is 4 rows high, with 2 x 2 dots on the two middle rows. The gaps between the dots
// narrow as the button narrows: 3 pixels at width 21 and 1 pixel at 15. At width 13 the third dot
// is cut to one column, and at width 5 one pixel is left.
TEST_F(ComboEdit, EllipsisDotsSpreadOverTheRoom) {
    struct Case {
        int buttonWidth;
        std::string row;
    };
    const Case cases[] = {
        {21, ".##...##...##.."},
        {15, "##.##.##."},
        {13, "##.##.#"},
        {5, "#"},
    };
    for (const Case& c : cases) {
        const QImage image = EllipsisPicture(c.buttonWidth);
        ASSERT_EQ(image.width(), static_cast<int>(c.row.size()));
        std::string rows[4];
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < image.width(); ++x) rows[y] += image.pixelIndex(x, y) ? '#' : '.';
        EXPECT_EQ(rows[1], c.row) << c.buttonWidth;
        EXPECT_EQ(rows[2], c.row);
        EXPECT_EQ(rows[0].find('#'), std::string::npos);
        EXPECT_EQ(rows[3].find('#'), std::string::npos);
    }
}

// The popup takes the box's text when it opens, and focus stays in the box. Typing while it shows
// goes to DropDownTextChanged, not OnChange. Esc and a press elsewhere close it without taking its
// value. Return and a press on the button close it and take the value.
TEST_F(ComboEdit, DropDownWindowTakesItsValueOnlyWhenAccepted) {
    auto* box = new DropDownEdit(window_.get());
    box->move(10, 50);
    box->show();
    int changes = 0;
    box->OnChange = [&](QObject*) { ++changes; };
    box->setText("первый");
    // The counter is reset so that setText's own change is not counted.
    changes = 0;

    box->PressButton();
    ASSERT_TRUE(box->PopupVisible());
    EXPECT_TRUE(box->popup->isVisible());
    EXPECT_EQ(box->popup->value, "первый") << "the window gets the text";
    // x 121 - 60 lines up the 60-wide popup's right edge with the box's, and y 21 is the box's
    // height.
    EXPECT_EQ(box->popup->geometry().topLeft(), box->mapToGlobal(QPoint(121 - 60, 21))) << "below, right edges aligned";
    EXPECT_TRUE(box->hasFocus());
    box->end(false);
    box->insert("!");
    EXPECT_EQ(box->typedWhileDropped, 1);
    EXPECT_EQ(changes, 0);

    box->popup->value = "второй";
    EXPECT_TRUE(Key(*box, Qt::Key_Escape));
    EXPECT_FALSE(box->popup->isVisible());
    EXPECT_EQ(box->text(), "первый!") << "Esc does not take the value";

    box->PressButton();
    box->popup->value = "второй";
    // The modified flag is cleared so the next check shows that accepting sets it.
    box->setModified(false);
    EXPECT_TRUE(Key(*box, Qt::Key_Return));
    EXPECT_EQ(box->text(), "второй");
    EXPECT_TRUE(box->isModified());
    EXPECT_EQ(changes, 1);

    // ShowDropDown is opened directly, which makes the box read-only until it closes.
    box->ShowDropDown(true);
    EXPECT_TRUE(box->isReadOnly()) << "editing disabled while it shows";
    box->popup->value = "третий";
    Click(*box->Button());
    EXPECT_FALSE(box->PopupVisible()) << "the press closed it, accepting";
    EXPECT_EQ(box->text(), "третий");
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_FALSE(box->PopupVisible()) << "and the click after it did not open it again";

    box->PressButton();
    box->popup->value = "четвёртый";
    // box_ is a separate box, so pressing it counts as a press outside the popup.
    Click(*box_);
    EXPECT_FALSE(box->PopupVisible()) << "a press elsewhere closes it";
    EXPECT_EQ(box->text(), "третий");
}

}  // namespace
}  // namespace mv
