// Writes the seed inputs of every fuzz target with the system's own writers:
//     ks_fuzz_seeds <corpus folder>
// fills <corpus folder>/<target>/ with small files (the committed corpus is made this way; run
// it again after a format changes). Each file starts with the choice bytes its target reads.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "collect/containers/number_lists.h"
#include "collect/containers/oid_list.h"
#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect/dbbase/context.h"
#include "collect/dbbase/oid.h"
#include "collect/dbbase/table_instance.h"
#include "document/dataclass/record_classes.h"
#include "document/decisions/investment_decision.h"
#include "document/values/aged_value_list.h"
#include "document/values/tagged_value_list.h"
#include "exercise.h"
#include "fuzz_support.h"
#include "network/base64.h"
#include "network/mime.h"
#include "standard/archive.h"
#include "standard/compressor.h"
#include "standard/date_time.h"
#include "standard/file_base.h"
#include "standard/file_stream.h"
#include "standard/ini_resource.h"
#include "standard/mem_buffer.h"
#include "standard/memory_stream.h"
#include "standard/profile.h"
#include "standard/registry_hive.h"
#include "standard/string_stream.h"

namespace {

std::filesystem::path g_corpus;

void Seed(const char* target, const char* name, const std::string& bytes) {
  const std::filesystem::path folder = g_corpus / target;
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string FileBytes(const LString& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Bytes(const LString& text) { return std::string(text.c_str(), text.length()); }

const DateTime kWhen(Date(5, 3, 2024), Time(9, 7, 3));

Context SampleContext() {
  Context context;
  context.Add("DecisionPeriod", short{3}, true);
  context.Add("AppType", WORD{3}, true);
  context.Add("FirmOID", OId(DWORD{17}), true);
  context.Add("Cheat", false, true);
  context.Add("Periods", DWORD{12}, false);
  context.Add("Rate", 2.5, false);
  context.Add("AppName", LString("sim, one"), false);
  context.Add("When", kWhen, false);
  context.Add("Offset", LONG{-4}, false);
  return context;
}

TwoTupleList SampleList() {
  TwoTupleList list;
  list += TwoTuple("name", Variable(LString("firm")));
  list += TwoTuple("count", Variable(DWORD{7}));
  list += TwoTuple("delta", Variable(LONG{-3}));
  list += TwoTuple("rate", Variable(0.25));
  list += TwoTuple("open", Variable(true));
  list += TwoTuple("day", Variable(Date(5, 3, 2024)));
  list += TwoTuple("clock", Variable(Time(9, 7, 3)));
  list += TwoTuple("when", Variable(kWhen));
  list += TwoTuple("id", Variable(OId(DWORD{9})));
  TwoTupleList inner;
  inner += TwoTuple("x", Variable(DWORD{1}));
  list += TwoTuple("inner", Variable(inner));
  return list;
}

// stream_forms: the choice byte (form | encoding × 16), then the stream bytes.
template <class T>
void StreamSeed(const char* name, unsigned int form, const T& value, bool allEncodings = true) {
  for (unsigned int encoding = 0; encoding < (allEncodings ? 3u : 1u); ++encoding) {
    const std::string bytes = fuzz::WriteTo(static_cast<fuzz::Encoding>(encoding), value);
    const std::string file = std::string(name) + "." + std::to_string(encoding);
    Seed("stream_forms", file.c_str(), std::string(1, static_cast<char>(form | (encoding << 4))) + bytes);
  }
}

void StreamFormSeeds() {
  TwoTupleList list = SampleList();
  StreamSeed("twotuplelist", 0, list);
  TwoTupleList old = list;
  old.ForceLoadVersion(VersionId(0));
  StreamSeed("twotuplelist_old", 0, old, false);
  StreamSeed("variable_list", 1, Variable(list), false);
  StreamSeed("variable_text", 1, Variable(LString("text")));
  StreamSeed("variable_when", 1, Variable(kWhen), false);
  StreamSeed("variable_day", 1, Variable(Date(5, 3, 2024)), false);
  StreamSeed("variable_clock", 1, Variable(Time(9, 7, 3)), false);
  StringList strings;
  strings.Append("one");
  strings.Append("two, \"quoted\"");
  StreamSeed("variable_strings", 1, Variable(strings), false);
  StreamSeed("variable_buffer", 1, Variable(MemoryBuffer("\x01\x02\x03", 3)), false);
  VarArray array;
  array.Append(Variable(LString("first")));
  array.Append(Variable(LString("tag")), Variable(DWORD{2}));
  StreamSeed("vararray", 2, array, false);
  StreamSeed("stringlist", 3, strings);
  StringDict dict(false, true);
  dict.Add("b");
  dict.Add("a");
  StreamSeed("stringdict", 4, dict, false);
  const std::string text = "[s]\nk=v\n";
  IniResource plain(text.data(), static_cast<unsigned int>(text.size()));
  StreamSeed("iniresource", 5, plain, false);
  const Context context = SampleContext();
  StreamSeed("context", 6, context);
  Context old0(context);
  old0.ForceLoadVersion(VersionId(0));
  StreamSeed("context_typed", 6, old0, false);
  DWordList dwords;
  dwords.Add(1);
  dwords.Add(70000);
  StreamSeed("dwordlist", 7, dwords, false);
  FloatList floats;
  floats.Add(0.5);
  StreamSeed("floatlist", 8, floats, false);
  OIDList ids;
  ids.Append(OId(DWORD{3}));
  ids.Append(OId(DWORD{5}));
  StreamSeed("oidlist", 9, ids, false);
  Variable contextValue;
  context >> contextValue;
  StreamSeed("context_value", 10, contextValue, false);
  Variable idsValue;
  ids >> idsValue;
  StreamSeed("oidlist_value", 11, idsValue, false);
  Profile profile(text.data(), static_cast<unsigned int>(text.size()));
  XDRInOutStream stream;
  profile >> stream;
  Seed("stream_forms", "profile.0", std::string(1, '\x0C') + std::string(stream.DataPtr(), stream.Len()));
}

// xdr_values and text_streams: the choice byte, the read steps, then the values in the order of
// the steps (int, unsigned, short, unsigned short, bool, double, float, long double, string,
// block, block, block, buffer, version test, raw word, version, date-time, identifier).
template <class Sink>
void WriteValues(Sink& sink, bool raw) {
  sink << int{-5} << 4000000000u << short{-2} << static_cast<unsigned short>(65535) << true << 1.5 << 0.25f
       << static_cast<long double>(3.5) << LString("text");
  sink.PutData("block", 5);
  sink.PutData("abc", 3);
  sink.PutData("long block", 10);
  sink.PutData("buffer", 6);
  sink << VersionId(3);  // read by the version test and the version step
  if (raw) sink << 7u;
  sink << kWhen << OId(DWORD{42});
}
const char kSteps[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 16, 17, 18, 19};

void ValueSeeds() {
  std::string steps(1, static_cast<char>(sizeof kSteps));
  steps.append(kSteps, sizeof kSteps);
  XDRInOutStream memory;
  WriteValues(memory, true);
  const std::string bytes(memory.DataPtr(), memory.Len());
  Seed("xdr_values", "memory", std::string(1, '\0') + steps + bytes);
  Seed("xdr_values", "file", std::string(1, '\1') + steps + bytes);

  const LString folder = fuzz::FreshScratchFolder();
  const std::string embedded = "embedded file bytes";
  fuzz::WriteScratchFile("embedded.bin", reinterpret_cast<const std::uint8_t*>(embedded.data()), embedded.size());
  {
    FileInStream sink;
    sink.Open(folder + "stream.xdr", true, __FILE__, __LINE__);
    sink.PutFile(folder + "embedded.bin");
  }
  Seed("xdr_values", "embedded_file", std::string(1, '\1') + std::string(1, '\0') + FileBytes(folder + "stream.xdr"));

  std::string textSteps(1, static_cast<char>(sizeof kSteps - 1));
  for (char step : kSteps)
    if (step != 14) textSteps += step;
  StringInStream flat;
  WriteValues(flat, false);
  Seed("text_streams", "flat", std::string(1, '\0') + textSteps + Bytes(flat.Text()));
  StructuredStringInStream structured;
  const Context context = SampleContext();
  structured << context;
  Seed("text_streams", "structured", std::string(1, '\1') + textSteps + Bytes(structured.Text()));
}

void ContextTextSeeds() {
  const Context context = SampleContext();
  Seed("context_text", "current", Bytes(context.AsString()));
  const Context copy(context);
  Seed("context_text", "older", Bytes(copy.AsString()));
  Seed("context_text", "version1", "Context;1;F;A=smallint,1,T;B=string,x,F;");
}

void CompressedSeeds() {
  const std::string text = "[Settings]\nName=value\nCount=3\n";
  MemBufferOut from;
  from.Store(text.data(), static_cast<unsigned int>(text.size()));
  MemBufferIn to;
  Compressor::Compress(from, to, "ZL", Compressor::Level2);
  Seed("zl_block", "block", std::string(1, '\0') + std::string(to.DataPtr(), to.Len()));
  IniResource resource(text.data(), static_cast<unsigned int>(text.size()));
  resource.Compress();
  unsigned int length = 0;
  const char* compressed = resource.Buffer(length);
  Seed("zl_block", "iniresource", std::string(1, '\1') + std::string(compressed, length));
}

void ArchiveSeeds() {
  const LString folder = fuzz::FreshScratchFolder();
  const std::string one = "first file\n", two = "second file in a folder\n";
  fuzz::WriteScratchFile("game/a.txt", reinterpret_cast<const std::uint8_t*>(one.data()), one.size());
  fuzz::WriteScratchFile("game/sub/b.txt", reinterpret_cast<const std::uint8_t*>(two.data()), two.size());
  fuzz::WriteScratchFile("game/empty.txt", nullptr, 0);
  XpressCompressor writer;
  writer.AddFileSpec(folder + "game/*.*", true, cptRELATIVEPATH);
  writer.Tag(0x1234);
  if (!writer.Compress(folder + "game.ark", folder + "game/", Compressor::Level2, nullptr, nullptr, "ZL"))
    std::fprintf(stderr, "the archive seed was not written\n");
  Seed("archive", "game", "\x01" + FileBytes(folder + "game.ark"));
  XpressCompressor single;
  single.AddFileSpec(folder + "game/a.txt", false, cptFILENAME);
  single.Compress(folder + "one.ark", folder + "game/", Compressor::Level2, nullptr, nullptr, "ZL");
  Seed("archive", "one_file", "\x01" + FileBytes(folder + "one.ark"));

  // The parts the target builds an archive around: the entry count, the dictionary's plain
  // bytes (one entry whose segment lies at offset 12), the segment's chunk.
  MemBufferOut chunk;
  chunk.Store(one.data(), static_cast<unsigned int>(one.size()));
  MemBufferIn block;
  Compressor::Compress(chunk, block, "ZL", Compressor::Level0);
  XDRInOutStream dictionary;
  dictionary << LString("sub/a.txt") << DWORD{12} << DWORD{14 + block.Len()} << static_cast<DWORD>(one.size()) << kWhen;
  const std::string plain(dictionary.DataPtr(), dictionary.Len());
  std::string parts("\x00\x01", 2);
  parts += static_cast<char>(plain.size() >> 8);
  parts += static_cast<char>(plain.size() & 0xFF);
  Seed("archive", "parts", parts + plain + one);
}

void SettingsSeeds() {
  Seed("settings_text", "sections",
       std::string("; settings\n[Game]\nName=Bikes\nPeriods=12\nRate=2.5\nOpen=true\nTitle={Game.Name} {Game.Periods}\n"
                   "#if Debug\n[Debug]\nLevel=3\n#else\n[Debug]\nLevel=0\n#endif\n"
                   "[Game\\Sub]\nX=1\n[Text]\nBlock=##embedded\n[--\nline one\nline two\n--]\n"
                   "#include \"inc.ini\"\n") +
           std::string(1, '\0') + "[Included]\nFrom=inc\nSame={Game.Rate}\n");
  Seed("settings_text", "resource", std::string("[R]\nText=##includeiniresource inc.ini\nB64=##includefileb64 inc.ini\n") +
                                        std::string(1, '\0') + "[Inner]\nA=1\n");
}

void MailSeeds() {
  const LString folder = fuzz::FreshScratchFolder();
  MailMessage message;
  message.MessageStandard(MS_MIME_1_0);
  message.From("sender@example.org");
  message.To("one@example.org, two@example.org");
  message.Subject("Period 3 results");
  message.Date(kWhen);
  message.AddUserDefinedField("X-KSTransactionId", "T-17");
  message.AttachTextHTMLAlternate("Hello\nworld", "<p>Hello</p>");
  PhysicalFile file;
  file.OpenWriteOnly(folder + "m.eml", fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__);
  message.SaveToFile(file);
  Seed("mail_file", "alternative", FileBytes(folder + "m.eml"));
  Seed("mail_file", "plain",
       "From: a@example.org\r\nTo: b@example.org\r\nSubject: hi\r\n folded\r\nDate: Tue, 5 Mar 2024 09:07:03 +0000\r\n"
       "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\nContent-Transfer-Encoding: 7bit\r\n\r\nbody\r\n");
}

void RegistrySeeds() {
  const LString folder = fuzz::FreshScratchFolder();
  RegistryHive hive(folder, "seed");
  LString error;
  RegistryValue text{REG_SZ, "Bikes"};
  RegistryValue number{REG_DWORD, LString("\x0C\x00\x00\x00", 0, 4)};
  RegistryValue binary{REG_BINARY, LString("\x00\x01\x02", 0, 3)};
  hive.SetValue("Software\\Orbweave\\Game", "Name", text, error);
  hive.SetValue("Software\\Orbweave\\Game", "Periods", number, error);
  hive.SetValue("Software\\Orbweave", "Key", binary, error);
  const std::string file = FileBytes(hive.StorePath());
  Seed("registry_hive", "hive", "\x01" + file);
  // The root key record alone (the target frames it): after magic, version and length, before
  // the checksum.
  if (file.size() > 20) Seed("registry_hive", "record", std::string(1, '\0') + file.substr(16, file.size() - 20));
}

void TableSeeds() {
  const LString folder = fuzz::FreshScratchFolder();
  TableInstance table;
  table.Init(folder + "table.dbx", false, false, false);
  const std::string header(20, 'h');
  table.SetHeader(header.data(), static_cast<WORD>(header.size()));
  const std::string shortRecord(30, 'a'), longRecord(600, 'b');
  table.Put(0, shortRecord.data(), static_cast<DWORD>(shortRecord.size()));
  table.Put(0, shortRecord.data(), 10);
  table.Put(0, longRecord.data(), static_cast<DWORD>(longRecord.size()));
  Seed("table_file", "records", FileBytes(folder + "table.dbx"));
}

void TextSeeds() {
  Seed("evaluation", "arithmetic", "1 + 2 * (3 - 1) / 4");
  Seed("evaluation", "logic", "not (a = \"b\") and {x >= 2} or s & \"t\"");
  Seed("evaluation", "call", "f(a, b) + -2");
  Seed("base64", "text", std::string("\x00\x00", 2) + Bytes(Base64EncodeStr("Hello, world! The seed text.")));
  Seed("base64", "lines", std::string("\x02\x10", 2) + Bytes(Base64String::AddCRLF(Base64EncodeStr("line text"))));
}

// data_records: the encoding byte, the class name and a zero byte, then the record's bytes.
template <class Write>
void RecordSeed(const char* name, const char* className, Write&& write) {
  for (unsigned int encoding = 0; encoding < 3; ++encoding) {
    std::string bytes;
    switch (static_cast<fuzz::Encoding>(encoding)) {
      case fuzz::Encoding::xdr: {
        XDRInOutStream sink;
        write(static_cast<InStream&>(sink));
        bytes.assign(sink.DataPtr(), sink.Len());
        break;
      }
      case fuzz::Encoding::flat: {
        StringInStream sink;
        write(static_cast<InStream&>(sink));
        bytes = Bytes(sink.Text());
        break;
      }
      case fuzz::Encoding::structured: {
        StructuredStringInStream sink;
        write(static_cast<InStream&>(sink));
        bytes = Bytes(sink.Text());
        break;
      }
    }
    const std::string file = std::string(name) + "." + std::to_string(encoding);
    Seed("data_records", file.c_str(), std::string(1, static_cast<char>(encoding)) + className + std::string(1, '\0') + bytes);
  }
}

void DataRecordSeeds() {
  // Every registered class: a default object and one filled with sample values.
  ForEachRecordClass([](const RecordClassInfo& info) {
    const std::unique_ptr<NamedDefinition> object = info.create();
    RecordSeed((std::string(info.name) + "_default").c_str(), info.name,
               [&](InStream& sink) { info.write(*object, sink); });
    info.fillSample(*object);
    RecordSeed((std::string(info.name) + "_sample").c_str(), info.name,
               [&](InStream& sink) { info.write(*object, sink); });
  });

  // The old forms: items and lists of version 1 (the plain version word), a list of version 2
  // (with "nextId"), an item with a sub-list two levels deep.
  TaggedValueList inner;
  inner.Append(TaggedValueItem("x", 0.5));
  inner.Append(TaggedValueItem("y", 0.5));
  TaggedValueItem branch("Branch", 0.6, "Icon");
  branch.SubList(inner);
  TaggedValueList mix;
  mix.Append(branch);
  mix.Append(TaggedValueItem("Leaf", 0.4));
  RecordSeed("TaggedValueList_nested", "TaggedValueList", [&](InStream& sink) { sink << mix; });
  TaggedValueList old = mix;
  old.ForceLoadVersion(VersionId(2));
  RecordSeed("TaggedValueList_v2", "TaggedValueList", [&](InStream& sink) { sink << old; });
  old.ForceLoadVersion(VersionId(1));
  RecordSeed("TaggedValueList_v1", "TaggedValueList", [&](InStream& sink) { sink << old; });
  AgedValueList aged;
  aged.Append(AgedValueItem(1, mix));
  aged.Append(AgedValueItem(4, inner));
  RecordSeed("AgedValueList_ages", "AgedValueList", [&](InStream& sink) { sink << aged; });
  aged.ForceLoadVersion(VersionId(1));
  RecordSeed("AgedValueList_v1", "AgedValueList", [&](InStream& sink) { sink << aged; });
}

// The older forms of the decision records: sample objects forced to the versions their gates
// name (the placeholder slot, the sales-force and minimum blocks, the gated fields between
// fields every version holds, the old-form version words).
void DecisionRecordSeeds() {
  struct DecisionForm {
    const char* className;
    DWORD version;
  } forms[] = {{"DistributionDecisionItem", 0},  {"MediaDecisionItem", 6},       {"ProductDecisionItem", 1},
               {"ProductDecisionItem", 9},       {"InvestmentDecisionItem", 0},  {"InvestmentDecisionItem", 12},
               {"InvestmentDecisionList", 0},    {"ProjectDecisionItem", 12},    {"ProjectItem", 6},
               {"MarketResearchData", 3},        {"DecisionTemplateList", 1},    {"DecisionTemplateList", 2},
               {"AgencyList", 2},                {"HarmelAdvertisingDecisionList", 6},
               {"HarmelProdChannelDecisionItem", 6}, {"HarmelProductDecisionItem", 3},
               {"HarmelProductDecisionItem", 7}};
  for (const DecisionForm& form : forms) {
    ForEachRecordClass([&](const RecordClassInfo& info) {
      if (std::string(info.name) != form.className) return;
      const std::unique_ptr<NamedDefinition> object = info.create();
      info.fillSample(*object);
      if (auto* versioned = dynamic_cast<VersionedObject*>(object.get())) versioned->ForceLoadVersion(form.version);
      RecordSeed((std::string(info.name) + "_v" + std::to_string(form.version)).c_str(), info.name,
                 [&](InStream& sink) { info.write(*object, sink); });
    });
  }
}

// investment_values: the parameter lists of "CalcInvestmentDecisionValues" in XDR - a record it
// answers, one without capacity cost, one without interest-rate steps, and two parameters.
void InvestmentValuesSeeds() {
  InvestmentDecisionItem item;
  item.CurrentSCUCapacity(100);
  item.CurrentPlantSCUCost(1);
  item.ProductionEfficiency(400);
  item.MaxEfficiency(1);
  item.SlopeEfficiency(2);
  item.XCompressionEfficiency(4);
  item.CurrentBookEquity(4);
  item.CurrentLongTermDebt(3);
  VarArray step;
  step.Append(Variable("DebtInterestRate"), Variable(5.0));
  step.Append(Variable("MaxDERatioForThisRate"), Variable(0.0));
  VarArray steps;
  steps.Append(step);
  item.InterestRates(steps);
  item.EquityRaisedDollars(250);
  item.EquityRepurchasedDollars(100);
  item.IssueSharePrice(2.5);
  const auto seed = [](const char* name, const InvestmentDecisionItem& record, bool second) {
    Variable value;
    record >> value;
    VarArray params;
    params.Append(value);
    if (second) params.Append(Variable(1.0));
    XDRInOutStream sink;
    sink << params;
    Seed("investment_values", name, std::string(sink.DataPtr(), sink.Len()));
  };
  seed("sound", item, false);
  seed("two_params", item, true);
  InvestmentDecisionItem noCost = item;
  noCost.CurrentPlantSCUCost(0);
  seed("no_cost", noCost, false);
  InvestmentDecisionItem noSteps = item;
  noSteps.InterestRates(VarArray());
  seed("no_steps", noSteps, false);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  fuzz::Initialize();
  g_corpus = argv[1];
  StreamFormSeeds();
  ValueSeeds();
  ContextTextSeeds();
  CompressedSeeds();
  ArchiveSeeds();
  SettingsSeeds();
  MailSeeds();
  RegistrySeeds();
  TableSeeds();
  TextSeeds();
  DataRecordSeeds();
  DecisionRecordSeeds();
  InvestmentValuesSeeds();
  return 0;
}
