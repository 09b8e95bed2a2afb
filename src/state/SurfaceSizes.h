#pragma once

namespace q7 {

/// Inner size in pixels of a drawing surface.
struct SurfaceSize {
  int width;
  int height;
};

// The design sizes of the drawing surfaces; the windows size their pictures
// from these and start-up derives the drawing geometry from them.
inline constexpr SurfaceSize kPicVPoint{197, 197};
inline constexpr SurfaceSize kPic3D{301, 301};
inline constexpr SurfaceSize kPic2D{293, 221};
inline constexpr SurfaceSize kPicMap{605, 301};
inline constexpr SurfaceSize kPic3DZoom{197, 197};
inline constexpr SurfaceSize kPicSatView{197, 197};

}  // namespace q7
