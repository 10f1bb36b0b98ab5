/*
 * Tests the window helpers: default settings-section names, TFormPlacement saving a window's
 * geometry on close and restoring it on show, its version check, its link callbacks and its size
 * limits. It also tests TMvWindowHook, which sees a widget's events before and after the widget
 * itself. The placement tests share one ini file kept in the fixture's temporary folder.
 */
#include <QCloseEvent>
#include <QScreen>
#include <filesystem>
#include <vector>

#include "harness.h"
#include "support/temp_folder.h"
#include "support/text/profile_file.h"
#include "widgets/form_placement.h"
#include "widgets/window_hook.h"

namespace mv {
namespace {

class WindowUtils : public test::WidgetTest {
protected:
    // Every placement test reads and writes this one file in the fixture's own temporary folder.
    std::string IniPath() const { return temp_.File("placement.INI"); }

    testing::TempFolder temp_;
};

class TStart : public QWidget {
public:
    // The section tests expect names beginning with "TStart" for a widget whose object name is
    // "Start".
    TStart() { setObjectName("Start"); }
};

// A widget that records the events it handles itself.
class Recorder : public QWidget {
public:
    std::vector<QEvent::Type>* log = nullptr;

protected:
    // Only QEvent::User is logged, so the log counts the user events that reached the control's
    // own handler.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User && log) log->push_back(e->type());
        return QWidget::event(e);
    }
};

TEST_F(WindowUtils, DefaultSectionsNameWindowsControlsAndParts) {
    TStart form;
    auto* panel = new QWidget(&form);
    panel->setObjectName("Panel1");
    auto* edit = new QWidget(panel);
    edit->setObjectName("Edit1");
    auto* timer = new QObject(panel);
    timer->setObjectName("Timer1");
    EXPECT_EQ(GetDefaultSection(&form), "TStart");
    EXPECT_EQ(GetDefaultSection(edit), "TStartEdit1");
    EXPECT_EQ(GetDefaultSection(timer), "TStart.Timer1");
    EXPECT_EQ(GetDefaultSection(nullptr), "");
    QObject loose;
    // A null object, or one with no window above it, gets an empty section.
    EXPECT_EQ(GetDefaultSection(&loose), "");
}

TEST_F(WindowUtils, PlacementIsSavedOnCloseAndRestoredOnShow) {
    TIniFile ini(IniPath());
    {
        TStart form;
        auto* placement = new TFormPlacement(&form);
        placement->IniFileName = IniPath();
        form.show();
        form.move(40, 50);
        form.resize(200, 100);
        // Closing saves the placement, and leaving the block destroys the form before the file is
        // read.
        form.close();
    }
    // For example, a 1920 x 1080 screen gives "(1920x1080)".
    const std::string suffix = [] {
        const QSize size = QGuiApplication::primaryScreen()->size();
        return "(" + std::to_string(size.width()) + "x" + std::to_string(size.height()) + ")";
    }();
    // NormPos holds left,top,right,bottom: position 40,50 with size 200 x 100 gives
    // "40,50,240,150".
    EXPECT_EQ(ini.ReadString("TStart", "NormPos", ""), "40,50,240,150");
    EXPECT_EQ(ini.ReadString("TStart", "NormPos" + suffix, ""), "40,50,240,150");
    EXPECT_EQ(ini.ReadInteger("TStart", "ShowCmd", 0), 1);

    // The key for this screen size wins over the plain one.
    ini.WriteString("TStart", "NormPos", "1,2,101,52");
    ini.WriteString("TStart", "NormPos" + suffix, "10,20,130,90");
    TStart again;
    auto* placement = new TFormPlacement(&again);
    placement->IniFileName = IniPath();
    again.show();
    // "10,20,130,90" becomes position (10,20) with size 120 x 70.
    EXPECT_EQ(QRect(again.pos(), again.size()), QRect(10, 20, 120, 70));

    ini.DeleteKey("TStart", "NormPos" + suffix);
    ReadFormPlacement(&again, &ini, "TStart", false, true);
    EXPECT_EQ(QRect(again.pos(), again.size()), QRect(1, 2, 100, 50)) << "plain key when none for this screen";

    // A damaged entry is no entry: the window stays where it is rather than jump to a corner.
    for (const char* damaged : {"x,20,130,90", "10,20,130", "10,,130,90", "10;20;130;90"}) {
        ini.WriteString("TStart", "NormPos", damaged);
        ReadFormPlacement(&again, &ini, "TStart", false, true);
        EXPECT_EQ(QRect(again.pos(), again.size()), QRect(1, 2, 100, 50)) << damaged;
    }

    ini.WriteString("TStart", "NormPos", "5,6,105,56");
    // A stored resolution of 1 differs from the screen's, so the entry is skipped.
    ini.WriteInteger("TStart", "PixelsPerInch", 1);
    ReadFormPlacement(&again, &ini, "TStart", false, true);
    EXPECT_EQ(QRect(again.pos(), again.size()), QRect(1, 2, 100, 50)) << "stored at another resolution: ignored";
}

TEST_F(WindowUtils, PlacementVersionAndLinks) {
    TIniFile ini(IniPath());
    // Version 1 is older than the placement's Version 2, so restoring skips the entry, OnLoad
    // never runs and the form keeps 30 x 30.
    ini.WriteInteger("Mine", "FormVersion", 1);
    ini.WriteString("Mine", "NormPos", "5,5,105,55");
    TStart form;
    TFormPlacement placement(&form);
    placement.IniFileName = IniPath();
    placement.IniSection = "Mine";
    placement.Version = 2;
    TIniLink link(&placement);
    // The root section is the ini section followed by a backslash.
    EXPECT_EQ(link.RootSection(), "Mine\\");
    int loads = 0;
    int saves = 0;
    link.OnLoad = [&] { ++loads; };
    link.OnSave = [&] {
        ++saves;
        EXPECT_NE(link.IniObject(), nullptr) << "open while the storage saves";
    };
    form.resize(30, 30);
    placement.RestoreFormPlacement();
    EXPECT_EQ(loads, 0) << "stored by an older version";
    EXPECT_EQ(form.size(), QSize(30, 30));
    placement.SaveFormPlacement();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ini.ReadInteger("Mine", "FormVersion", 0), 2);
    EXPECT_EQ(link.IniObject(), nullptr);
}

TEST_F(WindowUtils, PreventResizeFixesTheSize) {
    TStart form;
    form.resize(120, 80);
    TFormPlacement placement(&form);
    placement.SetPreventResize(true);
    form.resize(300, 300);
    EXPECT_EQ(form.size(), QSize(120, 80));
    placement.SetPreventResize(false);
    placement.SetMinMaxTrackSize(QSize(50, 50), QSize(200, 200));
    form.resize(300, 10);
    // With the size limits set, width 300 is cut to the maximum of 200 and height 10 is raised to
    // the minimum of 50.
    EXPECT_EQ(form.size(), QSize(200, 50));
}

TEST_F(WindowUtils, HookSeesEventsBeforeAndAfterTheControl) {
    std::vector<QEvent::Type> log;
    Recorder control;
    control.log = &log;
    TMvWindowHook hook;
    hook.SetWinControl(&control);
    std::vector<std::string> order;
    bool stop = false;
    hook.BeforeMessage = [&](QObject* sender, QEvent* e, bool& handled) {
        EXPECT_EQ(sender, &control);
        if (e->type() != QEvent::User) return;
        order.push_back("before");
        // Setting handled stops the event before the control's own handler.
        handled = stop;
    };
    hook.AfterMessage = [&](QObject*, QEvent* e, bool&) {
        if (e->type() != QEvent::User) return;
        // A non-empty log means the control handled the event before this after-callback ran.
        order.push_back(log.empty() ? "after, not handled" : "after");
    };
    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(&control, &user);
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(log.size(), 1u);

    stop = true;
    order.clear();
    QCoreApplication::sendEvent(&control, &user);
    EXPECT_EQ(order, (std::vector<std::string>{"before"}));
    EXPECT_EQ(log.size(), 1u) << "a handled event never reaches the control";

    // An inactive hook passes events straight to the control, so the log reaches two.
    hook.SetActive(false);
    QCoreApplication::sendEvent(&control, &user);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WindowUtils, HookLetsGoOfADestroyedControl) {
    TMvWindowHook hook;
    {
        QWidget control;
        hook.SetWinControl(&control);
        EXPECT_EQ(hook.WinControl(), &control);
    }
    // Once the control is destroyed, the hook reports no control.
    EXPECT_EQ(hook.WinControl(), nullptr);
}

}  // namespace
}  // namespace mv
