/*
 * Presents a list box's items as an indexed string list by passing each call straight to the bound
 * TMvCustomListBox. Reading or writing a text, deleting, exchanging and moving check the index
 * first and throw EStringListError when it is out of range. The bulk Assign calls wrap their work
 * in BeginUpdate and EndUpdate, whose shared counter turns redrawing off and back on.
 */
#include "widgets/list_box_strings.h"

#include <string>

#include "widgets/list_box.h"

namespace mv {

// The message carries the rejected index; index 5 gives "List index out of bounds (5)".
void ListIndexError(int index) { throw EStringListError("List index out of bounds (" + std::to_string(index) + ")"); }

void TMvListBoxStrings::CheckIndex(int index) const {
    if (!listBox_.ValidIndex(index)) ListIndexError(index);
}

int TMvListBoxStrings::Count() const { return listBox_.Count(); }

QString TMvListBoxStrings::Get(int index) const {
    CheckIndex(index);
    return listBox_.TextAt(index);
}

void TMvListBoxStrings::Put(int index, const QString& text) {
    CheckIndex(index);
    listBox_.PutText(index, text);
}

std::intptr_t TMvListBoxStrings::Objects(int index) const { return listBox_.GetItemData(index); }

void TMvListBoxStrings::SetObject(int index, std::intptr_t data) { listBox_.SetItemData(index, data); }

int TMvListBoxStrings::Add(const QString& text) { return listBox_.AddItem(text); }

int TMvListBoxStrings::AddObject(const QString& text, std::intptr_t data) {
    const int index = Add(text);
    SetObject(index, data);
    return index;
}

void TMvListBoxStrings::Insert(int index, const QString& text) {
    // Unlike CheckIndex this also accepts index == Count(), the append position: with 3 items, 0
    // to 3 pass and 4 throws.
    if (index < 0 || index > Count()) ListIndexError(index);
    listBox_.InsertItem(index, text);
}

void TMvListBoxStrings::InsertObject(int index, const QString& text, std::intptr_t data) {
    Insert(index, text);
    SetObject(index, data);
}

void TMvListBoxStrings::Delete(int index) {
    CheckIndex(index);
    listBox_.DeleteItem(index);
}

void TMvListBoxStrings::Clear() { listBox_.ResetItems(); }

void TMvListBoxStrings::Exchange(int first, int second) {
    CheckIndex(first);
    CheckIndex(second);
    listBox_.ExchangeItemsAt(first, second);
}

void TMvListBoxStrings::Move(int from, int to) {
    CheckIndex(from);
    CheckIndex(to);
    listBox_.MoveItemTo(from, to);
}

int TMvListBoxStrings::IndexOf(const QString& text) const {
    // A linear scan from 0, so with duplicate texts the lowest index wins; "abc" finds "ABC".
    for (int i = 0; i < Count(); ++i)
        if (QString::compare(listBox_.TextAt(i), text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TMvListBoxStrings::Assign(const QStringList& texts) {
    BeginUpdate();
    Clear();
    for (const QString& text : texts) Add(text);
    EndUpdate();
}

void TMvListBoxStrings::Assign(const TMvListBoxStrings& source) {
    // Assigning a list to itself would clear its own items before copying them and leave it empty,
    // so it returns at once.
    if (&source == this) return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < source.Count(); ++i) AddObject(source.Get(i), source.Objects(i));
    EndUpdate();
}

QStringList TMvListBoxStrings::ToStringList() const {
    QStringList texts;
    for (int i = 0; i < Count(); ++i) texts << listBox_.TextAt(i);
    return texts;
}

void TMvListBoxStrings::BeginUpdate() {
    // Post-increment: only the step from 0 to 1 turns redrawing off, so nested calls leave it off.
    if (updateCount_++ == 0) listBox_.SetRedrawState(false);
}

void TMvListBoxStrings::EndUpdate() {
    // The > 0 test lets an unmatched EndUpdate do nothing rather than push the count below zero;
    // redrawing returns only when the count drops back to 0.
    if (updateCount_ > 0 && --updateCount_ == 0) listBox_.SetRedrawState(true);
}

}  // namespace mv
