#pragma once
// The numeric entry box of the game's windows: a one-line edit whose text is
// its value, kept within a range and stepped by an arrow button at its edge or
// by the Up and Down keys.
#include <QLineEdit>
#include <QPointer>

#include "support/numeric.h"
#include "widgets/notify_event.h"
#include "widgets/spin_button.h"
#include "widgets/spin_value.h"
#include "widgets/text_draw.h"
#include "widgets/up_down.h"

namespace mv {

enum class TSpinButtonKind { bkStandard, bkDiagonal };

class TMvSpinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMvSpinEdit(QWidget* parent = nullptr);
    ~TMvSpinEdit() override;

    // The text read by ValueType; a text that is no number reads as MinValue
    // (truncated for the integer types).
    Extended Value() const;
    // Clamped, then written as text; a changed text fires OnChange.
    void SetValue(Extended value);
    // Value truncated toward zero, kept in 32 bits.
    int32_t AsInteger() const;
    void SetAsInteger(int32_t value) { SetValue(value); }

    // Plain stores: the text is not clamped again. Equal bounds mean no range.
    Extended MinValue() const { return minValue_; }
    void SetMinValue(Extended value) { minValue_ = value; }
    Extended MaxValue() const { return maxValue_; }
    void SetMaxValue(Extended value) { maxValue_ = value; }
    Extended Increment() const { return increment_; }
    void SetIncrement(Extended value) { increment_ = value; }

    // Digits after the separator of a float box.
    uint8_t Decimal() const { return decimal_; }
    void SetDecimal(uint8_t decimals);
    // Rewrites the value in the new type; the integer types step by whole numbers.
    TValueType ValueType() const { return valueType_; }
    void SetValueType(TValueType type);

    // Whether typing, cutting and pasting may change the text.
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool enabled);
    // A read-only box refuses typing and steps.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // Selects the whole text when the box gets focus other than by a click.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool ArrowKeys() const { return arrowKeys_; }
    void SetArrowKeys(bool arrowKeys) { arrowKeys_ = arrowKeys; }
    TSpinButtonKind ButtonKind() const { return buttonKind_; }
    void SetButtonKind(TSpinButtonKind kind);

    TNotifyEvent OnChange;
    TNotifyEvent OnTopClick;     // after a step up
    TNotifyEvent OnBottomClick;  // after a step down

    // One step by Increment; the sender is not used.
    virtual void UpClick(QObject* sender);
    virtual void DownClick(QObject* sender);

    // The button in use: the diagonal one or the standard up-down (the other is null).
    TMvSpinButton* Button() const { return button_; }
    TMvUpDown* UpDown() const { return upDown_; }
    int ButtonWidth() const;

protected:
    virtual bool IsValidChar(QChar key) const;
    // The refusal of a key or of a step on a read-only box.
    virtual void Beep();

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Step(bool up);
    bool AcceptsTyped(const QString& typed) const;
    void Change();
    void RecreateButton();
    void LayoutButton();
    void UpdateMinimumHeight();
    // Typing, cutting and pasting go through the edit only when both allow them.
    void UpdateEditing() { QLineEdit::setReadOnly(readOnly_ || !editorEnabled_); }
    // The part inside the frame, where the button and the text go.
    QRect ClientRect() const;

    Extended minValue_ = 0;
    Extended maxValue_ = 0;
    Extended increment_ = 1;
    uint8_t decimal_ = 2;
    TValueType valueType_ = TValueType::vtInteger;
    bool changing_ = false;
    bool laidOutFramed_ = true;
    bool editorEnabled_ = true;
    bool readOnly_ = false;
    bool autoSelect_ = true;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool arrowKeys_ = true;
    TSpinButtonKind buttonKind_ = TSpinButtonKind::bkDiagonal;
    // Children of the box; the button lives in a window of its own that clips it to the frame.
    QPointer<QWidget> buttonWindow_;
    QPointer<TMvSpinButton> button_;
    QPointer<TMvUpDown> upDown_;
};

}  // namespace mv
