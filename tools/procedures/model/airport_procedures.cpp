#include "tools/procedures/model/airport_procedures.h"

#include "tools/procedures/model/log.h"

namespace procedures {

const std::optional<ReadFailure>& AirportProcedures::read(ProcedureKind kind, const Tapt& airport)
{
    FileState& s = state(kind);
    switch (kind) {
    case ProcedureKind::Sid:
        s.failure = ReadSidFile(folder_, airport, SidRoutes);
        break;
    case ProcedureKind::Star:
        s.failure = ReadStarFile(folder_, airport, StarRoutes);
        break;
    case ProcedureKind::Appr:
        s.failure = ReadApprFile(folder_, airport, ApprRoutes);
        break;
    }
    s.read = true;
    s.icao = airport.Icao;
    return s.failure;
}

const std::optional<ReadFailure>& AirportProcedures::readFailure(ProcedureKind kind) const
{
    return state(kind).failure;
}

SaveResult AirportProcedures::save(ProcedureKind kind, const Tapt& airport) const
{
    const FileState& s = state(kind);
    const std::string name = airport.Icao + std::string(fileSuffix(kind));
    auto refuse = [&](std::string why) {
        qCWarning(proceduresLog, "%s not saved: %s", name.c_str(), why.c_str());
        return SaveResult{false, std::move(why)};
    };
    if (!s.read || s.icao != airport.Icao)
        return refuse("the " + std::string(kindWord(kind)) + " list was not read from " + name +
                      "; nothing was saved.");
    if (s.failure) {
        const ReadFailure& f = *s.failure;
        const std::string where =
            f.lineNumber ? " at line " + std::to_string(f.lineNumber) : std::string();
        return refuse(name + " could not be read to its end" + where + " (" + f.message +
                      "); it is not saved over until it reads without error.");
    }
    switch (kind) {
    case ProcedureKind::Sid:
        return saveFileText(folder_, airport.Icao, kind, sidFileText(SidRoutes));
    case ProcedureKind::Star:
        return saveFileText(folder_, airport.Icao, kind, starFileText(StarRoutes));
    case ProcedureKind::Appr:
        return saveFileText(folder_, airport.Icao, kind, apprFileText(ApprRoutes));
    }
    return refuse("unknown procedure kind");
}

} // namespace procedures
