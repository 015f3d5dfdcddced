/*
 * Loads a picture as a drawing, reads the words on its screen and writes them out as plain text or
 * JSON. LoadPageText does the single load and fills a PageText, which the later functions only
 * read. It starts listening before the load, because the words must be kept while the load runs.
 * The stored extent and size let UnitsToPixels place a run, and the stored cuts let FrameOfRun
 * find its frame. Output with frames needs a page that was loaded with frames, as page.frames is
 * empty otherwise.
 */
#include "cli/page_text.h"

#include <initializer_list>
#include <utility>

#include "cli/drawing_layers.h"
#include "cli/json_objects.h"
#include "cli/reading_option.h"
#include "cli/text_cover.h"
#include "platform/vextrel_text.h"

namespace napcli {

namespace {

// The size `nap render` makes without --size (the picture's aspect inside 1024 x 1024), from
// the loaded drawing as fltInfo works it out (the load ran the view calls), without a second
// parse of the file.
void RenderSize(Drawing& drawing, PageText& page) {
  // The square is also the fallback: the result of PictureSizeAdjust is ignored, so what it leaves
  // untouched stays.
  page.width = kAutoRenderSide;
  page.height = kAutoRenderSide;
  (void)PictureSizeAdjust(drawing.get(), kAdjustingSizeMode, &page.width, &page.height);
}

// {"name":number,...}
void AppendNumbers(std::string& out,
                   std::initializer_list<std::pair<const char*, double>> fields) {
  // The separator doubles as the opening brace, '{' before the first field and ',' after it, so
  // fields must not be empty. Names go out unescaped and must need no escaping.
  char separator = '{';
  for (const auto& [name, value] : fields) {
    out += separator;
    out += '"';
    out += name;
    out += "\":";
    AppendJsonNumber(out, value);
    separator = ',';
  }
  out += '}';
}

void AppendBox(std::string& out, double x, double y, double w, double h) {
  AppendNumbers(out, {{"x", x}, {"y", y}, {"width", w}, {"height", h}});
}

void AppendRun(std::string& out, const PageText& page, const TextRun& run) {
  out += "{\"text\":";
  AppendJsonString(out, run.text);
  out += ",\"set\":\"";
  out += TextSetName(run.look.set);
  out += "\",\"marker\":";
  out += IsMarkerSet(run.look.set) ? "\"" + std::string(TextSetName(run.look.set)) + "\"" : "null";
  out += ",\"characters\":" + std::to_string(run.characters);
  out += ",\"color\":\"" + ColorWordHex(run.look.color) + "\"";
  out += ",\"frame\":" + std::to_string(FrameOfRun(page, run.objects));
  // rotation counts quarter turns: 3 is written as 270.
  out += ",\"rotation\":" + std::to_string(run.look.rotation * 90);
  out += ",\"path\":" + std::to_string(run.look.path);
  // Units: the run's left edge and its top, y up as the drawing's.
  out += ",\"units\":";
  // box is left, bottom, right, top: 10, 20, 110, 50 gives x 10, y 50, width 100 and height 30,
  // measured down from y.
  AppendBox(out, run.box[0], run.box[3], run.box[2] - run.box[0], run.box[3] - run.box[1]);
  out += ",\"field\":";
  AppendNumbers(out, {{"width", run.look.width}, {"height", run.look.height}});
  const PixelBox px = RunPixels(page, run);
  out += ",\"pixels\":";
  // Pixel y grows downwards, so the height is bottom minus top, the reverse of the units above.
  AppendBox(out, px.left, px.top, px.right - px.left, px.bottom - px.top);
  out += "}";
}

// Writes members without braces of their own, so the same code serves the page's object and each
// frame's object.
void AppendScreen(std::string& out, const PageText& page, const TextScreen& screen) {
  out += "\"text\":";
  AppendJsonString(out, screen.Text());
  out += ",\"title\":";
  AppendJsonString(out, screen.Title());
  out += ",\"rows\":[";
  for (size_t i = 0; i < screen.rows.size(); ++i) {
    if (i > 0) out += ",";
    out += "{\"text\":";
    AppendJsonString(out, screen.rows[i].line);
    out += ",\"runs\":[";
    for (size_t k = 0; k < screen.rows[i].runs.size(); ++k) {
      if (k > 0) out += ",";
      AppendRun(out, page, screen.rows[i].runs[k]);
    }
    out += "]}";
  }
  out += "]";
}

}  // namespace

void ListenForText(Drawing& drawing) { (void)VxTextListen(drawing.get(), 1); }

TextScreen ScreenOfDrawing(const Drawing& drawing, int32_t objects) {
  // Any reading other than "faithful" takes the text objects.
  const bool faithful = ReadingInForce() == "faithful";
  std::vector<ScreenCharacter> characters =
      faithful ? PlayReports(drawing, objects) : TextObjectCharacters(drawing, objects);
  // Edits characters in place, so it has to run before the list is moved into ReadScreen.
  HideCoveredCharacters(drawing, objects, characters);
  return ReadScreen(std::move(characters));
}

bool LoadPageText(const PictureSource& source, bool frames, PageText& page, std::string& error) {
  page.reading = ReadingInForce();
  Drawing drawing;
  if (!drawing.Init(error)) return false;
  ListenForText(drawing);
  // Gives up only when the load fails with result 0. After a failure with another result the text
  // read so far is kept and the error words are cleared.
  if (!VectorLoad(source, drawing, page.result, error) && page.result == 0) return false;
  error.clear();
  RenderSize(drawing, page);
  (void)VxDrawingExtent(drawing.get(), &page.extent);
  page.end = ScreenOfDrawing(drawing);
  // Filled even without frames, since the JSON's frameCount and each run's frame come from the
  // cuts.
  for (const FrameCut& cut : FrameCuts(drawing)) page.cuts.push_back(cut.objects);
  if (frames) {
    for (const FrameCut& cut : FrameCuts(drawing)) {
      TextFrame frame;
      frame.objects = cut.objects;
      frame.tenths = cut.tenths;
      // Negative tenths mean the frame stays to the end, so its screen is the one already read
      // into page.end.
      frame.screen = cut.tenths < 0 ? page.end : ScreenOfDrawing(drawing, cut.objects);
      page.frames.push_back(std::move(frame));
    }
  }
  return true;
}

int32_t FrameOfRun(const PageText& page, int32_t objects) {
  // Takes the first cut that is not below objects, which relies on rising cuts: with 5, 9, 12,
  // both 6 and 9 give frame 1.
  for (size_t i = 0; i < page.cuts.size(); ++i) {
    if (objects <= page.cuts[i]) return static_cast<int32_t>(i);
  }
  // A count beyond the last cut belongs to the last frame, so 20 gives 2 with those cuts; without
  // cuts the answer is 0.
  return page.cuts.empty() ? 0 : static_cast<int32_t>(page.cuts.size()) - 1;
}

void UnitsToPixels(const PageText& page, double x, double y, double* px, double* py) {
  const VxExtent& e = page.extent;
  // With an extent of 0 to 200 by 0 to 100 and a 1024 x 512 picture, the point (50, 75) lands on
  // (256, 128). An extent without width or height gives 0 rather than a division by zero.
  const double w = e.maxX - e.minX;
  const double h = e.maxY - e.minY;
  *px = w > 0 ? (x - e.minX) / w * page.width : 0;
  *py = h > 0 ? (e.maxY - y) / h * page.height : 0;
}

PixelBox RunPixels(const PageText& page, const TextRun& run) {
  PixelBox b;
  // box[3], the larger y in units, becomes the top, because UnitsToPixels turns the y axis over.
  UnitsToPixels(page, run.box[0], run.box[3], &b.left, &b.top);
  UnitsToPixels(page, run.box[2], run.box[1], &b.right, &b.bottom);
  return b;
}

std::string PageTextPlain(const PageText& page, bool frames) {
  if (!frames) return page.end.Text();
  std::string out;
  for (size_t i = 0; i < page.frames.size(); ++i) {
    const TextFrame& f = page.frames[i];
    // Counted from 1 here for people, while the JSON's frame numbers start at 0.
    out += "-- frame " + std::to_string(i + 1) + " of " + std::to_string(page.frames.size());
    out += f.tenths < 0 ? std::string(", to the end") : ", held " + std::to_string(f.tenths) + " tenths";
    out += " --\n";
    out += f.screen.Text();
  }
  return out;
}

std::string PageTextJson(const std::string& path, const PageText& page, bool frames) {
  std::string out = "{\"file\":";
  AppendJsonString(out, path);
  out += ",\"valid\":true,\"reading\":\"" + page.reading + "\"";
  out += ",\"picture\":{\"width\":" + std::to_string(page.width) +
         ",\"height\":" + std::to_string(page.height) + "}";
  out += ",\"extent\":";
  const VxExtent& e = page.extent;
  AppendNumbers(out, {{"minX", e.minX}, {"minY", e.minY}, {"maxX", e.maxX}, {"maxY", e.maxY}});
  out += ",\"complete\":";
  // Only result 1 counts as complete; a load that stopped early still lists its text, with false
  // here.
  out += page.result == 1 ? "true" : "false";
  out += ",\"frameCount\":" + std::to_string(page.cuts.size()) + ",";
  AppendScreen(out, page, page.end);
  if (frames) {
    out += ",\"frames\":[";
    for (size_t i = 0; i < page.frames.size(); ++i) {
      if (i > 0) out += ",";
      // tenths is written as stored, so a negative number in the JSON means held to the end.
      out += "{\"frame\":" + std::to_string(i) + ",\"objects\":" +
             std::to_string(page.frames[i].objects) + ",\"tenths\":" +
             std::to_string(page.frames[i].tenths) + ",";
      AppendScreen(out, page, page.frames[i].screen);
      out += "}";
    }
    out += "]";
  }
  out += "}\n";
  return out;
}

}  // namespace napcli
