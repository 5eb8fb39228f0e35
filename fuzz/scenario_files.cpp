// The scenario files of `sim-offsets load`: any file read line by line as the
// tool reads it, every "OFFSET TYPE VALUE" line turned into a write, and the
// writes applied in one exchange. A write always lies inside the space, and
// a value written back as text reads again into the same bytes.

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "fuzz/quiet_log.h"
#include "fuzz/scratch.h"
#include "platform/simlink/memory_link.h"
#include "platform/text/files.h"
#include "tools/sim-offsets/offset_values.h"

namespace {

// The words of a line as the reader takes them, the comment left out.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    for (std::string_view w : fuzz::pieces(line, ' '))
        for (std::string_view v : fuzz::pieces(w, '\t'))
            for (std::string_view x : fuzz::pieces(v, '\r'))
                if (!x.empty()) words.push_back(x);
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(fuzz::quietLog);
    const auto file = fuzz::scratchFolder() / "scenario.txt";
    fuzz::writeFile(file, fuzz::Input(data, size).rest());
    const auto lines = text::readTextLines(file);
    if (!lines) return 0;

    simlink::MemoryLink link;
    link.open();
    std::string error;
    for (const std::string& line : *lines) {
        const auto w = simoffsets::parseScenarioLine(line, error);
        if (!w) continue;
        FUZZ_CHECK(error.empty());
        FUZZ_CHECK(w->offset + w->bytes.size() <= simlink::kSpaceSize);
        const auto words = wordsOf(line);
        FUZZ_CHECK(words.size() == 3);
        std::string typeError;
        const auto type = simoffsets::parseType(words[1], typeError);
        FUZZ_CHECK(type);
        const std::string again = simoffsets::formatValue(*type, w->bytes.data(), w->bytes.size());
        const auto bytes = simoffsets::encodeValue(*type, again, typeError);
        FUZZ_CHECK(bytes && *bytes == w->bytes);
        FUZZ_CHECK(link.write(w->offset, std::uint32_t(w->bytes.size()), w->bytes.data()));
    }
    FUZZ_CHECK(link.process());
    return 0;
}
