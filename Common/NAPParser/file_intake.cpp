// ReadWholeFile and TakeProdigyStream (file_intake.h).
#include "Common/NAPParser/file_intake.h"

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPParser/object_stream.h"
#include "Common/NAPParser/parser_memory.h"
#include "Common/NAPParser/prodigy_object.h"
#include "platform/corvane.h"

namespace {

// fileLength from a seek to the end; the seek and read results are not examined.
uint32_t MeasureFile(FileHandle file) {
  (void)FileSeek(file, 0, kSeekStart);
  const uint32_t length = FileSeek(file, 0, kSeekEnd);
  (void)FileSeek(file, 0, kSeekStart);
  return length;
}

// A Prodigy object whose declared length is not the file's: cut short, or followed by bytes
// that are not its own. The object's length lies at kObjectLengthOffset (prodigy_object.h).
void NoteObjectFraming(NapContext* ctx, uint32_t declared, uint32_t fileLength) {
  if (declared == 0 || declared == fileLength) return;
  const int32_t what = declared > fileLength ? kFramingCutShort : kFramingBytesAfter;
  NapDiagnostics* d = ctx->diagnostics;
  NapFinding f{};
  f.offset = what == kFramingCutShort ? fileLength : declared;
  f.length = what == kFramingCutShort ? 0 : fileLength - declared;
  f.rule = kRuleObjectFraming;
  f.code = -1;
  f.a = what;
  f.b = static_cast<int32_t>(declared);
  d->put(d->opaque, &f);
}

}  // namespace

uint8_t* ReadWholeFile(FileHandle file, NapInput* in) {
  in->fileHandle = file;
  in->fileLength = MeasureFile(file);
  auto* bytes = static_cast<uint8_t*>(NAPPARSER_ALLOC(in->fileLength, 1));
  if (bytes != nullptr) (void)FileRead(file, bytes, in->fileLength);
  return bytes;
}

int32_t TakeProdigyStream(NapContext* ctx, NapInput* in, uint8_t** bytes,
                          PresentationSpans* spans) {
  const uint32_t fileLength = in->fileLength;
  // The declared length of a Prodigy object (not of an element recipe, which has none).
  const uint32_t declared =
      ctx->diagnostics != nullptr && FindPresentationData(*bytes, fileLength, spans) == 1
          ? Word16(*bytes, kObjectLengthOffset)
          : 0;
  const int32_t object = TakeObjectStream(in, bytes, spans);
  if (object == 1 && ctx->diagnostics != nullptr) {
    ctx->diagnostics->spanStart = spans->start;
    ctx->diagnostics->spanLength = spans->length;
    ctx->diagnostics->spanCount = spans->count;
    NoteObjectFraming(ctx, declared, fileLength);
  }
  return object;
}
