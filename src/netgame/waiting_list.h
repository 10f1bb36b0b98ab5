#pragma once
// What the waiting screen waits for, without the window: the names of the
// players still in the game, checked once they have ended their move, and the
// test its timer makes on every tick. The window shows the list; a headless
// peer runs the same test between the blocks it handles.
#include <string>
#include <vector>

namespace mv {

enum class WaitPage : int { ClientWait = 0, ServerWait = 1, ServerClose = 2 };

struct TWaitingEntry {
    std::string Name;  // UTF-8
    bool Checked = false;
};

class TWaitingList {
public:
    // The players of every owned living state, none checked.
    void Fill();
    void Clear() { entries_.clear(); }
    const std::vector<TWaitingEntry>& Entries() const { return entries_; }

    // One tick: true when the wait is over. The client's wait ends with its
    // state; the others' wait when every player still in the game has ended the
    // move. An empty list stops the game. Any stop ends every wait.
    bool Tick(WaitPage page);

private:
    void Check(const std::string& name);
    bool AllChecked() const;

    std::vector<TWaitingEntry> entries_;
};

// The waiting screen's abort, once confirmed: the server closes the game, a
// client leaves it.
void AbortWaiting();

}  // namespace mv
