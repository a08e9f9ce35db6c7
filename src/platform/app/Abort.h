#pragma once

#include <exception>

namespace app {

// The silent abort: ends the current action without any message. guard() swallows it, so it never
// reaches the exception handler.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// Throws Abort. Named apart from std::abort, which ends the process.
[[noreturn]] inline void silentAbort()
{
    throw Abort();
}

} // namespace app
