/*
 * Keeps the installed host as a plain pointer: Host() falls back to a headless host created on
 * first use while that pointer is null, and ScopedHost puts the previous pointer back when it is
 * destroyed.
 */
#include "engine/game_host.h"

#include "engine/headless_host.h"

namespace mv {

GameOptions Options;

namespace {

IGameUi* installedHost = nullptr;

IGameUi& DefaultHost() {
    static HeadlessHost host;
    return host;
}

}  // namespace

IGameUi& Host() { return installedHost ? *installedHost : DefaultHost(); }

void SetHost(IGameUi* host) { installedHost = host; }

ScopedHost::ScopedHost(IGameUi& host) : previous_(installedHost) { installedHost = &host; }

ScopedHost::~ScopedHost() { installedHost = previous_; }

}  // namespace mv
