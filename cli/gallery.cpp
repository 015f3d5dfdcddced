#include "cli/commands.h"
namespace napcli { int RunGallery(const GalleryCommand&) { return kExitUsage; } }
