/*
 * Holds the battle tables and loads them from the tactics data file. LoadTactics reads the file's
 * first record into a staging copy, and ParseTacticsFile checks the counts, that some tactic is
 * open to every commander, and every coefficient. Only a record that passes is copied into the
 * tables by UseTactics; a refusal shows message 3107 with a line naming the fault and leaves the
 * tables untouched. Either way ApplyTacticsLanguage then takes the kinds' and tactics' names and
 * the pair texts from the current language.
 */
#include "engine/tactics.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/game_host.h"
#include "support/codecs/file_stream.h"
#include "support/text/language_file.h"

namespace mv {

// Zero-initialised at namespace scope, so TacticsLoaded is false until a good load.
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

// Both counts must lie within the bounds the one-based tables and the fighting need.
bool CountsServeTheRules(const TTacticsFile& file) {
    return file.KindCount >= kMinKinds && file.KindCount <= kMaxKinds && file.TacticCount >= 1 &&
           file.TacticCount <= kMaxTactics;
}

// A fight needs a tactic open to the weakest commander, or it has no move to make.
bool HasTacticForEveryone(const TTacticsFile& file) {
    // Only tactics 1..TacticCount are looked at; one with all three requirements at 0 is enough.
    for (int t = 1; t <= file.TacticCount; ++t) {
        const TTactic& tactic = file.Tactics[t];
        if (tactic.MinSkill == 0 && tactic.MinMorale == 0 && tactic.MinBattleMorale == 0) return true;
    }
    return false;
}

// Indexed by coefficient c: the damage factor, then the two morale changes.
constexpr double kCoefMaximum[3] = {kMaxDamageFactor, kMaxMoraleChange, kMaxMoraleChange};

// Every coefficient is checked, used or not, so the tables never hold a stray
// value. Negative morale would wrap past the caps; a NaN fails every comparison.
TacticsFileError CheckCoefficients(const TTacticCoef& coef, TCoefPlace* place) {
    for (int a = 1; a <= kMaxTactics; ++a)
        for (int b = 1; b <= kMaxTactics; ++b)
            for (int k = 1; k <= kMaxKinds; ++k)
                for (int c = 0; c < 3; ++c) {
                    const double value = coef[a][b][k][static_cast<std::size_t>(c)];
                    // Written as a test for being in range, so a NaN, failing both comparisons,
                    // falls through to the refusal just as a negative value does.
                    if (value >= 0 && value <= kCoefMaximum[c]) continue;
                    // The first bad value in the order a, b, k, c is reported; place may be null.
                    if (place) *place = TCoefPlace{a, b, k, c, value};
                    return TacticsFileError::CoefOutOfRange;
                }
    return TacticsFileError::None;
}

// Text 3107 says the file must come back; the line after it says what is wrong,
// down to the coefficient, for whoever mends or replaces it.
std::string FaultText(TacticsFileError error, const std::string& fileName, const TTacticsFile& file,
                      const TCoefPlace& place) {
    // A missing name is shown as the default file's name.
    const std::string name = fileName.empty() ? std::string("dim.dat") : fileName;
    switch (error) {
        case TacticsFileError::None:
            return "";
        case TacticsFileError::Unreadable:
            return FileFaultText(3250, "Файл %s не найден или не читается.", "The file %s is missing or unreadable.",
                                 {name});
        case TacticsFileError::Short:
            return FileFaultText(3251, "Файл %s короче %d байт.", "The file %s is shorter than %d bytes.",
                                 {name, int64_t{kTacticsFileSize}});
        case TacticsFileError::BadCount:
            return FileFaultText(3252, "В файле %s родов войск %d и тактик %d, а нужно от 3 до 5 и от 1 до 10.",
                                 "The file %s has %d soldier kinds and %d tactics; 3 to 5 and 1 to 10 are needed.",
                                 {name, int64_t{file.KindCount}, int64_t{file.TacticCount}});
        case TacticsFileError::NoTacticForAll:
            return FileFaultText(3253, "В файле %s нет тактики, доступной любому марволту.",
                                 "The file %s has no tactic that every marvolt may use.", {name});
        case TacticsFileError::CoefOutOfRange: {
            static const struct {
                int id;
                const char* russian;
                const char* english;
            } kTexts[3] = {{3254,
                            "В файле %s неверное число: тактика %d против тактики %d, род войск "
                            "%d, урон = %s, а допустимо от 0 до %s.",
                            "The file %s holds a wrong number: tactic %d against tactic %d, "
                            "soldier kind %d, damage = %s; 0 to %s is allowed."},
                           {3255,
                            "В файле %s неверное число: тактика %d против тактики %d, род войск "
                            "%d, рост своего боевого духа = %s, а допустимо от 0 до %s.",
                            "The file %s holds a wrong number: tactic %d against tactic %d, "
                            "soldier kind %d, own morale gained = %s; 0 to %s is allowed."},
                           {3256,
                            "В файле %s неверное число: тактика %d против тактики %d, род войск "
                            "%d, потеря боевого духа врага = %s, а допустимо от 0 до %s.",
                            "The file %s holds a wrong number: tactic %d against tactic %d, "
                            "soldier kind %d, enemy morale lost = %s; 0 to %s is allowed."}};
            // place.coefficient is 0..2, as CheckCoefficients only sets c below 3 and a default
            // TCoefPlace holds 0.
            const auto& text = kTexts[place.coefficient];
            char value[32], maximum[32];
            // %g keeps both numbers short in the message.
            std::snprintf(value, sizeof value, "%g", place.value);
            std::snprintf(maximum, sizeof maximum, "%g", kCoefMaximum[place.coefficient]);
            return FileFaultText(text.id, text.russian, text.english,
                                 {name, int64_t{place.tactic}, int64_t{place.previous}, int64_t{place.kind},
                                  std::string(value), std::string(maximum)});
        }
    }
    // Reached only for a value outside the enumerators the switch handles.
    return "";
}

}  // namespace

void UseTactics(const TTacticsFile& file) {
    // Every table comes from the same checked record, so counts, names and coefficients stay in
    // step.
    Tactics = file.Tactics;
    TacticTexts = file.Texts;
    TacticCoef = file.Coef;
    KindNames = file.KindNames;
    TacticCount = file.TacticCount;
    KindCount = file.KindCount;
}

namespace {

// Bytes after the first record are never read.
std::optional<std::string> ReadFirstRecord(const std::string& fileName) {
    FileStream in;
    // An empty name or a failed open gives nullopt, which LoadTactics reports as Unreadable.
    if (fileName.empty() || !in.OpenRead(fileName)) return std::nullopt;
    std::string bytes(kTacticsFileSize, '\0');
    // The string shrinks to what was read, so a short file fails the length check in
    // ParseTacticsFile.
    bytes.resize(in.Read(bytes.data(), bytes.size()));
    return bytes;
}

}  // namespace

TacticsFileError ParseTacticsFile(std::string_view bytes, TTacticsFile& out, TCoefPlace* place) {
    // The length is checked before the copy, so memcpy never reads past the bytes.
    if (bytes.size() < kTacticsFileSize) return TacticsFileError::Short;
    // out holds the raw record even when a check then refuses it; FaultText reads its counts for
    // BadCount.
    std::memcpy(&out, bytes.data(), kTacticsFileSize);
    if (!CountsServeTheRules(out)) return TacticsFileError::BadCount;
    if (!HasTacticForEveryone(out)) return TacticsFileError::NoTacticForAll;
    return CheckCoefficients(out.Coef, place);
}

TacticsFileError LoadTactics(const std::string& fileName) {
    const std::optional<std::string> bytes = ReadFirstRecord(fileName);
    // A value-initialised staging record on the heap: the tables change only through UseTactics,
    // and after an unreadable file FaultText sees zero counts.
    auto staging = std::make_unique<TTacticsFile>();
    TCoefPlace place;
    const TacticsFileError error = bytes ? ParseTacticsFile(*bytes, *staging, &place) : TacticsFileError::Unreadable;
    if (error == TacticsFileError::None)
        UseTactics(*staging);
    else
        Host().ShowMessage(GetText(3107, "У вас испорчен файл загрузки DIM.DAT") + "\r\n" +
                           FaultText(error, fileName, *staging, place));
    // Runs after a refusal too, so the last good tables still get the current language's words.
    ApplyTacticsLanguage();
    return error;
}

// Without a language the name is empty, which gives Unreadable.
TacticsFileError LoadTactics() { return LoadTactics(Language ? Language->GetDimFile() : std::string()); }

// Matches the lower bounds a good load guarantees.
bool TacticsLoaded() { return KindCount >= kMinKinds && TacticCount >= 1; }

// Short-circuits: the file is read again only while no good load is held.
bool EnsureTactics() { return TacticsLoaded() || LoadTactics() == TacticsFileError::None; }

void ApplyTacticsLanguage() {
    for (int k = 1; k <= KindCount; ++k) KindNames[k].assignUtf8(GetText(kKindNameIds + k, ""));
    for (int t = 1; t <= TacticCount; ++t) Tactics[t].Name.assignUtf8(GetText(kTacticNameIds + t, ""));
    // Pair text ids run 10 per previous tactic: a = 3 against b = 2 takes 7200 + 10 + 3 = 7213.
    for (int b = 1; b <= TacticCount; ++b)
        for (int a = 1; a <= TacticCount; ++a)
            TacticTexts[a][b].assignUtf8(GetText(kPairTextIds + 10 * (b - 1) + a, ""));
}

}  // namespace mv
