#include "widgets/spin_edit.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

#include "widgets/app_utils.h"

namespace mv {
namespace {

constexpr int kBorderHeight = 1;

QChar DecimalSeparator() { return QLocale().decimalPoint().at(0); }

// The text sits at the top of the box, as in the multi-line edit the box was
// laid out for.
Qt::Alignment ToQtAlignment(TAlignment alignment) { return QtAlignment(alignment) | Qt::AlignTop; }

}  // namespace

TMvSpinEdit::TMvSpinEdit(QWidget* parent) : QLineEdit(parent) {
    setText(QStringLiteral("0"));
    setAlignment(ToQtAlignment(alignment_));
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    UpdateMinimumHeight();
    RecreateButton();
}

// No change notification while the box goes: its owner's handlers may be gone.
TMvSpinEdit::~TMvSpinEdit() { changing_ = true; }

Extended TMvSpinEdit::Value() const {
    if (const std::optional<Extended> value = ParseSpinText(text(), valueType_, DecimalSeparator())) return *value;
    return valueType_ == TValueType::vtFloat ? minValue_ : std::trunc(minValue_);
}

void TMvSpinEdit::SetValue(Extended value) {
    if (std::isnan(value)) value = minValue_;  // what a text that is no number reads as
    const QString newText =
        SpinValueText(ClampSpinValue(value, minValue_, maxValue_), valueType_, decimal_, DecimalSeparator());
    if (newText != text()) setText(newText);
}

int32_t TMvSpinEdit::AsInteger() const {
    return SaturateToI32(Trunc(std::clamp(Value(), Extended(INT32_MIN) - 1, Extended(INT32_MAX) + 1)));
}

void TMvSpinEdit::SetDecimal(uint8_t decimals) {
    if (decimal_ == decimals) return;
    const Extended value = Value();
    decimal_ = decimals;
    SetValue(value);
}

void TMvSpinEdit::SetValueType(TValueType type) {
    if (valueType_ == type) return;
    // Read in the old type, so that the number and not its digits survive the switch.
    const Extended value = Value();
    valueType_ = type;
    SetValue(value);
    if (type == TValueType::vtFloat) return;
    increment_ = std::nearbyint(increment_);
    if (increment_ == 0) increment_ = 1;
}

void TMvSpinEdit::SetEditorEnabled(bool enabled) {
    editorEnabled_ = enabled;
    UpdateEditing();
}

void TMvSpinEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    UpdateEditing();
}

void TMvSpinEdit::SetAlignment(TAlignment alignment) {
    if (alignment_ == alignment) return;
    alignment_ = alignment;
    setAlignment(ToQtAlignment(alignment));
}

void TMvSpinEdit::SetButtonKind(TSpinButtonKind kind) {
    if (buttonKind_ == kind) return;
    buttonKind_ = kind;
    RecreateButton();
}

int TMvSpinEdit::ButtonWidth() const {
    if (upDown_) return upDown_->width();
    if (button_) return button_->width();
    return TMvUpDown::StandardWidth();
}

void TMvSpinEdit::UpClick(QObject*) { Step(true); }
void TMvSpinEdit::DownClick(QObject*) { Step(false); }

void TMvSpinEdit::Step(bool up) {
    if (readOnly_) {
        Beep();
        return;
    }
    const QString before = text();
    {
        const QScopedValueRollback<bool> quiet(changing_, true);
        SetValue(up ? Value() + increment_ : Value() - increment_);
    }
    if (QString::compare(text(), before, Qt::CaseInsensitive) != 0) {
        setModified(true);
        Change();
    }
    Fire(up ? OnTopClick : OnBottomClick, this);
}

void TMvSpinEdit::Change() {
    if (!changing_) Fire(OnChange, this);
}

bool TMvSpinEdit::IsValidChar(QChar key) const {
    return IsValidSpinChar(key, text(), valueType_, DecimalSeparator(), editorEnabled_);
}

void TMvSpinEdit::Beep() { DefaultBeep(); }

bool TMvSpinEdit::AcceptsTyped(const QString& typed) const {
    return std::all_of(typed.begin(), typed.end(), [this](QChar key) { return IsValidChar(key); });
}

void TMvSpinEdit::keyPressEvent(QKeyEvent* event) {
    if (arrowKeys_ && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        event->key() == Qt::Key_Up ? UpClick(this) : DownClick(this);
        event->accept();
        return;
    }
    // The Delete key types nothing; it edits like the other editing keys.
    if (!AcceptsTyped(event->text().remove(QChar(0x7F)))) {
        Beep();
        event->accept();
        return;
    }
    // Enter and Escape are ignored by the edit and so reach the window's default and cancel buttons.
    QLineEdit::keyPressEvent(event);
}

// Input methods commit text without key presses: the same characters pass.
void TMvSpinEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!AcceptsTyped(event->commitString())) {
        Beep();
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TMvSpinEdit::focusInEvent(QFocusEvent* event) {
    if (autoSelect_ && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) selectAll();
    QLineEdit::focusInEvent(event);
}

void TMvSpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving for another control tidies a text out of range; a menu or another window is no leaving.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    const Extended value = Value();
    if (ClampSpinValue(value, minValue_, maxValue_) != value) SetValue(value);
}

void TMvSpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    LayoutButton();
}

// Switching the frame sends no notice; the first paint after it lays out again.
void TMvSpinEdit::paintEvent(QPaintEvent* event) {
    if (hasFrame() != laidOutFramed_) LayoutButton();
    QLineEdit::paintEvent(event);
}

void TMvSpinEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    switch (event->type()) {
        case QEvent::FontChange:
            UpdateMinimumHeight();
            LayoutButton();
            break;
        case QEvent::LayoutDirectionChange:
        case QEvent::StyleChange:
            LayoutButton();
            break;
        default:
            break;
    }
}

// Room for one line of the font and the borders; a shorter box grows at once.
void TMvSpinEdit::UpdateMinimumHeight() { setMinimumHeight(QFontMetrics(font()).height() + 4 * kBorderHeight + 1); }

void TMvSpinEdit::RecreateButton() {
    // Deleted later: the old button may be the one whose click is running now.
    for (QWidget* old : {static_cast<QWidget*>(buttonWindow_), static_cast<QWidget*>(upDown_)}) {
        if (!old) continue;
        old->hide();
        old->deleteLater();
    }
    buttonWindow_ = nullptr;
    button_ = nullptr;
    upDown_ = nullptr;
    if (buttonKind_ == TSpinButtonKind::bkStandard) {
        upDown_ = new TMvUpDown(this);
        upDown_->OnClick = [this](QObject* sender, TUDBtnType button) {
            FocusIfTabStop(this);
            button == TUDBtnType::btNext ? UpClick(sender) : DownClick(sender);
        };
        upDown_->show();
    } else {
        buttonWindow_ = new QWidget(this);
        button_ = new TMvSpinButton(buttonWindow_);
        button_->SetFocusControl(this);
        button_->OnTopClick = [this](QObject* sender) { UpClick(sender); };
        button_->OnBottomClick = [this](QObject* sender) { DownClick(sender); };
        buttonWindow_->show();
    }
    LayoutButton();
}

QRect TMvSpinEdit::ClientRect() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = option.lineWidth;  // 0 without a frame
    return rect().adjusted(frame, frame, -frame, -frame);
}

void TMvSpinEdit::LayoutButton() {
    const QRect client = ClientRect();
    const bool framed = hasFrame();
    laidOutFramed_ = framed;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    if (upDown_) {
        const int width = TMvUpDown::StandardWidth();
        upDown_->setGeometry(rightToLeft ? client.left() : client.right() + 1 - width, client.top(), width,
                             client.height());
    } else if (buttonWindow_) {
        // Framed, the square is one pixel taller than the client and starts a row above it,
        // where the frame clips it; unframed it fills the height.
        const int side = framed ? client.height() + 1 : client.height();
        const int top = framed ? -1 : 0;
        const QRect square =
            QRect(rightToLeft ? top : client.width() - side, top, side, side).translated(client.topLeft());
        const QRect shown = square & client;
        buttonWindow_->setGeometry(shown);
        button_->setGeometry(QRect(square.topLeft() - shown.topLeft(), square.size()));
    }
    // Typed text never runs under the button.
    const int buttonWidth = ButtonWidth();
    if (rightToLeft)
        setTextMargins(buttonWidth + 1, 0, 1, 0);
    else
        setTextMargins(0, 0, buttonWidth + 2, 0);
}

}  // namespace mv
