// Kept apart from main.cpp so that a new commit recompiles only this file.
#include "cli/version.h"

#include "nap_version.h"

namespace napcli {

const char* VersionLine() { return "nap " NAP_VERSION; }

}  // namespace napcli
