// The vector kernel's drawing store: deep copies, record validation, layers, forced results,
// the call log, the dump, the extent chosen by the view calls and the size adjustment.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kernels/vextrel/vextrel_records.h"
#include "tests/support/nap_test_support.h"

namespace {

// A plain pair for the extent table below; its points are used two at a time, as the start and end
// of a line.
struct Pt {
  double x;
  double y;
};

// The zero fill comes first so that bytes the function does not set have a known value. The record
// size must be kLayerDescriptorBytes, or LayerAdd refuses the descriptor, as the Layers test shows
// with 100.
LayerDescriptor DefaultLayer() {
  LayerDescriptor d;
  std::memset(&d, 0, sizeof d);
  d.recordSize = kLayerDescriptorBytes;
  const char16_t name[] = u"Default Layer";
  // sizeof name counts the ending 0: 13 letters and the 0 are 14 units, 28 bytes.
  std::memcpy(d.name, name, sizeof name);
  d.word132 = 1;
  return d;
}

// The type argument is taken from the record's own header, so the two agree. A test that wants
// them to differ has to call ObjectAdd itself. The layer is null here.
template <class Record>
int32_t Add(DrawingRig& rig, const Record& r) {
  return ObjectAdd(rig.get(), nullptr, r.header.objectType, &r, 0);
}

// Two passes: the first, with no buffer, only gives the length; the second copies. The extra 1 in
// the size is room for the ending 0, which falls on the string's own terminator. Reading the
// length does not empty the log, or the second pass would find nothing.
std::string CallLog() {
  std::string s(VxCallLogRead(nullptr, 0), '\0');
  VxCallLogRead(s.data(), static_cast<uint32_t>(s.size()) + 1);
  return s;
}

TEST(VextrelStore, DeepCopySurvivesTheCallersArrays) {
  DrawingRig rig;
  auto vertices = std::make_unique<VertexEntry[]>(3);
  for (int i = 0; i < 3; ++i) vertices[i] = VxVertex(100 + i, 200 + i);
  const PolylineRecord line = VxMakePolyline(vertices.get(), 3);
  ASSERT_EQ(Add(rig, line), 1);
  auto text = std::make_unique<char16_t[]>(4);
  // Eight bytes are four units: A, B, the carriage return and the ending 0.
  std::memcpy(text.get(), u"AB\r", 8);
  const TextRecord label = VxMakeText(7, 21.25, text.get(), 12.25, 4);
  ASSERT_EQ(Add(rig, label), 1);
  // The filter frees both right after ObjectAdd; scribble and free them here.
  std::memset(vertices.get(), 0xEE, 3 * sizeof(VertexEntry));
  vertices.reset();
  std::memset(text.get(), 0xEE, 8);
  text.reset();

  ASSERT_EQ(rig.ObjectCount(), 2);
  const auto* p = rig.Object<PolylineRecord>(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->header.recordSize, sizeof(PolylineRecord));
  EXPECT_EQ(p->vertexCount, 3);
  for (int i = 0; i < 3; ++i) {
    const VertexEntry v = p->vertices[i];   // packed doubles: copied out before comparing
    // The EXPECT macros bind their arguments to references, which a packed member does not allow;
    // double{...} makes a temporary to bind instead.
    EXPECT_EQ(double{v.x}, 100 + i);
    EXPECT_EQ(double{v.y}, 200 + i);
  }
  const auto* t = rig.Object<TextRecord>(1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::u16string(t->text), u"AB\r");
  EXPECT_EQ(t->alignment, 4);
  EXPECT_EQ(double{t->charHeight}, 12.25);
  EXPECT_EQ(rig.TypeOf(1), kObjectText);
  // Two objects have the indexes 0 and 1, so 2 is the first one past the end; both ends of the
  // range give null.
  EXPECT_EQ(VxObjectAt(rig.get(), 2), nullptr);
  EXPECT_EQ(VxObjectAt(rig.get(), -1), nullptr);
}

// Kinds without pointers are compared byte for byte with what was handed in. The polygon cannot
// be, since its vertices pointer must differ from the caller's, so its fields are checked one by
// one.
TEST(VextrelStore, EveryKindIsCopiedWhole) {
  DrawingRig rig;
  VertexEntry v[2] = {VxVertex(1, 2), VxVertex(3, 4)};
  const LineRecord line = VxMakeLine(1, 2, 3, 4, {0x331122, 5, 1, 3});
  const RectangleRecord rect = VxMakeRectangle(1, 2, 3, 4, {}, {true, 0x00FF00});
  const PolygonRecord poly = VxMakePolygon(v, 2);
  const CircleRecord circle = VxMakeCircle(5, 6, 7);
  const ArcRecord arc = VxMakeArc(5, 6, 7, 30, -90);
  const FilledArcRecord filled = VxMakeFilledArc(5, 6, 7, 30, 90);
  ASSERT_EQ(Add(rig, line), 1);
  ASSERT_EQ(Add(rig, rect), 1);
  ASSERT_EQ(Add(rig, poly), 1);
  ASSERT_EQ(Add(rig, circle), 1);
  ASSERT_EQ(Add(rig, arc), 1);
  ASSERT_EQ(Add(rig, filled), 1);
  EXPECT_EQ(std::memcmp(rig.Object<LineRecord>(0), &line, sizeof line), 0);
  EXPECT_EQ(std::memcmp(rig.Object<RectangleRecord>(1), &rect, sizeof rect), 0);
  EXPECT_NE(rig.Object<PolygonRecord>(2)->vertices, v);   // the kernel's own copy
  EXPECT_EQ(rig.Object<PolygonRecord>(2)->word280, 1u);
  EXPECT_EQ(std::memcmp(rig.Object<CircleRecord>(3), &circle, sizeof circle), 0);
  EXPECT_EQ(std::memcmp(rig.Object<ArcRecord>(4), &arc, sizeof arc), 0);
  EXPECT_EQ(std::memcmp(rig.Object<FilledArcRecord>(5), &filled, sizeof filled), 0);
}

// The cases go straight to ObjectAdd, because Add would take the type from the record and hide a
// mismatch between the two. One rig serves the whole table, so an object wrongly kept by one case
// shows in the count.
TEST(VextrelStore, RefusesBadRecords) {
  VertexEntry v[1] = {VxVertex(1, 1)};
  struct Case {
    const char* name;
    uint32_t type;               // the argument
    // Held as bytes so that records of different kinds fit one table. Only the record is copied: a
    // vertices pointer inside it still points at v, which therefore has to outlive the loop.
    std::vector<unsigned char> record;
  };
  auto bytes = [](const auto& r) {
    const auto* p = reinterpret_cast<const unsigned char*>(&r);
    return std::vector<unsigned char>(p, p + sizeof r);
  };
  LineRecord shortLine = VxMakeLine(0, 0, 1, 1);
  shortLine.header.recordSize = 148;
  LineRecord wrongType = VxMakeLine(0, 0, 1, 1);
  wrongType.header.objectType = kObjectRectangle;
  auto unknown = VxMakeLine(0, 0, 1, 1);
  // The header and the argument both say 5 in this case, so the refusal comes from the type being
  // unknown and not from the two disagreeing.
  unknown.header.objectType = 5;
  const Case cases[] = {
      {"unknown type", 5, bytes(unknown)},
      {"record size not the kind's", kObjectLine, bytes(shortLine)},
      {"type in the record differs", kObjectLine, bytes(wrongType)},
      {"type argument differs", kObjectRectangle, bytes(VxMakeLine(0, 0, 1, 1))},
      {"negative vertex count", kObjectPolyline, bytes(VxMakePolyline(v, -1))},
      {"vertices missing", kObjectPolygon, bytes(VxMakePolygon(nullptr, 1))},
      {"text missing", kObjectText, bytes(VxMakeText(0, 0, nullptr, 10))},
  };
  DrawingRig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t r = ObjectAdd(rig.get(), nullptr, c.type, c.record.data(), 0);
    EXPECT_LT(r, 0);
    EXPECT_EQ(rig.ObjectCount(), 0);
  }
  // A null record is refused even though the type argument names a known kind.
  EXPECT_LT(ObjectAdd(rig.get(), nullptr, kObjectLine, nullptr, 0), 0);
  // A polyline without vertices is a record like any other.
  EXPECT_EQ(Add(rig, VxMakePolyline(nullptr, 0)), 1);
  EXPECT_EQ(rig.Object<PolylineRecord>(0)->vertices, nullptr);
}

// ObjectInit reports success but changes no byte, so a caller cannot rely on it to fill in a size
// or a type.
TEST(VextrelStore, ObjectInitLeavesTheRecord) {
  CircleRecord r;
  std::memset(&r, 0, sizeof r);
  EXPECT_EQ(ObjectInit(&r), 1);
  const CircleRecord zero = {};
  EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0);
  EXPECT_LT(ObjectInit(nullptr), 0);
}

// Three handles that no DrawingInit has set up go through the calls below. Those that return a
// signed result must give a negative one; the object lookup gives null and the dump a length of 0.
TEST(VextrelStore, NullAndUninitialisedDrawingsAreRefused) {
  DrawingHandle blank;
  std::memset(&blank, 0, sizeof blank);
  DrawingHandle garbage;
  // The fill leaves a store pointer made of 0x5A bytes. A call that trusted the magic and followed
  // that pointer would most likely crash, so the refusal has to come before the pointer is used.
  std::memset(&garbage, 0x5A, sizeof garbage);
  garbage.magic = kDrawingMagic;   // the magic alone does not make a drawing
  DrawingHandle* const drawings[] = {nullptr, &blank, &garbage};
  const LayerDescriptor layer = DefaultLayer();
  const LineRecord line = VxMakeLine(0, 0, 1, 1);
  const int32_t zeros[2] = {0, 0};
  for (DrawingHandle* d : drawings) {
    SCOPED_TRACE(d == nullptr ? "null" : d == &blank ? "zero-filled" : "garbage");
    LayerHandle h = nullptr;
    int32_t w = 10, hgt = 10;
    VxExtent e;
    EXPECT_LT(DrawingAfterInit(d), 0);
    EXPECT_LT(DrawingFree(d), 0);
    EXPECT_LT(LayerAdd(d, &layer, &h, 0), 0);
    EXPECT_LT(LayerSelect(d, &h), 0);
    EXPECT_LT(ObjectAdd(d, nullptr, kObjectLine, &line, 0), 0);
    EXPECT_LT(ViewPrepFirst(d, 0, 0), 0);
    EXPECT_LT(ViewPrepSecond(d, 0), 0);
    EXPECT_LT(ViewPrepThird(d, 0), 0);
    EXPECT_LT(ViewPrepPoint(d, zeros), 0);
    EXPECT_LT(PictureSizeAdjust(d, 2, &w, &hgt), 0);
    EXPECT_LT(DrawingPaint(nullptr, d, 1), 0);
    EXPECT_LT(VxObjectCount(d), 0);
    EXPECT_EQ(VxObjectAt(d, 0), nullptr);
    EXPECT_EQ(VxDumpDrawing(d, nullptr, 0), 0u);
    EXPECT_LT(VxDrawingExtent(d, &e), 0);
  }
}

// The life of one handle: zeroed, initialised, used, freed. After the free the same handle is
// refused by lookups as well as by a second DrawingFree.
TEST(VextrelStore, InitAndFree) {
  DrawingHandle d;
  std::memset(&d, 0, sizeof d);
  ASSERT_EQ(DrawingInit(&d), 1);
  EXPECT_EQ(d.magic, kDrawingMagic);
  EXPECT_NE(d.store, nullptr);
  EXPECT_EQ(VxObjectCount(&d), 0);
  EXPECT_EQ(DrawingAfterInit(&d), 1);
  const LineRecord line = VxMakeLine(0, 0, 1, 1);
  ASSERT_EQ(ObjectAdd(&d, nullptr, kObjectLine, &line, 0), 1);
  ASSERT_EQ(DrawingFree(&d), 1);
  EXPECT_LT(VxObjectCount(&d), 0);
  EXPECT_LT(DrawingFree(&d), 0);   // a second free is refused, not a double release
  EXPECT_LT(DrawingInit(nullptr), 0);
  // A copy of a live record is not the drawing.
  DrawingRig rig;
  // The copy has the same magic and the same store pointer as the live handle, yet it is refused:
  // the bytes alone do not identify a drawing, its address counts too.
  DrawingHandle copy = *rig.get();
  EXPECT_LT(VxObjectCount(&copy), 0);
}

// Lookups remember the last drawing they found; a free, in this thread or another, must still
// make the record a stranger, even when its bytes are put back as they were before the free.
TEST(VextrelStore, FreedRecordPutBackIsRefused) {
  const LineRecord line = VxMakeLine(0, 0, 1, 1);
  struct Case {
    const char* name;
    bool freeInOtherThread;
  };
  const Case cases[] = {{"freed here", false}, {"freed in another thread", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingHandle d;
    std::memset(&d, 0, sizeof d);
    ASSERT_EQ(DrawingInit(&d), 1);
    ASSERT_EQ(ObjectAdd(&d, nullptr, kObjectLine, &line, 0), 1);   // found and remembered
    DrawingHandle before;
    // Taken while the drawing is alive, so it holds a magic and a store pointer that were valid
    // until the free.
    std::memcpy(&before, &d, sizeof d);
    if (c.freeInOtherThread) {
      int32_t freed = 0;
      std::thread t([&] { freed = DrawingFree(&d); });
      // The join orders the free before the lookups that follow and makes the plain variable freed
      // readable here without a lock.
      t.join();
      ASSERT_EQ(freed, 1);
    } else {
      ASSERT_EQ(DrawingFree(&d), 1);
    }
    // Address and bytes now match the live drawing again, so only the kernel's own knowledge of
    // the free can tell the difference. A lookup that answered from what this thread remembers
    // would reach released memory.
    std::memcpy(&d, &before, sizeof d);
    EXPECT_LT(VxObjectCount(&d), 0);
    EXPECT_LT(ObjectAdd(&d, nullptr, kObjectLine, &line, 0), 0);
    EXPECT_LT(DrawingFree(&d), 0);
  }
}

// A record freed and initialised again, here or in another thread, while this thread's lookups
// still remember the first drawing: adds go to the new drawing only, which starts empty, and the
// first drawing's handle bytes put back are refused.
TEST(VextrelStore, RecordInitialisedAgainResolvesToTheNewDrawing) {
  const LineRecord line = VxMakeLine(0, 0, 1, 1);
  struct Case {
    const char* name;
    bool otherThread;    // the free and the new init happen in another thread
    bool otherDrawing;   // a lookup of another drawing comes between
  };
  const Case cases[] = {{"again here", false, false},
                        {"again in another thread", true, false},
                        {"again here, another drawing between", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingRig other;
    DrawingHandle d;
    std::memset(&d, 0, sizeof d);
    ASSERT_EQ(DrawingInit(&d), 1);
    ASSERT_EQ(ObjectAdd(&d, nullptr, kObjectLine, &line, 0), 1);
    // The first add finds the drawing and the second finds it again, so the remembered entry is in
    // use before the handle is freed.
    ASSERT_EQ(ObjectAdd(&d, nullptr, kObjectLine, &line, 0), 1);   // remembered
    DrawingHandle first;
    std::memcpy(&first, &d, sizeof d);
    // Free and init act on the same handle, so the address stays while the drawing behind it
    // changes. An entry remembered by address alone would lead to the old store.
    auto again = [&] {
      EXPECT_EQ(DrawingFree(&d), 1);
      EXPECT_EQ(DrawingInit(&d), 1);
    };
    if (c.otherThread) {
      std::thread t(again);
      t.join();
    } else {
      again();
    }
    // This lookup makes the other drawing the last one found, so the add to d below cannot rest on
    // what was remembered for d.
    if (c.otherDrawing) {
      ASSERT_EQ(ObjectAdd(other.get(), nullptr, kObjectLine, &line, 0), 1);
    }
    // The first drawing held two objects; a count of 2 here would mean that the old store was
    // still being reached.
    EXPECT_EQ(VxObjectCount(&d), 0);
    ASSERT_EQ(ObjectAdd(&d, nullptr, kObjectLine, &line, 0), 1);
    EXPECT_EQ(VxObjectCount(&d), 1);
    EXPECT_EQ(VxObjectCount(other.get()), c.otherDrawing ? 1 : 0);
    // The store may come back at the old address; only then do the first bytes name it.
    if (first.store != d.store) {
      // The live handle is set aside and put back after the refused add. Left with the first bytes
      // in it, d would be refused by the DrawingFree at the end and the new drawing would never be
      // released.
      DrawingHandle current;
      std::memcpy(&current, &d, sizeof d);
      std::memcpy(&d, &first, sizeof d);
      EXPECT_LT(ObjectAdd(&d, nullptr, kObjectLine, &line, 0), 0);
      std::memcpy(&d, &current, sizeof d);
    }
    EXPECT_EQ(DrawingFree(&d), 1);
  }
}

// Forcings and the call log set in another thread reach the next call of this one, after many
// calls that took the path for nothing forced.
TEST(VextrelStore, InstrumentsSetInAnotherThreadApplyToTheNextCall) {
  struct Case {
    const char* name;
    VxOperation op;
    int32_t forced;
  };
  const Case cases[] = {{"ObjectInit", kVxOpObjectInit, -9}, {"ObjectAdd", kVxOpObjectAdd, -8}};
  const LineRecord line = VxMakeLine(0, 0, 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingRig rig;
    // Either operation returns 1 when nothing is forced, so any other value comes from the
    // forcing.
    auto call = [&]() -> int32_t {
      CircleRecord r = {};
      return c.op == kVxOpObjectInit ? ObjectInit(&r)
                                     : ObjectAdd(rig.get(), nullptr, kObjectLine, &line, 0);
    };
    for (int i = 0; i < 100; ++i) ASSERT_EQ(call(), 1);
    const int32_t objects = rig.ObjectCount();
    // The count of 1 means the very next call. That call returns the forced value and adds no
    // object, and the one after it is back to 1, so a forcing is used up once.
    std::thread([&] { VxForceResult(c.op, 1, c.forced); }).join();
    EXPECT_EQ(call(), c.forced);
    EXPECT_EQ(rig.ObjectCount(), objects);
    EXPECT_EQ(call(), 1);
    std::thread([] { VxCallLogEnable(1); }).join();
    EXPECT_EQ(call(), 1);
    std::thread([] { VxCallLogEnable(0); }).join();
    EXPECT_EQ(call(), 1);   // not logged
    // Just the call made between switching on and off is listed, and the log can still be read
    // once it is off. The first case's line is absent from the second's log, so it starts afresh
    // between them.
    EXPECT_EQ(CallLog(),
              c.op == kVxOpObjectInit ? "ObjectInit() -> 1\n" : "ObjectAdd(0, 2, 0) -> 1\n");
  }
}

// Text is kept as the 16-bit units handed in, up to the 0: beyond ASCII, surrogates paired or
// lone, the largest unit, and runs longer than a chunk of the drawing's arena.
TEST(VextrelStore, TextKeepsEveryUnit) {
  struct Case {
    const char* name;
    // No case has a 0 inside the text: the kernel reads up to the first 0, and so does the
    // u16string built from its copy for the comparison.
    std::u16string text;
  };
  const Case cases[] = {
      {"empty", u""},
      {"Latin-1 and CJK", u"\u00e9\u00ff\u4e2d\u6587"},
      {"surrogate pair", u"a\xD83D\xDE00z"},
      {"lone surrogates and the largest unit", u"\xDC00\xD800\xFFFF\x0100"},
      {"control characters", u"\x01\x1F\x7F\x9F\r\n"},
      {"longer than a chunk", std::u16string(3000, u'\u0416')},
  };
  DrawingRig rig;
  // Each case adds one object to the shared rig, so the case's index is also the object's index.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    auto text = std::make_unique<char16_t[]>(c.text.size() + 1);
    std::memcpy(text.get(), c.text.c_str(), (c.text.size() + 1) * sizeof(char16_t));
    const TextRecord label = VxMakeText(1, 2, text.get(), 10);
    ASSERT_EQ(Add(rig, label), 1);
    std::memset(text.get(), 0xEE, (c.text.size() + 1) * sizeof(char16_t));
    text.reset();
    const auto* t = rig.Object<TextRecord>(static_cast<int32_t>(i));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::u16string(t->text), c.text);
    // Every other byte of the record as handed in.
    TextRecord kept;
    std::memcpy(&kept, t, sizeof kept);
    // The text pointer is the one field meant to differ from the caller's record. Setting it equal
    // lets a single memcmp cover the rest.
    kept.text = label.text;
    EXPECT_EQ(std::memcmp(&kept, &label, sizeof kept), 0);
  }
  // Each earlier copy is still whole after the later ones.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(std::u16string(rig.Object<TextRecord>(static_cast<int32_t>(i))->text),
              cases[i].text);
  }
}

// Vertex arrays of every size, small ones and ones larger than a chunk of the arena between
// them, are copied whole and stay whole as more objects come.
TEST(VextrelStore, VertexArraysOfEverySizeStayWhole) {
  // Small arrays stand before, between and after the large ones, so the arena has to go on serving
  // small requests once a large array has been placed.
  const int32_t counts[] = {1, 2, 7, 200, 3, 5000, 1};
  DrawingRig rig;
  std::vector<std::vector<VertexEntry>> handed;
  for (size_t k = 0; k < std::size(counts); ++k) {
    SCOPED_TRACE(counts[k]);
    std::vector<VertexEntry> v;
    // The values depend on the array as well as the vertex, so a mix-up shows: for k = 3 and i = 2
    // the vertex is (4, -3.25). Halves and quarters are exact in a double, which the memcmp
    // further down needs.
    for (int32_t i = 0; i < counts[k]; ++i) v.push_back(VxVertex(i * 0.5 + k, -i - 1.25));
    const PolygonRecord poly = VxMakePolygon(v.data(), counts[k], {}, {true, 0x123456});
    ASSERT_EQ(Add(rig, poly), 1);
    // A line follows each polygon, so polygons have the even indexes 2k and lines the odd ones 2k
    // + 1; for k = 3 these are 6 and 7. The lines also show whether a vertex array ran over its
    // neighbour.
    ASSERT_EQ(Add(rig, VxMakeLine(k, 0, 0, k)), 1);
    const auto* p = rig.Object<PolygonRecord>(static_cast<int32_t>(2 * k));
    PolygonRecord kept;
    std::memcpy(&kept, p, sizeof kept);
    kept.vertices = poly.vertices;
    EXPECT_EQ(std::memcmp(&kept, &poly, sizeof kept), 0);
    // The test's own copy is kept before the caller's array is overwritten; the loop at the end
    // compares the kernel's vertices with it.
    handed.push_back(v);
    std::fill(v.begin(), v.end(), VxVertex(99, 99));
  }
  for (size_t k = 0; k < std::size(counts); ++k) {
    SCOPED_TRACE(counts[k]);
    const auto* p = rig.Object<PolygonRecord>(static_cast<int32_t>(2 * k));
    ASSERT_EQ(p->vertexCount, counts[k]);
    const size_t bytes = handed[k].size() * sizeof(VertexEntry);
    EXPECT_EQ(std::memcmp(p->vertices, handed[k].data(), bytes), 0);
    const auto* l = rig.Object<LineRecord>(static_cast<int32_t>(2 * k + 1));
    EXPECT_EQ(double{l->start.x}, static_cast<double>(k));
  }
}

// Freed drawings hand their arena chunks to the next drawings: those see only their own
// objects, whole, however many chunks the earlier ones filled.
TEST(VextrelStore, DrawingsAfterFreedOnesSeeOnlyTheirOwnObjects) {
  // Large and small drawings alternate, so a small one comes after a large one has been freed, and
  // the second round begins with earlier chunks already given back.
  const int32_t kObjects[] = {20000, 3, 9000, 1};
  for (int round = 0; round < 2; ++round) {
    for (int32_t count : kObjects) {
      SCOPED_TRACE(count);
      DrawingRig rig;
      for (int32_t i = 0; i < count; ++i) {
        // The coordinates carry index, count and round, so an object left over from an earlier
        // drawing is recognised. Object 97 of the 9000 in round 1 is the line (97,9000)-(-97,1).
        ASSERT_EQ(Add(rig, VxMakeLine(i, count, -i, round)), 1);
      }
      ASSERT_EQ(rig.ObjectCount(), count);
      // A sample is enough to meet many chunks: of 20000 objects, 207 are read, the last being
      // number 19982.
      for (int32_t i = 0; i < count; i += 97) {
        LineRecord l;   // packed records: copied out before their doubles are read
        std::memcpy(&l, rig.Object<LineRecord>(i), sizeof l);
        ASSERT_EQ(double{l.start.x}, i);
        ASSERT_EQ(double{l.start.y}, count);
        ASSERT_EQ(double{l.end.x}, -i);
        ASSERT_EQ(double{l.end.y}, round);
      }
    }
  }
}

TEST(VextrelStore, Layers) {
  DrawingRig rig;
  const LayerDescriptor d = DefaultLayer();
  LayerHandle layer = nullptr;
  ASSERT_EQ(LayerAdd(rig.get(), &d, &layer, 0), 1);
  EXPECT_NE(layer, nullptr);
  EXPECT_EQ(LayerSelect(rig.get(), &layer), 1);
  EXPECT_EQ(VxLayerCount(rig.get()), 1);
  char name[32];
  // The result is the length without the ending 0: 13 for "Default Layer". For an index past the
  // last layer it is 0.
  EXPECT_EQ(VxLayerName(rig.get(), 0, name, sizeof name), 13u);
  EXPECT_STREQ(name, "Default Layer");
  EXPECT_EQ(VxLayerName(rig.get(), 1, name, sizeof name), 0u);
  // Objects may name the layer or none.
  const LineRecord line = VxMakeLine(0, 0, 1, 1);
  EXPECT_EQ(ObjectAdd(rig.get(), layer, kObjectLine, &line, 0), 1);
  EXPECT_EQ(ObjectAdd(rig.get(), nullptr, kObjectLine, &line, 0), 1);

  // Refusals: descriptor, handle address, a layer of another drawing.
  LayerDescriptor bad = d;
  bad.recordSize = 100;
  EXPECT_LT(LayerAdd(rig.get(), &bad, &layer, 0), 0);
  EXPECT_LT(LayerAdd(rig.get(), nullptr, &layer, 0), 0);
  EXPECT_LT(LayerAdd(rig.get(), &d, nullptr, 0), 0);
  // The foreign handle is a valid one, only for a different drawing, so refusing it takes a check
  // of which drawing a layer belongs to and not just a null test.
  DrawingRig other;
  LayerHandle foreign = nullptr;
  ASSERT_EQ(LayerAdd(other.get(), &d, &foreign, 0), 1);
  EXPECT_LT(LayerSelect(rig.get(), &foreign), 0);
  EXPECT_LT(LayerSelect(rig.get(), nullptr), 0);
  EXPECT_LT(ObjectAdd(rig.get(), foreign, kObjectLine, &line, 0), 0);
  // Two objects and one layer are what the accepted calls made; the refused ones in between left
  // nothing behind.
  EXPECT_EQ(rig.ObjectCount(), 2);
  EXPECT_EQ(VxLayerCount(rig.get()), 1);
}

// A page may add a layer per frame: LayerSelect finds any of many by its handle (in constant
// time), the objects after it land in that layer, and a null handle is refused.
TEST(VextrelStore, SelectsAnyOfManyLayers) {
  DrawingRig rig;
  const LayerDescriptor d = DefaultLayer();
  std::vector<LayerHandle> layers(1000, nullptr);
  for (LayerHandle& h : layers) ASSERT_EQ(LayerAdd(rig.get(), &d, &h, 0), 1);
  const LineRecord line = VxMakeLine(0, 0, 1, 1);
  // The last, the first and one in the middle. Starting with 999 means that later picks go back to
  // older layers, so the choice cannot simply be the newest.
  for (const int32_t pick : {999, 0, 500}) {
    ASSERT_EQ(LayerSelect(rig.get(), &layers[static_cast<size_t>(pick)]), 1);
    ASSERT_EQ(ObjectAdd(rig.get(), nullptr, kObjectLine, &line, 0), 1);
    // The add above passes a null layer, so the object falls into the selected one; VxObjectLayer
    // names that layer by its index in the order of adding.
    EXPECT_EQ(VxObjectLayer(rig.get(), rig.ObjectCount() - 1), pick);
  }
  LayerHandle none = nullptr;
  // The address is valid here and the handle it points to is null; the Layers test covers the null
  // address.
  EXPECT_LT(LayerSelect(rig.get(), &none), 0);
}

// The forced values are negative, zero and positive, and each comes back unchanged. Object and
// layer counts around the forced call show that it did no work.
TEST(VextrelStore, ForcedResultsSkipTheWork) {
  struct Case {
    const char* name;
    VxOperation op;
    int32_t forced;
  };
  const Case cases[] = {{"DrawingInit", kVxOpDrawingInit, -7},
                        {"LayerAdd", kVxOpLayerAdd, 0},
                        {"ObjectInit", kVxOpObjectInit, 0},
                        {"ObjectAdd", kVxOpObjectAdd, -3},
                        {"ViewPrepThird", kVxOpViewPrepThird, 5}};
  const LayerDescriptor layer = DefaultLayer();
  const LineRecord line = VxMakeLine(0, 0, 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingHandle d;
    std::memset(&d, 0, sizeof d);
    auto call = [&]() -> int32_t {
      LayerHandle h = nullptr;
      CircleRecord r = {};
      switch (c.op) {
        case kVxOpDrawingInit: {
          // The drawing d is already live, so DrawingInit gets a fresh handle. It is freed only if
          // its magic was set, because a forced init leaves the handle zero and there is nothing
          // to release.
          DrawingHandle fresh;
          std::memset(&fresh, 0, sizeof fresh);
          const int32_t res = DrawingInit(&fresh);
          if (fresh.magic != 0) (void)DrawingFree(&fresh);
          return res;
        }
        case kVxOpLayerAdd: return LayerAdd(&d, &layer, &h, 0);
        case kVxOpObjectInit: return ObjectInit(&r);
        case kVxOpObjectAdd: return ObjectAdd(&d, nullptr, kObjectLine, &line, 0);
        case kVxOpViewPrepThird: return ViewPrepThird(&d, 0);
      }
      // Reached only by an operation missing from the switch; the 0 then fails the first check for
      // 1.
      return 0;
    };
    ASSERT_EQ(DrawingInit(&d), 1);
    // The 2 aims at the second call from here, so the three calls below give 1, the forced value
    // and 1 again.
    VxForceResult(c.op, 2, c.forced);
    EXPECT_EQ(call(), 1);
    // Counted after the first call, which may itself have added an object or a layer, so that the
    // comparison covers the forced call alone.
    const int32_t objects = VxObjectCount(&d);
    const int32_t layers = VxLayerCount(&d);
    EXPECT_EQ(call(), c.forced);
    EXPECT_EQ(VxObjectCount(&d), objects);   // the forced call did nothing
    EXPECT_EQ(VxLayerCount(&d), layers);
    EXPECT_EQ(call(), 1);
    // nth 0 clears what is pending.
    VxForceResult(c.op, 1, c.forced);
    // Operation 0 matches none of the cases, yet the forcing just set for c.op is gone afterwards:
    // the clearing is not limited to the operation named.
    VxForceResult(0, 0, 0);
    EXPECT_EQ(call(), 1);
    ASSERT_EQ(DrawingFree(&d), 1);
  }
}

// A caller that frees whenever the magic is set can rely on this: after a forced failure both
// magic and store are still zero.
TEST(VextrelStore, ForcedDrawingInitLeavesTheRecordZero) {
  DrawingHandle d;
  std::memset(&d, 0, sizeof d);
  VxForceResult(kVxOpDrawingInit, 1, -1);
  EXPECT_EQ(DrawingInit(&d), -1);
  EXPECT_EQ(d.magic, 0u);
  EXPECT_EQ(d.store, nullptr);
}

TEST(VextrelStore, CallLogInOrder) {
  DrawingRig rig;
  const LayerDescriptor d = DefaultLayer();
  // Switched on after the rig has been built, so the log expected below begins with LayerAdd and
  // not with the making of the drawing.
  VxCallLogEnable(1);
  LayerHandle layer = nullptr;
  (void)LayerAdd(rig.get(), &d, &layer, 0);
  (void)LayerSelect(rig.get(), &layer);
  LineRecord line = VxMakeLine(0, 0, 1, 1);
  (void)ObjectInit(&line);
  (void)ObjectAdd(rig.get(), nullptr, kObjectLine, &line, 0);
  (void)ObjectAdd(rig.get(), nullptr, kObjectCircle, &line, 0);
  (void)ViewPrepFirst(rig.get(), 0, 0);
  (void)ViewPrepSecond(rig.get(), 0);
  (void)ViewPrepThird(rig.get(), 0);
  int32_t w = 1024, h = 1024;
  (void)PictureSizeAdjust(rig.get(), 2, &w, &h);
  const int32_t zeros[2] = {0, 0};
  (void)ViewPrepPoint(rig.get(), zeros);
  VxCallLogEnable(0);
  (void)ViewPrepThird(rig.get(), 0);   // not logged
  // Refused calls are logged with their result too: the line record passed as a circle gives -4.
  // The second number of ObjectAdd is the type argument, 2 for a line and 8 for a circle.
  // PictureSizeAdjust also logs the size it settled on: 1024 wide on a 256 x 200 shape gives 1024
  // x 200 / 256 = 800.
  EXPECT_EQ(CallLog(),
            "LayerAdd(\"Default Layer\", 0) -> 1\n"
            "LayerSelect() -> 1\n"
            "ObjectInit() -> 1\n"
            "ObjectAdd(0, 2, 0) -> 1\n"
            "ObjectAdd(0, 8, 0) -> -4\n"
            "ViewPrepFirst(0, 0) -> 1\n"
            "ViewPrepSecond(0) -> 1\n"
            "ViewPrepThird(0) -> 1\n"
            "PictureSizeAdjust(2) -> 1 1024x800\n"
            "ViewPrepPoint(0, 0) -> 1\n");
}

// Records made without a pen or brush show the helpers' defaults in the expected text. A colour
// word is printed as its six hex digits in the order they stand in the word.
TEST(VextrelStore, DumpOneLinePerObject) {
  DrawingRig rig;
  VertexEntry v[3] = {VxVertex(0, 0), VxVertex(10, 0), VxVertex(5, 8.5)};
  ASSERT_EQ(Add(rig, VxMakeLine(1, 2, 3, 4, {0x331122, 5, 1, 3})), 1);
  ASSERT_EQ(Add(rig, VxMakeRectangle(0, 0, 20, 10, {}, {true, 0x00FF00})), 1);
  ASSERT_EQ(Add(rig, VxMakePolyline(v, 3)), 1);
  ASSERT_EQ(Add(rig, VxMakePolygon(v, 3, {0xFF0000, 2, 1, 0})), 1);
  ASSERT_EQ(Add(rig, VxMakeCircle(50, 60, 7.5)), 1);
  ASSERT_EQ(Add(rig, VxMakeArc(50, 60, 7, 30, -90)), 1);
  ASSERT_EQ(Add(rig, VxMakeFilledArc(50, 60, 7, 30, 90)), 1);
  // One text meets each kind of output: a plain letter, a letter beyond ASCII written as UTF-8 (C3
  // A9), the quote, CR and LF with a backslash, and another control character as \x01.
  ASSERT_EQ(Add(rig, VxMakeText(7, 21.25, u"H\u00e9\"\r\n\x01", 12.25, 4)), 1);
  EXPECT_EQ(rig.Dump(),
            "line (1,2)-(3,4) pen #331122 w5 m1 s3\n"
            "rect (0,0)-(20,10) pen #FFFFFF w1 m1 s0 brush #00FF00\n"
            "polyline 3 (0,0) (10,0) (5,8.5) pen #FFFFFF w1 m1 s0\n"
            "polygon 3 (0,0) (10,0) (5,8.5) pen #FF0000 w2 m1 s0 brush none\n"
            "circle c(50,60) r7.5 pen #FFFFFF w1 m1 s0 brush none\n"
            "arc c(50,60) r7 a30 sweep-90 pen #FFFFFF w1 m1 s0\n"
            "filledarc c(50,60) r7 a30 sweep90 pen #FFFFFF w1 m1 s0 brush #FFFFFF\n"
            "text (7,21.25) h12.25 align4 \"H\xC3\xA9\\\"\\r\\n\\x01\" pen #FFFFFF w1 m1 s2\n");
  // A short buffer gets a cut, 0-terminated copy and the full length.
  char buf[5];
  // The full length comes back even when the copy is cut, so a caller can size a buffer and ask
  // again, as CallLog does with the log.
  EXPECT_EQ(VxDumpDrawing(rig.get(), buf, sizeof buf), rig.Dump().size());
  EXPECT_STREQ(buf, "line");
}

// Extent: the screen of the operand length that holds most of the drawing.
TEST(VextrelStore, ExtentIsTheScreenThatHoldsTheDrawing) {
  struct Case {
    const char* name;
    std::vector<Pt> points;   // added as lines between consecutive pairs (or one circle)
    VxExtent want;
  };
  // Pages are 2^(3L-1) wide and 25/32 of that high: 4, 32, 256, 2048, 16384. The margin is an
  // eighth of each side, so the 32 x 25 page takes x from -4 to 36: 36 fits and 36.5 goes on to
  // 256. One of six points outside is tolerated; with two of six, the choice moves up to a page
  // that holds them.
  const Case cases[] = {
      {"points in a 256 x 200 page", {{10, 10}, {250, 190}}, {0, 0, 256, 200}},
      {"a 32-wide page (L = 2)", {{1, 1}, {30, 24}}, {0, 0, 32, 25}},
      {"a 4-wide page (L = 1)", {{0, 0}, {3, 3}}, {0, 0, 4, 3.125}},
      {"margins of an eighth still fit", {{-4, -3}, {36, 28}}, {0, 0, 32, 25}},
      {"just past the margin", {{0, 0}, {36.5, 10}}, {0, 0, 256, 200}},
      {"one outlier in five points", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5000, 5000}, {6, 6}},
       {0, 0, 32, 25}},
      {"two outliers in six points", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5000, 5000}, {-900, 0}},
       {0, 0, 16384, 12800}},
      {"an L = 4 page", {{0, 0}, {2000, 1500}}, {0, 0, 2048, 1600}},
      {"nothing fits: bounding box", {{-2e7, 5}, {3e7, 8}}, {-2e7, 5, 3e7, 8}},
      {"nothing fits, one point: widened", {{-2e7, 7}, {-2e7, 7}}, {-2e7 - 0.5, 6.5, -2e7 + 0.5, 7.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingRig rig;
    for (size_t i = 0; i + 1 < c.points.size(); i += 2) {
      const Pt& a = c.points[i];
      const Pt& b = c.points[i + 1];
      ASSERT_EQ(Add(rig, VxMakeLine(a.x, a.y, b.x, b.y)), 1);
    }
    // The view call chooses the extent, so it comes after the last add and before the reading.
    ASSERT_EQ(ViewPrepThird(rig.get(), 0), 1);
    VxExtent e;
    ASSERT_EQ(VxDrawingExtent(rig.get(), &e), 1);
    EXPECT_EQ(e.minX, c.want.minX);
    EXPECT_EQ(e.minY, c.want.minY);
    EXPECT_EQ(e.maxX, c.want.maxX);
    EXPECT_EQ(e.maxY, c.want.maxY);
  }
}

TEST(VextrelStore, ExtentCountsEveryKindsPoints) {
  // Centres and text positions count, radii and heights do not.
  DrawingRig rig;
  // The centre (20,20) and the text position (2,24) both lie on the 32 x 25 page. Counting the
  // radius of 5000 or the height of 900 would lead to a much larger one.
  ASSERT_EQ(Add(rig, VxMakeCircle(20, 20, 5000)), 1);
  ASSERT_EQ(Add(rig, VxMakeText(2, 24, u"A", 900)), 1);
  VxExtent e;
  ASSERT_EQ(ViewPrepThird(rig.get(), 0), 1);
  ASSERT_EQ(VxDrawingExtent(rig.get(), &e), 1);
  EXPECT_EQ(e.maxX, 32);
  // An empty drawing frames as the usual page; so does one of NaN points only.
  DrawingRig empty;
  ASSERT_EQ(ViewPrepThird(empty.get(), 0), 1);
  ASSERT_EQ(VxDrawingExtent(empty.get(), &e), 1);
  EXPECT_EQ(e.maxX, 256);
  EXPECT_EQ(e.maxY, 200);
  const double nan = std::nan("");
  // The second point has a usable y of 1 but a NaN x, and the point as a whole is left out.
  ASSERT_EQ(Add(empty, VxMakeLine(nan, nan, nan, 1)), 1);
  ASSERT_EQ(ViewPrepThird(empty.get(), 0), 1);
  ASSERT_EQ(VxDrawingExtent(empty.get(), &e), 1);
  EXPECT_EQ(e.maxX, 256);
  EXPECT_EQ(e.maxY, 200);
}

TEST(VextrelStore, PictureSizeAdjust) {
  struct Case {
    const char* name;
    double maxX;   // a line from (1, 1) to (maxX - 1, maxY - 1) picks the page
    double maxY;
    int32_t sizeMode, w, h;
    int32_t wantW, wantH;
  };
  // The page's shape is fitted inside the request. A request of 2000 x 400 is limited by its
  // height: 400 x 256 / 200 = 512 wide. A width of 1001 gives 782.03, cut to 782. A height of 1
  // gives 1.28, cut to 1.
  const Case cases[] = {
      {"usual page, square request", 256, 200, 2, 1024, 1024, 1024, 800},
      {"usual page, wide request", 256, 200, 0, 2000, 400, 512, 400},
      {"size mode 1 leaves the request", 256, 200, 1, 333, 77, 333, 77},
      {"below 1 counts as 1", 256, 200, 2, 0, -5, 1, 1},
      {"tiny height: at least 1", 256, 200, 2, 1000, 1, 1, 1},
      {"floor of the other side", 256, 200, 2, 1001, 1001, 1001, 782},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingRig rig;
    ASSERT_EQ(Add(rig, VxMakeLine(1, 1, c.maxX - 1, c.maxY - 1)), 1);
    int32_t w = c.w, h = c.h;
    // No view call comes first: the size follows the objects added so far, so PictureSizeAdjust
    // does not depend on ViewPrepThird.
    ASSERT_EQ(PictureSizeAdjust(rig.get(), c.sizeMode, &w, &h), 1);
    EXPECT_EQ(w, c.wantW);
    EXPECT_EQ(h, c.wantH);
  }
  DrawingRig rig;
  int32_t w = 10;
  EXPECT_LT(PictureSizeAdjust(rig.get(), 2, &w, nullptr), 0);
  // A tall bounding box: the width follows the height.
  ASSERT_EQ(Add(rig, VxMakeLine(-1e8, 0, -1e8 + 100, 1e8)), 1);
  int32_t tw = 500, th = 500;
  ASSERT_EQ(PictureSizeAdjust(rig.get(), 2, &tw, &th), 1);
  EXPECT_EQ(th, 500);
  EXPECT_EQ(tw, 1);
}

TEST(VextrelStore, DrawingsInThreadsAreIndependent) {
  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  // Sized before the threads start and never resized; each thread writes only its own element, so
  // no lock is needed, and the values are read after the joins.
  std::vector<int32_t> counts(kThreads, 0);
  // With the log on, the eight threads also write to the shared log at the same time. Its content
  // is not checked, since the order of their lines is not fixed.
  VxCallLogEnable(1);
  for (int t = 0; t < kThreads; ++t) {
    // The number t is captured by value because the loop goes on changing it while the thread
    // runs.
    threads.emplace_back([t, &counts] {
      DrawingHandle d;
      std::memset(&d, 0, sizeof d);
      // A failed init leaves this thread's count at 0, which the check after the joins reports.
      if (DrawingInit(&d) != 1) return;
      const LayerDescriptor layer = DefaultLayer();
      LayerHandle h = nullptr;
      (void)LayerAdd(&d, &layer, &h, 0);
      (void)LayerSelect(&d, &h);
      // The number of rounds differs by thread, so objects landing in the wrong drawing change a
      // count: thread 3 makes 203 rounds of two objects, 406 in all.
      for (int i = 0; i < 200 + t; ++i) {
        VertexEntry v[2] = {VxVertex(i, t), VxVertex(i + 1, t)};
        LineRecord line = VxMakeLine(0, 0, i, t);
        PolylineRecord poly = VxMakePolyline(v, 2);
        (void)ObjectInit(&line);
        (void)ObjectAdd(&d, nullptr, kObjectLine, &line, 0);
        (void)ObjectAdd(&d, nullptr, kObjectPolyline, &poly, 0);
      }
      (void)ViewPrepThird(&d, 0);
      counts[t] = VxObjectCount(&d);
      (void)DrawingFree(&d);
    });
  }
  for (auto& th : threads) th.join();
  VxCallLogEnable(0);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(counts[t], 2 * (200 + t));
}

}  // namespace
