#include "app/program_run.h"

#include <QEvent>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/game_host.h"
#include "engine/hall_of_fame.h"
#include "engine/random.h"
#include "net/league_client.h"
#include "support/app_paths.h"
#include "support/folder_lock.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/network/net_game_windows.h"
#include "ui/program_info.h"
#include "ui/qt_host.h"
#include "ui/windows/title_form.h"
#include "widgets/application.h"
#include "widgets/colors.h"

namespace mv {

namespace {

constexpr int kExitStartFailed = 1;

// Calls the routine once, as soon as the window has first been painted.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, const std::function<void()>& painted) : painted_(painted) {
        window.installEventFilter(this);
    }

    // The paint may have come in the events just handled; else the loop calls it later.
    void CallIfPainted() {
        if (!painted_ || !seen_) return;
        const auto routine = std::exchange(painted_, nullptr);
        routine();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            seen_ = true;
            QTimer::singleShot(0, this, [this] { CallIfPainted(); });
        }
        return false;
    }

private:
    std::function<void()> painted_;
    bool seen_ = false;
};

}  // namespace

int RunProgram(int argc, char** argv, const std::function<void()>& titleShown) {
    std::error_code ignored;
    const std::filesystem::path startFolder = std::filesystem::current_path(ignored);
    std::filesystem::current_path(ProgramFolder(), ignored);
    Randomize();

    TApplication app(argc, argv);
    // The title screen is hidden while a game runs; only its closing ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(SystemColorsPalette());
    SetProgramTitle("Марволт");

    // A second copy in this folder would overwrite the first one's settings, autosave, records and chat log.
    const TFolderLock folderLock(ProgramFolder());
    if (!folderLock.Held()) {
        const std::string text = FileFaultText(
            3243,
            "Марволт уже запущен из папки %s. Эта вторая копия не будет сохранять настройки, автосохранение, "
            "таблицу рекордов и журнал чата, чтобы не испортить файлы первой. Выйти из второй копии?",
            "Marvolt is already running from the folder %s. This second copy would keep no settings, autosave, "
            "record table or chat log, so as not to spoil the first one's files. Quit this copy?",
            {ProgramFolder()});
        if (AskYesNo(text)) return 0;
        LeaveSharedFilesAlone(true);
    }
    // Older versions kept the hall of fame in the folder they were started from.
    if (!startFolder.empty()) AdoptRecordFile((startFolder / kRecordFileName).string(), RecordFilePath());

    TQtHost host;
    const ScopedHost hostScope(host);
    const TNetGameWindowsScope networkGameWindows;
    try {
        int exitCode = 0;
        {
            std::unique_ptr<FirstPaintWatch> watch;
            // The title screen is shown and painted as soon as it exists; the other
            // windows are built behind it. Nothing the player does is taken before they are.
            const TFormsLifetime forms({}, [&] {
                if (titleShown) watch = std::make_unique<FirstPaintWatch>(*TitleForm(), titleShown);
                TitleForm()->show();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                if (watch) watch->CallIfPainted();
            });
            TitleForm()->PlayNextTrack();
            exitCode = QApplication::exec();
        }
        // The windows are gone, and with them their league requests. What the
        // league has not taken by now is given up: the program ends promptly
        // however slow the league, and nothing of it outlives the application object.
        EndLeagueWork(kLeagueGraceAtExit);
        return exitCode;
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), QString::fromStdString(e.what()));
        return kExitStartFailed;
    }
}

}  // namespace mv
