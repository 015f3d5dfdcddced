// The cairo painter as a module of its own: a load that never paints maps no cairo; the first
// paint loads libvextrel_cairo.so from the folder of libvextrel.so, and cairo with it; a
// module that cannot be loaded turns painting off (kVxNoPainter, one line on stderr) and
// nothing else breaks. This program must not link cairo itself (tests/CMakeLists.txt links
// it only into the tests that paint onto cairo surfaces of their own).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "kernels/vextrel/vextrel_host.h"
#include "kernels/vextrel/vextrel_records.h"
#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"
#include "tests/support/paint_rig.h"

namespace {

// The file of the first mapping in this process whose file name starts with name ("" when
// none).
std::string MappedFile(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t slash = line.rfind('/');
    if (slash == std::string::npos || line.compare(slash + 1, name.size(), name) != 0) continue;
    const size_t path = line.find('/');
    return line.substr(path);
  }
  return "";
}

std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/')); }

// A line, a filled rectangle and a text.
const char kThreeObjects[] = "29 40 49 40 31 59 7C 7C 22 40 40 40 48 48 0F 41 0E";

}  // namespace

TEST(VextrelModule, VectorLoadsMapNoCairoUntilTheFirstPaint) {
  ASSERT_EQ(MappedFile("libcairo.so"), "") << "this program links cairo: the check means nothing";
  const std::string kernel = MappedFile("libvextrel.so");
  ASSERT_NE(kernel, "");

  const LoadOutcome load = RunLoad(Entry::kVector, Hex(kThreeObjects));
  ASSERT_EQ(load.result, 1);
  EXPECT_NE(load.dump, "");
  EXPECT_EQ(MappedFile("libvextrel_cairo.so"), "");
  EXPECT_EQ(MappedFile("libcairo.so"), "");
  EXPECT_EQ(MappedFile("libfontconfig.so"), "");

  DrawingRig rig;
  Add(rig, VxMakeLine(10, 100, 200, 100));
  Canvas canvas(64, 48);
  ASSERT_EQ(canvas.Paint(rig.get()), 1);
  EXPECT_GT(canvas.Lit(), 0);
  const std::string module = MappedFile("libvextrel_cairo.so");
  EXPECT_EQ(Folder(module), Folder(kernel)) << module;
  EXPECT_NE(MappedFile("libcairo.so"), "");
}

TEST(VextrelModule, ModuleThatCannotLoadTurnsPaintingOff) {
  const std::string kernel = MappedFile("libvextrel.so");
  ASSERT_NE(kernel, "");
  struct Case {
    const char* what;
    std::string path;
    const char* said;   // what the line on stderr names
  };
  const Case kCases[] = {
      {"no such file", "/nonexistent/libvextrel_cairo.so", "/nonexistent/libvextrel_cairo.so"},
      {"a library without the entry", Folder(kernel) + "/libcorvane.so", "VxCairoModuleEntry"},
  };
  DrawingRig rig;
  Add(rig, VxMakeLine(10, 100, 200, 100));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(VxPainterModuleUse(c.path.c_str()), 1);
    Canvas canvas(64, 48);
    testing::internal::CaptureStderr();
    const int32_t first = canvas.Paint(rig.get());
    const int32_t second = VxPaintFirst(canvas.dc(), rig.get(), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, kVxNoPainter);
    EXPECT_EQ(second, kVxNoPainter);
    EXPECT_EQ(canvas.Count(0xABCDEF), 64 * 48) << "nothing painted, not even the black";
    EXPECT_EQ(said.rfind("vextrel: painting is off: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line, once: " << said;
    // The checks before the module stay the same without it.
    EXPECT_EQ(DrawingPaint(nullptr, rig.get(), 1), kVxBadContext);
  }
  // A raster load whose painter cannot load fails with the painter's result and delivers no
  // rows: a black bitmap is no picture of the file.
  ASSERT_EQ(VxPainterModuleUse("/nonexistent/libvextrel_cairo.so"), 1);
  testing::internal::CaptureStderr();
  const LoadOutcome raster = RunLoad(Entry::kRaster, Hex(kThreeObjects));
  (void)testing::internal::GetCapturedStderr();
  EXPECT_EQ(raster.result, kVxNoPainter);
  EXPECT_EQ(raster.rows, 0);
  EXPECT_TRUE(NoLiveBlocks());
  // A bare name would be searched for through LD_LIBRARY_PATH: refused.
  EXPECT_EQ(VxPainterModuleUse("libvextrel_cairo.so"), kVxBadArgument);
  EXPECT_EQ(VxPainterModuleUse(nullptr), 1);
}
