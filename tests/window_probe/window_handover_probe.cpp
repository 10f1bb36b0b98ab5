// The game's full-size windows handing their place on around each year as a
// local game does: the your-move screen, the main window and the wait screen
// behind them, modal forms of the registry shown and hidden through the
// hand-over calls. Given a window manager's process id, the probe holds that
// manager still while each your-move screen opens, and the player answers the
// screen before the manager has framed it, as on a busy desktop. Given a year,
// the player moves that year's your-move screen 40 px right and 30 px down
// (the manager is not held still that year). Prints the wait screen's first
// place and then the main window's place in each year once the manager has
// framed it, inside the frame: "x,y" (or "-" for a main window never framed)
// separated by blanks. Meant for a real X server with a window manager that
// frames windows.
#include <QApplication>
#include <QShowEvent>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <tuple>

#include "ui/form_registry.h"
#include "ui/window_placement.h"
#include "widgets/modal_form.h"

namespace {

// Hides the window it takes over from, as the game's full-size windows do.
class Page : public mv::TModalForm {
protected:
    void showEvent(QShowEvent* event) override {
        mv::TModalForm::showEvent(event);
        if (!event->spontaneous()) mv::HidePreviousForm();
    }
};

// The manager stands still for a while and then goes on by itself, whatever the windows do meanwhile.
void HoldStill(pid_t manager, int milliseconds) {
    ::kill(manager, SIGSTOP);
    std::thread([manager, milliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        ::kill(manager, SIGCONT);
    }).detach();
}

// Runs the window modally until it is answered, `after` milliseconds after it is shown.
void ShowModalFor(mv::TModalForm& window, int after) {
    QTimer::singleShot(after, &window, [&window] { window.SetModalResult(mv::mrOk); });
    window.ShowModal();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int years = argc > 1 ? std::atoi(argv[1]) : 10;
    const pid_t manager = argc > 2 ? static_cast<pid_t>(std::atoi(argv[2])) : 0;
    const int movedYear = argc > 3 ? std::atoi(argv[3]) : 0;
    constexpr int kStillMs = 600;
    constexpr int kAnswerMs = 100;  // well within the manager's stillness, also in a slow build
    for (const mv::FormId id : {mv::FormId::Start, mv::FormId::SelectMan, mv::FormId::Main}) {
        auto page = std::make_unique<Page>();
        page->setFixedSize(640, 480);
        mv::InstallForm(id, std::move(page));
    }
    auto* wait = static_cast<Page*>(mv::Form(mv::FormId::Start));
    auto* yourMove = static_cast<Page*>(mv::Form(mv::FormId::SelectMan));
    auto* main = static_cast<Page*>(mv::Form(mv::FormId::Main));
    const auto framed = [](QWidget* window, int milliseconds) {
        return QTest::qWaitForWindowExposed(window) &&
               QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, milliseconds);
    };
    // The wait screen runs for the whole game; the years turn in its loop.
    QTimer::singleShot(0, wait, [&] {
        if (!framed(wait, 5000)) return wait->done(2);
        std::printf("%d,%d ", wait->geometry().x(), wait->geometry().y());
        // The game has placed every full-size window by the time the first year opens.
        mv::AlignFormsTo(wait);
        for (int year = 1; year <= years; ++year) {
            if (year == movedYear) {
                QTimer::singleShot(0, yourMove, [&] {
                    if (framed(yourMove, 5000)) yourMove->move(yourMove->frameGeometry().topLeft() + QPoint(40, 30));
                    yourMove->SetModalResult(mv::mrOk);
                });
                yourMove->ShowModal();
            } else {
                if (manager > 0) HoldStill(manager, kStillMs);
                ShowModalFor(*yourMove, kAnswerMs);
            }
            mv::AlignFormsTo(yourMove);
            // The move: the wait screen gives the main window its place and hides behind it.
            mv::MoveFormsTo(wait);
            QTimer::singleShot(0, main, [&] {
                if (framed(main, 5000))
                    std::printf("%d,%d ", main->geometry().x(), main->geometry().y());
                else
                    std::printf("- ");
                main->SetModalResult(mv::mrOk);
            });
            main->ShowModal();
            mv::AlignFormsTo(main);
            wait->show();
            // Put a title bar off, the wait screen may never look framed to the toolkit; the main window tells.
            if (!QTest::qWaitForWindowExposed(wait)) return wait->done(2);
            std::ignore = framed(wait, 500);
        }
        wait->done(mv::mrOk);
    });
    wait->setGeometry(QRect(QPoint(192, 144), wait->size()));
    const int result = wait->ShowModal();
    std::printf("\n");
    mv::DestroyForms();
    return result == mv::mrOk ? 0 : 2;
}
