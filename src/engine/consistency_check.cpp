#include "engine/consistency_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/tactics.h"
#include "support/text/language_file.h"

namespace mv {

namespace {

int CheckedStates() { return std::min<int>(StateCount, kMaxStates); }
int CheckedKinds() { return std::min<int>(KindCount, kMaxKinds); }

int64_t FrontSoldiers(const TGos& g, int states = CheckedStates()) {
    int64_t total = 0;
    for (int j = 1; j <= states; ++j)
        for (int k = 1; k <= CheckedKinds(); ++k) total += g.Front[j].Soldiers[k];
    return total;
}

// Front j of state s is examined when it is open or home and names a commander;
// the front that commander stands on, when it is not j.
std::optional<int> MisplacedCommander(const TGos& g, int s, int j, const TMarvoltArray& commanders) {
    const TFront& front = g.Front[j];
    if ((front.Border == 0 && j != s) || front.Marvolt == 0) return std::nullopt;
    // A slot number past the last one names a commander who stands nowhere.
    const int standsAt = front.Marvolt <= kMarvoltSlots ? commanders[front.Marvolt].Front : 0;
    if (standsAt == j) return std::nullopt;
    return standsAt;
}

class Checker {
public:
    explicit Checker(const std::function<std::string()>& makeLabel) : makeLabel_(makeLabel) {}

    void Run() {
        CheckSoldiers();
        CheckPeople();
        CheckCommanders();
        if (broken_) {
            Host().ShowMessage(GetText(3121,
                                       "Блок предупреждения ошибок закрывает программу. Просьба при повторении "
                                       "ошибки связаться с разработчиком"));
            Host().StopProgram();
        }
    }

private:
    // Records from a file or a peer are checked elsewhere; stay inside the arrays anyway.
    const int states_ = CheckedStates();
    const int kinds_ = CheckedKinds();

    static std::string Name(int s) { return mGos[s].Name.utf8(); }

    const std::string& Label() {
        if (!label_) label_ = makeLabel_();
        return *label_;
    }

    void Finding(const std::string& text) { Host().ShowDiagnostic(text); }

    // A total that does not add up is reported for the first such state only.
    void CheckSoldiers() {
        for (int s = 1; s <= states_; ++s) {
            const TGos& g = mGos[s];
            for (int j = 1; j <= states_; ++j) {
                for (int k = 1; k <= kinds_; ++k) {
                    if (g.Front[j].Soldiers[k] < 0) {
                        Finding("У гос-ва " + Name(s) + " количество солдат на границе с " + Name(j) + "отрицательное");
                    }
                }
            }
            const int64_t total = FrontSoldiers(g);
            const int64_t counted = g.FreeSoldiers + total;
            if (g.Soldiers != counted) {
                Finding(Label() + " " + Name(s) + " количество солдат не сходится" + std::to_string(g.Soldiers) + " " +
                        std::to_string(counted) + " " + std::to_string(total));
                broken_ = true;
                return;
            }
        }
    }

    void CheckPeople() {
        for (int s = 1; s <= states_; ++s) {
            if (mGos[s].Peasants < 0) Finding("У гос-ва " + Name(s) + " количество крестьян отрицательное");
            if (mGos[s].FreeScientists < 0) {
                Finding("У гос-ва " + Name(s) + " количество свободных ученых отрицательное");
            }
        }
    }

    // Only a front naming a commander who stands elsewhere counts; a commander
    // listing a front that names nobody does not.
    void CheckCommanders() {
        for (int s = 1; s <= states_; ++s) {
            for (int j = 1; j <= states_; ++j) {
                const std::optional<int> standsAt = MisplacedCommander(mGos[s], s, j, mMarvolt);
                if (!standsAt) continue;
                Finding(Label() + " " + "У гос-ва " + Name(s) + " на границе с" + Name(j) +
                        " марволт стоит, а у марволта инф. о границе не хватает !" + " фронт номер " +
                        std::to_string(*standsAt));
                broken_ = true;
            }
        }
    }

    const std::function<std::string()>& makeLabel_;
    std::optional<std::string> label_;
    bool broken_ = false;
};

// Whether the checker would find nothing at all, in one walk over each state's
// fronts: the check runs several times per state and year, and nearly always
// finds nothing; the checker then walks again only to word its findings.
bool NothingToFind() {
    const int states = CheckedStates();
    const int kinds = CheckedKinds();
    for (int s = 1; s <= states; ++s) {
        const TGos& g = mGos[s];
        if (g.Peasants < 0 || g.FreeScientists < 0) return false;
        int64_t total = 0;
        int32_t lowest = 0;
        for (int j = 1; j <= states; ++j) {
            const TFront& front = g.Front[j];
            for (int k = 1; k <= kinds; ++k) {
                total += front.Soldiers[k];
                lowest = std::min(lowest, front.Soldiers[k]);
            }
            if (MisplacedCommander(g, s, j, mMarvolt)) return false;
        }
        if (lowest < 0 || g.Soldiers != g.FreeSoldiers + total) return false;
    }
    return true;
}

}  // namespace

void CheckGameData(const std::function<std::string()>& makeLabel) {
    if (GameType == kNetClient) return;  // the server computes a client's data
    if (NothingToFind()) return;
    Checker(makeLabel).Run();
}

void CheckGameData(std::string_view label) {
    CheckGameData([label] { return std::string(label); });
}

bool StateKeepsFatalInvariants(int s, const TGos& state, const TMarvoltArray& commanders) {
    return StateKeepsFatalInvariants(s, state, commanders, CheckedStates());
}

bool StateKeepsFatalInvariants(int s, const TGos& state, const TMarvoltArray& commanders, int stateCount) {
    const int states = std::min(stateCount, kMaxStates);
    if (state.Soldiers != state.FreeSoldiers + FrontSoldiers(state, states)) return false;
    for (int j = 1; j <= states; ++j)
        if (MisplacedCommander(state, s, j, commanders)) return false;
    return true;
}

}  // namespace mv
