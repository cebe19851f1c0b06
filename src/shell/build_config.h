// The build setting that makes voq-small from the same sources as
// voq-large. CMake defines VOQ_SMALL to 1 for the small build.
#pragma once

#include <cstddef>

#ifndef VOQ_SMALL
#define VOQ_SMALL 0
#endif

namespace voq::build {

inline constexpr bool kSmall = VOQ_SMALL != 0;

// The version text of the banner and of `$version`.
inline constexpr const char* kVersion = kSmall ? "1.01 Small" : "1.01 Large";

// The data area: what a DOS machine leaves in conventional memory for the
// large build, and what the small build's single 64 KiB segment leaves
// after its static data and stack.
inline constexpr std::size_t kDataAreaBytes = kSmall ? 48u * 1024u : 560u * 1024u;

}  // namespace voq::build
