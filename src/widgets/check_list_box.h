#pragma once
// A list box with a check picture in front of every item: a check box, a
// radio button (one item stays checked) or a check mark; each item unchecked,
// checked or grayed, enabled or not. Space and a click on the picture toggle
// it, "+" and "-" check or clear every enabled item. The states can be read
// from and written to a stored description and kept in the settings file.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "widgets/bitmap.h"
#include "widgets/form_placement.h"
#include "widgets/list_box.h"

namespace mv {

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum class TCheckKind { ckCheckBoxes, ckRadioButtons, ckCheckMarks };

using TChangeStateEvent = std::function<void(QObject* sender, int index)>;

// Made when an item's state, enabling or data is first set.
class TCheckListBoxItem : public TListItemObject {
public:
    std::intptr_t Data = 0;
    TCheckBoxState State = TCheckBoxState::cbUnchecked;
    bool Enabled = true;
};

// One value of a stored description: a text (UTF-8), a number or a truth value.
using TStoredValue = std::variant<std::string, int32_t, bool>;

// The stored form of a check list box's items. "Strings" holds, item after
// item, the text, the state (0, 1, 2) and the enabling; before version 202
// the text, Checked, Enabled and, from version 1, the state.
struct TCheckListDescription {
    std::optional<int32_t> InternalVersion;
    std::optional<std::vector<TStoredValue>> Strings;
};

class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TMvCheckListBox : public TMvCustomListBox {
    Q_OBJECT
public:
    explicit TMvCheckListBox(QWidget* parent = nullptr);
    ~TMvCheckListBox() override;

    static constexpr int kDescriptionVersion = 202;

    // Only for check boxes and check marks.
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool allow) { allowGrayed_ = allow; }
    TCheckKind CheckKind() const { return checkKind_; }
    void SetCheckKind(TCheckKind kind);
    // Radio buttons: the first checked item; -1 otherwise.
    int CheckedIndex() const;
    void SetCheckedIndex(int index);
    // Keeps the states in the storage's settings file when the control has a name.
    TFormPlacement* IniStorage() const { return iniLink_ ? iniLink_->Storage() : nullptr; }
    void SetIniStorage(TFormPlacement* storage);

    // Indexes outside the list raise EStringListError.
    TCheckBoxState State(int index) const;
    void SetState(int index, TCheckBoxState state);
    bool Checked(int index) const { return State(index) == TCheckBoxState::cbChecked; }
    void SetChecked(int index, bool checked);
    bool EnabledItem(int index) const;
    void SetEnabledItem(int index, bool enabled);
    // Check boxes and check marks: every item (or every enabled one) gets `state`.
    void ApplyStateToAll(TCheckBoxState state, bool enabledOnly);

    // After the items were set up: exactly one radio item is checked.
    void Loaded() { UpdateCheckStates(); }
    // Replaces the items; invalid descriptions raise EReadError and change nothing.
    void ReadDescription(const TCheckListDescription& description);
    // The items as stored; with an ancestor only what differs from it.
    TCheckListDescription WriteDescription(const TMvCheckListBox* ancestor = nullptr) const;

    // Also copies the states and enabling from another check list box.
    void SetItems(const TMvListBoxStrings& source) override;
    std::intptr_t GetItemData(int index) const override;
    void SetItemData(int index, std::intptr_t data) override;

    // The check strip in front of each item: a picture cell and a pixel on
    // either side.
    int CheckWidth() const;

    TNotifyEvent OnClickCheck;
    TChangeStateEvent OnStateChange;

protected:
    virtual void ClickCheck() { Fire(OnClickCheck, this); }
    virtual void ChangeItemState(int index) {
        if (OnStateChange) OnStateChange(this, index);
    }
    void ToggleClickCheck(int index);

    int TextIndent() const override { return CheckWidth(); }
    int GetItemHeight() const override;
    int GetItemWidth(int index) const override;
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    TListBoxCreateStyle CreateParams() const override;
    void CreateWnd() override;
    void DrawItemMessage(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state) override;
    void MouseDown(const QMouseEvent& event) override;
    void KeyPress(QChar& key) override;
    void changeEvent(QEvent* event) override;

private:
    TCheckListBoxItem* FindCheckObject(int index) const;
    TCheckListBoxItem& GetCheckObject(int index);
    bool UsesStandardHeight() const;
    void ResetItemHeight();
    void UpdateCheckStates();
    void DrawCheck(const TRect& rect, TCheckBoxState state, bool enabled);
    void InvalidateCheck(int index);
    bool DiffersFrom(const TMvCheckListBox& other) const;
    // Settings (check_list_box_storage.cpp).
    std::string SettingsSection() const;
    void SaveStates();
    void RestoreStates();

    bool allowGrayed_ = false;
    TCheckKind checkKind_ = TCheckKind::ckCheckBoxes;
    std::unique_ptr<TIniLink> iniLink_;
    TBitmap workCell_;
    bool updatingStates_ = false;
    bool loading_ = false;
};

}  // namespace mv
