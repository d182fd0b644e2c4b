#pragma once
// The texts both binary files begin with.

namespace zt {

inline constexpr char kFileMagic[] = "ZT4610ZT4610v3.0ZTZT";  // written, never compared
inline constexpr int kFileMagicSize = 20;
inline constexpr char kFileMarker[] = "88888888";  // compared on reading
inline constexpr int kFileMarkerSize = 8;

}  // namespace zt
