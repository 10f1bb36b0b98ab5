#pragma once
// The texts of a list box as a string list that works straight on the
// control: every change shows at once, and each text keeps its data word
// (the item's object as the program sees it).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

namespace mv {

class TMvCustomListBox;

class EStringListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// "List index out of bounds (index)".
[[noreturn]] void ListIndexError(int index);

class TMvListBoxStrings {
public:
    explicit TMvListBoxStrings(TMvCustomListBox& listBox) : listBox_(listBox) {}
    TMvListBoxStrings(const TMvListBoxStrings&) = delete;
    TMvListBoxStrings& operator=(const TMvListBoxStrings&) = delete;

    TMvCustomListBox& ListBox() const { return listBox_; }

    int Count() const;
    // Indexes outside the list raise EStringListError.
    QString Get(int index) const;
    QString operator[](int index) const { return Get(index); }
    // A new text in place; the item keeps its data and its state.
    void Put(int index, const QString& text);
    std::intptr_t Objects(int index) const;
    void SetObject(int index, std::intptr_t data);

    // At the sorted place when the list box is sorted; returns the index.
    int Add(const QString& text);
    int AddObject(const QString& text, std::intptr_t data);
    // Before `index` (Count() appends), even in a sorted list box.
    void Insert(int index, const QString& text);
    void InsertObject(int index, const QString& text, std::intptr_t data);
    void Delete(int index);
    void Clear();
    // Items move whole: text, data and state.
    void Exchange(int first, int second);
    void Move(int from, int to);
    // The first text equal without regard to case, or -1.
    int IndexOf(const QString& text) const;

    void Assign(const QStringList& texts);
    // Texts and data of another list box.
    void Assign(const TMvListBoxStrings& source);
    QStringList ToStringList() const;

    // Nests; the list box is repainted once at the outermost end.
    void BeginUpdate();
    void EndUpdate();

private:
    void CheckIndex(int index) const;

    TMvCustomListBox& listBox_;
    int updateCount_ = 0;
};

}  // namespace mv
