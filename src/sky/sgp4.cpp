/*
 * Propagates a satellite from one set of mean elements with SGP4, giving position and velocity at
 * any number of minutes from the set's epoch. The constructor converts the elements to radians and
 * rad/min, recovers the Brouwer mean motion, and fills the drag and secular coefficients. When the
 * period is 225 minutes or more it also calls initDeepSpace, which builds lunar and solar terms
 * through common() and picks a resonance case. propagate then applies secular terms, resonance,
 * periodics, Kepler's equation and short-period terms in that order. resonance keeps its
 * integration state in xli_, xni_ and atime_ from one call to the next.
 */
#include "sky/sgp4.h"

#include <cmath>

namespace q7 {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kDeg = kPi / 180;
constexpr double kX2o3 = 2.0 / 3.0;

constexpr double kMu = wgs72::kMu;
constexpr double kRe = wgs72::kEquatorialRadius;
constexpr double kJ2 = wgs72::kJ2;
constexpr double kJ3 = wgs72::kJ3;
constexpr double kJ4 = wgs72::kJ4;
constexpr double kJ3oJ2 = kJ3 / kJ2;
// With a mean motion n in rad/min, (kXke / n)^(2/3) is the semi-major axis in earth radii; ak, ao
// and am in this file are all formed this way.
const double kXke = 60.0 / std::sqrt(kRe * kRe * kRe / kMu);  // sqrt(mu) in earth radii^1.5 per minute

// The Earth's turn, rad/min, and the deep-space constants of the Sun and Moon.
constexpr double kRptim = 4.37526908801129966e-3;
// kZns and kZnl advance the Sun's and the Moon's angles per minute in periodics. kZes and kZel
// enter there as 2*e*sin(zm), and in common() as the sl4, sgh4, xl4 and xgh4 amplitudes.
constexpr double kZns = 1.19459e-5;
constexpr double kZes = 0.01675;
constexpr double kZnl = 1.5835218e-4;
constexpr double kZel = 0.05490;

// std::fmod keeps the sign of its argument, so a negative angle stays negative: wrap(-7) is about
// -0.717, not 5.566. Callers that compare angles must allow for either sign.
double wrap(double a) { return std::fmod(a, kTwoPi); }

/// The quantities the lunar and solar terms are built from, at the epoch.
struct Common {
  double snodm, cnodm, sinim, cosim, sinomm, cosomm, day, em, emsq, gam, rtemsq, nm;
  double s1, s2, s3, s4, s5, s6, s7, ss1, ss2, ss3, ss4, ss5, ss6, ss7;
  double sz1, sz2, sz3, sz11, sz12, sz13, sz21, sz22, sz23, sz31, sz32, sz33;
  double z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33;
  double zmol, zmos;
  double e3, ee2, se2, se3, sgh2, sgh3, sgh4, sh2, sh3, si2, si3, sl2, sl3, sl4;
  double xgh2, xgh3, xgh4, xh2, xh3, xi2, xi3, xl2, xl3, xl4;
};

/// Epoch in days from 1950 January 0.0 (UTC).
Common common(double epoch, double ep, double argpp, double tc, double inclp, double nodep, double np) {
  // zsinis/zcosis and zsings/zcosgs are sine and cosine pairs whose squares sum to 1. They orient
  // the first, solar, pass of the loop, while c1ss and c1l scale s3 for the Sun and the Moon in
  // turn.
  constexpr double c1ss = 2.9864797e-6;
  constexpr double c1l = 4.7968065e-7;
  constexpr double zsinis = 0.39785416;
  constexpr double zcosis = 0.91744867;
  constexpr double zcosgs = 0.1945905;
  constexpr double zsings = -0.98088458;

  // Value-initialised, so any field that the code below does not set reads as zero.
  Common c{};
  c.nm = np;
  c.em = ep;
  c.snodm = std::sin(nodep);
  c.cnodm = std::cos(nodep);
  c.sinomm = std::sin(argpp);
  c.cosomm = std::cos(argpp);
  c.sinim = std::sin(inclp);
  c.cosim = std::cos(inclp);
  c.emsq = c.em * c.em;
  const double betasq = 1 - c.emsq;
  c.rtemsq = std::sqrt(betasq);

  // tc is in minutes from the epoch and /1440 turns it into days; initDeepSpace passes 0, so day
  // is the epoch itself.
  c.day = epoch + 18261.5 + tc / 1440.0;
  const double xnodce = wrap(4.5236020 - 9.2422029e-4 * c.day);
  const double stem = std::sin(xnodce);
  const double ctem = std::cos(xnodce);
  // zcosil stays between 0.878 and 0.949 whatever ctem is. That keeps zsinil at 0.314 or more, so
  // the division on the next lines never meets zero.
  const double zcosil = 0.91375164 - 0.03568096 * ctem;
  const double zsinil = std::sqrt(1 - zcosil * zcosil);
  const double zsinhl = 0.089683511 * stem / zsinil;
  const double zcoshl = std::sqrt(1 - zsinhl * zsinhl);
  c.gam = 5.8351514 + 0.0019443680 * c.day;
  double zx = 0.39785416 * stem / zsinil;
  const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
  // atan2 yields the angle in (-π, π] with its quadrant taken from the signs of zx and zy.
  zx = std::atan2(zx, zy);
  zx = c.gam + zx - xnodce;
  const double zcosgl = std::cos(zx);
  const double zsingl = std::sin(zx);

  // The Sun first, then the Moon.
  double zcosg = zcosgs, zsing = zsings, zcosi = zcosis, zsini = zsinis;
  // The first pass uses the satellite's own node (cnodm, snodm). The second pass uses the node
  // measured from the Moon's, set at the end of the first pass.
  double zcosh = c.cnodm, zsinh = c.snodm, cc = c1ss;
  const double xnoi = 1 / c.nm;
  // body 1 is the Sun and body 2 the Moon. Each pass computes the same formulas from the
  // orientation in zcosg..zsinh and the strength in cc.
  for (int body = 1; body <= 2; ++body) {
    const double a1 = zcosg * zcosh + zsing * zcosi * zsinh;
    const double a3 = -zsing * zcosh + zcosg * zcosi * zsinh;
    const double a7 = -zcosg * zsinh + zsing * zcosi * zcosh;
    const double a8 = zsing * zsini;
    const double a9 = zsing * zsinh + zcosg * zcosi * zcosh;
    const double a10 = zcosg * zsini;
    const double a2 = c.cosim * a7 + c.sinim * a8;
    const double a4 = c.cosim * a9 + c.sinim * a10;
    const double a5 = -c.sinim * a7 + c.cosim * a8;
    const double a6 = -c.sinim * a9 + c.cosim * a10;

    const double x1 = a1 * c.cosomm + a2 * c.sinomm;
    const double x2 = a3 * c.cosomm + a4 * c.sinomm;
    const double x3 = -a1 * c.sinomm + a2 * c.cosomm;
    const double x4 = -a3 * c.sinomm + a4 * c.cosomm;
    const double x5 = a5 * c.sinomm;
    const double x6 = a6 * c.sinomm;
    const double x7 = a5 * c.cosomm;
    const double x8 = a6 * c.cosomm;

    c.z31 = 12 * x1 * x1 - 3 * x3 * x3;
    c.z32 = 24 * x1 * x2 - 6 * x3 * x4;
    c.z33 = 12 * x2 * x2 - 3 * x4 * x4;
    c.z1 = 3 * (a1 * a1 + a2 * a2) + c.z31 * c.emsq;
    c.z2 = 6 * (a1 * a3 + a2 * a4) + c.z32 * c.emsq;
    c.z3 = 3 * (a3 * a3 + a4 * a4) + c.z33 * c.emsq;
    c.z11 = -6 * a1 * a5 + c.emsq * (-24 * x1 * x7 - 6 * x3 * x5);
    c.z12 = -6 * (a1 * a6 + a3 * a5) + c.emsq * (-24 * (x2 * x7 + x1 * x8) - 6 * (x3 * x6 + x4 * x5));
    c.z13 = -6 * a3 * a6 + c.emsq * (-24 * x2 * x8 - 6 * x4 * x6);
    c.z21 = 6 * a2 * a5 + c.emsq * (24 * x1 * x5 - 6 * x3 * x7);
    c.z22 = 6 * (a4 * a5 + a2 * a6) + c.emsq * (24 * (x2 * x5 + x1 * x6) - 6 * (x4 * x7 + x3 * x8));
    c.z23 = 6 * a4 * a6 + c.emsq * (24 * x2 * x6 - 6 * x4 * x8);
    // Each z1..z3 is doubled and then gets betasq times the z3x term. The z3x terms come from the
    // top of this pass, so z31..z33 must stay before these lines.
    c.z1 = c.z1 + c.z1 + betasq * c.z31;
    c.z2 = c.z2 + c.z2 + betasq * c.z32;
    c.z3 = c.z3 + c.z3 + betasq * c.z33;
    // s3 is the body's strength divided by the mean motion. s2 then divides by rtemsq, so finite
    // values need an eccentricity below 1.
    c.s3 = cc * xnoi;
    c.s2 = -0.5 * c.s3 / c.rtemsq;
    c.s4 = c.s3 * c.rtemsq;
    c.s1 = -15 * c.em * c.s4;
    c.s5 = x1 * x3 + x2 * x4;
    c.s6 = x2 * x3 + x1 * x4;
    c.s7 = x2 * x4 - x1 * x3;

    // The Sun's values are saved before the Moon's pass replaces s* and z*, and the orientation is
    // switched to the Moon's plane.
    if (body == 1) {
      c.ss1 = c.s1;
      c.ss2 = c.s2;
      c.ss3 = c.s3;
      c.ss4 = c.s4;
      c.ss5 = c.s5;
      c.ss6 = c.s6;
      c.ss7 = c.s7;
      c.sz1 = c.z1;
      c.sz2 = c.z2;
      c.sz3 = c.z3;
      c.sz11 = c.z11;
      c.sz12 = c.z12;
      c.sz13 = c.z13;
      c.sz21 = c.z21;
      c.sz22 = c.z22;
      c.sz23 = c.z23;
      c.sz31 = c.z31;
      c.sz32 = c.z32;
      c.sz33 = c.z33;
      zcosg = zcosgl;
      zsing = zsingl;
      zcosi = zcosil;
      zsini = zsinil;
      // These are cos and sin of (node − hl), the satellite's node measured from the angle whose
      // sine and cosine are zsinhl and zcoshl.
      zcosh = zcoshl * c.cnodm + zsinhl * c.snodm;
      zsinh = c.snodm * zcoshl - c.cnodm * zsinhl;
      cc = c1l;
    }
  }

  // zmol and zmos are the Moon's and the Sun's angles on this day. periodics advances them by kZnl
  // and kZns per minute of t.
  c.zmol = wrap(4.7199672 + 0.22997150 * c.day - c.gam);
  c.zmos = wrap(6.2565837 + 0.017201977 * c.day);

  c.se2 = 2 * c.ss1 * c.ss6;
  c.se3 = 2 * c.ss1 * c.ss7;
  c.si2 = 2 * c.ss2 * c.sz12;
  c.si3 = 2 * c.ss2 * (c.sz13 - c.sz11);
  c.sl2 = -2 * c.ss3 * c.sz2;
  c.sl3 = -2 * c.ss3 * (c.sz3 - c.sz1);
  c.sl4 = -2 * c.ss3 * (-21 - 9 * c.emsq) * kZes;
  c.sgh2 = 2 * c.ss4 * c.sz32;
  c.sgh3 = 2 * c.ss4 * (c.sz33 - c.sz31);
  c.sgh4 = -18 * c.ss4 * kZes;
  c.sh2 = -2 * c.ss2 * c.sz22;
  c.sh3 = -2 * c.ss2 * (c.sz23 - c.sz21);

  c.ee2 = 2 * c.s1 * c.s6;
  c.e3 = 2 * c.s1 * c.s7;
  c.xi2 = 2 * c.s2 * c.z12;
  c.xi3 = 2 * c.s2 * (c.z13 - c.z11);
  c.xl2 = -2 * c.s3 * c.z2;
  c.xl3 = -2 * c.s3 * (c.z3 - c.z1);
  c.xl4 = -2 * c.s3 * (-21 - 9 * c.emsq) * kZel;
  c.xgh2 = 2 * c.s4 * c.z32;
  c.xgh3 = 2 * c.s4 * (c.z33 - c.z31);
  c.xgh4 = -18 * c.s4 * kZel;
  c.xh2 = -2 * c.s2 * c.z22;
  c.xh3 = -2 * c.s2 * (c.z23 - c.z21);
  return c;
}

}  // namespace

Sgp4::Sgp4(const MeanElements& m) {
  // meanMotion is in revolutions per day; dividing by 1440/2π gives rad/min. For example, 15
  // rev/day becomes 15·2π/1440 ≈ 0.0654 rad/min.
  const double xpdotp = 1440.0 / kTwoPi;  // rev/day per rad/min
  bstar_ = m.bstar;
  ecco_ = m.eccentricity;
  // Element angles arrive in degrees and are kept in radians from here on.
  argpo_ = m.argPerigee * kDeg;
  inclo_ = m.inclination * kDeg;
  mo_ = m.meanAnomaly * kDeg;
  nodeo_ = m.raan * kDeg;
  const double noKozai = m.meanMotion / xpdotp;
  // Days from 1950 January 0.0, from the epoch as one Julian date, as the
  // published model takes it: its rounding (up to 2.3e-10 days, 20 µs) moves
  // the lunar and solar terms by a few parts in 10¹¹, which a westward
  // equatorial orbit (180°) magnifies by the inverse of the inclination's
  // tiny offset from 180° into kilometres; summed the same way, the two
  // agree there too.
  const double epoch = (m.epochJd + m.epochJdFraction) - 2433281.5;

  // Brouwer's mean motion from the published (Kozai) one.
  const double eccsq = ecco_ * ecco_;
  const double omeosq = 1 - eccsq;
  const double rteosq = std::sqrt(omeosq);
  const double cosio = std::cos(inclo_);
  const double cosio2 = cosio * cosio;
  // The Kozai mean motion is corrected for J2 in two passes of del, the second using the adjusted
  // axis adel. Every later formula uses the resulting no_, not noKozai.
  const double ak = std::pow(kXke / noKozai, kX2o3);
  const double d1 = 0.75 * kJ2 * (3 * cosio2 - 1) / (rteosq * omeosq);
  double del = d1 / (ak * ak);
  const double adel = ak * (1 - del * del - del * (1.0 / 3.0 + 134 * del * del / 81.0));
  del = d1 / (adel * adel);
  no_ = noKozai / (1 + del);
  const double ao = std::pow(kXke / no_, kX2o3);
  const double sinio = std::sin(inclo_);
  const double po = ao * omeosq;
  const double con42 = 1 - 5 * cosio2;
  con41_ = -con42 - cosio2 - cosio2;
  const double posq = po * po;
  const double rp = ao * (1 - ecco_);
  // gsto_ is the sidereal angle at the epoch, later used as theta in initDeepSpace and resonance.
  // Adding 2433281.5 back restores the Julian date that was subtracted above.
  gsto_ = gmst1982(epoch + 2433281.5);

  if (omeosq >= 0 || no_ >= 0) {
    // simple_ marks a perigee under 220 above the surface, in kRe's unit with rp in earth radii.
    // Such orbits skip the d2_..t5cof_ drag terms.
    simple_ = rp < 220 / kRe + 1;
    double sfour = 78 / kRe + 1;
    double qzms24 = std::pow((120 - 78) / kRe, 4);
    // perige is the perigee height above the surface, in the same unit as kRe.
    const double perige = (rp - 1) * kRe;
    // Low perigees: the density's reference height follows the perigee.
    if (perige < 156) {
      sfour = perige - 78;
      if (perige < 98) sfour = 20;
      qzms24 = std::pow((120 - sfour) / kRe, 4);
      sfour = sfour / kRe + 1;
    }
    const double pinvsq = 1 / posq;
    // tsi is 1/(ao − sfour) with sfour in earth radii from the surface's centre; it stays positive
    // only while the orbit's axis lies above that height.
    const double tsi = 1 / (ao - sfour);
    eta_ = ao * ecco_ * tsi;
    const double etasq = eta_ * eta_;
    const double eeta = ecco_ * eta_;
    // The absolute value keeps pow(psisq, 3.5) real even if eta_ exceeds 1.
    const double psisq = std::fabs(1 - etasq);
    const double coef = qzms24 * std::pow(tsi, 4);
    const double coef1 = coef / std::pow(psisq, 3.5);
    const double cc2 = coef1 * no_ *
                       (ao * (1 + 1.5 * etasq + eeta * (4 + etasq)) +
                        0.375 * kJ2 * tsi / psisq * con41_ * (8 + 3 * etasq * (8 + etasq)));
    // cc1_ carries the drag strength. With bstar 0, cc1_, tempe, omgcof_, xmcof_, nodecf_ and
    // d2_..d4_ are all zero, so drag drops out of propagate entirely.
    cc1_ = bstar_ * cc2;
    double cc3 = 0;
    // cc3, and xmcof_ below, divide by the eccentricity or by eeta. Both are left at zero for
    // eccentricities of 1.0e-4 or less.
    if (ecco_ > 1.0e-4) cc3 = -2 * coef * tsi * kJ3oJ2 * no_ * sinio / ecco_;
    x1mth2_ = 1 - cosio2;
    cc4_ = 2 * no_ * coef1 * ao * omeosq *
           (eta_ * (2 + 0.5 * etasq) + ecco_ * (0.5 + 2 * etasq) -
            kJ2 * tsi / (ao * psisq) *
                (-3 * con41_ * (1 - 2 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                 0.75 * x1mth2_ * (2 * etasq - eeta * (1 + etasq)) * std::cos(2 * argpo_)));
    cc5_ = 2 * coef1 * ao * omeosq * (1 + 2.75 * (etasq + eeta) + eeta * etasq);
    const double cosio4 = cosio2 * cosio2;
    const double temp1 = 1.5 * kJ2 * pinvsq * no_;
    const double temp2 = 0.5 * temp1 * kJ2 * pinvsq;
    const double temp3 = -0.46875 * kJ4 * pinvsq * pinvsq * no_;
    // mdot_, argpdot_ and nodedot_ are the rates in rad/min at which J2 and J4 turn the mean
    // anomaly, the perigee and the node. propagate multiplies them by t.
    mdot_ = no_ + 0.5 * temp1 * rteosq * con41_ + 0.0625 * temp2 * rteosq * (13 - 78 * cosio2 + 137 * cosio4);
    argpdot_ = -0.5 * temp1 * con42 + 0.0625 * temp2 * (7 - 114 * cosio2 + 395 * cosio4) +
               temp3 * (3 - 36 * cosio2 + 49 * cosio4);
    const double xhdot1 = -temp1 * cosio;
    nodedot_ = xhdot1 + (0.5 * temp2 * (4 - 19 * cosio2) + 2 * temp3 * (3 - 7 * cosio2)) * cosio;
    const double xpidot = argpdot_ + nodedot_;
    omgcof_ = bstar_ * cc3 * std::cos(argpo_);
    xmcof_ = 0;
    if (ecco_ > 1.0e-4) xmcof_ = -kX2o3 * coef * bstar_ / eeta;
    nodecf_ = 3.5 * omeosq * xhdot1 * cc1_;
    t2cof_ = 1.5 * cc1_;
    // The long-period term divides by 1 + cos i: kept finite at 180°.
    const double onePlusCos = std::fabs(cosio + 1) > 1.5e-12 ? 1 + cosio : 1.5e-12;
    // These near-earth values are used as they stand only when deep_ is false. For deep orbits
    // propagate recomputes both from the perturbed inclination.
    xlcof_ = -0.25 * kJ3oJ2 * sinio * (3 + 5 * cosio) / onePlusCos;
    aycof_ = -0.5 * kJ3oJ2 * sinio;
    // delmo_ is the epoch value of the cube in propagate's delm, so delm is zero at t = 0.
    delmo_ = std::pow(1 + eta_ * std::cos(mo_), 3);
    sinmao_ = std::sin(mo_);
    x7thm1_ = 7 * cosio2 - 1;

    // 2π/no_ is the period in minutes, so 2 rev/day (720 minutes) goes deep. Setting simple_ here
    // means deep orbits never get the d2_..t5cof_ terms either.
    if (kTwoPi / no_ >= 225) {
      deep_ = true;
      simple_ = true;
      initDeepSpace(epoch, eccsq, mdot_, xpidot);
    }

    // Higher powers of t for tempa and templ, used only by low, near-earth orbits that are not
    // marked simple_.
    if (!simple_) {
      const double cc1sq = cc1_ * cc1_;
      d2_ = 4 * ao * tsi * cc1sq;
      const double temp = d2_ * tsi * cc1_ / 3;
      d3_ = (17 * ao + sfour) * temp;
      d4_ = 0.5 * temp * ao * tsi * (221 * ao + 31 * sfour) * cc1_;
      t3cof_ = d2_ + 2 * cc1sq;
      t4cof_ = 0.25 * (3 * d3_ + cc1_ * (12 * d2_ + 10 * cc1sq));
      t5cof_ = 0.2 * (3 * d4_ + 12 * cc1_ * d3_ + 6 * d2_ * d2_ + 15 * cc1sq * (2 * d2_ + cc1sq));
    }
  }

  // A set whose satellite stands inside the Earth at the epoch alone (a
  // perigee below the ground) is still flown at other moments.
  std::array<double, 3> r{}, v{};
  // propagate needs every coefficient above, and for deep orbits it also runs resonance, which
  // fills atime_'s cache. Any code other than kSgp4Decayed is kept as initError_.
  const int atEpoch = propagate(0, r, v);
  initError_ = atEpoch == kSgp4Decayed ? kSgp4Ok : atEpoch;
}

// Called once, from the constructor, after the near-earth secular rates exist. mdot and xpidot are
// the J2/J4 rates of the mean anomaly and of perigee plus node.
void Sgp4::initDeepSpace(double epoch, double eccsq, double mdot, double xpidot) {
  const Common c = common(epoch, ecco_, argpo_, 0, inclo_, nodeo_, no_);
  e3_ = c.e3;
  ee2_ = c.ee2;
  se2_ = c.se2;
  se3_ = c.se3;
  sgh2_ = c.sgh2;
  sgh3_ = c.sgh3;
  sgh4_ = c.sgh4;
  sh2_ = c.sh2;
  sh3_ = c.sh3;
  si2_ = c.si2;
  si3_ = c.si3;
  sl2_ = c.sl2;
  sl3_ = c.sl3;
  sl4_ = c.sl4;
  xgh2_ = c.xgh2;
  xgh3_ = c.xgh3;
  xgh4_ = c.xgh4;
  xh2_ = c.xh2;
  xh3_ = c.xh3;
  xi2_ = c.xi2;
  xi3_ = c.xi3;
  xl2_ = c.xl2;
  xl3_ = c.xl3;
  xl4_ = c.xl4;
  zmol_ = c.zmol;
  zmos_ = c.zmos;

  constexpr double q22 = 1.7891679e-6, q31 = 2.1460748e-6, q33 = 2.2123015e-7;
  constexpr double root22 = 1.7891679e-6, root44 = 7.3636953e-9, root54 = 2.1765803e-9;
  constexpr double root32 = 3.7393792e-7, root52 = 1.1428639e-7;

  const double nm = c.nm;
  double em = c.em;
  double emsq = c.emsq;
  const double sinim = c.sinim, cosim = c.cosim, inclm = inclo_;

  // Resonance case 1 needs a period between 1200 and 1800 minutes (2π/nm). For example, 1 rev/day
  // gives nm ≈ 0.00436 and case 1. Case 2 needs about 680 to 761 minutes with e ≥ 0.5, as for 2
  // rev/day at e = 0.7. Anything else stays 0.
  irez_ = 0;
  if (nm < 0.0052359877 && nm > 0.0034906585) irez_ = 1;
  if (nm >= 8.26e-3 && nm <= 9.24e-3 && em >= 0.5) irez_ = 2;

  // Secular rates from the Sun.
  const double ses = c.ss1 * kZns * c.ss5;
  const double sis = c.ss2 * kZns * (c.sz11 + c.sz13);
  const double sls = -kZns * c.ss3 * (c.sz1 + c.sz3 - 14 - 6 * emsq);
  const double sghs = c.ss4 * kZns * (c.sz31 + c.sz33 - 6);
  double shs = -kZns * c.ss2 * (c.sz21 + c.sz23);
  // Near 0° and 180° the node's rate has no meaning.
  const bool nearEquator = inclm < 5.2359877e-2 || inclm > kPi - 5.2359877e-2;
  if (nearEquator) shs = 0;
  // At sinim exactly 0 shs is left undivided, and is then 0 anyway because that inclination counts
  // as nearEquator.
  if (sinim != 0) shs = shs / sinim;
  const double sgs = sghs - cosim * shs;

  // And from the Moon.
  dedt_ = ses + c.s1 * kZnl * c.s5;
  didt_ = sis + c.s2 * kZnl * (c.z11 + c.z13);
  dmdt_ = sls - kZnl * c.s3 * (c.z1 + c.z3 - 14 - 6 * emsq);
  const double sghl = c.s4 * kZnl * (c.z31 + c.z33 - 6);
  double shll = -kZnl * c.s2 * (c.z21 + c.z23);
  if (nearEquator) shll = 0;
  domdt_ = sgs + sghl;
  dnodt_ = shs;
  if (sinim != 0) {
    domdt_ = domdt_ - cosim / sinim * shll;
    dnodt_ = dnodt_ + shll / sinim;
  }

  const double theta = wrap(gsto_);
  if (irez_ == 0) return;
  const double aonv = std::pow(nm / kXke, kX2o3);

  if (irez_ == 2) {
    // Half-day orbits: the geopotential's tesseral terms that resonate.
    const double cosisq = cosim * cosim;
    em = ecco_;
    emsq = eccsq;
    const double eoc = em * emsq;
    const double g201 = -0.306 - (em - 0.64) * 0.440;
    double g211 = 0, g310 = 0, g322 = 0, g410 = 0, g422 = 0, g520 = 0, g521 = 0, g532 = 0, g533 = 0;
    // The eccentricity polynomials switch form at e = 0.65, 0.7 and 0.715. Each g value comes from
    // whichever piece covers ecco_.
    if (em <= 0.65) {
      g211 = 3.616 - 13.2470 * em + 16.2900 * emsq;
      g310 = -19.302 + 117.3900 * em - 228.4190 * emsq + 156.5910 * eoc;
      g322 = -18.9068 + 109.7927 * em - 214.6334 * emsq + 146.5816 * eoc;
      g410 = -41.122 + 242.6940 * em - 471.0940 * emsq + 313.9530 * eoc;
      g422 = -146.407 + 841.8800 * em - 1629.014 * emsq + 1083.4350 * eoc;
      g520 = -532.114 + 3017.977 * em - 5740.032 * emsq + 3708.2760 * eoc;
    } else {
      g211 = -72.099 + 331.819 * em - 508.738 * emsq + 266.724 * eoc;
      g310 = -346.844 + 1582.851 * em - 2415.925 * emsq + 1246.113 * eoc;
      g322 = -342.585 + 1554.908 * em - 2366.899 * emsq + 1215.972 * eoc;
      g410 = -1052.797 + 4758.686 * em - 7193.992 * emsq + 3651.957 * eoc;
      g422 = -3581.690 + 16178.110 * em - 24462.770 * emsq + 12422.520 * eoc;
      if (em > 0.715) {
        g520 = -5149.66 + 29936.92 * em - 54087.36 * emsq + 31324.56 * eoc;
      } else {
        g520 = 1464.74 - 4664.75 * em + 3763.64 * emsq;
      }
    }
    if (em < 0.7) {
      g533 = -919.22770 + 4988.6100 * em - 9064.7700 * emsq + 5542.21 * eoc;
      g521 = -822.71072 + 4568.6173 * em - 8491.4146 * emsq + 5337.524 * eoc;
      g532 = -853.66600 + 4690.2500 * em - 8624.7700 * emsq + 5341.4 * eoc;
    } else {
      g533 = -37995.780 + 161616.52 * em - 229838.20 * emsq + 109377.94 * eoc;
      g521 = -51752.104 + 218913.95 * em - 309468.16 * emsq + 146349.42 * eoc;
      g532 = -40023.880 + 170470.89 * em - 242699.48 * emsq + 115605.82 * eoc;
    }
    const double sini2 = sinim * sinim;
    const double f220 = 0.75 * (1 + 2 * cosim + cosisq);
    const double f221 = 1.5 * sini2;
    const double f321 = 1.875 * sinim * (1 - 2 * cosim - 3 * cosisq);
    const double f322 = -1.875 * sinim * (1 + 2 * cosim - 3 * cosisq);
    const double f441 = 35 * sini2 * f220;
    const double f442 = 39.3750 * sini2 * sini2;
    const double f522 = 9.84375 * sinim * (sini2 * (1 - 2 * cosim - 5 * cosisq) +
                                           0.33333333 * (-2 + 4 * cosim + 6 * cosisq));
    const double f523 = sinim * (4.92187512 * sini2 * (-2 - 4 * cosim + 10 * cosisq) +
                                 6.56250012 * (1 + 2 * cosim - 3 * cosisq));
    const double f542 = 29.53125 * sinim * (2 - 8 * cosim + cosisq * (-12 + 8 * cosim + 10 * cosisq));
    const double f543 = 29.53125 * sinim * (-2 - 8 * cosim + cosisq * (12 + 8 * cosim - 10 * cosisq));
    const double xno2 = nm * nm;
    const double ainv2 = aonv * aonv;
    // Each higher degree multiplies temp1 by aonv once more, so the degree-5 terms carry aonv
    // cubed beyond the degree-2 ones.
    double temp1 = 3 * xno2 * ainv2;
    double temp = temp1 * root22;
    d2201_ = temp * f220 * g201;
    d2211_ = temp * f221 * g211;
    temp1 = temp1 * aonv;
    temp = temp1 * root32;
    d3210_ = temp * f321 * g310;
    d3222_ = temp * f322 * g322;
    temp1 = temp1 * aonv;
    temp = 2 * temp1 * root44;
    d4410_ = temp * f441 * g410;
    d4422_ = temp * f442 * g422;
    temp1 = temp1 * aonv;
    temp = temp1 * root52;
    d5220_ = temp * f522 * g520;
    d5232_ = temp * f523 * g532;
    temp = 2 * temp1 * root54;
    d5421_ = temp * f542 * g521;
    d5433_ = temp * f543 * g533;
    // Case 2's resonant longitude is M + 2Ω − 2θ. resonance turns it back into a mean anomaly at
    // its last lines with the same form.
    xlamo_ = wrap(mo_ + nodeo_ + nodeo_ - theta - theta);
    // xfact_ is the fixed part of the longitude's rate; resonance adds it to the integrated mean
    // motion xni_ to get xldot.
    xfact_ = mdot + dmdt_ + 2 * (nodedot_ + dnodt_ - kRptim) - no_;
  } else {
    // Day-long orbits: synchronous with the Earth's turn.
    const double g200 = 1 + emsq * (-2.5 + 0.8125 * emsq);
    const double g310 = 1 + 2 * emsq;
    const double g300 = 1 + emsq * (-6 + 6.60937 * emsq);
    const double f220 = 0.75 * (1 + cosim) * (1 + cosim);
    const double f311 = 0.9375 * sinim * sinim * (1 + 3 * cosim) - 0.75 * (1 + cosim);
    double f330 = 1 + cosim;
    f330 = 1.875 * f330 * f330 * f330;
    del1_ = 3 * nm * nm * aonv * aonv;
    del2_ = 2 * del1_ * f220 * g200 * q22;
    del3_ = 3 * del1_ * f330 * g300 * q33 * aonv;
    del1_ = del1_ * f311 * g310 * q31 * aonv;
    // Case 1's resonant longitude is M + Ω + ω − θ, undone in resonance by mm = xl − nodem − argpm
    // + theta.
    xlamo_ = wrap(mo_ + nodeo_ + argpo_ - theta);
    xfact_ = mdot + xpidot - kRptim + dmdt_ + domdt_ + dnodt_ - no_;
  }
  // The integrator starts at the epoch, with the resonant longitude and the Brouwer mean motion.
  xli_ = xlamo_;
  xni_ = no_;
  atime_ = 0;
}

// Adds the lunar and solar periodic terms at t minutes to the mean elements passed in. With init
// true only local sums are formed and the outputs are left untouched.
void Sgp4::periodics(double t, bool init, double& ep, double& inclp, double& nodep, double& argpp,
                     double& mp) const {
  // The Sun's angle moves by kZns per minute, and zf adds the 2e·sin term before the f2 and f3
  // weights are formed.
  double zm = init ? zmos_ : zmos_ + kZns * t;
  double zf = zm + 2 * kZes * std::sin(zm);
  double sinzf = std::sin(zf);
  double f2 = 0.5 * sinzf * sinzf - 0.25;
  double f3 = -0.5 * sinzf * std::cos(zf);
  const double ses = se2_ * f2 + se3_ * f3;
  const double sis = si2_ * f2 + si3_ * f3;
  const double sls = sl2_ * f2 + sl3_ * f3 + sl4_ * sinzf;
  const double sghs = sgh2_ * f2 + sgh3_ * f3 + sgh4_ * sinzf;
  const double shs = sh2_ * f2 + sh3_ * f3;
  zm = init ? zmol_ : zmol_ + kZnl * t;
  zf = zm + 2 * kZel * std::sin(zm);
  sinzf = std::sin(zf);
  f2 = 0.5 * sinzf * sinzf - 0.25;
  f3 = -0.5 * sinzf * std::cos(zf);
  const double sel = ee2_ * f2 + e3_ * f3;
  const double sil = xi2_ * f2 + xi3_ * f3;
  const double sll = xl2_ * f2 + xl3_ * f3 + xl4_ * sinzf;
  const double sghl = xgh2_ * f2 + xgh3_ * f3 + xgh4_ * sinzf;
  const double shll = xh2_ * f2 + xh3_ * f3;
  if (init) return;
  const double pe = ses + sel;
  const double pinc = sis + sil;
  const double pl = sls + sll;
  double pgh = sghs + sghl;
  double ph = shs + shll;

  inclp = inclp + pinc;
  ep = ep + pe;
  const double sinip = std::sin(inclp);
  const double cosip = std::cos(inclp);
  // Above 0.2 rad (about 11.5°) the node and perigee corrections divide by sin i directly.
  if (inclp >= 0.2) {
    ph = ph / sinip;
    pgh = pgh - cosip * ph;
    argpp = argpp + pgh;
    nodep = nodep + ph;
    mp = mp + pl;
  } else {
    // Low inclinations: Lyddane's form, free of the division by sin i.
    const double sinop = std::sin(nodep);
    const double cosop = std::cos(nodep);
    double alfdp = sinip * sinop;
    double betdp = sinip * cosop;
    const double dalf = ph * cosop + pinc * cosip * sinop;
    const double dbet = -ph * sinop + pinc * cosip * cosop;
    alfdp = alfdp + dalf;
    betdp = betdp + dbet;
    // The node is rebuilt with atan2 and then moved by 2π to stay within π of its old value. For
    // example, xnoh = 6.2 and atan2 = −0.05 differ by 6.25, so 2π is added, giving about 6.233.
    nodep = wrap(nodep);
    double xls = mp + argpp + cosip * nodep;
    const double dls = pl + pgh - pinc * nodep * sinip;
    xls = xls + dls;
    const double xnoh = nodep;
    nodep = std::atan2(alfdp, betdp);
    if (std::fabs(xnoh - nodep) > kPi) nodep += nodep < xnoh ? kTwoPi : -kTwoPi;
    mp = mp + pl;
    argpp = xls - mp - cosip * nodep;
  }
}

// Adds the lunar and solar secular rates to the elements and, for resonant orbits, integrates the
// resonant longitude and mean motion. It is non-const because it caches that integration in xli_,
// xni_ and atime_.
void Sgp4::resonance(double t, double& em, double& argpm, double& inclm, double& mm, double& nodem,
                     double& nm) {
  constexpr double fasx2 = 0.13130908, fasx4 = 2.8843198, fasx6 = 0.37448087;
  constexpr double g22 = 5.7686396, g32 = 0.95240898, g44 = 1.8014998, g52 = 1.0508330, g54 = 4.4108898;
  // step2 is 720²/2, the factor of the second-derivative term over one 720-minute step.
  constexpr double stepp = 720.0, stepn = -720.0, step2 = 259200.0;

  const double theta = wrap(gsto_ + t * kRptim);
  em = em + dedt_ * t;
  inclm = inclm + didt_ * t;
  argpm = argpm + domdt_ * t;
  nodem = nodem + dnodt_ * t;
  mm = mm + dmdt_ * t;
  if (irez_ == 0) return;

  // The resonant longitude and mean motion integrated in 720-minute steps
  // from the epoch, or from the last time when that lies on the way.
  if (atime_ == 0 || t * atime_ <= 0 || std::fabs(t) < std::fabs(atime_)) {
    atime_ = 0;
    xni_ = no_;
    xli_ = xlamo_;
  }
  // The step's sign follows t, so backward propagation integrates backward from the epoch.
  const double delt = t > 0 ? stepp : stepn;
  double ft = 0;
  double xndt = 0, xldot = 0, xnddt = 0;
  for (;;) {
    if (irez_ != 2) {
      xndt = del1_ * std::sin(xli_ - fasx2) + del2_ * std::sin(2 * (xli_ - fasx4)) +
             del3_ * std::sin(3 * (xli_ - fasx6));
      xldot = xni_ + xfact_;
      xnddt = del1_ * std::cos(xli_ - fasx2) + 2 * del2_ * std::cos(2 * (xli_ - fasx4)) +
              3 * del3_ * std::cos(3 * (xli_ - fasx6));
      xnddt = xnddt * xldot;
    } else {
      const double xomi = argpo_ + argpdot_ * atime_;
      const double x2omi = xomi + xomi;
      const double x2li = xli_ + xli_;
      xndt = d2201_ * std::sin(x2omi + xli_ - g22) + d2211_ * std::sin(xli_ - g22) +
             d3210_ * std::sin(xomi + xli_ - g32) + d3222_ * std::sin(-xomi + xli_ - g32) +
             d4410_ * std::sin(x2omi + x2li - g44) + d4422_ * std::sin(x2li - g44) +
             d5220_ * std::sin(xomi + xli_ - g52) + d5232_ * std::sin(-xomi + xli_ - g52) +
             d5421_ * std::sin(xomi + x2li - g54) + d5433_ * std::sin(-xomi + x2li - g54);
      xldot = xni_ + xfact_;
      xnddt = d2201_ * std::cos(x2omi + xli_ - g22) + d2211_ * std::cos(xli_ - g22) +
              d3210_ * std::cos(xomi + xli_ - g32) + d3222_ * std::cos(-xomi + xli_ - g32) +
              d5220_ * std::cos(xomi + xli_ - g52) + d5232_ * std::cos(-xomi + xli_ - g52) +
              2 * (d4410_ * std::cos(x2omi + x2li - g44) + d4422_ * std::cos(x2li - g44) +
                   d5421_ * std::cos(xomi + x2li - g54) + d5433_ * std::cos(-xomi + x2li - g54));
      xnddt = xnddt * xldot;
    }
    // The loop stops once t is less than one step from atime_; ft is the remainder, 280 for t =
    // 1000.
    if (std::fabs(t - atime_) < stepp) {
      ft = t - atime_;
      break;
    }
    // One second-order step: the longitude uses its rate and the rate's derivative, and the mean
    // motion uses its first and second derivatives.
    xli_ = xli_ + xldot * delt + xndt * step2;
    xni_ = xni_ + xndt * delt + xnddt * step2;
    atime_ = atime_ + delt;
  }
  // The last partial step of length ft uses the same Taylor form without advancing the cache.
  nm = xni_ + xndt * ft + xnddt * ft * ft * 0.5;
  const double xl = xli_ + xldot * ft + xndt * ft * ft * 0.5;
  if (irez_ != 1) {
    mm = xl - 2 * nodem + 2 * theta;
  } else {
    mm = xl - nodem - argpm + theta;
  }
}

// t is in minutes from the epoch, positive or negative. r and v are filled when the code reaches
// the orientation step, and each early return leaves them as they came in.
int Sgp4::propagate(double t, std::array<double, 3>& r, std::array<double, 3>& v) {
  // Converts velocity from earth radii per minute to kRe's unit per second.
  const double vkmpersec = kRe * kXke / 60.0;

  // Secular gravity and drag.
  const double xmdf = mo_ + mdot_ * t;
  const double argpdf = argpo_ + argpdot_ * t;
  const double nodedf = nodeo_ + nodedot_ * t;
  double argpm = argpdf;
  double mm = xmdf;
  const double t2 = t * t;
  double nodem = nodedf + nodecf_ * t2;
  double tempa = 1 - cc1_ * t;
  double tempe = bstar_ * cc4_ * t;
  double templ = t2cof_ * t2;
  // Orbits marked simple_ (low perigees and all deep ones) keep only the cc1_, cc4_ and t2cof_
  // drag terms set above.
  if (!simple_) {
    const double delomg = omgcof_ * t;
    const double delmtemp = 1 + eta_ * std::cos(xmdf);
    const double delm = xmcof_ * (delmtemp * delmtemp * delmtemp - delmo_);
    const double temp = delomg + delm;
    mm = xmdf + temp;
    argpm = argpdf - temp;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    tempa = tempa - d2_ * t2 - d3_ * t3 - d4_ * t4;
    tempe = tempe + bstar_ * cc5_ * (std::sin(mm) - sinmao_);
    templ = templ + t3cof_ * t3 + t4 * (t4cof_ + t * t5cof_);
  }
  double nm = no_;
  double em = ecco_;
  double inclm = inclo_;
  if (deep_) resonance(t, em, argpm, inclm, mm, nodem, nm);

  // Checked before pow, which would give NaN or infinity for a mean motion of zero or below.
  if (nm <= 0) return kSgp4MeanMotion;
  // The drag factor tempa shrinks the semi-major axis as its square, and nm is recomputed from the
  // new axis.
  const double am = std::pow(kXke / nm, kX2o3) * tempa * tempa;
  nm = kXke / std::pow(am, 1.5);
  em = em - tempe;
  // Eccentricities from −0.001 up to 1.0e-6 are lifted to 1.0e-6; anything at or above 1, or below
  // −0.001, is an error.
  if (em >= 1 || em < -0.001) return kSgp4MeanElements;
  if (em < 1.0e-6) em = 1.0e-6;
  mm = mm + no_ * templ;
  // The total longitude is formed before wrapping, so mm is rebuilt from the wrapped parts and the
  // three angles stay consistent.
  double xlm = mm + argpm + nodem;
  nodem = wrap(nodem);
  argpm = wrap(argpm);
  xlm = wrap(xlm);
  mm = wrap(xlm - argpm - nodem);

  // Lunar and solar periodics.
  double ep = em;
  double xincp = inclm;
  double argpp = argpm;
  double nodep = nodem;
  double mp = mm;
  double sinip = std::sin(inclm);
  double cosip = std::cos(inclm);
  double aycof = aycof_;
  double xlcof = xlcof_;
  double con41 = con41_, x1mth2 = x1mth2_, x7thm1 = x7thm1_;
  if (deep_) {
    periodics(t, false, ep, xincp, nodep, argpp, mp);
    // A negative inclination after the periodics is flipped, with the node turned by π and the
    // perigee by −π to describe the same orbit.
    if (xincp < 0) {
      xincp = -xincp;
      nodep = nodep + kPi;
      argpp = argpp - kPi;
    }
    if (ep < 0 || ep > 1) return kSgp4PerturbedEcc;
    sinip = std::sin(xincp);
    cosip = std::cos(xincp);
    aycof = -0.5 * kJ3oJ2 * sinip;
    const double onePlusCos = std::fabs(cosip + 1) > 1.5e-12 ? 1 + cosip : 1.5e-12;
    xlcof = -0.25 * kJ3oJ2 * sinip * (3 + 5 * cosip) / onePlusCos;
  }

  // Long-period periodics.
  const double axnl = ep * std::cos(argpp);
  double temp = 1 / (am * (1 - ep * ep));
  const double aynl = ep * std::sin(argpp) + temp * aycof;
  const double xl = mp + argpp + nodep + temp * xlcof * axnl;

  // Kepler's equation in the equinoctial form.
  const double u = wrap(xl - nodep);
  // Newton's method starts at u, runs at most 10 times and stops once a correction falls below
  // 1.0e-12. Each step is capped at ±0.95 rad so a poor start cannot overshoot.
  double eo1 = u;
  double tem5 = 9999.9;
  double sineo1 = 0, coseo1 = 0;
  for (int k = 1; std::fabs(tem5) >= 1.0e-12 && k <= 10; ++k) {
    sineo1 = std::sin(eo1);
    coseo1 = std::cos(eo1);
    tem5 = 1 - coseo1 * axnl - sineo1 * aynl;
    tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
    if (std::fabs(tem5) >= 0.95) tem5 = tem5 > 0 ? 0.95 : -0.95;
    eo1 = eo1 + tem5;
  }

  // Short-period periodics.
  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double el2 = axnl * axnl + aynl * aynl;
  const double pl = am * (1 - el2);
  // A negative semi-latus rectum means the eccentricity vector's length reached 1 or more, and no
  // position is produced.
  if (pl < 0) return kSgp4SemiLatus;
  const double rl = am * (1 - ecose);
  const double rdotl = std::sqrt(am) * esine / rl;
  const double rvdotl = std::sqrt(pl) / rl;
  const double betal = std::sqrt(1 - el2);
  temp = esine / (1 + betal);
  const double sinu = am / rl * (sineo1 - aynl - axnl * temp);
  const double cosu = am / rl * (coseo1 - axnl + aynl * temp);
  double su = std::atan2(sinu, cosu);
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1 - 2 * sinu * sinu;
  temp = 1 / pl;
  const double temp1 = 0.5 * kJ2 * temp;
  const double temp2 = temp1 * temp;
  // Deep orbits use the perturbed inclination here, not the constructor's values, since the
  // inclination changes with t.
  if (deep_) {
    const double cosisq = cosip * cosip;
    con41 = 3 * cosisq - 1;
    x1mth2 = 1 - cosisq;
    x7thm1 = 7 * cosisq - 1;
  }
  // mrt is the radius in earth radii after the J2 short-period correction; mvt and rvdot are the
  // radial and transverse velocities.
  const double mrt = rl * (1 - 1.5 * temp2 * betal * con41) + 0.5 * temp1 * x1mth2 * cos2u;
  su = su - 0.25 * temp2 * x7thm1 * sin2u;
  const double xnode = nodep + 1.5 * temp2 * cosip * sin2u;
  const double xinc = xincp + 1.5 * temp2 * cosip * sinip * cos2u;
  const double mvt = rdotl - nm * temp1 * x1mth2 * sin2u / kXke;
  const double rvdot = rvdotl + nm * temp1 * (x1mth2 * cos2u + 1.5 * con41) / kXke;

  // Orientation.
  const double sinsu = std::sin(su), cossu = std::cos(su);
  const double snod = std::sin(xnode), cnod = std::cos(xnode);
  const double sini = std::sin(xinc), cosi = std::cos(xinc);
  const double xmx = -snod * cosi;
  const double xmy = cnod * cosi;
  const double ux = xmx * sinsu + cnod * cossu;
  const double uy = xmy * sinsu + snod * cossu;
  const double uz = sini * sinsu;
  const double vx = xmx * cossu - cnod * sinsu;
  const double vy = xmy * cossu - snod * sinsu;
  const double vz = sini * cossu;
  // r and v are written before the decay check, so a kSgp4Decayed return still carries the
  // computed position and velocity.
  r = {mrt * ux * kRe, mrt * uy * kRe, mrt * uz * kRe};
  v = {(mvt * ux + rvdot * vx) * vkmpersec, (mvt * uy + rvdot * vy) * vkmpersec,
       (mvt * uz + rvdot * vz) * vkmpersec};
  // A radius under one earth radius is below the surface. The constructor treats this code at the
  // epoch as success.
  if (mrt < 1) return kSgp4Decayed;
  return kSgp4Ok;
}

}  // namespace q7
