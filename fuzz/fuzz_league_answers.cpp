// A league server's replies as anything on the network may bring them: the
// framed answer and the list rows read from it. Kept rows must carry no field
// or row separator and a host a peer can be joined at.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/wire/league_encoding.h"
#include "support/wire/league_rows.h"

namespace {

void Require(bool holds, const char* fault) {
    if (holds) return;
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
}

bool Plain(std::string_view text) { return text.find(';') == text.npos && text.find('~') == text.npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace mv;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const std::string_view answer = FramedText(reply);
    Require(answer.empty() || reply.find(answer) != reply.npos, "an answer from outside the reply");
    for (const std::string_view text : {reply, answer}) {
        for (const TInternetGamesUnit& game : ParseGameRows(text)) {
            Require(IsJoinableHost(game.HostIP), "a host nobody can join");
            Require(Plain(game.Name) && Plain(game.Language) && game.Year >= 0 && game.Players >= 0, "a bad game row");
        }
        for (const TInternetUserUnit& user : ParseUserRows(text))
            Require(Plain(user.Name) && user.N >= 0 && user.Rating == user.Rating, "a bad player row");
    }
    return 0;
}
