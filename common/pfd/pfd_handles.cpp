/*
 * Looks up the scene objects that PfdHandles names and stores a pointer to each, so later steps
 * can change the picture without searching it. bindPfdHandles has to run after buildPfdPicture,
 * because the objects come from several builders and one absent name ends the binding with an
 * exception. The pointers own nothing: they hold only while the scene keeps those objects.
 */
#include "common/pfd/pfd_handles.h"

#include "common/pfd/pfd_attitude.h"
#include "common/pfd/pfd_fma_objects.h"
#include "common/pfd/pfd_radio_objects.h"

#include <stdexcept>
#include <string>

namespace pfd {

namespace {

// Keeps the root, so a bind call needs just the field and the name.
class Binder
{
public:
    explicit Binder(scene::Node& root) : root_(root) {}

    // T is deduced from the field, so the pointer type declared in PfdHandles decides which type
    // find looks for.
    template <class T> void operator()(T*& handle, const std::string& name) const
    {
        handle = root_.find<T>(name);
        // A missing object stops the binding here, so no field bound below is null in the returned
        // handles.
        if (!handle) throw std::logic_error("PFD object missing: " + name);
    }

private:
    scene::Node& root_;
};

} // namespace

PfdHandles bindPfdHandles(scene::Node& pfdRoot, const PfdSceneVariant& variant)
{
    const Binder bind(pfdRoot);
    PfdHandles h;
    bind(h.attitude, PfdAttitudeGroupName);
    // The sky plane hangs under the attitude group, not directly under the root, so the search has
    // to reach nested objects.
    bind(h.sky, PfdSkyPlaneName);
    bind(h.flightPathVector, FlightPathVectorName);
    bind(h.flightPathDirector, FlightPathDirectorName);
    bind(h.rollPointer, RollPointerGroupName);
    bind(h.slipIndex, SlipIndexName);
    bind(h.fdVertical, FdVerticalBarName);
    bind(h.fdHorizontal, FdHorizontalBarName);
    // The name is a literal both here and in buildAircraftSymbol; the two must change together.
    bind(h.yawBar, "YawBar");
    bind(h.groundControl, GroundControlGroupName);
    bind(h.groundControlCross, GroundControlCrossName);
    bind(h.irsFlags, PfdIrsFlagsName);

    bind(h.speedTape, SpeedTapeName);
    bind(h.speedTrend, SpeedTrendName);
    bind(h.accelArrow, AccelArrowName);
    bind(h.decelArrow, DecelArrowName);
    bind(h.speedTrendRed, "spdtrend2");
    // The names of this band and the next depend on the variant, so pass the same variant that
    // built the picture.
    bind(h.maxSpeedBand, variant.maxSpeedBandName);
    bind(h.stallBand, variant.stallSpeedBandName);
    bind(h.alphaProtBand, "AlphaProtLine");
    bind(h.vlsBand, "VLSline");
    bind(h.selectedSpeed, SelectedSpeedName);
    bind(h.managedSpeedHigh, ManagedSpeedHighName);
    bind(h.managedSpeedLow, ManagedSpeedLowName);
    bind(h.selectedSpeedHighText, SelectedSpeedHighTextName);
    bind(h.selectedSpeedLowText, SelectedSpeedLowTextName);
    bind(h.machText, MachTextName);
    bind(h.greenDot, GreenDotName);
    bind(h.flapsMark, "FlapsF");
    bind(h.slatsMark, "SlatsS");
    bind(h.nextFlapLimit, "VFEnext");
    bind(h.vrMark, VrMarkName);
    bind(h.v1Mark, V1MarkName);

    bind(h.altitudeHundreds, AltitudeHundredsName);
    bind(h.selectedAltitude, SelectedAltitudeName);
    bind(h.selectedAltitudeText, SelectedAltitudeTextName);
    bind(h.selectedAltitudeBack, SelectedAltitudeBackName);
    bind(h.selectedAltitudeEndText, SelectedAltitudeEndTextName);
    bind(h.baroLabel, BaroLabelName);
    bind(h.baroSetting, BaroSettingName);
    bind(h.radioAltitudeText, RadioAltitudeTextName);
    bind(h.groundLine, GroundLineName);
    bind(h.verticalDeviation, VerticalDeviationDiskName);
    bind(h.vsNeedle, VsNeedleName);
    bind(h.vsText, VsTextName);
    bind(h.vsTextBack, VsTextBackName);
    bind(h.tcasGreen, TcasGreenSectorName);
    bind(h.tcasRed, TcasRedSectorName);
    bind(h.tcasText, TcasTextName);

    bind(h.selectedHeading, SelectedHeadingName);
    bind(h.selectedHeadingLeftText, SelectedHeadingLeftTextName);
    bind(h.selectedHeadingRightText, SelectedHeadingRightTextName);
    bind(h.trackMark, TrackMarkName);
    bind(h.ilsCourseMark, IlsCourseMarkName);
    bind(h.locHalfRight, LocHalfRightName);
    bind(h.locHalfLeft, LocHalfLeftName);
    bind(h.gsHalfLow, GsHalfLowName);
    bind(h.gsHalfHigh, GsHalfHighName);
    for (std::size_t i = 0; i < 4; ++i) {
        // Index 0 is the leftmost LOC dot and the top GS dot, the order in which buildIlsScales
        // places them.
        bind(h.locDots[i], LocScaleDotNames[i]);
        bind(h.gsDots[i], GsScaleDotNames[i]);
    }
    bind(h.locCentre, LocCentreMarkName);
    bind(h.gsCentre, GsCentreMarkName);
    bind(h.ilsIdent, IlsIdentTextName);
    bind(h.ilsFrequency, IlsFrequencyTextName);
    bind(h.ilsDme, IlsDmeTextName);

    for (std::size_t line = 0; line < FmaTextNames.size(); ++line)
        for (std::size_t col = 0; col < FmaTextNames[line].size(); ++col)
            bind(h.fmaTexts[line][col], FmaTextNames[line][col]);
    bind(h.fmaTogaBox, FmaTogaBoxName);
    // Built by placeTexts, not by buildPfdFmaObjects, so binding also needs buildPfdInstruments to
    // have run.
    bind(h.fmaFloorBox, "AfloorBox");
    bind(h.fmaSeparator, FmaSeparatorName);
    bind(h.fmaCommonText, FmaCommonTextName);
    bind(h.fmaMinimumValue, FmaMinimumValueName);
    bind(h.fmaVsValue, FmaVsValueName);
    return h;
}

} // namespace pfd
