#include <cmath>

#include "globe/globe.h"
#include "platform/NumberText.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"
#include "state/helpers.h"

namespace q7 {

SurfaceFrame surfaceFrame(const SimState& s, int surface, bool shrink) {
  switch (surface) {
    case kSurfaceVPoint: return {s.vpoint_c, s.vpoint_scale, 0xFFFFFF};
    case kSurface3D: return {s.view3d_c, s.view3d_scale, 0xFFFFFF};
    case kSurfaceZoom: return {s.zoom_c, s.zoom_scale, 0xC0C0FF};
    default: {
      const double f = shrink && s.sat_radius > 0 ? s.globe_radius / s.sat_radius : 1;
      return {s.satview_c, s.satview_scale * f, 0xC0C0FF};
    }
  }
}

namespace {

/// Reads the next field as a number; false when it is not one. An empty
/// field reads as 0.
bool nextNumber(FieldReader& r, double& value) {
  if (r.atEnd()) return false;
  const std::string f = r.next();
  if (f.empty()) {
    value = 0;
    return true;
  }
  if (!isNumeric(f)) return false;
  value = leadingNumber(f);
  return std::isfinite(value);
}

/// A count rounded to an integer, halves to even.
bool count(double v, int& n) {
  if (!(v >= -0.5 && v <= SimState::kGlobeRows + 0.5)) return false;
  n = static_cast<int>(std::nearbyint(v));
  return n >= 0 && n <= SimState::kGlobeRows;
}

std::string openFailureText(FileError e, const std::string& path) {
  switch (e) {
    case FileError::NotFound: return "ファイルが見つかりません。(" + path + ")";
    case FileError::PermissionDenied: return "書き込みできません。(" + path + ")";
    case FileError::NotRegularFile: return "通常のファイルではありません。(" + path + ")";
    case FileError::TooLarge: return "ファイルが大きすぎます。(" + path + ")";
    default: return "パス/ファイル アクセス エラーです。(" + path + ")";
  }
}

}  // namespace

GlobeLoad loadGlobe(SimState& s, const std::string& path, std::string& problem) {
  FieldReader r(path, kGlobeMaxBytes);
  if (r.error() != FileError::None) throw RuntimeError(errorNumber(r.error()), openFailureText(r.error(), path));
  return loadGlobe(s, r, problem);
}

GlobeLoad loadGlobe(SimState& s, FieldReader& r, std::string& problem) {
  if (r.atEnd()) return GlobeLoad::Empty;

  const auto refuse = [&](const std::string& why) {
    s.globe_vertex_count = 0;
    s.globe_face_count = 0;
    problem = why;
    return GlobeLoad::Refused;
  };
  const auto record = [&](double* fields, int n) {
    for (int i = 0; i < n; ++i) {
      if (!nextNumber(r, fields[i])) return false;
    }
    return true;
  };

  double header[5] = {};
  int vertices = 0;
  if (!record(header, 3)) return refuse("頂点数の行が読めません。");
  if (!count(header[0], vertices)) return refuse("頂点数が 0～20000 の範囲にありません。");
  for (int k = 0; k < 3; ++k) s.globe_vertices[0][static_cast<size_t>(k)] = header[k];
  for (int i = 1; i <= vertices; ++i) {
    if (!record(s.globe_vertices[static_cast<size_t>(i)].data(), 3)) {
      return refuse("頂点 " + std::to_string(i - 1) + " が読めません。");
    }
  }
  int faces = 0;
  if (!record(header, 5)) return refuse("面数の行が読めません。");
  if (!count(header[0], faces)) return refuse("面数が 0～20000 の範囲にありません。");
  for (size_t k = 0; k < 5; ++k) s.globe_faces[0][k + 1] = header[k];
  for (int i = 1; i <= faces; ++i) {
    auto& face = s.globe_faces[static_cast<size_t>(i)];
    if (!record(&face[1], 5)) return refuse("面 " + std::to_string(i - 1) + " が読めません。");
    const double cornerCount = std::nearbyint(face[1]);  // compared before any cast: it may be huge
    if (cornerCount != 3 && cornerCount != 4) {
      return refuse("面 " + std::to_string(i - 1) + " の頂点数が 3 でも 4 でもありません。");
    }
    const int corners = static_cast<int>(cornerCount);
    face[1] = corners;
    for (int m = 0; m < corners; ++m) {
      const double v = std::nearbyint(face[static_cast<size_t>(m) + 2]);
      if (!(v >= 0 && v < vertices)) {
        return refuse("面 " + std::to_string(i - 1) + " の頂点番号が範囲外です。");
      }
      face[static_cast<size_t>(m) + 2] = v;
    }
    face[6] = 0;
  }
  s.globe_vertex_count = static_cast<std::int16_t>(vertices);
  s.globe_face_count = static_cast<std::int16_t>(faces);
  return GlobeLoad::Loaded;
}

GlobeView keptGlobeView(const SimState& s, const SurfaceFrame& exact, double lat, double lon) {
  // The model's vertices lie 100 units from its centre: the globe's radius
  // on the surface is R · scale px. A turn by δ rad moves a point by at most
  // radius · δ px, a change of radius by as much as it.
  const double radius = s.earth_radius * exact.scale;
  if (!(radius >= 1) || !std::isfinite(radius)) return {lat, lon, exact};
  const double kept = std::nearbyint(radius / kGlobeStepPx) * kGlobeStepPx;
  const double step = kGlobeStepPx / kept * 180 / (4 * std::atan(1.0));  // deg
  return {std::nearbyint(lat / step) * step, std::nearbyint(lon / step) * step,
          {exact.c, kept / s.earth_radius, exact.clear}};
}

WframeResult wframe(SimState& s, int surface, double lat, double lon, bool shrink,
                    std::vector<Segment>& out, const std::string& modelPath) {
  return wframe(s, surfaceFrame(s, surface, shrink), lat, lon, out, modelPath);
}

WframeResult wframe(SimState& s, const SurfaceFrame& frame, double lat, double lon, std::vector<Segment>& out,
                    const std::string& modelPath) {
  WframeResult result{frame.clear, {}};
  out.clear();

  if (s.globe_vertex_count == 0 && !s.globe_refused) {
    std::string problem;
    if (loadGlobe(s, modelPath, problem) == GlobeLoad::Refused) {
      s.globe_refused = true;
      result.refusal = "地球モデル " + modelPath + " が不正です。" + problem;
    }
  }

  const double pi = 4 * std::atan(1.0);
  const double a = -lon * pi / 180;
  const double b = lat * pi / 180;
  const double sa = std::sin(a);
  const double ca = std::cos(a);
  const double sb = std::sin(b);
  const double cb = std::cos(b);
  const int n = s.globe_vertex_count;
  for (int i = 1; i <= n; ++i) {
    const auto& v = s.globe_vertices[static_cast<size_t>(i)];
    auto& t = s.globe_turned[static_cast<size_t>(i)];
    auto& w = s.globe_view[static_cast<size_t>(i)];
    t = {v[2] * sa + v[0] * ca, v[1], v[2] * ca - v[0] * sa};
    w = {t[0], t[1] * cb - t[2] * sb, t[1] * sb + t[2] * cb};
  }

  const int m = s.globe_face_count;
  for (int k = 1; k <= m; ++k) {
    auto& face = s.globe_faces[static_cast<size_t>(k)];
    const auto& p1 = s.globe_view[static_cast<size_t>(face[2]) + 1];
    const auto& p2 = s.globe_view[static_cast<size_t>(face[3]) + 1];
    const auto& p3 = s.globe_view[static_cast<size_t>(face[4]) + 1];
    const double ex = p1[0] - p2[0], ey = p1[1] - p2[1], ez = p1[2] - p2[2];
    const double gx = p1[0] - p3[0], gy = p1[1] - p3[1], gz = p1[2] - p3[2];
    const double nx = ey * gz - gy * ez;
    const double ny = -(ex * gz - gx * ez);
    const double nz = ex * gy - gx * ey;
    // A face turns to the viewer when its normal's angle to the line of
    // sight is at most 90°. The sign of nz answers that for all but a
    // normal within rounding of square to the line of sight, for which the
    // angle itself is worked out, so that the answer never differs from it;
    // the globe is turned at every timer event, and the arc cosine of each
    // face would be the dearest part of it.
    bool facing = true;
    if (nz > 0) {
      facing = true;
    } else if (nz < 0 && nz * 1e6 < -std::fabs(nx) - std::fabs(ny)) {
      facing = false;
    } else {
      const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      if (len != 0) {
        const double theta = Acos(nz / len) * 180 / pi;
        facing = theta >= 0 && theta <= 90;
      }
    }
    face[6] = facing ? 0 : 1;
  }

  const double c = frame.c;
  const double K = s.earth_radius * frame.scale / 100;
  for (int k = 1; k <= m; ++k) {
    const auto& face = s.globe_faces[static_cast<size_t>(k)];
    if (face[6] != 0) continue;
    const auto corners = static_cast<size_t>(face[1]);
    for (size_t j = 0; j < corners; ++j) {
      const auto& from = s.globe_view[static_cast<size_t>(face[j + 2]) + 1];
      const auto& to = s.globe_view[static_cast<size_t>(face[(j + 1) % corners + 2]) + 1];
      out.push_back({c + from[0] * K, c - from[1] * K, c + to[0] * K, c - to[1] * K});
    }
  }
  return result;
}

}  // namespace q7
