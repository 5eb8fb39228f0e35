// A target with a planted fault: an input that begins "crash" aborts. Replayed over such an input
// the replay must fail, as it must for a reproducer in regressions/ that the code under test no
// longer survives.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 5 && std::memcmp(data, "crash", 5) == 0) std::abort();
    return 0;
}
