#include "engine/tactics.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/game_host.h"
#include "support/language_file.h"

namespace mv {

uint8_t KindCount;
uint8_t TacticCount;
TKindNames KindNames;
TTacticList Tactics;
TTacticTexts TacticTexts;
TTacticCoef TacticCoef;

namespace {

// Fighting deals soldiers over three kinds, so a file with fewer would strand soldiers.
constexpr int kMinKinds = 3;

constexpr int kKindNameIds = 7049;    // + k
constexpr int kTacticNameIds = 7099;  // + t
constexpr int kPairTextIds = 7200;    // + 10 x (b - 1) + a

bool CountsServeTheRules(const TTacticsFile& file) {
    return file.KindCount >= kMinKinds && file.KindCount <= kMaxKinds && file.TacticCount >= 1 &&
           file.TacticCount <= kMaxTactics;
}

// A fight needs a tactic open to the weakest commander, or it has no move to make.
bool HasTacticForEveryone(const TTacticsFile& file) {
    for (int t = 1; t <= file.TacticCount; ++t) {
        const TTactic& tactic = file.Tactics[t];
        if (tactic.MinSkill == 0 && tactic.MinMorale == 0 && tactic.MinBattleMorale == 0) return true;
    }
    return false;
}

// Every coefficient is checked, used or not, so the tables never hold a stray NaN.
TacticsFileError CheckCoefficients(const TTacticCoef& coef) {
    for (const auto& byOpponent : coef)
        for (const auto& byKind : byOpponent)
            for (const TCoefTriple& triple : byKind) {
                for (double c : triple)
                    if (!std::isfinite(c)) return TacticsFileError::NonFiniteCoef;
                // Morale caps bound only one side of each change: negative values would wrap.
                if (triple[kOwnMoraleGain] < 0 || triple[kEnemyMoraleLoss] < 0)
                    return TacticsFileError::NegativeMorale;
            }
    return TacticsFileError::None;
}

void Commit(const TTacticsFile& file) {
    Tactics = file.Tactics;
    TacticTexts = file.Texts;
    TacticCoef = file.Coef;
    KindNames = file.KindNames;
    TacticCount = file.TacticCount;
    KindCount = file.KindCount;
}

// Bytes after the first record are never read.
std::optional<std::string> ReadFirstRecord(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(kTacticsFileSize, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

TacticsFileError ParseTacticsFile(std::string_view bytes, TTacticsFile& out) {
    if (bytes.size() < kTacticsFileSize) return TacticsFileError::Short;
    std::memcpy(&out, bytes.data(), kTacticsFileSize);
    if (!CountsServeTheRules(out)) return TacticsFileError::BadCount;
    if (!HasTacticForEveryone(out)) return TacticsFileError::NoTacticForAll;
    return CheckCoefficients(out.Coef);
}

TacticsFileError LoadTactics(const std::string& fileName) {
    const std::optional<std::string> bytes = ReadFirstRecord(fileName);
    auto staging = std::make_unique<TTacticsFile>();
    const TacticsFileError error = bytes ? ParseTacticsFile(*bytes, *staging) : TacticsFileError::Unreadable;
    if (error == TacticsFileError::None) Commit(*staging);
    else Host().ShowMessage(GetText(3107, "У вас испорчен файл загрузки DIM.DAT"));
    ApplyTacticsLanguage();
    return error;
}

TacticsFileError LoadTactics() { return LoadTactics(Language ? Language->GetDimFile() : std::string()); }

void ApplyTacticsLanguage() {
    for (int k = 1; k <= KindCount; ++k) KindNames[k].assignUtf8(GetText(kKindNameIds + k, ""));
    for (int t = 1; t <= TacticCount; ++t) Tactics[t].Name.assignUtf8(GetText(kTacticNameIds + t, ""));
    for (int b = 1; b <= TacticCount; ++b)
        for (int a = 1; a <= TacticCount; ++a)
            TacticTexts[a][b].assignUtf8(GetText(kPairTextIds + 10 * (b - 1) + a, ""));
}

}  // namespace mv
