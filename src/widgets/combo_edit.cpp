/*
 * A line edit with a speed button inside its right border and an optional drop-down window. The
 * button, or ClickKey, runs ButtonClick, which fires OnButtonClick and toggles the drop-down when
 * DropDownWindow returns one. ShowDropDown copies the text into the popup, places it on screen and
 * installs an application event filter. HideDropDown removes the filter, gives focus back and,
 * when accepting, takes the popup's value as the text. popupVisible_ routes text changes, key
 * presses and outside clicks while the popup is open.
 */
#include "widgets/combo_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "widgets/combo_edit_images.h"
#include "widgets/qt_rect.h"

namespace mv {

TEditButton::TEditButton(QWidget* parent, TCustomComboEdit* box) : TMvSpeedButton(parent), box_(box) {}

void TEditButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A press while the popup is open only closes it. noAction_ then makes the following Click
        // skip the button action, so the popup does not reopen at once.
        noAction_ = box_->PopupVisible();
        if (noAction_)
            box_->HideDropDown(true);
        else if ((box_->focusPolicy() & Qt::TabFocus) && box_->isEnabled() && box_->isVisible() && !box_->hasFocus())
            box_->setFocus(Qt::MouseFocusReason);
    }
    TMvSpeedButton::mousePressEvent(event);
}

void TEditButton::Click() {
    if (noAction_) {
        noAction_ = false;
        return;
    }
    TMvSpeedButton::Click();
}

void TEditButton::paintEvent(QPaintEvent* event) {
    TMvSpeedButton::paintEvent(event);
    // Pressed states keep the base button's look.
    if (State() == TMvButtonState::rbsDown || State() == TMvButtonState::rbsExclusive) return;
    // Joins the button to the edit's face on its left.
    QPainter canvas(this);
    canvas.fillRect(0, 0, 1, height(), ToQColor(clBtnFace));
    // A face-coloured column at x 0 and a highlight column at x 1, from y 1 down to height - 2.
    canvas.fillRect(1, 1, 1, std::max(0, height() - 3), ToQColor(clBtnHighlight));
}

TComboPopup::TComboPopup(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

TCustomComboEdit::TCustomComboEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);  // the border is ours: its width decides where the button sits
    resize(121, 21);
    // The button lives in its own child window so UpdateLayout can place it against the border;
    // these start sizes are replaced there.
    buttonWindow_ = new QWidget(this);
    buttonWindow_->setGeometry(0, 0, 21, 17);
    buttonWindow_->setCursor(Qt::ArrowCursor);
    button_ = new TEditButton(buttonWindow_, this);
    button_->setGeometry(0, 0, 21, 17);
    button_->OnClick = [this](QObject*) { PressButton(); };
    // Every text change goes through Change, which decides between the popup and OnChange.
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    UpdateColors();
    UpdateLayout();
}

TCustomComboEdit::~TCustomComboEdit() {
    // The callback and the application filter are removed so no event reaches the box during
    // destruction.
    button_->OnClick = nullptr;
    if (popupVisible_) qApp->removeEventFilter(this);
}

int TCustomComboEdit::ButtonWidth() const { return button_->width(); }

void TCustomComboEdit::SetButtonWidth(int width) {
    if (width == ButtonWidth()) return;
    // Widths under 2 hide the button window at once. A width not smaller than the inner width
    // leaves the button size unchanged.
    buttonWindow_->setVisible(width >= 2);
    if (width >= this->width() - 2 * BorderSize(borderStyle_, ctl3D_)) return;
    button_->resize(std::max(0, width), button_->height());
    UpdateLayout();
    // The ellipsis picture depends on the button width, so the glyph is rebuilt.
    RecreateGlyph();
}

QString TCustomComboEdit::ButtonHint() const { return button_->toolTip(); }
void TCustomComboEdit::SetButtonHint(const QString& hint) { button_->setToolTip(hint); }

void TCustomComboEdit::SetGlyph(const QImage& picture) {
    SetGlyphKind(TGlyphKind::gkCustom);
    button_->SetGlyph(picture);
}

void TCustomComboEdit::SetNumGlyphs(int count) {
    // The count is honoured only for custom glyphs. Drop-down and ellipsis use 1, and default uses
    // DefaultGlyphCount.
    switch (glyphKind_) {
        case TGlyphKind::gkDropDown:
        case TGlyphKind::gkEllipsis:
            button_->SetNumGlyphs(1);
            break;
        case TGlyphKind::gkDefault:
            button_->SetNumGlyphs(DefaultGlyphCount());
            break;
        case TGlyphKind::gkCustom:
            button_->SetNumGlyphs(count);
            break;
    }
}

void TCustomComboEdit::SetGlyphKind(TGlyphKind kind) {
    if (glyphKind_ == kind) return;
    glyphKind_ = kind;
    RecreateGlyph();
    // A default glyph widens the button to one glyph frame plus 6 pixels and never narrows it; for
    // example, a 40-pixel picture of 2 frames gives at least 26. Drop-down takes the style's
    // scroll-bar width.
    if (kind == TGlyphKind::gkDefault && !Glyph().Empty())
        SetButtonWidth(std::max(Glyph().Width() / NumGlyphs() + 6, ButtonWidth()));
    else if (kind == TGlyphKind::gkDropDown)
        SetButtonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

void TCustomComboEdit::RecreateGlyph() {
    switch (glyphKind_) {
        case TGlyphKind::gkDefault: {
            const QImage picture = DefaultPicture();
            button_->SetGlyph(picture);
            if (!picture.isNull()) button_->SetNumGlyphs(DefaultGlyphCount());
            break;
        }
        case TGlyphKind::gkDropDown:
            button_->SetGlyph(DropDownArrowPicture());
            button_->SetNumGlyphs(1);
            break;
        case TGlyphKind::gkEllipsis:
            button_->SetGlyph(EllipsisPicture(ButtonWidth()));
            button_->SetNumGlyphs(1);
            break;
        case TGlyphKind::gkCustom:
            break;
    }
}

void TCustomComboEdit::SetReadOnly(bool readOnly) {
    if (readOnly_ == readOnly) return;
    readOnly_ = readOnly;
    UpdateEditReadOnly();
}

void TCustomComboEdit::SetDirectInput(bool directInput) {
    // The edit accepts typing only when the box is not read-only and direct input is on.
    directInput_ = directInput;
    UpdateEditReadOnly();
}

// Cut, paste and typing all need the edit itself writable.
void TCustomComboEdit::UpdateEditReadOnly() { QLineEdit::setReadOnly(readOnly_ || !directInput_); }

void TCustomComboEdit::SetAlignment(TAlignment alignment) {
    if (alignment_ == alignment) return;
    alignment_ = alignment;
    // Only the horizontal part changes; text stays vertically centred.
    const Qt::Alignment horizontal = alignment == TAlignment::taRightJustify ? Qt::AlignRight
                                     : alignment == TAlignment::taCenter     ? Qt::AlignHCenter
                                                                             : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignVCenter);
}

void TCustomComboEdit::SetBorderStyle(TBorderStyle style) {
    if (borderStyle_ == style) return;
    borderStyle_ = style;
    UpdateLayout();
    update();
}

void TCustomComboEdit::SetCtl3D(bool ctl3D) {
    if (ctl3D_ == ctl3D) return;
    ctl3D_ = ctl3D;
    UpdateLayout();
    update();
}

void TCustomComboEdit::SetColor(TColor color) {
    if (color_ == color) return;
    color_ = color;
    UpdateColors();
}

// A disabled box greys its text, unless grey is the box's own colour.
void TCustomComboEdit::UpdateColors() {
    QPalette colors = palette();
    // Base takes the box's own colour.
    colors.setColor(QPalette::Base, ToQColor(color_));
    colors.setColor(QPalette::Disabled, QPalette::Text,
                    color_ == clGrayText ? colors.color(QPalette::Active, QPalette::Text) : ToQColor(clGrayText));
    setPalette(colors);
}

int TCustomComboEdit::MinimumHeight() const {
    // The smaller of the application font and the box's own font line height, plus 5 pixels for
    // the border.
    return std::min(QFontMetrics(QApplication::font()).height(), fontMetrics().height()) + 4 + 1;
}

void TCustomComboEdit::UpdateLayout() {
    const int w = width();
    const int h = height();
    const int b = button_->width();
    QRect bounds(w - b, 0, b, h);
    // A single border insets the button: with 3D, 2 pixels from the right, top and bottom; flat, 1
    // from the right, 3 from the top and 1 from the bottom. Without a border the button fills the
    // right edge.
    if (borderStyle_ == TBorderStyle::bsSingle)
        bounds = ctl3D_ ? QRect(w - b - 2, 2, b, h - 4) : QRect(w - b - 1, 3, b, h - 4);
    buttonWindow_->setGeometry(bounds);
    button_->resize(b, buttonWindow_->height());
    const int border = BorderSize(borderStyle_, ctl3D_);
    // The right margin keeps the text clear of the button by 2 more pixels.
    setTextMargins(border, border, border + buttonWindow_->width() + 2, border);
}

void TCustomComboEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // Heights below MinimumHeight are pushed back up before the layout follows.
    if (height() < MinimumHeight()) resize(width(), MinimumHeight());
    UpdateLayout();
}

void TCustomComboEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        if (height() < MinimumHeight()) resize(width(), MinimumHeight());
        UpdateLayout();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        // The popup follows the box's layout direction.
        if (TComboPopup* popup = DropDownWindow()) popup->setLayoutDirection(layoutDirection());
    }
}

void TCustomComboEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter canvas(this);
    // The border is painted over the line edit, whose own frame is off.
    DrawBorder(canvas, Bounds(0, 0, width(), height()), borderStyle_, ctl3D_);
}

void TCustomComboEdit::PressButton() {
    // Read-only boxes ignore the button unless AlwaysEnable is set.
    if (IsReadOnly() && !AlwaysEnable) return;
    ButtonClick();
}

void TCustomComboEdit::ButtonClick() {
    Fire(OnButtonClick, this);
    if (!DropDownWindow()) return;
    popupVisible_ ? HideDropDown(true) : ShowDropDown();
}

void TCustomComboEdit::Change() {
    // While the popup is open, text changes go to DropDownTextChanged and OnChange is not fired.
    if (popupVisible_)
        DropDownTextChanged();
    else
        Fire(OnChange, this);
}

void TCustomComboEdit::keyPressEvent(QKeyEvent* event) {
    // Only Shift, Control and Alt count when matching ClickKey, and a zero-width button disables
    // the key.
    const QKeyCombination pressed(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier),
                                  Qt::Key(event->key()));
    if (pressed == ClickKey && ButtonWidth() > 0) {
        PressButton();
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With the popup open, Enter accepts its value and Esc discards it.
    if (popupVisible_ && (enter || event->key() == Qt::Key_Escape)) {
        HideDropDown(enter);
        event->accept();
        return;
    }
    // Without a drop-down window Enter and Esc pass on to the window (default
    // and cancel buttons): the line edit leaves them unhandled.
    QLineEdit::keyPressEvent(event);
}

void TCustomComboEdit::mousePressEvent(QMouseEvent* event) {
    if (DropDownWindow() && event->button() == Qt::LeftButton) {
        // A left press takes focus first, and if focus was refused the press is dropped. An open
        // popup closes without accepting.
        if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
        if (!hasFocus()) return;
        if (popupVisible_) HideDropDown(false);
    }
    QLineEdit::mousePressEvent(event);
}

void TCustomComboEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // AutoSelect selects everything only on focus gained without a left mouse button, so a click
    // can place the caret. Without direct input any selection is cleared.
    if (AutoSelect && directInput_ && !(QApplication::mouseButtons() & Qt::LeftButton))
        selectAll();
    else if (!directInput_)
        deselect();
}

void TCustomComboEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Losing focus closes any open popup without taking its value.
    HideDropDown(false);
}

void TCustomComboEdit::ShowDropDown(bool disableEdit) {
    TComboPopup* popup = DropDownWindow();
    if (!popup || popupVisible_) return;
    PutDropDownValue();
    const QRect area = screen()->availableGeometry();
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    int y = origin.y() + height();
    // The popup goes below the box if it fits, otherwise above it.
    if (y + popup->height() > area.y() + area.height()) y = origin.y() - popup->height();
    int x;
    // Right alignment lines the popup's right edge up with the box's, falling back to the box's
    // left edge if that leaves the screen; left alignment is the reverse.
    if (PopupAlign == TPopupAlign::epaRight) {
        x = origin.x() + width() - popup->width();
        if (x < area.x()) x = origin.x();
    } else {
        x = origin.x();
        if (x + popup->width() > area.x() + area.width()) x = origin.x() + width() - popup->width();
    }
    // Both coordinates are then clamped to the screen. The max keeps the range valid when the
    // popup is larger than the screen, which then starts at the screen's left or top. For example,
    // screen 0 to 1920, popup 300, x 1800 becomes 1620.
    x = std::clamp(x, area.x(), std::max(area.x(), area.x() + area.width() - popup->width()));
    y = std::clamp(y, area.y(), std::max(area.y(), area.y() + area.height() - popup->height()));
    popup->move(x, y);
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::PopupFocusReason);
    popupVisible_ = true;
    popup->show();
    // A press anywhere else closes the window, as leaving the box does.
    qApp->installEventFilter(this);
    // Optionally the edit refuses typing while the popup is open; HideDropDown restores it through
    // UpdateEditReadOnly.
    if (disableEdit) QLineEdit::setReadOnly(true);
}

void TCustomComboEdit::HideDropDown(bool accept) {
    TComboPopup* popup = DropDownWindow();
    if (!popup || !popupVisible_) return;
    // Any mouse grab is released, so nothing keeps the mouse after the popup hides.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    // The value is read before the popup hides.
    const QString value = FetchDropDownValue();
    popup->hide();
    popupVisible_ = false;
    qApp->removeEventFilter(this);
    // Back into the box, unless the focus has just gone to another control.
    const QWidget* focus = QApplication::focusWidget();
    // Focus returns only when no widget has it, or when the box or popup has it.
    if (focusPolicy() != Qt::NoFocus && isVisible() && (!focus || InsideDropDown(focus)))
        setFocus(Qt::PopupFocusReason);
    UpdateEditReadOnly();
    update();
    // The value is taken only when accepting, when CanAcceptDropDownValue allows it and when the
    // box is not read-only.
    if (accept && CanAcceptDropDownValue() && !IsReadOnly()) {
        TakeDropDownValue(value);
        if (hasFocus()) selectAll();
    }
}

void TCustomComboEdit::PutDropDownValue() {
    if (TComboPopup* popup = DropDownWindow()) popup->SetValue(text());
}

QString TCustomComboEdit::FetchDropDownValue() const {
    const TComboPopup* popup = DropDownWindow();
    return popup ? popup->Value() : QString();
}

void TCustomComboEdit::TakeDropDownValue(const QString& value) {
    // Equal text is neither rewritten nor marked modified.
    if (value == text()) return;
    setText(value);
    setModified(true);
}

bool TCustomComboEdit::InsideDropDown(const QObject* object) const {
    const TComboPopup* popup = DropDownWindow();
    // The walk follows the parent chain, so children of the box or popup count as inside.
    for (; object; object = object->parent())
        if (object == this || object == popup) return true;
    return false;
}

bool TCustomComboEdit::eventFilter(QObject* watched, QEvent* event) {
    // A press outside closes the popup without accepting. Returning false lets the press still
    // reach its target.
    if (popupVisible_ && event->type() == QEvent::MouseButtonPress && !InsideDropDown(watched)) HideDropDown(false);
    return false;
}

}  // namespace mv
