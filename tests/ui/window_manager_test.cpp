// The full-size windows hand their place on under a window manager that frames
// them (openbox on an X server of the test's own), as on a player's desktop: a
// place read from a window the manager had not framed yet, or had let go of,
// once moved the game a title bar at a time between years. Skipped where Xvfb,
// openbox or xprop is not installed (scripts/setup.sh installs them).
#include <gtest/gtest.h>

#include <QDeadlineTimer>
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

// A year's windows, first with the manager keeping up, then with the manager
// still while each your-move screen opens and the player answering it before
// it is framed: a place read from that screen once lay on the frame's corner
// and moved the game a title bar for good.
TEST(WindowManagerTest, AroundEveryYearTheWindowsKeepTheirPlaceAlsoWhenTheManagerFramesLate) {
    for (const char* program : {"Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(program).isEmpty()) GTEST_SKIP() << program << " is not installed";
    FramingDesktop desktop;
    ASSERT_TRUE(desktop.Start());
    constexpr int kYears = 8;
    for (const bool managerLate : {false, true}) {
        QProcess windows;
        EndWithThisProcess(windows);
        windows.setProcessEnvironment(desktop.Environment());
        QStringList arguments{QString::number(kYears)};
        if (managerLate) arguments << QString::number(desktop.ManagerId());
        windows.start(QString::fromStdString(ProgramFolder()) + "/window_handover_probe", arguments);
        ASSERT_TRUE(windows.waitForFinished(60000)) << "manager late: " << managerLate;
        ASSERT_EQ(windows.exitCode(), 0) << windows.readAllStandardError().toStdString();
        const QStringList places = QString::fromLatin1(windows.readAllStandardOutput()).simplified().split(' ');
        ASSERT_EQ(places.size(), kYears + 1) << places.join(' ').toStdString();
        for (qsizetype year = 1; year < places.size(); ++year)
            EXPECT_EQ(places[year].toStdString(), places.front().toStdString())
                << "year " << year << ", manager late: " << managerLate;
    }
}

}  // namespace
}  // namespace mv::test
