#pragma once
// A program a test starts ends with the test's own process: a test that
// crashes or is killed leaves nothing behind that waits for ever and holds
// the test runner's output open.
#include <sys/prctl.h>
#include <unistd.h>

#include <QProcess>
#include <csignal>

namespace mv::test {

inline void EndWithThisProcess(QProcess& process) {
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);  // the test ended before the signal was asked for
    });
}

}  // namespace mv::test
