#pragma once
// A fresh server context with the MCDU's start values over a navigation
// database (the sample one unless told) and an in-memory simulator link, keys
// pressed by their texts' names.

#include "platform/simlink/memory_link.h"
#include "server/fpln/mcdu_keys.h"
#include "server/model/fmgs.h"
#include "server/model/mcdu_page_names.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string_view>

class McduFixture : public ::testing::Test
{
protected:
    // Over the sample navigation database unless told another folder.
    explicit McduFixture(const std::filesystem::path& navdata = A320_SOURCE_DIR
                         "/data/sample/navdata")
        : database{navdata}
    {
        fpln::startMcdu(fmgs);
    }

    void press(std::initializer_list<fpln::McduKey> keys)
    {
        for (fpln::McduKey k : keys)
            fpln::pressMcduKey(ctx, k);
    }
    void type(std::initializer_list<int> codes)
    {
        for (int c : codes)
            fpln::mcduKeyDown(fmgs, static_cast<std::uint16_t>(c));
    }

    // Types the text on the keyboard: letters, digits, blank and / . - +.
    void enter(std::string_view text)
    {
        for (char c : text) {
            int code = c;
            if (c == '/') code = 111;
            if (c == '.') code = 110;
            if (c == '-') code = 109;
            if (c == '+') code = 107;
            fpln::mcduKeyDown(fmgs, static_cast<std::uint16_t>(code));
        }
    }

    model::Fmgs fmgs;
    fpln::State& s = fmgs.fpln;
    navdb::Database database;
    simlink::MemoryLink link;
    simlink::KeptWrites kept;
    fpln::McduContext ctx{fmgs, database, link, kept};
};
