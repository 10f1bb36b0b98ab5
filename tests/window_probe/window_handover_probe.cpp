// The game's full-size windows handing their place on around each year, as a
// local game does them (the your-move screen, the main window, the wait screen
// behind), each shown for a moment only. Prints the place inside the frame of
// every window that is framed as it closes: "x,y" separated by blanks. Meant for a real X
// server with a window manager that frames windows.
#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "ui/window_placement.h"

namespace {

// Shown until a timer closes it, in a loop of its own as the game's modal windows are.
void ShowFor(QWidget& window, int milliseconds) {
    QEventLoop loop;
    window.show();
    QTimer::singleShot(milliseconds, &loop, [&] {
        // Shown this briefly, a window may close before the window manager framed it.
        if (window.frameGeometry() != window.geometry())
            std::printf("%d,%d ", window.geometry().x(), window.geometry().y());
        window.hide();
        loop.quit();
    });
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int years = argc > 1 ? std::atoi(argv[1]) : 20;
    const int moment = argc > 2 ? std::atoi(argv[2]) : 1;
    QWidget main, wait, yourMove;
    for (QWidget* window : {&main, &wait, &yourMove}) {
        window->setFixedSize(640, 480);
        window->setWindowModality(Qt::ApplicationModal);
    }
    wait.setWindowModality(Qt::NonModal);
    wait.move(192, 144);
    wait.show();
    if (!QTest::qWaitForWindowExposed(&wait) ||
        !QTest::qWaitFor([&] { return wait.frameGeometry() != wait.geometry(); }, 5000))
        return 2;
    std::printf("%d,%d ", wait.geometry().x(), wait.geometry().y());
    mv::CopyFormPosition(&wait, &yourMove);
    for (int year = 1; year <= years; ++year) {
        ShowFor(yourMove, moment);
        mv::CopyFormPosition(&yourMove, &wait);
        mv::CopyFormPosition(&wait, &main);
        wait.hide();
        ShowFor(main, 3 * moment);
        mv::CopyFormPosition(&main, &wait);
        mv::CopyFormPosition(&main, &yourMove);
        wait.show();
        QCoreApplication::processEvents();
    }
    std::printf("\n");
    return 0;
}
