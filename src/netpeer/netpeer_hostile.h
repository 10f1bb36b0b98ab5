#pragma once
// A test-only hostile player (marvolt-netpeer --hostile KIND): it joins and
// plays its state like any test peer, and from its second move on also sends
// the blocks a player could send to hang, end, change or split the others'
// game. The honest peers must finish the game alike all the same.
//   phase   blocks of the wrong phase or length, packed or not, a kind 11 of
//           its kind word alone every 20 ms, floods of end-of-move marks;
//   server  what only the server sends: the close, the server role, the move
//           time, loading, a forged full state (also one showing the server
//           fallen) and state extracts, a hand-over to another player, maps
//           and the year text;
//   state   its own state with money and people no move reaches, and sent
//           again after its end-of-move mark without the mark; then, after
//           it, its state with a commander bought past the purchase limit,
//           with a front's soldiers all in one kind, and with grain sold a
//           money unit a ton above its price;
//   values  as the server, from its second move on, its full state holding
//           values no game holds (people below zero, 255 commanders, a history
//           of the year to come), which every client refuses;
//   lobby   as soon as it is in the session, and to each player who comes
//           after it 21 times 10 ms apart, while the session's host names her
//           the server and she plays her first moves: itself named the
//           server, the move time, a map, the server role, loading, a full
//           state, a waiting map, a year text and the close;
//   all     all of these;
//   flood   60,000-character chat lines to everybody, four every 10 ms
//           (24 MB a second);
//   packed  a packed 16 MiB year text to everybody every 100 ms (about
//           3.5 MB a second): what only the server may send, dropped
//           unopened from anyone else;
//   fill    a member without a state, from as soon as it is in the session
//           until the one player it is pointed at leaves: to her alone, as
//           fast as the session takes them, the blocks her receive queue
//           keeps most of. A client's state waits there at the top of each of
//           her turns, and so does all it sends after it: full game states as
//           large as three a time fit its share of her queue.
// Before its second move every client has taken the server's first state, so
// each one knows whom the game's blocks come from.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace mv {

enum class HostileKind { Phase, Server, State, Values, Lobby, Flood, Packed, Fill, All };

std::optional<HostileKind> ParseHostileKind(const std::string& text);

class HostilePlayer {
public:
    // `target`: the player a "fill" member sends to, by name.
    HostilePlayer(HostileKind kind, std::string target);
    ~HostilePlayer();

    // The player is in the session; no game has started.
    void SessionOpened();
    // Player `id` has come into the session.
    void PlayerAdded(uint32_t id);
    // The player's own move is shown.
    void OwnMove();
    // The player has ended the move and waits for the others.
    void MoveEnded();

private:
    void StartFilling();
    bool Does(HostileKind kind) const {
        return kind_ == kind || (kind_ == HostileKind::All && kind != HostileKind::Flood &&
                                 kind != HostileKind::Packed && kind != HostileKind::Fill);
    }

    HostileKind kind_;
    std::string target_;
    bool started_ = false;
    struct Flood;
    std::unique_ptr<Flood> flood_;
    struct Newcomers;
    std::unique_ptr<Newcomers> newcomers_;
    struct Fill;
    std::unique_ptr<Fill> fill_;
};

}  // namespace mv
