#pragma once
// The league's texts that more than one window shows: the rule of each field
// a player types (said where it is typed and where it is refused) and the
// name of a listed game's language, and why a request got no answer.
#include <string>

#include "net/league_client.h"

namespace mv {

std::string LeagueNameRule();
std::string LeaguePasswordRule();
std::string LeagueGameNameRule();
// A game's language as the league lists it ("Russian", the creator's text
// 3179), named in the player's language; a language this program does not
// know is shown as it came.
std::string LanguageName(const std::string& listed);
// A request that got no league answer: a wrong address when a server
// answered without the league's frame, else no connection (text 3150).
std::string NoAnswerText(LeagueOutcome outcome);

}  // namespace mv
