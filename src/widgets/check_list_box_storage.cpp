// The check list box's stored description and its settings in the settings file.
#include <QString>
#include <algorithm>

#include "support/text/settings_access.h"
#include "widgets/check_list_box.h"

namespace mv {
namespace {

// One parsed item, kept apart so the list changes only after the whole description has parsed.
struct StoredItem {
    QString text;
    TCheckBoxState state = TCheckBoxState::cbUnchecked;
    bool enabled = true;
};

// Every parse failure raises EReadError with this message.
[[noreturn]] void InvalidValue() { throw EReadError("Invalid property value"); }

template <typename T>
T Take(const std::vector<TStoredValue>& values, size_t& at) {
    if (at >= values.size() || !std::holds_alternative<T>(values[at])) InvalidValue();
    return std::get<T>(values[at++]);
}

TCheckBoxState StateOf(int32_t value) {
    // Only 0, 1 and 2 map to states.
    if (value < 0 || value > 2) InvalidValue();
    return static_cast<TCheckBoxState>(value);
}

// Before version 202 an item was its text, Checked, Enabled and, from
// version 1 on, its state.
std::vector<StoredItem> ParseStrings(const std::vector<TStoredValue>& values, int32_t version) {
    std::vector<StoredItem> items;
    for (size_t at = 0; at < values.size();) {
        StoredItem item;
        item.text = QString::fromStdString(Take<std::string>(values, at));
        // From version 202 on, an item is text, integer state and enabled flag. Older items are
        // text, checked flag and enabled flag, and versions 1 to 201 add an integer state that
        // overrides the checked flag.
        if (version >= TMvCheckListBox::kDescriptionVersion) {
            item.state = StateOf(Take<int32_t>(values, at));
            item.enabled = Take<bool>(values, at);
        } else {
            item.state = Take<bool>(values, at) ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked;
            item.enabled = Take<bool>(values, at);
            if (version > 0) item.state = StateOf(Take<int32_t>(values, at));
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

void TMvCheckListBox::ReadDescription(const TCheckListDescription& description) {
    // A missing version counts as 0, the oldest layout.
    const int32_t version = description.InternalVersion.value_or(0);
    std::vector<StoredItem> items;
    // Parsing happens before anything changes, so an EReadError leaves the items as they were.
    if (description.Strings) items = ParseStrings(*description.Strings, version);
    // While this lives, loading_ suppresses OnStateChange and the list is held in one update. The
    // destructor undoes both on return or exception.
    struct Loading {
        TMvCheckListBox& box;
        explicit Loading(TMvCheckListBox& b) : box(b) {
            box.loading_ = true;
            box.Items().BeginUpdate();
        }
        ~Loading() {
            box.Items().EndUpdate();
            box.loading_ = false;
        }
    } loading(*this);
    // Without Strings the items are kept and only the one-checked radio rule is applied again.
    if (description.Strings) {
        Items().Clear();
        for (const StoredItem& item : items) {
            const int index = Items().Add(item.text);
            SetState(index, item.state);
            SetEnabledItem(index, item.enabled);
        }
    }
    UpdateCheckStates();
}

bool TMvCheckListBox::DiffersFrom(const TMvCheckListBox& other) const {
    if (Count() != other.Count()) return true;
    for (int i = 0; i < Count(); ++i) {
        // Texts compare case-insensitively, so a change in case alone is not written.
        if (QString::compare(Items().Get(i), other.Items().Get(i), Qt::CaseInsensitive) != 0) return true;
        if (State(i) != other.State(i) || EnabledItem(i) != other.EnabledItem(i)) return true;
    }
    return false;
}

TCheckListDescription TMvCheckListBox::WriteDescription(const TMvCheckListBox* ancestor) const {
    TCheckListDescription description;
    // With an ancestor no version is written and an equal list gives an empty description. Without
    // one, an empty list gives only the version.
    if (!ancestor) description.InternalVersion = kDescriptionVersion;
    if (ancestor ? !DiffersFrom(*ancestor) : Count() == 0) return description;
    std::vector<TStoredValue> values;
    for (int i = 0; i < Count(); ++i) {
        values.emplace_back(Items().Get(i).toStdString());
        values.emplace_back(static_cast<int32_t>(State(i)));
        values.emplace_back(EnabledItem(i));
    }
    description.Strings = std::move(values);
    return description;
}

void TMvCheckListBox::SetIniStorage(TFormPlacement* storage) {
    if (IniStorage() == storage) return;
    // Any old link is dropped first; a null storage only unlinks.
    iniLink_.reset();
    if (!storage) return;
    iniLink_ = std::make_unique<TIniLink>(storage);
    iniLink_->OnSave = [this] { SaveStates(); };
    iniLink_->OnLoad = [this] { RestoreStates(); };
}

std::string TMvCheckListBox::SettingsSection() const { return iniLink_->RootSection() + GetDefaultSection(this); }

void TMvCheckListBox::SaveStates() {
    // A control without a name has no section and is neither saved nor restored.
    if (objectName().isEmpty()) return;
    TIniFile* ini = iniLink_->IniObject();
    const std::string section = SettingsSection();
    // The section is erased first, so items from an earlier, longer list do not remain.
    IniEraseSection(ini, section);
    IniWriteInteger(ini, section, "Count", Count());
    for (int i = 0; i < Count(); ++i)
        IniWriteInteger(ini, section, "Item" + std::to_string(i), static_cast<int32_t>(State(i)));
}

// States outside 0..2 in the file are skipped.
void TMvCheckListBox::RestoreStates() {
    if (objectName().isEmpty()) return;
    const TIniFile* ini = iniLink_->IniObject();
    const std::string section = SettingsSection();
    // Only as many items as both the file and the list hold are restored.
    const int count = std::min(IniReadInteger(ini, section, "Count", 0), Count());
    for (int i = 0; i < count; ++i) {
        const int32_t value = IniReadInteger(ini, section, "Item" + std::to_string(i), 0);
        if (value < 0 || value > 2) continue;
        const auto state = static_cast<TCheckBoxState>(value);
        SetState(i, state);
        // In radio mode the first checked entry ends the loop, so a later checked entry cannot
        // take its place.
        if (checkKind_ == TCheckKind::ckRadioButtons && state == TCheckBoxState::cbChecked) break;
    }
}

}  // namespace mv
