/*
 * Sums a spherical harmonic model of the earth's magnetic field at a point on the ellipsoid and
 * returns the angle of its horizontal part from true north. The geodetic latitude is first turned
 * into a geocentric angle and radius, because the series is written in those. Legendre functions
 * and their derivatives are then built by recursion and summed into three field components, which
 * are tilted back to the geodetic horizontal before the angle is taken. Factors that do not depend
 * on the place are worked once and shared by later calls.
 */
#include "common/geo/magnetic.h"

#include "common/geo/geodesy.h"
#include "common/geo/wmm2005.h"

#include <algorithm>
#include <cmath>

namespace geo {

namespace {

constexpr int N = Wmm2005MaxDegree;

// WGS-84 semi-axes and the geomagnetic reference radius, km.
constexpr long double A = 6378.137L;
constexpr long double B = 6356.7523142L;
constexpr long double Re = 6371.2L;

// The Legendre recursion factors depend on nothing but the degree: made once.
struct RecursionFactors
{
    long double s[N + 1] = {};
    long double k1[N + 1][N + 1] = {};
    long double k2[N + 1][N + 1] = {};

    RecursionFactors()
    {
        // Starts at 2 because MagneticVariation sets degrees 0 and 1 by hand; s[2] is sqrt(3/4).
        for (int n = 2; n <= N; ++n)
            s[n] = std::sqrt(static_cast<long double>(2 * n - 1) / (2 * n));
        for (int m = 0; m <= N; ++m)
            for (int n = std::max(m + 1, 2); n <= N; ++n) {
                // For n = m + 1 this is 0, which cancels the p[n - 2][m] term of the recursion,
                // where the order would exceed the degree.
                k1[n][m] = std::sqrt(static_cast<long double>((n - 1) * (n - 1) - m * m));
                k2[n][m] = 1 / std::sqrt(static_cast<long double>(n * n - m * m));
            }
    }
};

const RecursionFactors& factors()
{
    // Built on the first call, which the language guards between threads, and only read
    // afterwards.
    static const RecursionFactors f;
    return f;
}

} // namespace

long double MagneticVariation(long double latDeg, long double lonDeg)
{
    const RecursionFactors& f = factors();
    const auto& g = Wmm2005Coefficients.g;
    const auto& h = Wmm2005Coefficients.h;

    const long double phi = degToRad(latDeg), lambda = degToRad(lonDeg);
    const long double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const long double sin2 = sinPhi * sinPhi;
    const long double a2 = A * A, b2 = B * B, a4 = a2 * a2, b4 = b2 * b2;

    // Geodetic to geocentric at height 0.
    const long double theta = std::atan2(a2 * cosPhi, b2 * sinPhi); // colatitude
    // At the equator this comes to A, at a pole to B.
    const long double r = std::sqrt((a4 - (a4 - b4) * sin2) / (a2 - (a2 - b2) * sin2));
    const long double sinT = std::sin(theta), cosT = std::cos(theta);

    // Schmidt semi-normalised Legendre functions and their derivatives in theta.
    long double p[N + 1][N + 1] = {};
    long double dp[N + 1][N + 1] = {};
    p[0][0] = 1;
    p[1][0] = cosT;
    p[1][1] = sinT;
    dp[1][0] = -sinT;
    dp[1][1] = cosT;
    for (int n = 2; n <= N; ++n) {
        p[n][n] = f.s[n] * sinT * p[n - 1][n - 1];
        dp[n][n] = f.s[n] * (sinT * dp[n - 1][n - 1] + cosT * p[n - 1][n - 1]);
    }
    // Each order m climbs from its diagonal entry, so the loop above must have finished, and n
    // must rise because each degree uses the two below it.
    for (int m = 0; m <= N; ++m)
        for (int n = std::max(m + 1, 2); n <= N; ++n) {
            p[n][m] = ((2 * n - 1) * cosT * p[n - 1][m] - f.k1[n][m] * p[n - 2][m]) * f.k2[n][m];
            dp[n][m] = ((2 * n - 1) * (cosT * dp[n - 1][m] - sinT * p[n - 1][m]) -
                        f.k1[n][m] * dp[n - 2][m]) *
                       f.k2[n][m];
        }

    long double cosM[N + 1], sinM[N + 1];
    for (int m = 0; m <= N; ++m) {
        cosM[m] = std::cos(m * lambda);
        sinM[m] = std::sin(m * lambda);
    }

    long double br = 0, bt = 0, bp = 0;
    const long double ratio = Re / r;
    long double ar = ratio * ratio; // (re/r)^(n+2), raised once per degree below
    for (int n = 1; n <= N; ++n) {
        ar *= ratio;
        long double s1 = 0, s2 = 0, s3 = 0;
        for (int m = 0; m <= n; ++m) {
            const long double t1 = g[n][m] * cosM[m] + h[n][m] * sinM[m];
            // m * t2 is minus the derivative of t1 by longitude, from which the east component is
            // made.
            const long double t2 = g[n][m] * sinM[m] - h[n][m] * cosM[m];
            s1 += t1 * p[n][m];
            s2 += t1 * dp[n][m];
            s3 += m * t2 * p[n][m];
        }
        br += (n + 1) * ar * s1;
        bt -= ar * s2;
        bp += ar * s3 / sinT;
    }

    // Geocentric spherical to geodetic components.
    const long double delta = theta - (Pi / 2 - phi);
    const long double x = -bt * std::cos(delta) - br * std::sin(delta);
    const long double y = bp;
    // Only the ratio of east to north counts, so the unit of the coefficients cancels out.
    return std::atan2(y, x) * 180 / Pi;
}

} // namespace geo
