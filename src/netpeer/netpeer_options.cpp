/*
 * Turns the test peer's argument list into NetPeerOptions. Arguments are first paired into a
 * flag-to-value map. Each recognised flag is then validated and erased from that map, so anything
 * left at the end is reported as unexpected. The host branch and the join branch each take their
 * own flags; the hostile, target, timing and league flags are taken afterwards for either side.
 * Every failure returns nullopt with a one-line reason in `error`.
 */
#include "netpeer/netpeer_options.h"

#include <exception>
#include <map>

#include "support/text/text_parse.h"
#include "support/wire/league_encoding.h"

namespace mv {

namespace {

// Accepts only text ParseInt reads whose value lies in the closed range [low, high], and leaves
// `out` untouched otherwise; with 50..100, "70" gives 70 and "120" gives false.
bool Number(const std::string& text, int low, int high, int& out) {
    const std::optional<int32_t> value = ParseInt(text);
    if (!value || *value < low || *value > high) return false;
    out = *value;
    return true;
}

// The league game's three values come together or not at all; the name must be one the league takes.
bool TakeLeague(std::map<std::string, std::string>& values, NetPeerOptions& o, std::string& error) {
    // When none of the three flags is present there is no league game and this succeeds; when any
    // one is present, all three are required.
    const bool any = values.count("--league") || values.count("--game") || values.count("--address");
    if (!any) return true;
    if (!values.count("--league") || !values.count("--game") || !values.count("--address")) {
        error = "--league, --game and --address go together";
        return false;
    }
    o.leagueURL = values["--league"];
    o.leagueAddress = values["--address"];
    try {
        o.game = StrToGUID(values["--game"]);
    } catch (const std::exception&) {
        error = "--game needs a GUID";
        return false;
    }
    // The keys are erased only once the GUID has parsed; on a failure they stay, but the caller
    // returns at once anyway.
    for (const char* key : {"--league", "--game", "--address"}) values.erase(key);
    // The host branch has already taken --name by now, so a host given no --name is checked under
    // its default name.
    if (!IsValidName(o.name)) {
        error = "a league player needs a --name the league takes";
        return false;
    }
    return true;
}

}  // namespace

std::optional<NetPeerOptions> ParseNetPeerOptions(const std::vector<std::string>& args, std::string& error) {
    std::map<std::string, std::string> values;
    // Pairs each flag with the next argument. A repeated flag, or a token in a flag position that
    // doesn't start with "--", is refused here before the odd-count check. For example,
    // {"--host","0","--map"} pairs --host with 0 and then reports --map as lacking its value.
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i].rfind("--", 0) != 0 || values.count(args[i])) {
            error = "unexpected " + args[i];
            return std::nullopt;
        }
        values[args[i]] = args[i + 1];
    }
    if (args.size() % 2 != 0) {
        error = "a value is missing after " + args.back();
        return std::nullopt;
    }
    NetPeerOptions o;
    int port = 0, seed = 0;
    // An absent key fails only when `needed`, and `out` keeps its old value. A present key is
    // erased whether or not its value passes, and a bad value yields a message such as "--map must
    // be 50..100".
    const auto take = [&](const char* key, int low, int high, int& out, bool needed) {
        const auto it = values.find(key);
        if (it == values.end()) {
            if (needed) error = std::string(key) + " is missing";
            return !needed;
        }
        const bool ok = Number(it->second, low, high, out);
        if (!ok) error = std::string(key) + " must be " + std::to_string(low) + ".." + std::to_string(high);
        values.erase(it);
        return ok;
    };
    if (values.count("--host")) {
        o.host = true;
        // A resumed game brings its own map and states.
        const bool fresh = !values.count("--resume");
        if (!fresh) {
            o.resume = values["--resume"];
            values.erase("--resume");
        }
        // The || chain stops at the first failing flag, so `error` names only that one.
        if (!take("--host", 0, 65535, port, true) || !take("--states", 2, 20, o.states, fresh) ||
            !take("--map", 50, 100, o.mapSize, fresh) || !take("--players", 1, 20, o.players, true) ||
            !take("--seed", 0, 2147483647, seed, fresh) || !take("--years", 0, 119, o.years, false) ||
            !take("--close-at", 1, 120, o.closeAt, false) || !take("--fall-at", 1, 119, o.fallAt, false))
            return std::nullopt;
        // Only a fresh game compares the two counts; for example, --states 4 --players 5 is
        // refused.
        if (fresh && o.players > o.states) {
            error = "more players than states";
            return std::nullopt;
        }
        if (values.count("--name")) {
            o.name = values["--name"];
            values.erase("--name");
        }
    } else if (values.count("--join")) {
        const std::string target = values["--join"];
        values.erase("--join");
        // Splits at the last colon, so everything before it is the address. The joiner's port must
        // be 1..65535, whereas the host may give 0.
        const std::size_t colon = target.rfind(':');
        if (colon == std::string::npos || !Number(target.substr(colon + 1), 1, 65535, port)) {
            error = "--join needs HOST:PORT";
            return std::nullopt;
        }
        o.address = target.substr(0, colon);
        // A joiner needs a present, non-empty name; a host falls back to the default "host".
        if (!values.count("--name") || values["--name"].empty()) {
            error = "--name is missing";
            return std::nullopt;
        }
        o.name = values["--name"];
        values.erase("--name");
        int late = 0, rejoin = 0, claim = 0;
        if (!take("--late-start", 0, 1, late, false) || !take("--rejoin", 0, 1, rejoin, false) ||
            !take("--claim", 0, 1, claim, false))
            return std::nullopt;
        o.lateStart = late != 0;
        o.rejoin = rejoin != 0;
        o.claim = claim != 0;
    } else {
        error = "--host or --join is missing";
        return std::nullopt;
    }
    // Either side may be hostile; a host forges what its server sends.
    if (values.count("--hostile")) {
        o.hostile = ParseHostileKind(values["--hostile"]);
        if (!o.hostile) {
            error = "--hostile must be phase, server, state, values, lobby, flood, packed, fill or all";
            return std::nullopt;
        }
        values.erase("--hostile");
    }
    if (values.count("--target")) {
        o.target = values["--target"];
        values.erase("--target");
    }
    // Fill and a target must come together: fill without --target is refused, and so is --target
    // with another kind or with no --hostile.
    if ((o.hostile == HostileKind::Fill) != !o.target.empty()) {
        error = "--hostile fill goes with --target NAME, and only it";
        return std::nullopt;
    }
    // Each of these flags keeps its 0 default when absent, and a given value can't be 0 except
    // --report-retries.
    if (!take("--leave-at", 1, 120, o.leaveAt, false) || !take("--crash-at", 1, 120, o.crashAt, false) ||
        !take("--stall-at", 1, 120, o.stallAt, false) || !take("--crash-named-at", 1, 120, o.crashNamedAt, false) ||
        !take("--report-retries", 0, 100, o.reportRetries, false) || !TakeLeague(values, o, error))
        return std::nullopt;
    int leaveInReport = 0, slowEnd = 0;
    if (!take("--leave-in-report", 0, 1, leaveInReport, false) || !take("--slow-end", 0, 1, slowEnd, false))
        return std::nullopt;
    o.leaveInReport = leaveInReport != 0;
    o.slowEnd = slowEnd != 0;
    // Names whichever key no step consumed; the map is ordered, so the alphabetically first
    // leftover is reported.
    if (!values.empty()) {
        error = "unexpected " + values.begin()->first;
        return std::nullopt;
    }
    // The ranges checked above keep port within 0..65535 and seed within 0..2147483647, so both
    // narrowings preserve the value.
    o.port = static_cast<uint16_t>(port);
    o.seed = static_cast<uint32_t>(seed);
    return o;
}

}  // namespace mv
