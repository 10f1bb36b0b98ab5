#pragma once
// Ends the current operation without a message: whoever runs the event loop
// swallows it, so a handler can give up after it has told the player why.
#include <exception>

namespace mv {

class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() { throw EAbort(); }

}  // namespace mv
