// Request records are filled here and nowhere else, so every command asks the filter the
// same way a host toolkit would: fltInfo first (identification by name), then fltLoad.
#include "cli/host_load.h"

#include <cstring>

#include "Common/nap/nap_filter.h"
#include "Common/nap_status.h"
#include "cli/text_utf.h"
#include "host/load_requests.h"
#include "host/status_text.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"

namespace napcli {

namespace {

// Our own callback result when the sink refuses a row (a write failed); never a filter code.
constexpr int32_t kSinkRefused = -7001;

struct RowState {
  RowSink* sink;
  int32_t width;
  int32_t height;
  int32_t nextRow;
  std::string error;
};

int32_t NAP_CDECL OnRow(void* callbackArg, HostBitmap*, uint8_t* buffer, int32_t flags,
                        int32_t row, int32_t count, void*) {
  auto* state = static_cast<RowState*>(callbackArg);
  if (row != state->nextRow || count != 1 || (flags & kRowFlagAlways) != kRowFlagAlways ||
      row >= state->height) {
    state->error = "rows delivered out of order (row " + std::to_string(row) + ", expected " +
                   std::to_string(state->nextRow) + ")";
    return kSinkRefused;
  }
  ++state->nextRow;
  if (!state->sink->Row(buffer, row, state->error)) return kSinkRefused;
  return kNapOk;
}

}  // namespace

std::string FilterErrorText(int32_t code) {
  if (const char* text = naphost::StatusTextOf(code)) return text;
  return "filter error " + std::to_string(code);
}

HostFileRef::~HostFileRef() {
  if (handle_ != nullptr) CvHostFileClose(handle_);
}

bool HostFileRef::Open(const PictureSource& source, std::string& error) {
  FileHandle file = CvHostFileFromMemory(source.bytes.data(),
                                         static_cast<uint32_t>(source.bytes.size()));
  if (file == nullptr) {
    error = "out of memory";
    return false;
  }
  handle_ = file;
  return true;
}

Drawing::Drawing() : handle_(std::make_unique<DrawingHandle>()) {
  std::memset(handle_.get(), 0, sizeof(DrawingHandle));
}

Drawing::~Drawing() {
  if (initialised_) (void)DrawingFree(handle_.get());
}

bool Drawing::Init(std::string& error) {
  const int32_t result = DrawingInit(handle_.get());
  if (result != 1) {
    error = "cannot set up a drawing: " + FilterErrorText(result);
    return false;
  }
  initialised_ = true;
  return true;
}

int32_t Drawing::ObjectCount() const { return initialised_ ? VxObjectCount(handle_.get()) : 0; }

const void* Drawing::ObjectAt(int32_t index) const { return VxObjectAt(handle_.get(), index); }

bool QueryPicture(const PictureSource& source, const PictureQuery& query, PictureInfo& info,
                  std::string& error) {
  HostFileRef file;
  if (!file.Open(source, error)) return false;
  const std::u16string name = Utf8ToUtf16(source.filterName);
  HostOptions options{};
  InfoRequest request{};
  request.fileName = name.c_str();
  request.fileHandle = file.get();
  request.info = &info;
  request.options = &options;
  request.width = query.width;
  request.height = query.height;
  request.sizeMode = query.sizeMode;
  request.drawing = query.drawing;
  const int32_t result = fltInfo(&request);
  if (result != kNapOk) {
    error = FilterErrorText(result);
    return false;
  }
  return true;
}

bool RasterLoad(const PictureSource& source, int32_t width, int32_t height, bool smooth,
                RowSink& sink, std::string& error) {
  HostFileRef file;
  if (!file.Open(source, error)) return false;
  RowState state{&sink, width, height, 0, {}};
  HostOptions options{};
  HostBitmap bitmap{};
  auto request = std::make_unique<LoadRequest>();
  naphost::PrepareRasterLoad(*request, file.get(), &bitmap, &options, &OnRow, &state, width,
                             height);
  request->paintOption = smooth ? 1 : 0;
  const int32_t result = fltLoad(request.get());
  if (result == kSinkRefused) {
    error = state.error;
    return false;
  }
  if (result != kNapOk) {
    error = FilterErrorText(result);
    return false;
  }
  if (state.nextRow != height) {
    error = "the filter delivered " + std::to_string(state.nextRow) + " of " +
            std::to_string(height) + " rows";
    return false;
  }
  return true;
}

bool VectorLoad(const PictureSource& source, Drawing& drawing, std::string& error) {
  int32_t result = 0;
  return VectorLoad(source, drawing, result, error);
}

bool VectorLoad(const PictureSource& source, Drawing& drawing, int32_t& result,
                std::string& error) {
  HostFileRef file;
  if (!file.Open(source, error)) return false;
  auto request = std::make_unique<LoadRequest>();
  naphost::PrepareVectorLoad(*request, file.get(), drawing.get());
  result = fltLoad(request.get());
  if (result != kNapOk) {
    error = FilterErrorText(result);
    return false;
  }
  return true;
}

}  // namespace napcli
