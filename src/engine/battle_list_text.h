#pragma once
// The year's battle text (`BattleList`) as the windows show it: whole lines
// only, the mover's own battles in bold, the destruction of a state in red.
// The destruction is recognised by the language's announcement (a text with
// "%s" for the state's name): what stands before and after the name.
#include <string>
#include <string_view>
#include <vector>

namespace mv {

struct TNameTemplate {
    std::string Prefix;  // before "%s", trimmed
    std::string Suffix;  // after "%s" and the character that follows it, trimmed
};

// Without "%s" the prefix is empty and the suffix is the text without its first two characters.
TNameTemplate SplitNameTemplate(std::string_view templateText);

// Never for an empty template; else the line holds each non-empty part.
bool LineMatchesTemplate(std::string_view line, const TNameTemplate& parts);

struct TBattleTextLine {
    std::string Text;
    bool Bold;         // it names the mover's state
    bool Destruction;  // it announces a state's end
};

// The lines ended by a line feed, and a last one without. An empty state
// name marks no line bold.
std::vector<TBattleTextLine> BattleTextLines(std::string_view text, std::string_view moverName,
                                             const TNameTemplate& destruction);

}  // namespace mv
