#include "tests/support/nap_test_support.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Common/NAPParser/dispatch.h"
#include "Common/NAPParser/parse_nap.h"
#include "platform/corvane.h"

std::vector<uint8_t> Hex(std::string_view hex) {
  std::vector<uint8_t> out;
  size_t i = 0;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  while (i < hex.size()) {
    const char c = hex[i];
    if (c == ' ' || c == ',' || c == '\n' || c == '\t') {
      ++i;
    } else if (c == '"') {
      const size_t end = hex.find('"', i + 1);
      if (end == std::string_view::npos) throw std::invalid_argument("unterminated text in hex");
      for (size_t k = i + 1; k < end; ++k) out.push_back(static_cast<uint8_t>(hex[k]));
      i = end + 1;
    } else {
      if (i + 1 >= hex.size() || digit(hex[i]) < 0 || digit(hex[i + 1]) < 0) {
        throw std::invalid_argument("bad hex fixture: " + std::string(hex));
      }
      out.push_back(static_cast<uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])));
      i += 2;
    }
  }
  return out;
}

std::string SharedDir() {
  const std::filesystem::path dir(NAP_SHARED_DIR);
  std::error_code ec;
  return std::filesystem::is_directory(dir / "corpus", ec) ? dir.string() : std::string();
}

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  const std::string shared = SharedDir();
  if (shared.empty()) return files;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(shared) / "corpus")) {
    if (e.path().extension() == ".nap") files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

MemoryFile::MemoryFile(const std::vector<uint8_t>& bytes)
    : handle_(CvHostFileFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()))) {}
MemoryFile::~MemoryFile() { CvHostFileClose(handle_); }

DrawingRig::DrawingRig() {
  std::memset(&drawing_, 0, sizeof(drawing_));
  if (DrawingInit(&drawing_) != 1) throw std::runtime_error("DrawingInit failed");
}
DrawingRig::~DrawingRig() { (void)DrawingFree(&drawing_); }
int32_t DrawingRig::ObjectCount() const { return VxObjectCount(&drawing_); }
uint32_t DrawingRig::TypeOf(int32_t i) const {
  return Object<ObjectHeader>(i)->objectType;
}
std::string DrawingRig::Dump() const {
  const uint32_t n = VxDumpDrawing(&drawing_, nullptr, 0);
  std::string s(n + 1, '\0');
  VxDumpDrawing(&drawing_, s.data(), n + 1);
  s.resize(n);
  return s;
}

namespace {
NapContext* NewContext(DrawingHandle* drawing) {
  auto* ctx = static_cast<NapContext*>(BlockAlloc(kNapContextBytes, 1, __LINE__, u"tests"));
  if (ctx == nullptr) throw std::runtime_error("no memory for the drawing state");
  ctx->drawing = drawing;
  return ctx;
}
void FreeContext(NapContext* ctx) {
  if (ctx->colorMap != nullptr) (void)BlockFree(ctx->colorMap, __LINE__, u"tests");
  if (ctx->text != nullptr) (void)BlockFree(ctx->text, __LINE__, u"tests");
  (void)BlockFree(ctx, __LINE__, u"tests");
}
}  // namespace

ParseRig::ParseRig(const std::vector<uint8_t>& bytes) : ctx_(NewContext(drawing_.get())) {
  MemoryFile file(bytes);
  result_ = ParseNap(file.handle(), ctx_);
}
ParseRig::~ParseRig() { FreeContext(ctx_); }

HandlerRig::HandlerRig(const std::vector<uint8_t>& bytes)
    : bytes_(bytes), in_{}, ctx_(NewContext(drawing_.get())) {
  in_.fileLength = static_cast<uint32_t>(bytes_.size());
  SetDrawingDefaults(ctx_);
  ctx_->text = static_cast<TextAttributes*>(BlockAlloc(sizeof(TextAttributes), 1, __LINE__, u"tests"));
}
HandlerRig::~HandlerRig() { FreeContext(ctx_); }

::testing::AssertionResult NoLiveBlocks() {
  const int64_t live = CvLedgerLiveBlocks();
  if (live == 0) return ::testing::AssertionSuccess();
  const uint32_t n = CvLedgerReport(nullptr, 0);
  std::string report(n + 1, '\0');
  CvLedgerReport(report.data(), n + 1);
  return ::testing::AssertionFailure() << live << " live blocks:\n" << report;
}
