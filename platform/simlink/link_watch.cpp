/*
 * Reports changes of state rather than single results, so three failures in a row after a success
 * print one line, at the first.
 */
#include "platform/simlink/link_watch.h"

#include <cstdio>

namespace simlink {

LinkWatch::LinkWatch(std::string name) : name_(std::move(name)) {}

void LinkWatch::found()
{
    if (state_ == State::Lost) say("simulator link " + name_ + " back");
    state_ = State::Up;
}

void LinkWatch::lost(std::string_view reason)
{
    if (state_ == State::Up) say("simulator link " + name_ + " lost: " + std::string(reason));
    // Staying NeverUp keeps the first found() from announcing the link as back.
    if (state_ != State::NeverUp) state_ = State::Lost;
}

void LinkWatch::say(const std::string& line) const
{
    if (log_)
        log_(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace simlink
