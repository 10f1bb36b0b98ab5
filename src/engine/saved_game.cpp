#include "engine/saved_game.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/consistency_check.h"
#include "engine/game_data.h"
#include "engine/game_host.h"
#include "engine/saved_game_body.h"
#include "support/app_paths.h"
#include "support/atomic_file.h"
#include "support/codecs/compressed_container.h"
#include "support/codecs/file_stream.h"
#include "support/codecs/memory_stream.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "support/text/win1251.h"

namespace mv {

namespace {

// Case-blind order with ё just after е, as the Russian alphabet has it.
int SortWeight(char c) {
    const uint8_t folded = FoldCase1251(uint8_t(c));
    return folded == 0xB8 ? 0xE5 * 2 + 1 : folded * 2;
}

bool CaseBlindLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return SortWeight(x) < SortWeight(y); });
}

// Player names become parts of file names: no folder separators, control
// characters or characters the file dialogs refuse.
std::string FileNamePart(std::string win1251) {
    for (char& c : win1251) {
        const auto byte = uint8_t(c);
        if (byte < 0x20 || byte == 0x7F || byte == 0x98 || std::strchr("/\\<>\"[]|:*?", c)) c = '_';
    }
    return Win1251ToUtf8(win1251);
}

// Cuts UTF-8 text to at most `bytes` bytes without splitting a character.
std::string CutUtf8(std::string text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

const std::string kHeaderVersionLine = "Файл содежит сохраненную игру \"Марволт\", версии ";
const std::string kVersion = "4.5f";

std::string SavedGameHeaderFor(int year, int difficulty, int states, int humans, bool localGame) {
    const std::string lines = kHeaderVersionLine + kVersion +
                              "\n\r"
                              "Год " +
                              std::to_string(year) +
                              "\n\r"
                              "Уровень сложности " +
                              std::to_string(difficulty) +
                              "\n\r"
                              "Стран " +
                              std::to_string(states) + " людей " + std::to_string(humans) + "\n\r" +
                              (localGame ? "Одиночная игра\n\r" : "Сетевая игра\n\r");
    std::string header = Utf8ToWin1251(lines);
    header.resize(kSavedGameHeaderBytes, '\r');
    return header;
}

// The version a header names, when it is a header of this game at all.
std::optional<std::string> HeaderVersion(const std::string& header) {
    const std::string prefix = Utf8ToWin1251(kHeaderVersionLine);
    if (header.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const auto end = header.find('\n', prefix.size());
    if (end == std::string::npos) return std::nullopt;
    return header.substr(prefix.size(), end - prefix.size());
}

// The header repeats values of the body; a save writes it from the same values,
// so any other text means the file was changed. Either game-kind line passes:
// the body's resume point decides the kind.
bool HeaderMatchesBody(const std::string& header, const TSavedGame& game) {
    for (const bool local : {true, false})
        if (header == SavedGameHeaderFor(game.Year, game.DifficultyLevel, game.StateCount, game.HumanCount, local))
            return true;
    return false;
}

// Set while a save runs, so that a save started from inside it does nothing.
bool SavingGame = false;

// The header, then the body packed fast, all in memory: the file is written in one go.
std::vector<uint8_t> PackSavedGame(const std::vector<uint8_t>& body) {
    const std::string header = SavedGameHeader();
    TgMemoryStream input, output;
    input.AttachReadOnly(body);
    output.Write(header.data(), header.size());
    PackStream(input, output, TCompressMode::Fast);
    return output.Detach();
}

// Unpacks the container behind the header, its size capped before anything is
// allocated for it; false when it is damaged.
bool UnpackBody(FileStream& input, std::vector<uint8_t>& body) {
    if (input.Seek(kSavedGameHeaderBytes, SeekOrigin::Begin) != int64_t{kSavedGameHeaderBytes}) return false;
    TgMemoryStream output;
    try {
        UnpackStream(input, output, SavedGameBody::kMaxBodyBytes);
    } catch (const ELzrw1Exception&) {
        return false;
    }
    body = output.Detach();
    return true;
}

// Which games this one may become: a local game takes local saves, the lobby
// network saves, and a league game only league saves.
LoadResult CheckKindOfGame(const TSavedGame& game) {
    const bool networkSave = game.CurrentHuman == 0;
    if (networkSave && GameType == kLocalGame) return LoadResult::NetworkGame;
    if (!networkSave && GameType != kLocalGame) return LoadResult::LocalGame;
    if (game.SavedInternetFlag != 0 && InternetGame == 0) return LoadResult::InternetGame;
    if (game.SavedInternetFlag == 0 && InternetGame != 0) return LoadResult::NetworkGame;
    return LoadResult::Loaded;
}

LoadResult Refuse(LoadResult why, const std::string& fileName) {
    std::string text;
    switch (why) {
        case LoadResult::Loaded:
            return why;
        case LoadResult::Unreadable:
            text = Format(GetText(3230, "Не удалось прочитать файл %s"), {fileName});
            break;
        case LoadResult::Damaged:
            text = Format(GetText(3240, "Сохранённая игра %s повреждена, загрузить её нельзя."), {fileName});
            break;
        case LoadResult::OldVersion:
            text = GetText(3220, "Эта сохраненная игра старой версии.\n\rС новой версией она работать не будет.");
            break;
        case LoadResult::NetworkGame:
            text = GetText(3221, "Это сетевая игра. Попробуйте загрузить другую игру");
            break;
        case LoadResult::LocalGame:
            text = GetText(3222, "Это одиночная игра. Попробуйте загрузить другую игру");
            break;
        case LoadResult::InternetGame:
            text = GetText(3228, "Это Internet игра. Попробуйте загрузить другую игру");
            break;
    }
    Host().ShowMessage(text);
    return why;
}

// Everything is checked on the staging copy, the checksum and the header last
// before the kind of game. Only a header of another version is an old save.
LoadResult ReadSavedGame(const std::string& fileName, TSavedGame& game) {
    FileStream input;
    if (!input.OpenRead(fileName)) return LoadResult::Unreadable;
    std::string header(kSavedGameHeaderBytes, '\0');
    if (input.Read(header.data(), header.size()) != header.size()) return LoadResult::Damaged;
    const std::optional<std::string> version = HeaderVersion(header);
    if (!version) return LoadResult::Damaged;
    if (*version != kVersion) return LoadResult::OldVersion;
    std::vector<uint8_t> body;
    if (!UnpackBody(input, body) || ParseSavedGameBody(body, game) != SavedGameBodyError::None ||
        SavedGameChecksum(game) != game.Checksum || !HeaderMatchesBody(header, game))
        return LoadResult::Damaged;
    return CheckKindOfGame(game);
}

}  // namespace

bool SaveGame(const std::string& fileName) {
    if (SavingGame) return false;
    const std::error_code fault = WriteSavedGame(fileName);
    if (fault) Host().ShowMessage(SaveFaultText(fileName, fault));
    return !fault;
}

std::string SaveFaultText(const std::string& fileName, const std::error_code& reason) {
    return Format(GetText(3229, "Не удалось сохранить игру в файл %s: %s"), {fileName, reason.message()});
}

std::error_code WriteSavedGame(const std::string& fileName) {
    if (SavingGame) return std::make_error_code(std::errc::device_or_resource_busy);
    SavingGame = true;
    struct ClearFlag {
        ~ClearFlag() { SavingGame = false; }
    } clearFlag;

    CheckGameData("При сохранении игры:");
    if (GameType != kLocalGame) CurrentHuman = 0;  // a network save has no resume point
    auto game = std::make_unique<TSavedGame>();
    CaptureSavedGame(*game);
    // Counted only once written; at the top it stays there rather than wrap to no saves.
    game->SaveCount = SaveCount == UINT16_MAX ? SaveCount : uint16_t(SaveCount + 1);
    game->Checksum = SavedGameChecksum(*game);
    std::error_code fault;
    try {
        const std::vector<uint8_t> file = PackSavedGame(WriteSavedGameBody(*game));
        fault = TryWriteFileAtomically(fileName, {reinterpret_cast<const char*>(file.data()), file.size()});
    } catch (const std::bad_alloc&) {
        fault = std::make_error_code(std::errc::not_enough_memory);
    } catch (const std::exception&) {
        fault = std::make_error_code(std::errc::io_error);
    }
    if (!fault) SaveCount = game->SaveCount;
    return fault;
}

bool LoadGame() {
    const std::optional<std::string> fileName = Host().AskSavedGameFile(PrepareSavesFolder());
    return fileName && LoadGameFile(*fileName) == LoadResult::Loaded;
}

LoadResult LoadGameFile(const std::string& fileName) {
    auto game = std::make_unique<TSavedGame>();
    if (const LoadResult result = ReadSavedGame(fileName, *game); result != LoadResult::Loaded)
        return Refuse(result, fileName);
    CommitSavedGame(*game);
    return LoadResult::Loaded;
}

std::string SavesFolder() { return ProgramFolder() + "/save/"; }

std::string PrepareSavesFolder() {
    std::string folder = SavesFolder();
    std::error_code ignored;  // a folder that cannot be made shows up when the file is written
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::string SavedGameHeader() {
    return SavedGameHeaderFor(Year, DifficultyLevel, StateCount, HumanCount, GameType == kLocalGame);
}

int64_t SaveChecksum() {
    auto game = std::make_unique<TSavedGame>();
    CaptureSavedGame(*game);
    return SavedGameChecksum(*game);
}

int64_t ScienceChecksum(int s) { return ScienceChecksum(mGos[s]); }

std::string AutosaveName() {
    std::vector<std::string> names;
    for (int s = 1; s <= std::min<int>(StateCount, kMaxStates); ++s)
        if (mGos[s].HumanPlayer != 0 && mGos[s].Alive != 0) names.push_back(mGos[s].PlayerName.str());
    std::stable_sort(names.begin(), names.end(), CaseBlindLess);
    std::string name = "autosave";
    for (const std::string& player : names) {
        name += '_';
        name += FileNamePart(player);
    }
    return CutUtf8(std::move(name), kMaxFileNameBytes - std::strlen(".mvt"));
}

std::string ProposedSaveName() {
    const std::string player =
        CurrentState >= 1 && CurrentState <= kMaxStates ? mGos[CurrentState].PlayerName.str() : "";
    return SavesFolder() + FileNamePart(player) + "_" + std::to_string(Year);
}

}  // namespace mv
