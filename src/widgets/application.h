#pragma once
// The program's application object. An exception that leaves an event handler
// stops here: EAbort silently (a handler gave up after telling the player
// why), any other with a message box, so none crosses a modal loop.
#include <QApplication>
#include <functional>
#include <string>

namespace mv {

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows what went wrong; tests and the headless host may replace it.
    std::function<void(const std::string& message)> OnException;
};

}  // namespace mv
