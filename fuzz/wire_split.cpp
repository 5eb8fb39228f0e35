// Splitting received text into parts and walking a part's fields. Kept parts
// put back together are the text; blanked ones are kept parts or empty; every
// field and rest lies inside its part.

#include "common/wire/split.h"
#include "common/wire/walk.h"
#include "fuzz/check.h"
#include "fuzz/input.h"

#include <string>

namespace {

// An empty view passes wherever it points, so a blanked part or a missing field need not carry an
// address inside the text.
bool inside(std::string_view view, std::string_view whole)
{
    return view.empty() || (view.data() >= whole.data() &&
                            view.data() + view.size() <= whole.data() + whole.size());
}

void walkFields(std::string_view part, std::size_t keywordLength)
{
    for (wire::Cut cut : {wire::kServerCut, wire::kClientCut, wire::kKeyBodyCut, wire::kNoCut}) {
        wire::FieldWalk walk(part, keywordLength, cut);
        // At most 64 fields are taken here. The call after the loop then asks either for a 65th
        // field or for one past the last, and both answers must still lie inside the part.
        for (int i = 0; i < 64 && walk.hasField(); ++i)
            FUZZ_CHECK(inside(walk.next(), part));
        FUZZ_CHECK(inside(walk.next(), part));
        FUZZ_CHECK(inside(walk.rest(), part));
        (void)walk.atFin();
    }
    wire::GroupWalk group(part, keywordLength, 64);
    FUZZ_CHECK(inside(group.first(), part));
    for (int i = 0; i < 64; ++i) {
        // Even turns ask for "#X@" and odd ones for "#ITEM@". The first item not found ends the
        // loop.
        const auto value = group.item(i % 2 ? "#ITEM@" : "#X@");
        if (!value) break;
        FUZZ_CHECK(inside(*value, part));
    }
    FUZZ_CHECK(inside(group.rest(), part));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    // The first byte gives a keyword length from 0 to 15, so 35 gives 3. It is not matched to the
    // text and may be longer than a part.
    const std::size_t keywordLength = in.byte() % 16;
    // The parts are compared by address with this string, so it has to stay alive and unchanged
    // while they are in use.
    const std::string text(in.rest());

    const auto kept = wire::SplitMessageParts(text, wire::Incomplete::Keep);
    std::string joined;
    for (std::string_view p : kept) {
        FUZZ_CHECK(inside(p, text));
        joined += p;
    }
    FUZZ_CHECK(joined == text);

    const auto blanked = wire::SplitMessageParts(text, wire::Incomplete::Blank);
    // The loop below indexes both lists by the size of kept, so the sizes are compared first.
    FUZZ_CHECK(blanked.size() == kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        FUZZ_CHECK(blanked[i].empty() || blanked[i] == kept[i]);
        FUZZ_CHECK(blanked[i].empty() || wire::EndsWithFin(blanked[i]));
        walkFields(kept[i], keywordLength);
    }
    return 0;
}
