#pragma once
// What the lobby tells the league of a league game. The lobby calls it at
// each of its steps on every game, and the league side decides from the
// league values whether the step concerns a league at all; so the lobby
// window and the headless peer send the same requests at the same points.
#include <cstdint>
#include <functional>
#include <string>

namespace mv {

class ILobbyLeague {
public:
    virtual ~ILobbyLeague() = default;

    // This peer's session opened with `localName` as its player.
    virtual void SessionOpened(const std::string& localName) = 0;
    // The lobby shows (also after a game and when the server role arrived).
    virtual void LobbyShown() = 0;
    // The server's role arrived from the peer that had it.
    virtual void ServerRoleArrived() = 0;
    // A player left the session (he may still be among its players).
    virtual void PlayerLeft(uint32_t id, const std::string& name) = 0;
    // This peer's session closed.
    virtual void SessionClosed() = 0;
    // A network game ended here; `askRetry` asks the player the question it
    // is given each time the league does not take the game's report.
    virtual void GameEnded(const std::function<bool(const std::string& question)>& askRetry) = 0;
    // The questions of one drop menu: may the player with this lower-case
    // name be dropped? One object per menu, so that a league that fails to
    // answer is asked no more for that menu.
    virtual std::function<bool(const std::string& lowerCaseName)> DropQuestions() = 0;
};

}  // namespace mv
