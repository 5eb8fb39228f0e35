#pragma once
// The controls of the server's FCU window that the FCU key records press,
// named by their key texts ("+" reads "plus", "-" "minus", "/" is left out; a
// selector position "1ADF" reads Sel1ADF).

namespace cycle {

// clang-format off
enum class FcuKey {
    IASplus, IASminus, SPDMANAGED, SPDSEL,
    HDGplus, HDGminus, HDGMANAGED, HDGSEL,
    ALTplus, ALTminus, ALTMANAGED, ALTSEL, ALTcent, ALTmill,
    VSplus, VSminus, VSpush, VSpull,
    HDGTK, SPDMACH, AP1, ATHR, APPR, LOC,
    ILSmode, VORmode, NAVmode, ARCmode, PLANmode, NDmodePlus, NDmodeMinus,
    NDscale10, NDscale20, NDscale40, NDscale80, NDscale160, NDscale320,
    NDscalePlus, NDscaleMinus,
    QNHqnh, QNHstd,
    CSTR, WPT, NDB, VOR, ARPT,
    FD, ILS,
    Sel1ADF, Sel1OFF, Sel1VOR, Sel2ADF, Sel2OFF, Sel2VOR,
};
// clang-format on

} // namespace cycle
