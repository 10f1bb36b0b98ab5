/*
 * Supplies the league texts that several windows share. Each text is looked up by its number and
 * has a Russian fallback: the three field rules, the name of a listed language, and the reason a
 * request got no answer.
 */
#include "ui/network/league_texts.h"

#include "support/text/language_file.h"

namespace mv {

std::string LeagueNameRule() {
    return GetText(3191, "Имя игрока в играх лиги: от 1 до 13 латинских букв, цифр, пробелов и знаков = + - _ [ ].");
}

std::string LeaguePasswordRule() {
    return GetText(3269, "Пароль: от 1 до 15 латинских букв, цифр, пробелов и знаков = + - _ [ ].");
}

std::string LeagueGameNameRule() {
    return GetText(3270, "Название игры: от 1 до 24 латинских букв, цифр, пробелов и знаков = + - _ [ ].");
}

// Only the two listed words are translated; any other word comes back unchanged, so "German" stays
// "German".
std::string LanguageName(const std::string& listed) {
    // Each language section names itself in text 3179; the league lists that word.
    if (listed == "Russian") return GetText(3271, "Русский");
    if (listed == "English") return GetText(3272, "Английский");
    return listed;
}

std::string NoAnswerText(LeagueOutcome outcome) {
    // NotLeague is the only outcome with its own text; every other outcome gets the connection
    // error.
    if (outcome == LeagueOutcome::NotLeague) return WrongLeagueAddressText();
    return GetText(3150, "Ошибка соединения");
}

}  // namespace mv
