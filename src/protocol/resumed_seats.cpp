/*
 * Matches the session's players to a loaded game's saved seats through SeatResumedPlayers and
 * broadcasts chat about the result: who came back, who was refused a saved name's state, and who
 * is still missing. TResumedSeats keeps the last match, so each Reseat announces only what differs
 * from it.
 */
#include "protocol/resumed_seats.h"

#include <algorithm>

#include "engine/game_data.h"
#include "engine/messages.h"
#include "protocol/peer_link.h"
#include "protocol/protocol_senders.h"
#include "support/text/format.h"
#include "support/text/language_file.h"

namespace mv {
namespace {

template <class List, class Item>
bool Has(const List& list, const Item& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// Copies each session player's id, name and seat key, in session order.
std::vector<LobbyPlayer> SessionPlayers() {
    std::vector<LobbyPlayer> players;
    for (const TPeerInfo& peer : PeerLink().Players()) players.push_back({peer.ID, peer.Name, peer.SeatKey});
    return players;
}

std::string SeatRefusalText(const std::string& name) {
    return Format(GetText(7062,
                          "%s не получает страну: ее вел другой игрок с этим именем. Вернуть ее может только он, "
                          "войдя из той же программы, в которой играл."),
                  {name});
}

bool TResumedSeats::Reseat(uint32_t leaving) {
    // The previous match is kept so that new seats, refusals and gaps can be told apart from ones
    // already announced.
    const SeatMatch before = match_;
    const uint32_t local = PeerLink().LocalPlayerID();
    std::vector<LobbyPlayer> players = SessionPlayers();
    // The leaving player is dropped before matching, so a state he held counts as missing while
    // his exit is still under way.
    std::erase_if(players, [&](const LobbyPlayer& p) { return p.id == leaving; });
    match_ = SeatResumedPlayers(saved_, players, local);
    // A return is announced only for players other than this peer, and only when the (id, state)
    // pair is new.
    for (const auto& [id, s] : match_.seated)
        if (id != local && !Has(before.seated, std::pair{id, s}))
            SendAllMessage(Format(GetText(7061, "%s вернулся в игру: его страна %s."),
                                  {mGos[s].PlayerName.utf8(), mGos[s].Name.utf8()}),
                           MessageColour::Green);
    // Refusals are compared by id alone, so a refused player is announced once for as long as he
    // stays refused.
    for (const LobbyPlayer& player : match_.refused)
        if (std::none_of(before.refused.begin(), before.refused.end(),
                         [&](const LobbyPlayer& p) { return p.id == player.id; }))
            SendAllMessage(SeatRefusalText(player.name), MessageColour::Red);
    // The result is true only when some state missing now was not missing before. For example,
    // missing {2} then {2,3} gives true, while {2,3} then {3} gives false.
    const bool more =
        std::any_of(match_.missing.begin(), match_.missing.end(), [&](int s) { return !Has(before.missing, s); });
    // The first call always announces; after that, the summary repeats only when the missing list
    // differs in content or order.
    if (told_ && match_.missing == before.missing) return more;
    told_ = true;
    SendAllMessage(
        match_.missing.empty()
            ? GetText(7064, "Все игроки сохраненной игры вернулись: переключите «Готов».")
            : Format(GetText(7063, "Ждем игроков: %s. Сервер может начать и без них: их страны поведет компьютер."),
                     {MissingNames()}),
        MessageColour::Blue);
    return more;
}

std::string TResumedSeats::MissingNames() const {
    std::string names;
    // The names are joined by ", " in the order of match_.missing.
    for (const int s : match_.missing) names += (names.empty() ? "" : ", ") + mGos[s].PlayerName.utf8();
    return names;
}

}  // namespace mv
