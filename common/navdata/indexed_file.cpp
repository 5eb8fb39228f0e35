#include "common/navdata/indexed_file.h"

#include "platform/text/files.h"
#include "platform/work/workers.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace navdata {

namespace {

const KeyedLines& noLines()
{
    static const KeyedLines empty;
    return empty;
}

} // namespace

IndexedFile::IndexedFile(fs::path folder, std::string fileName, KeyedLines::KeyOf keyOf,
                         KeyedLines::Check check, KeyedLines::PlaceOf placeOf)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), keyOf_(std::move(keyOf)),
      check_(std::move(check)), placeOf_(std::move(placeOf))
{
}

IndexedFile::~IndexedFile() = default;

IndexedFile::Stamp IndexedFile::look()
{
    ++fileChecks_;
    // Every map run looks: the file under its own spelling costs one stat.
    Stamp s;
    struct stat st
    {
    };
    fs::path exact = folder_ / fileName_;
    if (::stat(exact.c_str(), &st) == 0) {
        s.path = std::move(exact);
    } else {
        s.path = text::findFileNoCase(folder_, fileName_);
        if (!s.path || ::stat(s.path->c_str(), &st) != 0) return {};
    }
    if (!S_ISREG(st.st_mode)) return {};
    s.size = static_cast<std::uintmax_t>(st.st_size);
    s.seconds = st.st_mtim.tv_sec;
    s.nanoseconds = st.st_mtim.tv_nsec;
    return s;
}

IndexedFile::Built IndexedFile::build(const Stamp& stamp, const KeyedLines::KeyOf& keyOf,
                                      const KeyedLines::Check& check,
                                      const KeyedLines::PlaceOf& placeOf)
{
    if (!stamp.path) return std::make_shared<const KeyedLines>();
    return std::make_shared<const KeyedLines>(KeyedLines::read(*stamp.path, keyOf, check, placeOf));
}

void IndexedFile::refresh()
{
    if (checkDue_) {
        // A finished index is taken only where a pass begins, so one pass
        // never answers from two indexes.
        if (pending_ &&
            pending_->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            adopt();
        checkDue_ = checkEveryCall_;
        seen_ = look();
    }
    // One run at a time: a change seen during a run is indexed after it.
    if (!pending_ && (!index_ || seen_ != indexed_)) {
        if (workers_) {
            startBuild(seen_);
        } else {
            index_ = build(seen_, keyOf_, check_, placeOf_);
            indexed_ = seen_;
        }
    }
}

const KeyedLines& IndexedFile::index()
{
    refresh();
    if (!index_ && pending_) {
        pending_->result.wait();
        adopt();
    }
    return index_ ? *index_ : noLines();
}

std::shared_ptr<const KeyedLines> IndexedFile::snapshot()
{
    refresh();
    return index_ ? index_ : std::make_shared<const KeyedLines>();
}

void IndexedFile::indexInBackground(work::Workers& workers)
{
    workers_ = &workers;
    seen_ = look();
    checkDue_ = checkEveryCall_;
    if (!pending_) startBuild(seen_);
}

void IndexedFile::newPass()
{
    checkEveryCall_ = false;
    checkDue_ = true;
}

void IndexedFile::startBuild(const Stamp& stamp)
{
    auto promise = std::make_shared<std::promise<Built>>();
    pending_ = std::make_unique<Pending>(Pending{stamp, ++generation_, promise->get_future()});
    const std::uint64_t generation = generation_;
    std::erase_if(runsDone_, [](const auto& done) { return done->load(); });
    runsDone_.push_back(std::make_unique<std::atomic<bool>>(false));
    // The worker gets copies of what it reads; the index reaches the window
    // thread through the future (for a lookup that waits) and the swap call.
    workers_->start(
        [this, promise, stamp, generation, keyOf = keyOf_, check = check_,
         placeOf = placeOf_](work::Run& run) {
            try {
                promise->set_value(build(stamp, keyOf, check, placeOf));
            } catch (...) {
                // Out of memory: the file holds no lines until it changes.
                promise->set_value(std::make_shared<const KeyedLines>());
            }
            run.synchronize([this, generation] {
                if (pending_ && pending_->generation == generation) adopt();
            });
        },
        *runsDone_.back());
}

void IndexedFile::adopt()
{
    index_ = pending_->result.get();
    indexed_ = pending_->stamp;
    pending_.reset();
}

} // namespace navdata
