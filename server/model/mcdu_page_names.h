/*
 * Gives each MCDU page one spelling and gathers the spellings in All. The constants are views of
 * string literals, which live as long as the program, so a view can be kept or copied freely. A
 * new page needs both a constant and an entry in All, whose size is written out: an entry too many
 * does not compile, while a size raised without an entry leaves an empty name at the end.
 */
#pragma once
// The names of the MCDU pages (fpln::State::McduPage). Every writer and reader
// compares against these spellings, and the page table registers each one.

#include <array>
#include <string_view>

namespace fpln::page {

// The page State::McduPage starts with.
inline constexpr std::string_view InitA = "INITA";
inline constexpr std::string_view InitB = "INITB";
inline constexpr std::string_view SecInitA = "SECINITA";
inline constexpr std::string_view SecInitB = "SECINITB";
inline constexpr std::string_view ClimbWind = "CLIMBWIND";
inline constexpr std::string_view PerfTo = "PERFTO";
inline constexpr std::string_view PerfClb = "PERFCLB";
inline constexpr std::string_view PerfCrz = "PERFCRZ";
inline constexpr std::string_view PerfDes = "PERFDES";
inline constexpr std::string_view PerfAppr = "PERFAPPR";
inline constexpr std::string_view RadNav = "RADNAV";
inline constexpr std::string_view Prog = "PROG";
inline constexpr std::string_view Tcas = "TCAS";
inline constexpr std::string_view SecIndex = "SECINDEX";
inline constexpr std::string_view McduMenu = "MCDUMENU";
inline constexpr std::string_view Fpln = "FPLN";
inline constexpr std::string_view SecFpln = "SECFPLN";
// Finishes the insertion described by DuplicateInsertIndex and its two flags.
inline constexpr std::string_view Duplicate = "DUPLICATE";
// Like VERTREV, works on the element State::RevisedIndex names.
inline constexpr std::string_view LatRev = "LATREV";
inline constexpr std::string_view VertRev = "VERTREV";
inline constexpr std::string_view LatRevArr = "LATREVARR";
inline constexpr std::string_view Star = "STAR";
// The flight phase APPR has the same spelling, so mixing up the two constants would compile and
// compare equal.
inline constexpr std::string_view Appr = "APPR";
inline constexpr std::string_view ApprVias = "APPRVIAS";
inline constexpr std::string_view LatRevDep = "LATREVDEP";
inline constexpr std::string_view DepartureRwy = "DEPARTURERWY";
inline constexpr std::string_view DepartureSid = "DEPARTURESID";
inline constexpr std::string_view DirTo = "DIRTO";
inline constexpr std::string_view Hold = "HOLD";
inline constexpr std::string_view Airways = "AIRWAYS";

// Every page, for the page table's check.
inline constexpr std::array<std::string_view, 30> All{
    InitA,     InitB,        SecInitA,     SecInitB, ClimbWind, PerfTo,   PerfClb,  PerfCrz,
    PerfDes,   PerfAppr,     RadNav,       Prog,     Tcas,      SecIndex, McduMenu, Fpln,
    SecFpln,   Duplicate,    LatRev,       VertRev,  LatRevArr, Star,     Appr,     ApprVias,
    LatRevDep, DepartureRwy, DepartureSid, DirTo,    Hold,      Airways,
};

} // namespace fpln::page
