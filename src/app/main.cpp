// Start-up: the program's folder becomes the current folder (its settings
// file, data, pictures and saved games are found there), the random generator
// is seeded, the long-lived windows are created in their order with the title
// screen first, and the message loop runs until the title screen is closed.
//
// Exit codes: 0 after the title screen closed; 1 when the program's own files
// (the icon sheet) cannot be read; 3 when the engine stopped the program over
// broken game data; 7 when the settings file lists no language.
#include <QMessageBox>
#include <QStyleFactory>

#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/game_host.h"
#include "engine/random.h"
#include "net/league_client.h"
#include "support/app_paths.h"
#include "ui/form_registry.h"
#include "ui/net_game_windows.h"
#include "ui/program_info.h"
#include "ui/qt_host.h"
#include "ui/title_form.h"
#include "widgets/application.h"
#include "widgets/colors.h"

namespace {
constexpr int kExitStartFailed = 1;
}

int main(int argc, char** argv) {
    std::error_code ignored;
    std::filesystem::current_path(mv::ProgramFolder(), ignored);
    mv::Randomize();

    mv::TApplication app(argc, argv);
    // The title screen is hidden while a game runs; only its closing ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(mv::SystemColorsPalette());
    mv::SetProgramTitle("Марволт");

    mv::TQtHost host;
    const mv::ScopedHost hostScope(host);
    const mv::TNetGameWindowsScope networkGameWindows;
    try {
        const mv::TFormsLifetime forms;
        mv::TitleForm()->show();
        mv::TitleForm()->PlayNextTrack();
        const int exitCode = QApplication::exec();
        // A league heartbeat still on its way must not outlive the application object.
        mv::WaitForAsyncPosts();
        return exitCode;
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), QString::fromStdString(e.what()));
        return kExitStartFailed;
    }
}
