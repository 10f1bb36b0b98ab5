/*
 * Splits a battle text into lines and flags each: bold when it holds the mover's name, destruction
 * when it holds the non-empty parts of a template cut around its "%s". Characters are counted by
 * UTF-8 lead bytes, so a dropped character takes its whole sequence.
 */
#include "engine/battle_list_text.h"

#include <algorithm>

#include "support/text/field_values.h"

namespace mv {
namespace {

bool Contains(std::string_view text, std::string_view part) {
    return !part.empty() && text.find(part) != std::string_view::npos;
}

// The byte length of the UTF-8 character that starts with `lead`.
std::size_t CharLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    // Continuation and ASCII bytes count as one; DropChars clamps to what is left when a sequence
    // is cut short.
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

std::string_view DropChars(std::string_view text, int count) {
    for (; count > 0 && !text.empty(); --count) text.remove_prefix(std::min(CharLength(text.front()), text.size()));
    return text;
}

}  // namespace

TNameTemplate SplitNameTemplate(std::string_view templateText) {
    const std::string trimmed = TrimEC(templateText);
    const std::string_view whole = trimmed;
    const std::size_t name = whole.find("%s");
    if (name == std::string_view::npos) return {"", TrimEC(DropChars(whole, 2))};
    // The character right after the name goes too (a blank in the usual wording).
    return {TrimEC(whole.substr(0, name)), TrimEC(DropChars(whole.substr(name + 2), 1))};
}

bool LineMatchesTemplate(std::string_view line, const TNameTemplate& parts) {
    if (parts.Prefix.empty() && parts.Suffix.empty()) return false;
    // The parts may stand anywhere in the line and in either order.
    return (parts.Prefix.empty() || Contains(line, parts.Prefix)) &&
           (parts.Suffix.empty() || Contains(line, parts.Suffix));
}

std::vector<TBattleTextLine> BattleTextLines(std::string_view text, std::string_view moverName,
                                             const TNameTemplate& destruction) {
    std::vector<TBattleTextLine> lines;
    const auto add = [&](std::string_view line) {
        lines.push_back({std::string(line), Contains(line, moverName), LineMatchesTemplate(line, destruction)});
    };
    // Each line drops its line feed: "a\n\nb" gives "a", "" and "b", and a trailing feed adds no
    // empty last line.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        add(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (!text.empty()) add(text);
    return lines;
}

}  // namespace mv
