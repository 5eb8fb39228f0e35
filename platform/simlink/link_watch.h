#pragma once
// Tells when a simulator link that was up is lost, with the reason, and when
// it is back: one line each, however many exchanges fail in between. A link
// that never came up says nothing (the programs then run as they would
// without a simulator).

#include <functional>
#include <string>
#include <string_view>

namespace simlink {

class LinkWatch
{
public:
    using Log = std::function<void(const std::string&)>;

    // `name` tells the link in the lines ("/dev/shm/a320-offsets",
    // "tcp:HOST:PORT"). Lines go to stderr until a log is set.
    explicit LinkWatch(std::string name);
    void setLog(Log log) { log_ = std::move(log); }
    const std::string& name() const { return name_; }

    // An exchange went through.
    void found();
    // An exchange failed for `reason` ("space removed", "no reply").
    void lost(std::string_view reason);
    // A line of the link's own, where the lost and back lines go.
    void say(const std::string& line) const;

private:
    enum class State { NeverUp, Up, Lost };

    std::string name_;
    Log log_;
    State state_ = State::NeverUp;
};

} // namespace simlink
