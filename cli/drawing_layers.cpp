// Reading the faithful reading's layer names (drawing_layers.h).
#include "cli/drawing_layers.h"

#include <climits>
#include <cstdlib>

#include "kernels/vextrel/vextrel_host.h"
#include "platform/layer_names.h"

namespace napcli {

namespace {

std::vector<std::string> LayerNames(const DrawingHandle* drawing) {
  std::vector<std::string> names;
  const int32_t count = VxLayerCount(drawing);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t n = VxLayerName(drawing, i, nullptr, 0);
    std::string name(n, '\0');
    (void)VxLayerName(drawing, i, name.data(), n + 1);
    names.push_back(name);
  }
  return names;
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// The hold a frame layer gives the frame before it, or -1 for a layer that is no frame's.
int32_t HoldOf(const std::string& name) {
  if (name == kFrameClearName) return 0;
  if (!StartsWith(name, kFrameHoldPrefix)) return -1;
  const long tenths = std::strtol(name.c_str() + sizeof kFrameHoldPrefix - 1, nullptr, 10);
  return tenths < 0 ? 0 : tenths > INT32_MAX ? INT32_MAX : static_cast<int32_t>(tenths);
}

}  // namespace

std::vector<std::string> LimitsMet(const Drawing& drawing) {
  std::vector<std::string> limits;
  for (const std::string& name : LayerNames(drawing.get())) {
    if (StartsWith(name, kLimitMetPrefix)) limits.push_back(name.substr(sizeof kLimitMetPrefix - 1));
  }
  return limits;
}

std::vector<FrameCut> FrameCuts(const Drawing& drawing) {
  const std::vector<std::string> names = LayerNames(drawing.get());
  const int32_t objects = drawing.ObjectCount();
  std::vector<FrameCut> cuts;
  int32_t layer = 0;   // objects lie in ascending layers, the default layer first
  for (int32_t i = 0; i < objects; ++i) {
    const int32_t at = VxObjectLayer(drawing.get(), i);
    if (at <= layer || at >= static_cast<int32_t>(names.size())) continue;
    bool cut = false;
    int32_t held = 0;
    for (int32_t l = layer + 1; l <= at; ++l) {
      const int32_t hold = HoldOf(names[static_cast<size_t>(l)]);
      if (hold < 0) continue;
      cut = true;
      held = held > INT32_MAX - hold ? INT32_MAX : held + hold;
    }
    layer = at;
    if (cut && i > 0) cuts.push_back({i, held});   // before the first object nothing is shown
  }
  cuts.push_back({objects, -1});
  return cuts;
}

}  // namespace napcli
