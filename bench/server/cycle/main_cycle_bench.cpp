// One 50 ms main-cycle pass with the blocks built so far, on the cruise
// sample: the aircraft converted by an input/output pass, a 30-element active
// plan with a hold, NAV on the leg of the top of descent (the along-track test
// runs every pass), the map-worker launch counting, the MCDU page block of
// the F-PLN, LAT REV, VERT REV, DUPLICATE, departure, arrival, HOLD or
// AIRWAYS pages, the server's PFD picture (some 350 scene objects moved,
// relabelled or shown each pass), the call-out, GPWS and aural blocks, the ND block in NAV with its
// TO-waypoint texts, the cross-track text and both bearing pointers (VOR and ADF, each handler with
// its exchange of the selector byte), the E/WD blocks (memos, spoilers, flaps, engine texts) and
// the frame with its E/WD, autothrust, system display and overhead records after the flight-warning
// phase. The whole pass, once every block exists, must stay within its 1 ms budget; "budget"
// reports the share this pass takes. A second run shows the DIR TO page over an inbound radial leg.

#include "bench/support/scratch_space.h"
#include "common/plan/kinds.h"
#include "platform/audio/recording_sample_library.h"
#include "platform/simlink/memory_link.h"
#include "platform/text/files.h"
#include "platform/timing/manual_clock.h"
#include "server/core/io_cycle.h"
#include "server/core/server_core.h"
#include "server/cycle/aural_scheduler.h"
#include "server/cycle/fcu_panel.h"
#include "server/cycle/main_cycle.h"
#include "server/model/mcdu_page_names.h"
#include "tools/sim-offsets/offset_values.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Writes every line of a sample scenario into an open link.
bool loadScenario(simlink::Link& link, const char* name)
{
    const auto lines =
        text::readTextLines(std::string(A320_SOURCE_DIR "/data/sample/sim/") + name + ".txt");
    if (!lines) return false;
    for (const auto& line : *lines) {
        std::string error;
        if (const auto w = simoffsets::parseScenarioLine(line, error))
            link.write(w->offset, static_cast<std::uint32_t>(w->bytes.size()), w->bytes.data());
    }
    return link.process();
}

bool loadCruise(simlink::MemoryLink& link)
{
    return link.open() && loadScenario(link, "cruise-fl350");
}

void cruisePlan(model::Fmgs& fmgs)
{
    auto& plan = fmgs.fpln.ActiveFpln;
    for (int i = 0; i < 30; ++i) {
        plan::TFPLN e;
        e.Ident = "WP" + std::to_string(i);
        e.Lat = 46 - i * 0.2L;
        e.Lon = 5.9L;
        plan.push_back(e);
    }
    plan[20].HoldEntry = true;
    plan::THold hold;
    hold.FixIdent = plan[20].Ident;
    fmgs.fpln.ActiveHolds = {hold};
    plan[0].computed.topOfDescent = {100, 44.5L, 5.9L, 8};
    plan[0].computed.decel = {42, 5.9L, true, 25};
    fmgs.fpln.ActiveFplnCursor.toIndex = 8;
    fmgs.fpln.ActiveInitA.CruiseFl = 350;
    fmgs.cycle.FlightPhase = "CRZ";
    fmgs.cycle.FmaLateralActive = "NAV";
}

// The MCDU page shown while the pass runs, with what its block reads.
void showPage(model::Fmgs& fmgs, std::string_view page)
{
    fmgs.fpln.McduPage = page;
    fmgs.fpln.RevisedIndex = 12;
    fmgs.fpln.ActiveFpln[12].SpeedCstr = 250;
    if (page == fpln::page::InitB) {
        // With the fuel prediction.
        model::McduInitB& b = fmgs.fpln.ActiveInitB;
        b.Zfw = 60.5L;
        b.Block = 8.0L;
        b.TripFuel = 4.2L;
        b.TripHours = 1;
        b.TripMinutes = 5;
        fmgs.core.FuelRate = 2400;
    }
    for (int i = 0; i < 7; ++i)
        fmgs.navdb.IdentMatches.push_back(
            {"LGL", "VOR ", 45.5L + i * 0.1L, -3.25L, "LAIGLE", 115.8L});
    // The departure pages: eight runways with ILS, six SIDs of six
    // transitions, the second SID and its third transition chosen.
    auto& origin = fmgs.fpln.ActiveFromAirport;
    origin.icao = "LFPG";
    for (int i = 0; i < 8; ++i) {
        model::Tpiste r;
        r.ident = "2" + std::to_string(i) + "L";
        r.lengthM = 3600;
        r.ilsPresent = true;
        r.ilsFrequencyMhz = 110.05L + i * 0.1L;
        r.ilsCourseDeg = 267;
        origin.runways.push_back(r);
    }
    for (int i = 0; i < 6; ++i) {
        model::TSIDroute sid;
        sid.Name = "SID" + std::to_string(i) + "A";
        for (int t = 0; t < 6; ++t)
            sid.Transitions.push_back({t == 0 ? "NO TRANS" : "TRANS" + std::to_string(t), {}});
        fmgs.navdb.SidList.push_back(sid);
    }
    fmgs.fpln.ActiveDeparture = {"21L", "SID1A", "TRANS2"};
    auto& x = fmgs.fpln.McduListIndexes;
    x.RwySel = 1;
    x.SidSel = 1;
    x.SidTransSel = 2;
    // The arrival pages: the same eight runways at the destination, six ILS
    // approaches of six VIAs, six STARs of six transitions, the second of
    // each chosen.
    auto& destination = fmgs.fpln.ActiveToAirport;
    destination = origin;
    destination.icao = "LFMN";
    for (int i = 0; i < 6; ++i) {
        model::TAPPR appr;
        appr.Name = "ILS2" + std::to_string(i) + "L";
        appr.Runway = "2" + std::to_string(i) + "L";
        appr.IsIls = true;
        appr.Course = "267";
        appr.Frequency = "110.30";
        for (int v = 0; v < 6; ++v)
            appr.Vias.push_back({v == 0 ? "NO VIA" : "VIA" + std::to_string(v), {}});
        fmgs.navdb.ApprList.push_back(appr);
        model::TSTARroute star;
        star.Name = "STAR" + std::to_string(i) + "A";
        for (int t = 0; t < 6; ++t)
            star.Transitions.push_back({t == 0 ? "NO TRANS" : "TRANS" + std::to_string(t), {}});
        fmgs.navdb.StarList.push_back(star);
    }
    fmgs.fpln.ActiveArrival = {"ILS21L", "VIA2", "STAR1A", "TRANS2", "21L", true};
    x.ApprSel = 1;
    x.ViaSel = 2;
    x.StarSel = 1;
    x.StarTransSel = 2;
}

// The DIR TO page shown over an inbound radial leg: the page block draws its
// candidates and the guidance moves the intercept every pass.
void radialInbound(model::Fmgs& fmgs)
{
    auto& plan = fmgs.fpln.ActiveFpln;
    plan[6].Ident = std::string(plan::DiscontinuityIdent);
    plan[7].Ident = "PPOS";
    plan[8].Ident = "IN-BND";
    auto& dirTo = fmgs.fpln.DirToState;
    dirTo.ChosenPoint = plan[9];
    dirTo.InsertedRadial = 350;
    for (std::size_t i = 9; i < plan.size(); ++i)
        dirTo.Candidates.push_back(plan[i]);
    dirTo.ChosenIdent = plan[12].Ident;
    dirTo.DirectToMode = true;
    fmgs.fpln.McduPage = fpln::page::DirTo;
}

// `page` empty leaves the page as the cruise setup has it.
void mainPass(benchmark::State& state, std::string_view page, void (*extra)(model::Fmgs&))
{
    simlink::MemoryLink link;
    if (!loadCruise(link)) {
        state.SkipWithError("cannot load the cruise sample");
        return;
    }
    timing::ManualClock clock;
    model::Fmgs fmgs;
    core::IoCycle io(fmgs, link, clock);
    io.pass();
    // The FCU panel the ND block hands the bearing pointers to: VOR and ADF.
    cycle::FcuPanel panel(fmgs, link, clock);
    panel.setSelectorPosition(1, 2);
    panel.setSelectorPosition(2, 0);
    fmgs.cycle.FmaLateralArmed.clear(); // the panel's start pulled the heading knob
    cruisePlan(fmgs);
    if (!page.empty()) showPage(fmgs, page);
    if (extra) extra(fmgs);
    cycle::MainCycle main(fmgs, link, clock);
    main.setFcuPanel(&panel);
    audio::RecordingSampleLibrary samples(clock);
    cycle::AuralScheduler aural(fmgs, samples, clock);
    main.setAuralScheduler(&aural);
    main.pass();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        main.pass();
        link.clearCalls(); // the test link's call log would grow without end
        benchmark::DoNotOptimize(fmgs.cycle.FlightPhase);
    }
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    const double perPass = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["budget"] =
        benchmark::Counter(perPass / static_cast<double>(cycle::MainCycle::Budget.count()));
    if (fmgs.cycle.FlightPhase != "CRZ") state.SkipWithError("the pass left the cruise");
}

void MainPassInCruise(benchmark::State& state, std::string_view page)
{
    mainPass(state, page, nullptr);
}
BENCHMARK_CAPTURE(MainPassInCruise, fpln, fpln::page::Fpln);
BENCHMARK_CAPTURE(MainPassInCruise, latrev, fpln::page::LatRev);
BENCHMARK_CAPTURE(MainPassInCruise, vertrev, fpln::page::VertRev);
BENCHMARK_CAPTURE(MainPassInCruise, duplicate, fpln::page::Duplicate);
BENCHMARK_CAPTURE(MainPassInCruise, departurerwy, fpln::page::DepartureRwy);
BENCHMARK_CAPTURE(MainPassInCruise, departuresid, fpln::page::DepartureSid);
BENCHMARK_CAPTURE(MainPassInCruise, appr, fpln::page::Appr);
BENCHMARK_CAPTURE(MainPassInCruise, star, fpln::page::Star);
BENCHMARK_CAPTURE(MainPassInCruise, apprvias, fpln::page::ApprVias);
BENCHMARK_CAPTURE(MainPassInCruise, perfto, fpln::page::PerfTo);
BENCHMARK_CAPTURE(MainPassInCruise, perfclb, fpln::page::PerfClb);
BENCHMARK_CAPTURE(MainPassInCruise, perfcrz, fpln::page::PerfCrz);
BENCHMARK_CAPTURE(MainPassInCruise, perfdes, fpln::page::PerfDes);
BENCHMARK_CAPTURE(MainPassInCruise, perfappr, fpln::page::PerfAppr);
BENCHMARK_CAPTURE(MainPassInCruise, initb, fpln::page::InitB);
BENCHMARK_CAPTURE(MainPassInCruise, radnav, fpln::page::RadNav);
BENCHMARK_CAPTURE(MainPassInCruise, prog, fpln::page::Prog);
BENCHMARK_CAPTURE(MainPassInCruise, tcas, fpln::page::Tcas);
BENCHMARK_CAPTURE(MainPassInCruise, secindex, fpln::page::SecIndex);
BENCHMARK_CAPTURE(MainPassInCruise, mcdumenu, fpln::page::McduMenu);
BENCHMARK_CAPTURE(MainPassInCruise, climbwind, fpln::page::ClimbWind);

// The HOLD page's hold and five AIRWAYS rows, the last one open.
void holdAndAirways(model::Fmgs& fmgs)
{
    plan::THold& h = fmgs.fpln.EditedHold;
    h.InboundCourse = 95;
    h.Turn = "L";
    h.LegIsTime = true;
    h.LegTime = 1.5L;
    for (int i = 0; i < 5; ++i)
        fmgs.navdb.AirwayRows.push_back(
            {{}, "UN" + std::to_string(850 + i), i < 4 ? "FIX" + std::to_string(i) : ""});
}
void MainPassOnRevision(benchmark::State& state, std::string_view page)
{
    mainPass(state, page, holdAndAirways);
}
BENCHMARK_CAPTURE(MainPassOnRevision, hold, fpln::page::Hold);
BENCHMARK_CAPTURE(MainPassOnRevision, airways, fpln::page::Airways);

void MainPassOnDirToRadial(benchmark::State& state)
{
    mainPass(state, {}, radialInbound);
}
BENCHMARK(MainPassOnDirToRadial);

} // namespace

namespace {

// The whole server pass as the running server makes it: the input/output pass
// against the shared offset space, lock and all, then the main cycle, whose
// frame is handed on (copied, as into a connection's buffer). Parked at the
// gate on the INIT page, and in cruise on the F-PLN page of a 30-element
// plan. "budget" is the share of the 1 ms a pass may take.

void WholeServerPass(benchmark::State& state, const char* scenario, bool cruise)
{
    benchsupport::withScratchSpace(state, "pass", [&](simlink::SharedSpace& space) {
        if (!loadScenario(space, scenario)) return state.SkipWithError("cannot load the scenario");
        const auto home = std::filesystem::temp_directory_path() /
                          ("a320-bench-home." + std::to_string(::getpid()));
        std::filesystem::create_directories(home / "navdata");
        {
            timing::ManualClock clock;
            core::ServerCore server(home, clock, space);
            std::string sent;
            server.mainCycle().setFrameSink([&](std::string_view frame) { sent.assign(frame); });
            audio::RecordingSampleLibrary samples(clock);
            cycle::AuralScheduler aural(server.fmgs(), samples, clock);
            server.mainCycle().setAuralScheduler(&aural);
            server.ioCycle().pass();
            if (cruise) {
                cruisePlan(server.fmgs());
                showPage(server.fmgs(), fpln::page::Fpln);
            }
            server.mainCycle().pass();
            long passes = 0;
            const auto start = std::chrono::steady_clock::now();
            for (auto _ : state) {
                clock.advance(std::chrono::milliseconds(50));
                server.ioCycle().pass();
                server.mainCycle().pass();
                benchmark::DoNotOptimize(sent.data());
                ++passes;
            }
            const std::chrono::duration<double, std::micro> elapsed =
                std::chrono::steady_clock::now() - start;
            state.counters["budget"] =
                benchmark::Counter(elapsed.count() / static_cast<double>(passes) /
                                   static_cast<double>(cycle::MainCycle::Budget.count()));
            state.counters["frame_bytes"] = static_cast<double>(sent.size());
        }
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    });
}
BENCHMARK_CAPTURE(WholeServerPass, parked, "parked-at-gate", false);
BENCHMARK_CAPTURE(WholeServerPass, cruise, "cruise-fl350", true);

} // namespace
