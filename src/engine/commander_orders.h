#pragma once
// A human's orders to his commanders and armies in the main window: modes and
// fronts, dismissal, purchase, and soldiers moved between the reserve and an
// attacking commander's front. They change the records at once and keep the
// links the consistency check watches (a front names the commander standing
// at it, and the soldier total adds up).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mv {

// The order menu's items, told apart by these tags; attacking state j is
// kOrderAttackBase + j.
enum CommanderOrder : int {
    kOrderRest = 1,
    kOrderTrain = 2,
    kOrderDefend = 3,
    kOrderDismiss = 4,
    kOrderAttackBase = 5,
};

// The slots of state s's commanders in slot order.
std::vector<int> CommanderSlotsOf(int s);

// Takes commander c off his front: both ends of the link are cleared.
void DetachMarvolt(int c);

// What an idle commander turns to when another takes his place: rest when
// low in morale but skilled, else training while morale is full.
uint8_t AutoRestOrTrain(int c);

// Carries out one order for commander c of the moving state: an attacker or
// defender first leaves his front; a new defender or attacker sends the one he
// replaces to AutoRestOrTrain. Dismissal frees the slot. Orders that make no
// sense (an attack on itself or past the states) change nothing; false then.
bool GiveOrder(int c, int tag);

// Every commander of s rests and every front of s loses its commander.
void RestAll(int s);

// The soldiers commander c leads: the free soldiers for the defender, his
// front's army for an attacker who holds it, none otherwise.
int64_t CommanderSoldiers(int c);

// The front slider: of `total` soldiers (the front's and the free ones),
// `onFront` stand on front t of state s and the rest are free. The old split
// comes back when the state's soldiers would then no longer add up; false then.
bool SplitFrontSoldiers(int s, int t, int32_t total, int32_t onFront);

enum class PurchaseRefusal { None, TooMany, TooFewFronts, TooExpensive, NoFreeSlot };

struct CommanderPurchase {
    int age;
    int skill;
    int mark;
    int speed;
    std::optional<std::string> name;  // UTF-8; none keeps the slot's own name
};

struct PurchaseResult {
    PurchaseRefusal refusal;
    int slot;  // the commander bought, 0 when refused
};

inline constexpr int kMaxCommanders = 10;

// State s buys a commander: at most ten, at most two more than its open
// fronts, paid from its money, into its first free slot; he starts training.
// A refusal changes nothing.
PurchaseResult BuyCommander(int s, const CommanderPurchase& purchase);

// The countries list of the borders tab: cur first, then its living
// neighbours, then the other living states, each group in state order.
std::vector<int> CountryRowOrder(int cur, const std::function<bool(int)>& isNeighbour);

// The attitude picture for a neighbour's trust: 0 (trusting) .. 4 (hostile).
int AttitudeIcon(int trust);

}  // namespace mv
