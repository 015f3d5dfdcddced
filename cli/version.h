// This build's version (cmake/nap_version.cmake): what `nap --version` and the man page say.
#pragma once

namespace napcli {

// "nap VERSION", e.g. "nap 0.1.0+git108.ga440dee".
const char* VersionLine();

}  // namespace napcli
