#pragma once
// A fresh server context with the MCDU's start values, keys pressed by their
// texts' names.

#include "server/fpln/mcdu_keys.h"
#include "server/model/fmgs.h"

#include <gtest/gtest.h>
#include <initializer_list>

class McduFixture : public ::testing::Test
{
protected:
    McduFixture() { fpln::startMcdu(fmgs); }

    void press(std::initializer_list<fpln::McduKey> keys)
    {
        for (fpln::McduKey k : keys)
            fpln::pressMcduKey(fmgs, k);
    }
    void type(std::initializer_list<int> codes)
    {
        for (int c : codes)
            fpln::mcduKeyDown(fmgs, static_cast<std::uint16_t>(c));
    }

    model::Fmgs fmgs;
    fpln::State& s = fmgs.fpln;
};
