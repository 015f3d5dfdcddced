// The findings of the filter's diagnostics (platform/nap_findings.h) on the host's side:
// listening around a load, words for each rule, and the verdicts every command gives from them
// (a file that ends inside an instruction, a large share of bytes passed over, bytes that are
// mostly not NAPLPS).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/picture_source.h"
#include "platform/nap_findings.h"

namespace napcli {

// The findings of one load.
struct FileFindings {
  std::vector<NapFinding> findings;          // in file order as met, listing records apart
  std::vector<NapFinding> listing;           // kRuleListed records (when asked for)
  std::array<int32_t, kRuleCount> perRule{}; // findings of each rule (joined runs count once)
  uint32_t fileLength = 0;
  uint64_t bytesPassedOver = 0;              // bytes of operands without opcode, passed over,
                                             // and instructions the reading does not carry out
  uint64_t bytesNotNaplps = 0;               // of them, the bytes no instruction claims
                                             // (operands without opcode, controls passed over)
  int32_t errors = 0;                        // findings of error class
};

// Listens on this thread from construction to destruction (the kernel's finding store).
class FindingsListener {
 public:
  explicit FindingsListener(bool listing = false);
  ~FindingsListener();
  FindingsListener(const FindingsListener&) = delete;
  FindingsListener& operator=(const FindingsListener&) = delete;
  // What the last load found; fileLength is the source's.
  void Collect(uint32_t fileLength, FileFindings& out) const;
};

// "RULE" and the words of one finding (what follows "FILE:OFFSET: ").
const char* RuleName(int32_t rule);
int32_t RuleSeverity(int32_t rule);
const char* SeverityName(int32_t severity);
std::string FindingWords(const NapFinding& f);

// The verdicts of a load's findings, as warnings: the file ends inside an instruction; a
// large share of its bytes passed over; error-class findings (the count, and `nap check`).
void AddVerdictWarnings(const FileFindings& found, std::vector<std::string>& warnings);

// "nap: FILE: warning: WORDS" on stderr for each.
void ReportWarnings(const std::string& file, const std::vector<std::string>& warnings);

// Listens while a command loads a picture, then adds the verdicts to warnings.
class VerdictScope {
 public:
  VerdictScope() = default;
  // The error-class findings of the load (their count). nameLimits: each bound the load met is
  // a warning too ("limit met: ..."), for the commands whose output shows no layers.
  int32_t Finish(const PictureSource& source, std::vector<std::string>& warnings,
                 bool nameLimits = false) const;

 private:
  FindingsListener listener_;
};

// Bytes of the first kSampleBytes of the file read through the filter; when most of them are
// passed over the file is not NAPLPS: false with words in whatItIs. Bounded whatever the
// file's size.
constexpr uint32_t kSampleBytes = 64 * 1024;
bool SampleLooksLikeNaplps(const PictureSource& source, std::string& whatItIs);

// The share of passed-over bytes from which a load warns, and a sample refuses.
constexpr double kWarnPassedShare = 0.25;
constexpr double kRefusePassedShare = 0.5;
// A share is a verdict from this many bytes on (a few stray bytes are no sign).
constexpr size_t kShareSampleMinimum = 256;
// A sample this even (bits a byte) with this many error-class findings a kilobyte is random.
constexpr double kRandomBitsPerByte = 7.0;
constexpr double kRandomErrorsPerKilobyte = 20.0;

}  // namespace napcli
