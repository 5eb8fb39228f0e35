#include "server/core/client_messages.h"

#include "common/wire/split.h"
#include "common/wire/walk.h"
#include "platform/text/numbers.h"
#include "server/core/client_key_texts.h"
#include "server/core/log.h"

namespace core {

namespace {

constexpr int kApuAvailableDelayMs = 10000;
constexpr int kEngineStartDelayMs = 10000;
constexpr long double kApuAvailableSpeed = 95; // percent

enum class Record { TerrainAlerts, FoBaroInHg, FoBaroHpa, FcuKey, McduKey, Relay, OverheadKeys };

struct RecordRow
{
    std::string_view keyword;
    Record record;
};

// Matched by the beginning of the part, letter case counting, first match wins.
constexpr RecordRow kRecords[] = {
    {"#EGPWS@", Record::TerrainAlerts}, {"#FOEFIS@inHG", Record::FoBaroInHg},
    {"#FOEFIS@mb", Record::FoBaroHpa},  {"#FCUkey@", Record::FcuKey},
    {"#MCDUkey@", Record::McduKey},     {"#OVHDelec@", Record::Relay},
    {"#OVHDsd1@", Record::Relay},       {"#OVHDsd2@", Record::Relay},
    {"#OVHDewd@", Record::Relay},       {"#OVHDkeys@", Record::OverheadKeys},
};

constexpr std::string_view kFcuKeyword = "#FCUkey@";
constexpr std::string_view kMcduKeyword = "#MCDUkey@";
constexpr std::string_view kEgpwsKeyword = "#EGPWS@";
constexpr std::string_view kOverheadKeysKeyword = "#OVHDkeys@";

// From its opening "#" to its closing "fin#", with no "#" between: client
// records hold none.
bool isWholeRecord(std::string_view part)
{
    return wire::EndsWithFin(part) && part.find('#', 1) == part.size() - 1;
}

// Takes the number of a key record against the number its connection expects:
// false (and nothing changes) when it is not an integer or is too low; else
// the next expected number is the one after it, whether or not the key text
// turns out to name a key.
bool takeNumber(std::string_view seqText, std::int64_t& expected)
{
    const auto seq = text::tryParseInt(seqText);
    if (!seq || *seq < expected) return false;
    expected = std::int64_t{*seq} + 1;
    return true;
}

// The keyboard key code of an MCDU key text "KEY@<code>@fin...": the text
// from its fifth character up to its first "@fin", kept to 16 bits. Throws a
// conversion error when that is no integer, or when "@fin" is missing.
std::uint16_t keyboardCode(std::string_view keyText)
{
    constexpr std::size_t kCodeStart = 4;
    const auto fin = keyText.find("@fin");
    const std::string_view code = fin == std::string_view::npos || fin < kCodeStart
                                      ? std::string_view{}
                                      : keyText.substr(kCodeStart, fin - kCodeStart);
    return static_cast<std::uint16_t>(text::parseInt(code));
}

} // namespace

ApuEngineTimers::ApuEngineTimers(core::State& state, timing::Clock& clock)
    : apuAvailableTimer(
          clock, kApuAvailableDelayMs,
          [this, &state] {
              state.ApuAvailable = true;
              apuAvailableTimer.stop();
          },
          "apuAvailableTimer"),
      engineStartTimer(
          clock, kEngineStartDelayMs,
          [this, &state] {
              state.EngStartLatch = false;
              engineStartTimer.stop();
          },
          "engineStartTimer")
{
}

ClientMessages::ClientMessages(model::Fmgs& fmgs, ApuEngineTimers& timers, const KeyPresses& keys,
                               Relay relay)
    : fmgs_(fmgs), timers_(timers), keys_(keys), relay_(std::move(relay))
{
}

void ClientMessages::connectionClosed(ConnectionId from)
{
    fmgs_.core.ClientKeySequences.erase(from);
}

void ClientMessages::handleRead(ConnectionId from, std::string_view text)
{
    // The list is taken out of the member while in use, so a read that a key's
    // handler might bring in meanwhile gets a list of its own.
    wire::SplitMessageParts(text, wire::Incomplete::Keep, parts_);
    const std::vector<std::string_view> parts = std::move(parts_);
    parts_.clear();
    // Each record has its own guard: a bad one costs only itself, never the
    // key records that came in the same read after it.
    for (std::string_view part : parts) {
        if (part.empty() || (recordBudget_ && !recordBudget_(from))) continue;
        try {
            handlePart(from, part);
        } catch (const text::ConversionError& e) {
            if (!logBudget_ || logBudget_(from))
                qCWarning(coreLog, "client connection %llu: %s; the record is dropped",
                          static_cast<unsigned long long>(from), e.what());
        }
    }
    parts_ = std::move(parts);
}

void ClientMessages::handlePart(ConnectionId from, std::string_view part)
{
    for (const RecordRow& r : kRecords) {
        if (!part.starts_with(r.keyword)) continue;
        switch (r.record) {
        case Record::TerrainAlerts:
            terrainAlerts(part);
            break;
        case Record::FoBaroInHg:
            fmgs_.core.FoBaroInHg = true;
            break;
        case Record::FoBaroHpa:
            fmgs_.core.FoBaroInHg = false;
            break;
        case Record::FcuKey:
            fcuKey(from, part);
            break;
        case Record::McduKey:
            mcduKey(from, part);
            break;
        case Record::Relay:
            if (relay_ && isWholeRecord(part)) relay_(from, part);
            break;
        case Record::OverheadKeys:
            overheadKeys(part);
            break;
        }
        return;
    }
}

void ClientMessages::terrainAlerts(std::string_view part)
{
    wire::FieldWalk walk(part, kEgpwsKeyword.size(), wire::kServerCut);
    core::State& s = fmgs_.core;
    s.TerrainWarning = text::parseBool(walk.next());
    s.TerrainCaution = text::parseBool(walk.next());
    s.TooLowTerrain = text::parseBool(walk.next());
}

void ClientMessages::fcuKey(ConnectionId from, std::string_view part)
{
    wire::FieldWalk walk(part, kFcuKeyword.size(), wire::kKeyBodyCut);
    if (!takeNumber(walk.next(), fmgs_.core.ClientKeySequences[from].FcuKeyExpectedSeq)) return;
    const auto action = findFcuKeyText(walk.rest());
    if (!action) return;
    switch (action->kind) {
    case FcuKeyAction::Press:
        if (keys_.pressFcuKey) keys_.pressFcuKey(action->key);
        break;
    case FcuKeyAction::BaroInHg:
        fmgs_.core.CaptBaroInHg = true;
        break;
    case FcuKeyAction::BaroHpa:
        fmgs_.core.CaptBaroInHg = false;
        break;
    }
}

void ClientMessages::mcduKey(ConnectionId from, std::string_view part)
{
    wire::FieldWalk walk(part, kMcduKeyword.size(), wire::kKeyBodyCut);
    if (!takeNumber(walk.next(), fmgs_.core.ClientKeySequences[from].McduKeyExpectedSeq)) return;
    const std::string_view keyText = walk.rest();
    const auto action = findMcduKeyText(keyText);
    if (!action) return;
    switch (action->kind) {
    case McduKeyAction::Press:
        if (keys_.pressMcduKey) keys_.pressMcduKey(action->key);
        break;
    case McduKeyAction::Keyboard: {
        const std::uint16_t code = keyboardCode(keyText);
        if (keys_.mcduKeyDown) keys_.mcduKeyDown(code);
        break;
    }
    }
}

void ClientMessages::overheadKeys(std::string_view part)
{
    wire::FieldWalk walk(part, kOverheadKeysKeyword.size(), wire::kServerCut);
    core::State& s = fmgs_.core;
    // The overhead sends its GPWS push-buttons as "in normal position".
    s.GpwsFlapModeOff = !text::parseBool(walk.next());
    s.GpwsGsModeOff = !text::parseBool(walk.next());
    s.GpwsSysOff = !text::parseBool(walk.next());

    s.ApuStartSwitch = text::parseBool(walk.next());
    if (s.ApuStartSwitch && s.ApuN >= kApuAvailableSpeed && !s.ApuAvailable)
        timers_.apuAvailableTimer.start();

    const bool wasOn = s.EngStartSwitch;
    s.EngStartSwitch = text::parseBool(walk.next());
    if (wasOn && !s.EngStartSwitch) timers_.engineStartTimer.start();
    if (s.EngStartSwitch) s.EngStartLatch = true;
}

} // namespace core
