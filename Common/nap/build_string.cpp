// The filter's build, named as the nap tool and the packages name it, carried as constant
// text so that one can tell which build a host loaded: on Linux in a section of its own
// (`readelf -p nap_build libnapfilter.so`); the Windows DLL also carries it as its version
// resource (windows/napfilter.rc). Nothing reads it at run time.
#include "nap_version.h"

namespace {

#if defined(_WIN32)
[[gnu::used]] constexpr char kNapBuild[] = "naplps_filter " NAP_VERSION;
#else
[[gnu::used, gnu::section("nap_build")]] constexpr char kNapBuild[] = "naplps_filter " NAP_VERSION;
#endif

}  // namespace
