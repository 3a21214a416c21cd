#include "pubdata/reports/trigger_blocks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "support/string_list_of.h"

namespace {

using testing_support::StringListOf;

TriggerResourceList Block(const char* name, std::initializer_list<const char*> values) {
  TriggerResourceList block(name);
  unsigned int order = 0;
  for (const char* value : values) block.Add(TriggerResource(name, "menu", value, order++));
  return block;
}

// Blocks A (empty), B (b1, b2) and C (c1), or B and C alone.
TriggerBlockList Blocks(bool withEmptyFirst) {
  TriggerBlockList blocks;
  if (withEmptyFirst) blocks.Add(Block("A", {}));
  blocks.Add(Block("B", {"b1", "b2"}));
  blocks.Add(Block("C", {"c1"}));
  return blocks;
}

// The resources of the walk: a start on an empty first block steps on to the first resource.
template <class Visit>
void Walk(const TriggerBlockList& blocks, Visit visit) {
  TriggerBlockList::ResourceCursor cursor(blocks);
  if (!cursor.Valid()) ++cursor;
  for (; cursor.Valid(); ++cursor) visit(cursor());
}

std::string At(const TriggerBlockList::ResourceCursor& cursor) {
  return cursor.Valid() ? cursor().Value().c_str() : "(not valid)";
}

TEST(TriggerBlocks, ResourcesPairParametersWithTheirKinds) {
  const TriggerResource plain("set", "caption", "Title", 0);
  EXPECT_EQ(plain.Count(), 0u);
  const TriggerResource played("set", "menu", "File", StringListOf({"abc", "Open"}), StringListOf({"string", "label"}), 2);
  ASSERT_EQ(played.Count(), 2u);
  EXPECT_EQ(played[0], "string=abc");
  EXPECT_EQ(played[1], "label=Open");
  EXPECT_EQ(played.Param(1), "Open");
  EXPECT_EQ(played.Order(), 2u);
  EXPECT_FATAL(played.Param(2), "i < Count()");
  const TriggerResource uneven("set", "menu", "File", StringListOf({"a"}), StringListOf({}), 0);
  EXPECT_FATAL(uneven.Count(), "params.Count() == param_types.Count()");
}

TEST(TriggerBlocks, AResourceStreamsItsFieldsInOrder) {
  const TriggerResource resource("s", "t", "v", StringListOf({"abc"}), StringListOf({"string"}), 3);
  XDRInStream sink;
  sink << resource;
  EXPECT_EQ(testing_bytes::Hex(sink), "00 00 FF 00 00 00 00 02 "
                                      "00 00 00 01 73 00 00 00 00 00 00 01 74 00 00 00 00 00 00 01 76 00 00 00 "
                                      "00 00 00 03 "
                                      "00 00 00 01 00 00 00 03 61 62 63 00 "
                                      "00 00 00 01 00 00 00 06 73 74 72 69 6E 67 00 00");
  TriggerResource old(resource);
  old.ForceLoadVersion(1);
  XDRInStream again;
  again << old;
  XDROutStream source(again);
  TriggerResource read;
  source >> read;
  EXPECT_EQ(read.GetLoadVersion(), 1u);
  EXPECT_EQ(read[0], "string=abc");
  EXPECT_EQ(TriggerResource(read).GetLoadVersion(), 2u);
}

TEST(TriggerBlocks, TheResourceWalkStepsOverEmptyBlocks) {
  const TriggerBlockList blocks = Blocks(true);
  TriggerBlockList::ResourceCursor cursor(blocks);
  EXPECT_FALSE(cursor.Valid());  // on the empty first block
  std::vector<std::string> forward;
  for (int i = 0; i < 4; ++i) forward.push_back(At(++cursor));
  EXPECT_EQ(forward, (std::vector<std::string>{"b1", "b2", "c1", "(not valid)"}));

  cursor.ToLast();
  EXPECT_EQ(At(cursor), "c1");
  std::vector<std::string> backward;
  for (int i = 0; i < 3; ++i) backward.push_back(At(cursor--));
  EXPECT_EQ(backward, (std::vector<std::string>{"b2", "b1", "(not valid)"}));

  // A step forward from the invalid position starts over from the first block.
  const TriggerBlockList::ResourceCursor copy(++cursor);
  EXPECT_EQ(At(copy), "b1");
  ++cursor;
  EXPECT_EQ(At(cursor), "b2");
  EXPECT_EQ(At(copy), "b1");
  const TriggerBlockList empty;
  const TriggerBlockList::ResourceCursor nowhere(empty);
  EXPECT_FATAL(nowhere(), "bottom != NULL");
}

TEST(TriggerBlocks, AStepPastTheEndStartsOverAndGoesOneFurther) {
  for (bool emptyFirst : {false, true}) {
    const TriggerBlockList blocks = Blocks(emptyFirst);
    TriggerBlockList::ResourceCursor cursor(blocks);
    cursor.ToLast();
    ++cursor;
    EXPECT_FALSE(cursor.Valid());
    ++cursor;
    EXPECT_EQ(At(cursor), emptyFirst ? "b1" : "b2");
  }
  const TriggerBlockList none;
  TriggerBlockList::ResourceCursor cursor(none);
  EXPECT_FALSE(cursor.Valid());
  ++cursor;
  EXPECT_FALSE(cursor.Valid());
  --cursor;
  EXPECT_FALSE(cursor.Valid());
}

TEST(TriggerBlocks, BlockAndResourceCursorsWalkInOrder) {
  const TriggerBlockList blocks = Blocks(false);
  std::vector<std::string> names;
  for (TriggerBlockList::Cursor block(blocks); block.Valid(); block++) {
    names.push_back(static_cast<const LString&>(*block).c_str());
    for (TriggerResourceList::Cursor resource(*block); resource.Valid(); ++resource)
      names.push_back(std::string("  ") + resource->Value().c_str() + "#" + std::to_string(resource->Order()));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"B", "  b1#0", "  b2#1", "C", "  c1#0"}));
  TriggerBlockList::Cursor last(blocks);
  last.ToLast();
  TriggerBlockList::Cursor copy(last);
  --copy;
  EXPECT_EQ(static_cast<const LString&>(copy()), "B");
  EXPECT_EQ(static_cast<const LString&>(last()), "C");
}

TEST(TriggerBlocks, ForcingAVersionReachesBlocksResourcesAndContexts) {
  TriggerBlockList blocks = Blocks(false);
  blocks.AddContext("firm", "3", true);
  blocks.ForceLoadVersion(1);
  EXPECT_EQ(blocks.GetLoadVersion(), 1u);
  EXPECT_EQ(static_cast<const Context&>(blocks).GetLoadVersion(), 2u);
  for (TriggerBlockList::Cursor block(blocks); block.Valid(); ++block) {
    EXPECT_EQ(block->GetLoadVersion(), 1u);
    EXPECT_EQ(static_cast<const Context&>(*block).GetLoadVersion(), 2u);
  }
  int resources = 0;
  Walk(blocks, [&resources](const TriggerResource& resource) {
    EXPECT_EQ(resource.GetLoadVersion(), 1u);
    ++resources;
  });
  EXPECT_EQ(resources, 3);
  blocks.ForceLoadVersion(2);
  EXPECT_EQ(static_cast<const Context&>(blocks).GetLoadVersion(), 3u);
  EXPECT_EQ(static_cast<const Context&>(*TriggerBlockList::Cursor(blocks)).GetLoadVersion(), 3u);
  const TriggerBlockList copy(blocks);
  EXPECT_EQ(copy.GetLoadVersion(), 2u);
}

TEST(TriggerBlocks, ContextEntriesAreReplacedByName) {
  TriggerBlockList blocks;
  blocks.AddContext("Screen", "one", false);
  blocks.AddContext("screen", "two", true);
  const Context& context = blocks;
  EXPECT_EQ(context.Count(), 1u);
  EXPECT_EQ(context.GetString("SCREEN"), "two");
}

TEST(TriggerBlocks, AResultStreamsOutAndBackIn) {
  TriggerBlockList blocks = Blocks(true);
  TriggerResourceList extra("D");
  extra.Add(TriggerResource("D", "action", "(go)", StringListOf({"x", "y"}), StringListOf({"string", "target"}), 0));
  blocks.Add(extra);
  blocks.AddContext("period", "4", true);
  for (DWORD version : {2u, 1u}) {
    blocks.ForceLoadVersion(version);
    XDRInStream sink;
    sink << blocks;
    XDROutStream source(sink);
    TriggerBlockList read = Blocks(false);
    source >> read;
    EXPECT_EQ(source.Len(), 0u);
    std::vector<std::string> walk;
    Walk(read, [&walk](const TriggerResource& resource) {
      std::string entry = std::string(resource.Section().c_str()) + "/" + resource.Type().c_str() + "/" +
                          resource.Value().c_str();
      for (DWORD i = 0; i < resource.Count(); ++i) entry += std::string(" ") + resource[i].c_str();
      walk.push_back(entry);
    });
    EXPECT_EQ(walk, (std::vector<std::string>{"B/menu/b1", "B/menu/b2", "C/menu/c1",
                                              "D/action/(go) string=x target=y"}));
    EXPECT_EQ(static_cast<const Context&>(read).GetString("period"), "4");
    EXPECT_EQ(read.GetLoadVersion(), version);
  }
}

TEST(TriggerBlocks, NamedValuesRoundTrip) {
  TriggerBlockList blocks = Blocks(false);
  blocks.AddContext("k", "v", true);
  Variable values;
  blocks >> values;
  TriggerBlockList back;
  back << values;
  XDRInStream a, b;
  a << blocks;
  b << back;
  EXPECT_EQ(testing_bytes::Hex(a), testing_bytes::Hex(b));
}

}  // namespace
