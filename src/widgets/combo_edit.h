#pragma once
// An edit box with a button at its right edge: the button (or its shortcut,
// Alt+Down) runs the box's action, and a box that has a drop-down window opens
// and closes it, taking the window's value into the text when accepted.
#include <QKeyCombination>
#include <QLineEdit>
#include <QPointer>
#include <stdexcept>

#include "widgets/colors.h"
#include "widgets/control_frames.h"
#include "widgets/notify_event.h"
#include "widgets/speed_button.h"
#include "widgets/text_draw.h"

namespace mv {

class TCustomComboEdit;

class EComboEditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TGlyphKind { gkCustom, gkDefault, gkDropDown, gkEllipsis };
enum class TPopupAlign { epaRight, epaLeft };

// The button inside the box. A press that closes the box's drop-down window
// does only that: the click that follows is swallowed.
class TEditButton : public TMvSpeedButton {
    Q_OBJECT
public:
    TEditButton(QWidget* parent, TCustomComboEdit* box);
    void Click() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TCustomComboEdit* box_;
    bool noAction_ = false;
};

// A window that drops below the box and holds a value for it. It is shown
// without taking the focus, which stays in the box.
class TComboPopup : public QWidget {
    Q_OBJECT
public:
    explicit TComboPopup(QWidget* owner);
    virtual QString Value() const = 0;
    virtual void SetValue(const QString& value) = 0;
};

class TCustomComboEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomComboEdit(QWidget* parent = nullptr);
    ~TCustomComboEdit() override;

    TEditButton* Button() const { return button_; }
    int ButtonWidth() const;
    // Below 2 the button is hidden; a width not below the box's inner width is refused.
    void SetButtonWidth(int width);
    QString ButtonHint() const;
    void SetButtonHint(const QString& hint);

    // Setting a glyph makes the kind gkCustom.
    TBitmap& Glyph() { return button_->Glyph(); }
    void SetGlyph(const QImage& picture);
    int NumGlyphs() const { return button_->NumGlyphs(); }
    void SetNumGlyphs(int count);
    TGlyphKind GlyphKind() const { return glyphKind_; }
    void SetGlyphKind(TGlyphKind kind);

    QKeyCombination ClickKey{Qt::AltModifier, Qt::Key_Down};
    // The button works even when the box is ReadOnly.
    bool AlwaysEnable = false;
    // Entering the box selects its text (only with DirectInput).
    bool AutoSelect = true;
    TPopupAlign PopupAlign = TPopupAlign::epaRight;

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // Typing into the box; without it the text changes only through the button.
    bool DirectInput() const { return directInput_; }
    void SetDirectInput(bool directInput);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool ctl3D);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TNotifyEvent OnButtonClick;
    TNotifyEvent OnChange;

    bool PopupVisible() const { return popupVisible_; }
    // What a press of the button does: nothing while ReadOnly (unless
    // AlwaysEnable), else ButtonClick.
    void PressButton();
    // The lowest height the box's font allows.
    int MinimumHeight() const;

protected:
    // The picture for gkDefault and how many images it holds; none here.
    virtual QImage DefaultPicture() const { return {}; }
    virtual int DefaultGlyphCount() const { return 1; }
    virtual TComboPopup* DropDownWindow() const { return nullptr; }
    // Drops the window down; disableEdit makes the text read-only while it shows.
    virtual void ShowDropDown(bool disableEdit = false);
    virtual void HideDropDown(bool accept);
    virtual bool CanAcceptDropDownValue() const { return true; }
    virtual void TakeDropDownValue(const QString& value);
    virtual void PutDropDownValue();
    virtual QString FetchDropDownValue() const;
    virtual void DropDownTextChanged() {}
    virtual bool IsReadOnly() const { return readOnly_; }
    virtual void ButtonClick();
    // The text changed: OnChange, or DropDownTextChanged while the window shows.
    virtual void Change();

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void RecreateGlyph();

private:
    friend class TEditButton;
    void UpdateLayout();
    void UpdateEditReadOnly();
    void UpdateColors();
    bool InsideDropDown(const QObject* object) const;

    QWidget* buttonWindow_;
    TEditButton* button_;
    TGlyphKind glyphKind_ = TGlyphKind::gkCustom;
    bool readOnly_ = false;
    bool directInput_ = true;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    bool ctl3D_ = true;
    TColor color_ = clWindow;
    bool popupVisible_ = false;
};

}  // namespace mv
