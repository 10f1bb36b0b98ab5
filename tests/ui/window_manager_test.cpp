// The full-size windows hand their place on under a window manager that frames
// them (openbox on an X server of the test's own), as on a player's desktop: a
// place read from a window the manager had not framed yet, or had let go of,
// once moved the game a title bar at a time between years. Skipped where Xvfb,
// openbox or xprop is not installed (scripts/setup.sh installs them).
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "support/app_paths.h"
#include "support/child_process.h"

namespace mv::test {
namespace {

// The X server and its window manager, ended with the test.
class FramingDesktop {
public:
    ~FramingDesktop() {
        for (QProcess* process : {&manager_, &server_}) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    bool Start() {
        EndWithThisProcess(server_);
        // -displayfd: the server picks a free display and names it.
        server_.start(QStandardPaths::findExecutable("Xvfb"),
                      {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (!server_.waitForReadyRead(10000)) return false;
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("DISPLAY", ":" + QString::fromLatin1(server_.readLine()).trimmed());
        environment_.insert("QT_QPA_PLATFORM", "xcb");
        environment_.insert("ASAN_OPTIONS", "detect_leaks=0");  // the X libraries keep their caches
        EndWithThisProcess(manager_);
        manager_.setProcessEnvironment(environment_);
        manager_.start(QStandardPaths::findExecutable("openbox"), {"--sm-disable"});
        return WindowManagerRuns();
    }
    const QProcessEnvironment& Environment() const { return environment_; }
    qint64 ManagerId() const { return manager_.processId(); }

private:
    // Until the manager names itself on the root window, windows go unframed.
    bool WindowManagerRuns() {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QProcess ask;
            ask.setProcessEnvironment(environment_);
            ask.start(QStandardPaths::findExecutable("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
            if (ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("window id")) return true;
            manager_.waitForFinished(100);  // a short wait that ends at once if the manager fails
        }
        return false;
    }
    QProcess server_, manager_;
    QProcessEnvironment environment_;
};

QPoint PlaceIn(const QString& text) {
    const QStringList xy = text.split(',');
    return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-1, -1);
}

// A year's windows with the manager keeping up; with the manager still while
// each your-move screen opens and the player answering it before it is
// framed; and with the player moving the your-move screen in year 3, when the
// wait screen behind it once pulled the main window back to the old place.
TEST(WindowManagerTest, AroundEveryYearTheWindowsKeepTheirPlaceAndFollowOneThePlayerMoves) {
    for (const char* program : {"Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(program).isEmpty()) GTEST_SKIP() << program << " is not installed";
    FramingDesktop desktop;
    ASSERT_TRUE(desktop.Start());
    constexpr int kYears = 8;
    const struct {
        const char* name;
        bool managerLate;
        int movedYear;
    } cases[] = {{"manager keeping up", false, 0}, {"manager late", true, 0}, {"player moving a window", false, 3}};
    for (const auto& c : cases) {
        QProcess windows;
        EndWithThisProcess(windows);
        windows.setProcessEnvironment(desktop.Environment());
        const qint64 manager = c.managerLate ? desktop.ManagerId() : 0;
        windows.start(QString::fromStdString(ProgramFolder()) + "/window_handover_probe",
                      {QString::number(kYears), QString::number(manager), QString::number(c.movedYear)});
        ASSERT_TRUE(windows.waitForFinished(60000)) << c.name;
        ASSERT_EQ(windows.exitCode(), 0) << c.name << ": " << windows.readAllStandardError().toStdString();
        const QStringList places = QString::fromLatin1(windows.readAllStandardOutput()).simplified().split(' ');
        ASSERT_EQ(places.size(), kYears + 1) << c.name << ": " << places.join(' ').toStdString();
        const QPoint start = PlaceIn(places.front());
        for (int year = 1; year <= kYears; ++year) {
            const QPoint expected = c.movedYear > 0 && year >= c.movedYear ? start + QPoint(40, 30) : start;
            EXPECT_EQ(places[year].toStdString(), QString("%1,%2").arg(expected.x()).arg(expected.y()).toStdString())
                << c.name << ", year " << year;
        }
    }
}

}  // namespace
}  // namespace mv::test
