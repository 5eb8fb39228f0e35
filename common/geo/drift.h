#pragma once
// The drift angle, which the server's PFD, pfd-display and nd-display all
// draw from the same two speeds.

namespace geo {

// Degrees between heading and track from the sideways speed (ft/s) and the
// ground speed (kt); 0 at rest or when the sideways speed is the larger.
long double driftAngle(long double sideVelocityFtS, long double groundSpeedKt);

} // namespace geo
