/*
 * Checks a page's bytes and size, then hands both to the command-line loader, whose rows pass
 * through an adapter to the caller's PageRows. The bytes are judged before the size, so an
 * unreadable page of a bad size is reported as unreadable. Both tests come before the reading is
 * settled and the loader runs, so a refused call delivers no row.
 */
#include "plugins/common/desktop_picture.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "cli/host_load.h"
#include "cli/picture_source.h"
#include "cli/plausible.h"
#include "kernels/vextrel/vextrel_host.h"

namespace napdesk {

namespace {

class RowsAdapter final : public napcli::RowSink {
 public:
  explicit RowsAdapter(PageRows& rows) : rows_(rows) {}
  // PageRows gives no result, so the adapter reports success for each row and leaves the error
  // text alone.
  bool Row(const uint8_t* rgb, int32_t row, std::string&) override {
    rows_.Row(rgb, row);
    return true;
  }

 private:
  PageRows& rows_;
};

}  // namespace

bool OpensAsNaplps(const uint8_t* data, size_t size) {
  for (const Opening& opening : kOpenings) {
    // The length is tested first so that memcmp stays inside a short buffer.
    if (size >= opening.length && std::memcmp(data, opening.bytes, opening.length) == 0) {
      return true;
    }
  }
  return false;
}

void SettleDesktopReading() {
  static std::once_flag settled;
  std::call_once(settled, [] {
    setenv("NAP_READING", "faithful", 0);   // a reading named by the user stays
    const VxScreenOptions screen = {1, 8};
    (void)VxScreenSet(&screen);
  });
}

bool DrawPage(std::string bytes, int32_t width, int32_t height, PageRows& rows,
              std::string& error) {
  std::string whatItIs;
  if (!napcli::LooksLikeNaplps(bytes, whatItIs)) {
    error = std::string(napcli::kNotNaplps) + " (" + whatItIs + ")";
    return false;
  }
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
    error = "size " + std::to_string(width) + "x" + std::to_string(height) +
            " out of range (1 to " + std::to_string(kLargestSide) + " a side)";
    return false;
  }
  SettleDesktopReading();
  napcli::PictureSource source;
  source.label = napcli::kSubstituteName;
  source.bytes = std::move(bytes);
  source.filterName = napcli::kSubstituteName;
  RowsAdapter adapter(rows);
  return napcli::RasterLoad(source, width, height, false, adapter, error);
}

}  // namespace napdesk
