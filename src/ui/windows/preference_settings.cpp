// The preferences in the settings file: [Preferences], the league servers of
// [Connections] and the one stored option of [Debug], read and written in one
// fixed order through the language object (the settings file's reader).
#include <QDir>
#include <algorithm>
#include <filesystem>

#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "support/text/settings_access.h"
#include "support/wire/league_address.h"
#include "ui/windows/preference_form.h"

namespace mv {
namespace {

constexpr const char* kPreferences = "Preferences";
constexpr const char* kConnections = "Connections";
constexpr const char* kDebug = "Debug";
constexpr const char* kDefaultChatFile = "marvchat.txt";
// More servers than anyone lists: a damaged count cannot make the list endless.
constexpr int32_t kMaxServers = 100;

enum class Kind { Box, Servers, ChatFileName };
struct Setting {
    Kind kind;
    const char* section = nullptr;
    const char* key = nullptr;
    bool fallback = false;
    QCheckBox* TPreference::*box = nullptr;
};
const Setting kSettings[] = {
    {Kind::Box, kPreferences, "Music", true, &TPreference::MusicCheck},
    {Kind::Box, kPreferences, "SinglePlayer", false, &TPreference::SkipYourMoveCheck},
    {Kind::Box, kPreferences, "HideGraphics", false, &TPreference::HidePicturesCheck},
    {Kind::Box, kPreferences, "ShowHint", false, &TPreference::HintsCheck},
    {Kind::Box, kPreferences, "ShowScrollHelp", false, &TPreference::ScrollingHelpCheck},
    {Kind::Box, kPreferences, "ConfirmSaveGame", false, &TPreference::ConfirmSaveCheck},
    {Kind::Box, kPreferences, "DeadAfterMove", false, &TPreference::RetireOldCommandersCheck},
    {Kind::Servers},
    {Kind::Box, kPreferences, "RememberPage", false, &TPreference::RememberPageCheck},
    {Kind::Box, kPreferences, "SaveChat", false, &TPreference::ChatLogCheck},
    {Kind::ChatFileName},
    {Kind::Box, kDebug, "ReduceCost", false, &TPreference::ReduceCostCheck},
    {Kind::Box, kPreferences, "GivePopOnDestroy", false, &TPreference::PeasantsToConquerorCheck},
    {Kind::Box, kPreferences, "AdvancedAI", true, &TPreference::AdvancedComputerCheck},
};

// A name from the settings file as a full path ("\" read as "/", relative to the program's folder).
QString ExpandedFileName(const std::string& name) { return QDir::cleanPath(QString::fromStdString(ProgramFile(name))); }

// The box shows a name with a blank in double quotes; the file keeps it bare.
std::string BareFileName(const QString& text) {
    const bool quoted = text.size() >= 2 && text.startsWith('"') && text.endsWith('"');
    return (quoted ? text.mid(1, text.size() - 2) : text).toStdString();
}

}  // namespace

void TPreference::LoadFromFile() {
    const TIniFile* settings = Language.get();
    if (!settings || !std::filesystem::exists(settings->FileName())) return;
    for (const Setting& setting : kSettings) {
        switch (setting.kind) {
            case Kind::Box:
                (this->*setting.box)
                    ->setChecked(IniReadInteger(settings, setting.section, setting.key, setting.fallback) != 0);
                break;
            case Kind::Servers:
                LoadServers();
                break;
            case Kind::ChatFileName:
                LoadChatFileName();
                break;
        }
    }
    ApplyAll();
}

void TPreference::LoadServers() {
    const TIniFile* settings = Language.get();
    const int32_t count = std::clamp(IniReadInteger(settings, kConnections, "Count", 0), 0, kMaxServers);
    LeagueServerBox->clear();
    for (int32_t i = 0; i < count; ++i)
        LeagueServerBox->addItem(
            QString::fromStdString(IniReadString(settings, kConnections, std::to_string(i), kDefaultLeagueURL)));
    // An index outside the list selects nothing.
    const int32_t selected = IniReadInteger(settings, kConnections, "Default", 0);
    LeagueServerBox->setCurrentIndex(selected < count ? selected : -1);
}

void TPreference::LoadChatFileName() {
    const std::string stored = IniReadString(Language.get(), kPreferences, "ChatFileName", kDefaultChatFile);
    try {
        ChatLogFileEdit->SetFileName(ExpandedFileName(stored));
    } catch (const EComboEditError&) {
        // A name no file dialog would take (a damaged file): the usual log instead.
        ChatLogFileEdit->SetFileName(ExpandedFileName(kDefaultChatFile));
    }
}

void TPreference::SaveToFile() {
    TIniFile* settings = Language.get();
    for (const Setting& setting : kSettings) {
        switch (setting.kind) {
            case Kind::Box:
                IniWriteInteger(settings, setting.section, setting.key, (this->*setting.box)->isChecked() ? 1 : 0);
                break;
            case Kind::Servers:
                SaveServers();
                break;
            case Kind::ChatFileName:
                IniWriteString(settings, kPreferences, "ChatFileName", BareFileName(ChatLogFileEdit->text()));
                break;
        }
    }
}

void TPreference::SaveServers() {
    TIniFile* settings = Language.get();
    // Entries past the new count that a longer list left behind stay in the file, unread.
    for (int i = 0; i < LeagueServerBox->count(); ++i)
        IniWriteString(settings, kConnections, std::to_string(i), LeagueServerBox->itemText(i).toStdString());
    IniWriteInteger(settings, kConnections, "Count", LeagueServerBox->count());
    IniWriteInteger(settings, kConnections, "Default", LeagueServerBox->currentIndex());
}

}  // namespace mv
