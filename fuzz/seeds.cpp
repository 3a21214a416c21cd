// Writes the seed inputs of every fuzz target with the system's own writers:
//     ks_fuzz_seeds <corpus folder>
// fills <corpus folder>/<target>/ with small files (the committed corpus is made this way; run
// it again after a format changes). Each file starts with the choice bytes its target reads.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "collect/containers/number_lists.h"
#include "collect/containers/oid_list.h"
#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect/database/database_definition.h"
#include "collect/dbbase/context.h"
#include "collect/dbbase/oid.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/schema.h"
#include "collect/dbbase/schema_profile.h"
#include "collect/dbbase/table_instance.h"
#include "collect/tablefile/table_file.h"
#include "document/dataclass/record_classes.h"
#include "document/admin/email_file.h"
#include "document/firm/cash_tree.h"
#include "document/server/login_server_data.h"
#include "document/scenario/robot_data.h"
#include "document/scenario/scenario_info.h"
#include "document/scenario/world_lookup.h"
#include "document/decisions/investment_decision.h"
#include "document/values/aged_value_list.h"
#include "document/values/tagged_value_list.h"
#include "exercise.h"
#include "fuzz_support.h"
#include "network/base64.h"
#include "platform/window/dialog_template.h"
#include "platform/window/rtf.h"
#include "network/http_message.h"
#include "network/http_request.h"
#include "network/mime.h"
#include "network/qf_channel_block.h"
#include "pubdata/connections/connection_file.h"
#include "pubdata/connections/connection_items.h"
#include "pubdata/connections/connection_lists.h"
#include "pubdata/connections/message_data.h"
#include "pubdata/connections/server_status.h"
#include "pubdata/connections/transfer_location.h"
#include "pubdata/reports/chart_lines.h"
#include "pubdata/reports/oid_name_list.h"
#include "pubdata/reports/report_data.h"
#include "pubdata/reports/trigger_blocks.h"
#include "standard/archive.h"
#include "standard/compressor.h"
#include "standard/date_time.h"
#include "standard/file_base.h"
#include "standard/file_stream.h"
#include "standard/ini_resource.h"
#include "standard/jpeg_codec.h"
#include "standard/local_version.h"
#include "standard/mem_buffer.h"
#include "standard/memory_stream.h"
#include "standard/png_codec.h"
#include "standard/profile.h"
#include "standard/registry_hive.h"
#include "standard/string_stream.h"
#include "standard/version_block.h"
#include "standard/version_info.h"
#include "support/chm_fixture.h"
#include "support/elf_fixture.h"
#include "support/tablefile_schema.h"

#include "lds_seeds.h"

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
  // The archive stores each file's time: fixed times keep the seed the same from run to run.
  for (const char* name : {"game/a.txt", "game/sub/b.txt", "game/empty.txt"})
    std::filesystem::last_write_time(std::string((folder + name).c_str()),
                                     std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2007} / 1 / 1}}));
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

// A schema with a master and a dependent table, relationships and records, written by the
// definition writer.
void DatabaseDefinitionSeeds() {
  const std::string text =
      "[tables]\nFIRM=.,ksdata,Firm,\nFIRMPER=.,ksdata,FirmPeriod,\n"
      "[FIRM fields]\nObjectId=dbAUTOINC(OID_Firm),1,0,FALSE,,,,,\nName=dbSTRING,40,0,FALSE,,,,,\n"
      "[FIRM indexes]\nPrimaryIndex=UNIQUE,CASE,ObjectId\n"
      "[FIRM relationships]\nPeriods=Master,One2Many,Optional,FIRMPER,1,ObjectId,Firm_OID\n"
      "[FIRMPER fields]\nObjectId=dbAUTOINC(OID_FirmPeriod),1,0,FALSE,,,,,\nFirm_OID=dbOID(OID_Firm),1,0,FALSE,,,,,\n"
      "Period=dbINT16,1,0,FALSE,,,,,\n"
      "[FIRMPER indexes]\nPrimaryIndex=UNIQUE,CASE,ObjectId\nFirm=NONUNIQUE,CASE,Firm_OID,Period\n"
      "[FIRM record 1]\nObjectId=[F1]\nName=Alpha\n[FIRMPER record 1]\nFirm_OID=[F1]\nPeriod=1\n";
  Profile source(text.data(), static_cast<unsigned int>(text.size()));
  DatabaseDefinition definition;
  if (!definition.Read(source)) return;
  definition.HandleRecords(true);
  Profile written("", 0u);
  definition.Write(written);
  Seed("database_definition", "firm", Bytes(written.IniFileString()));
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

// A database of the table-file engine with two tables, secondary indexes and blobs (one plain,
// one compressed), closed cleanly: once with its index file, once without (read by a scan).
void TableDatabaseSeeds() {
  const LString folder = fuzz::FreshScratchFolder();
  testing_support::EnsureProgramVersion();
  {
    TableFile file;
    file.Open(folder + "db.dbx", "", false, "", nullptr, nullptr);
    std::vector<std::unique_ptr<TableBase>> tables;
    tables.push_back(testing_support::TableDefinition(
        "Items",
        {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"},
         {"Owner", "dbOID,4,0,FALSE,,,,,"},
         {"Title", "dbSTRING,20,0,FALSE,,,,,"},
         {"Price", "dbMONEY,8,2,FALSE,,,,,"},
         {"When", "dbTIMESTAMP,8,0,FALSE,,,,,"},
         {"Note", "dbBLOB(SeedNote*note.h*seeds*1),0,0,FALSE,,,,,"}},
        {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"}, {"ByTitle", "UNIQUE,NOCASE,Title"}, {"ByOwner", "NONUNIQUE,CASE,Owner,Price"}}));
    tables.push_back(testing_support::TableDefinition(
        "Owners", {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"}, {"Name", "dbSTRING,12,0,FALSE,,,,,"}},
        {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"}}));
    file.Restructure(GetProgramVersion(), testing_support::SchemaOf(std::move(tables)).get());
    RecordList records;
    const char* titles[] = {"lamp", "Desk", "chair"};
    for (int i = 0; i < 3; ++i) {
      Record item("Items", Record::insertion);
      item.Append(RecordField("ObjectId", LString("[i") + char('0' + i) + "]"));
      item.Append(RecordField("Owner", "1"));
      item.Append(RecordField("Title", titles[i]));
      item.Append(RecordField("Price", "12.50"));
      item.Append(RecordField("Note", Base64EncodeStr(LString(char('a' + i), i == 2 ? 700u : 20u))));
      records.Append(item);
    }
    Record owner("Owners", Record::insertion);
    owner.Append(RecordField("ObjectId", "[o]"));
    owner.Append(RecordField("Name", "Smith"));
    records.Append(owner);
    file.UpdateRecords(records, false);
    file.Close();
  }
  const std::string database = FileBytes(folder + "db.dbx");
  const std::string index = FileBytes(folder + "db.dbi");
  Seed("table_database", "scanned", std::string(1, '\0') + database);
  std::string indexed(1, '\1');
  indexed += char(index.size() >> 8);
  indexed += char(index.size() & 0xFF);
  Seed("table_database", "indexed", indexed + index + database);
  // A journal of frees (one of each kind, on the first record's place and beyond) and a counter.
  std::string journal;
  for (const unsigned word : {178u, 0u, 0u, 2226u, 178u, 1u, 4274u, 178u, 2u})
    for (int shift = 0; shift < 32; shift += 8) journal += char(word >> shift & 0xFF);
  std::string companions(1, '\6');
  companions += char(journal.size() >> 8);
  companions += char(journal.size() & 0xFF);
  companions += journal + std::string("KSID\0\0\1\0", 8);
  Seed("table_database", "companions", companions + database);
}

// rtf_text: a document of the rich edit's writer, and one written by hand with tables, escapes
// and destinations the reader skips.
void RtfSeeds() {
  RichDocument document;
  document.paragraphs[0].format.alignment = 3;
  RichCharFormat bold;
  bold.bold = true;
  bold.colour = 0x0000FF;
  document.paragraphs[0].Add("Title \xE9 {x}\t", bold);
  RichParagraph item;
  item.format.numbering = 1;
  item.format.startIndent = 720;
  item.Add("item", RichCharFormat());
  document.paragraphs.push_back(item);
  Seed("rtf_text", "written", WriteRtf(document));
  Seed("rtf_text", "hand",
       "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Times;}{\\f1{\\*\\panose 0}Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
       "{\\info{\\title T}}\\pard\\qc\\b\\fs28 A\\b0\\par\\pard\\li720{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt}"
       "{\\cf1 r}\\'e9\\uc1\\u239?\\line\\emdash\\par}");
}

// html_page: a report page with a table, fonts, colours and a picture, and a help page.
void HtmlPageSeeds() {
  Seed("html_page", "report",
       "<html><body bgcolor=\"#FFFFE0\"><table border=1 cellspacing=0 cellpadding=2><tr><th>Firm</th>"
       "<th><font face=\"Arial\" color=\"#FF0000\" style=\"font-size:16px\">Sales</font></th></tr>"
       "<tr><td bgcolor=\"#0000FF\">Caf\xE9</td><td align=right><i>1,250</i><img src=\"a.bmp\" width=9 height=9>"
       "</td></tr></table></body></html>");
  Seed("html_page", "help",
       "<html><head><style>p{margin:2px}</style></head><body><h1>Help</h1><p>Text<br>more &amp; "
       "<b>bold</b></p><ul><li>one<li>two</ul><pre>a  b</pre></body></html>");
}

// dialog_template: a small template with one push button, in both layouts.
void DialogTemplateSeeds() {
  for (bool extended : {false, true}) {
    DialogTemplate dialog;
    dialog.extended = extended;
    dialog.style = 0x80000000u | DS_SETFONT;
    dialog.x = 1;
    dialog.y = 2;
    dialog.cx = 30;
    dialog.cy = 20;
    dialog.caption = "Hi";
    dialog.pointSize = 8;
    dialog.weight = extended ? 400 : 0;
    dialog.charset = extended ? 1 : 0;
    dialog.typeface = "A";
    DialogItemTemplate ok;
    ok.style = 0x50000000u;
    ok.x = 2;
    ok.y = 3;
    ok.cx = 20;
    ok.cy = 10;
    ok.id = 1;
    ok.windowClass = TemplateName{"", 0x80, true};
    ok.text = TemplateName{"OK", 0, false};
    dialog.items.push_back(ok);
    const std::vector<std::uint8_t> bytes = WriteDialogTemplate(dialog);
    Seed("dialog_template", extended ? "extended" : "plain", std::string(bytes.begin(), bytes.end()));
  }
}

void TextSeeds() {
  Seed("evaluation", "arithmetic", "1 + 2 * (3 - 1) / 4");
  Seed("evaluation", "logic", "not (a = \"b\") and {x >= 2} or s & \"t\"");
  Seed("evaluation", "call", "f(a, b) + -2");
  Seed("base64", "text", std::string("\x00\x00", 2) + Bytes(Base64EncodeStr("Hello, world! The seed text.")));
  Seed("base64", "lines", std::string("\x02\x10", 2) + Bytes(Base64String::AddCRLF(Base64EncodeStr("line text"))));
}

// Cell texts of the older report evaluator; the first byte picks the parameter mode, the token
// reading and the function-library call.
void ReportExpressionSeeds() {
  Seed("report_expressions", "totals", std::string(1, '\2') + "Sales: {x=5} {x+=2.5} {x%$,1R} {x>5?big:small}");
  Seed("report_expressions", "functions",
       std::string(1, '\0') + "{add(x,{compare(110,100,0.05)})} {sum(ALLFIRMS.Sales)} {datetimeplusduration(when,1,0,0,0)}");
  Seed("report_expressions", "fields", std::string(1, '\1') + "{ALLFIRMS.Name$R}\t{ALLFIRMS.SalesTimes(2)%0} {wraptext(4,ab cd)}");
  Seed("report_expressions", "library", std::string(1, '\4') + "Money(Sum(ALLFIRMS.Sales), 0)");
}

// Trigger scripts as the launchers, reports and web pages write them; the first byte picks the
// interpreter (0 reader only, 1 configuration script, 2 report body, 3 web page).
void TriggerScriptSeeds() {
  const char* startup =
      "// Start-up script\r\nLogicalName StartUp\r\nAbleToCache yes\r\nRESOURCES\r\n  Caption(title):\r\n"
      "    Text=(title)\r\n    Icon=App\r\n  END\r\n  Splash(image, seconds):\r\n    Picture=(image)\r\n"
      "    Action=ShowSplash(seconds, \"fade\")\r\n  END\r\nEND\r\nSET appTitle=\"Kelk\"\r\n"
      "IF (UserName != \"\")\r\n  PLAY Caption(appTitle & \" - \" & UserName)\r\nELSE\r\n  PLAY Caption(appTitle)\r\n"
      "END\r\nPLAY Splash(\"splash.png\", 3)\r\nADDCONTEXT menu Level=1:smallint:true, Owner=UserName\r\n"
      "PLAY Caption(\"x\") WITH menu\r\nADDCONTEXT z FROM menu\r\nCLOSECONTEXT menu\r\nADDCONTEXT Period=7\r\n";
  const char* logic =
      "RESOURCES\nLogic:\nLogicSlot:\nDemand(\"market\")\nFinance(\"bank\")\nEND\nEND\nSegment(name, sales):\n"
      "Name=(name)\nSales=(sales)\nEND\nEND\nPLAY Logic\nCURSOR firms=ALLFIRMS\nFIRST firms\n"
      "WHILE (VALID(firms))\nIF (firms.Sales > 900)\nPLAY Segment(firms.Name, firms.Sales)\nEND\nNEXT firms\nEND\n"
      "CLOSE firms\n";
  const char* body =
      "CURSOR firms=ALLFIRMS\ntotal = 0\nTABLE firms FIXED 1 MAXITERATION 4\n  WRITELN \"Firm\\t\" & firms.Name\n"
      "  total = total + firms.Sales\nEND\nWRITELN \"[B]Total\\t\" & total & \"[/B]\"\n"
      "CURSOR seg = Firm::SegmentCursor(2)\nFIND seg KEY(2, 4) LAST_EQ\nWRITELN seg.SalesTimes(2)\n"
      "SWITCH seg.Segment\nCASE 2:\n  WRITELN \"two\"\nCASE DEFAULT:\n  WRITELN \"other\"\nEND\n"
      "FUNCTION CheckMinKPI(actual, target)\nIF (actual >= target)\nRETURN \"Yes\"\nELSE\nRETURN \"No\"\nEND\n"
      "end function\nPROCEDURE AddTo(byref sum, amount)\nsum = sum + amount\nRETURN\nend procedure\n"
      "CALL AddTo(total, 1)\nWRITELN CheckMinKPI(total, 3)\nSETFONT \"Arial\"\n"
      "EMBEDIMAGE (\"Logo\", res, 0, 0, 0, \"Company logo\")\nEMBEDCHART (\"Sales\", 400, 300)\n"
      "SET a=b\nSET b=5\nPRECOND (a == 5)\ni = 0\nWHILE (i < 3)\ni = i + 1\nEND\nENDOUTPUT\n";
  const char* page =
      "CONTENTTYPE \"text/html\"\nWRITELN \"<html><body>\"\nWRITELN \"<h1>Welcome \" & UserName & \"</h1>\"\n"
      "SETSESSION lastPage = \"home\"\nIF (lastPage == \"x\")\n  REDIRECT \"/reports?page=2\"\nEND\n"
      "INCLUDEREPORT \"SalesSummary\"\nWRITELN \"</body></html>\"\n";
  Seed("trigger_script", "reader_startup", std::string(1, '\0') + startup);
  Seed("trigger_script", "startup", std::string(1, '\1') + startup);
  Seed("trigger_script", "logic", std::string(1, '\1') + logic);
  Seed("trigger_script", "report_body", std::string(1, '\2') + body);
  Seed("trigger_script", "reader_body", std::string(1, '\0') + body);
  Seed("trigger_script", "web_page", std::string(1, '\3') + page);
}

// Report definitions as the model's reports and charts are written: a table with a total, a
// pie chart, a line chart grouped by label, a perceptual map with its segment lines.
void ReportDefinitionSeeds() {
  Seed("report_definition", "table",
       "// Sales of every firm\r\n[REPORT]\r\n[NAME FirmSales]\r\n[TITLE \"Sales in \" & GameName]\r\n[TRIGGER]\r\n"
       "[ABLETOCACHE no]\r\n\r\nCURSOR firms=ALLFIRMS\ntotal = 0\nWRITELN \"[H 1]Sales\"\nWRITELN \"[TAB RESET]\"\n"
       "WRITELN \"[B]Firm\\t[B]Sales\"\nFIRST firms\nWHILE (VALID(firms))\n  WRITELN firms.Name & \"\\t\" & "
       "firms.Sales\n  total = total + firms.Sales\n  NEXT firms\nEND\nWRITELN \"[T]Total\\t[T]\" & total\n"
       "WRITELN \"[SETFONT [FONT size=10; color=Blue; face=Arial]][I]note[N][COLOR Red]x [IMG a, 1, 2, 0]\"\n");
  Seed("report_definition", "pie",
       "[CHART PIE]\n[NAME SalesChart]\n[TITLE Sales share]\n[LISTED][ORDERBY 1][SORTDESCENDING]\n[SHOWPERCENT]\n"
       "[BACKGROUND paper.png][BACKGROUNDCOLOR White]\n[TRIGGER]\n\nCURSOR firms=ALLFIRMS\nFIRST firms\n"
       "WHILE (VALID(firms))\n  WRITELN firms.Name & \"\\t\" & firms.Sales\n  NEXT firms\nEND\n");
  Seed("report_definition", "line",
       "[CHART LINE]\n[NAME AllSalesLineChart]\n[MULTIPLE]\n[GROUPBY {Firm}]\n[ORDERBY 1]\n[XLABEL Period]\n"
       "[YLABEL Sales ($)]\n[MINLIMIT 0][MAXLIMIT 2000]\n[TRIGGER]\n\nWRITELN \"B\\t1\\t2\"\nWRITELN \"A\\t1\\t3\"\n"
       "WRITELN \"A\\t2\\t4\"\n");
  Seed("report_definition", "functions",
       "[CHART PIE]\n[NAME SalesChart]\n[TITLE \"Share of \" & MONEY(SUM(ALLFIRMS.Sales), 2) & \" in \" & DP(Segment, 0)]\n"
       "[LISTED][ORDERBY 1]\n[SHOWPERCENT]\n[TRIGGER]\n\nCURSOR firms=ALLFIRMS\nCALL SETTOTAL(\"total\", 0)\n"
       "market = SUM(firms.Sales)\nIF (market > 0)\n  FIRST firms\n  WHILE (VALID(firms))\n"
       "    WRITELN firms.Name & RCELL() & DP(MULTIPLY(PCOF(ADDTOTAL(\"total\", firms.Sales), market), 100), 1)\n"
       "    NEXT firms\n  END\nEND\nWRITELN \"[I]\" & COUNT(firms) & \" firms\" & HIDE(MONEY(total, 0))\n");
  Seed("report_definition", "map",
       "[CHART PERCEPTUAL_MAP]\n[NAME Map]\n[MULTIPLE]\n[TRIGGER]\n\nWRITELN \"7\\tLow End\\t2.5\\t1\\t0\"\n"
       "WRITELN \"[ENDSEGMENTS]\"\nWRITELN \"Prod\\t1\\t2\"\n");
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

// help_file: a help file with a context map of two ids and their pages.
void HelpSeeds() {
  const std::string strings = std::string("\0a/b.htm\0c.htm\0", 15);
  Seed("help_file", "context_map",
       testing_support::HelpFile({{"/#IVB", testing_support::Ivb({{7, 1}, {9, 9}})},
                                  {"/#STRINGS", strings},
                                  {"/a/b.htm", "<html>page b</html>"},
                                  {"/c.htm", "<html>page c</html>"}}));
  Seed("help_file", "small_chunks",
       testing_support::HelpFile({{"/#IVB", testing_support::Ivb({{1, 1}})}, {"/#STRINGS", strings}, {"/a/b.htm", "b"}},
                                 512));
}

// pictures: the reader byte (0 icon, 1 PNG, 2 JPEG), for an icon the side to draw less one.
std::string RgbPixels(unsigned int side) {
  std::string pixels;
  for (unsigned int i = 0; i < side * side; ++i) {
    pixels += static_cast<char>(i * 7);
    pixels += static_cast<char>(200 - i);
    pixels += static_cast<char>(i * 3);
  }
  return pixels;
}

void Le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// An icon file: its directory and the entries (side, bit depth, bytes).
std::string IconFileOf(const std::vector<std::tuple<unsigned int, unsigned int, std::string>>& entries) {
  std::string file;
  Le(file, 0, 2);
  Le(file, 1, 2);
  Le(file, static_cast<std::uint32_t>(entries.size()), 2);
  std::string bodies;
  for (const auto& [side, depth, bytes] : entries) {
    file += static_cast<char>(side);
    file += static_cast<char>(side);
    file += std::string(2, '\0');
    Le(file, 1, 2);
    Le(file, depth, 2);
    Le(file, static_cast<std::uint32_t>(bytes.size()), 4);
    Le(file, static_cast<std::uint32_t>(6 + 16 * entries.size() + bodies.size()), 4);
    bodies += bytes;
  }
  return file + bodies;
}

// A 24-bit bitmap entry with its mask (rows bottom-up, each padded to four bytes).
std::string BitmapEntryOf(unsigned int side) {
  std::string entry;
  for (std::uint32_t word : {40u, side, side * 2}) Le(entry, word, 4);
  Le(entry, 1, 2);
  Le(entry, 24, 2);
  entry.append(24, '\0');
  const std::string pixels = RgbPixels(side);
  for (unsigned int y = 0; y < side; ++y) {
    std::string row = pixels.substr(y * side * 3, side * 3);
    row.resize((side * 3 + 3) / 4 * 4, '\0');
    entry += row;
  }
  for (unsigned int y = 0; y < side; ++y) entry += std::string((side + 31) / 32 * 4, y == 0 ? '\x80' : '\0');
  return entry;
}

void PictureSeeds() {
  const LString folder = fuzz::FreshScratchFolder();
  const unsigned int side = 8;
  const std::string pixels = RgbPixels(side);
  char error[kPNGErrorTextSize] = {};
  const PNGColour transparent{0, 200, 0};
  if (WritePNG((folder + "p.png").c_str(), side, side, reinterpret_cast<const unsigned char*>(pixels.data()), false, true,
               &transparent, error) == 0)
    std::fprintf(stderr, "the PNG seed was not written: %s\n", error);
  const std::string png = FileBytes(folder + "p.png");
  Seed("pictures", "png", "\x01" + png);
  BitmapInfoHeader info;
  info.biWidth = 5;
  info.biHeight = 3;
  const std::string bits(((5 * 24 + 31) / 32 * 4) * 3, '\x40');
  const MemoryBuffer bitmap = SaveBitmapAsPNGBuffer(&info, bits.data(), nullptr);
  Seed("pictures", "png_bitmap", "\x01" + std::string(bitmap.DataPtr(), bitmap.Len()));
  char jpegError[kJpegErrorTextSize] = {};
  const int width = static_cast<int>(side), height = static_cast<int>(side);
  if (!WriteJpegFile((folder + "p.jpg").c_str(), width, height, reinterpret_cast<const unsigned char*>(pixels.data()),
                     jpegError))
    std::fprintf(stderr, "the JPEG seed was not written: %s\n", jpegError);
  Seed("pictures", "jpeg", "\x02" + FileBytes(folder + "p.jpg"));
  Seed("pictures", "icon", std::string("\x00\x0F", 2) + IconFileOf({{side, 24, BitmapEntryOf(side)}, {16, 32, png}}));
  Seed("pictures", "icon_png", std::string("\x00\x07", 2) + IconFileOf({{side, 32, png}}));
}

// version_block: the medium byte (0 an ELF image, 1 the block), then the bytes.
void VersionBlockSeeds() {
  DWORD fixed[VersionBlock::kFixedWords] = {VersionBlock::kSignature, 0x00010000, 0x00060054, 0x000A000F,
                                             0x00060054, 0x000A000F, 0x3F, 0, 0x40004, 1, 0, 0, 0};
  const std::string block = VersionBlock::Build(fixed, {0x04B00409},
                                                {{"CompanyName", "Orbweave"},
                                                 {"FileVersion", "6.84.10.15"},
                                                 {"ProductVersion", "6, 84, 10, 15"},
                                                 {"InternalName", "ksbase"},
                                                 {"RobotModule", "TRUE"}});
  Seed("version_block", "block", "\x01" + block);
  Seed("version_block", "elf", std::string(1, '\0') + testing_support::ElfImage({{".text", "code"}, {kVersionSectionName, block}}));
}

// version_records: the form byte (form | encoding × 16), then the text or the stream bytes.
template <class T>
void VersionRecordSeed(const char* name, unsigned int form, const T& value) {
  for (unsigned int encoding = 0; encoding < 3; ++encoding) {
    const std::string bytes = fuzz::WriteTo(static_cast<fuzz::Encoding>(encoding), value);
    const std::string file = std::string(name) + "." + std::to_string(encoding);
    Seed("version_records", file.c_str(), std::string(1, static_cast<char>(form | (encoding << 4))) + bytes);
  }
}

void VersionRecordSeeds() {
  const VersionInfo version(6, 84, 10, 15);
  Seed("version_records", "text", std::string(1, '\0') + Bytes(version.Formatted()));
  Seed("version_records", "folder", std::string(1, '\0') + Bytes(version.FolderName()));
  VersionRecordSeed("version", 1, version);
  VersionInfoList versions;
  versions.Append(version);
  versions.Append(VersionInfo(7, 0, 1, 2));
  VersionRecordSeed("version_list", 2, versions);
  const LocalVersion entry("ClientKelk", version);
  VersionRecordSeed("local_version", 3, entry);
  LocalVersion old("AdvSI", version);
  old.ForceLoadVersion(VersionId(1));
  VersionRecordSeed("local_version_old", 3, old);
  LocalVersionList list;
  list.Append(entry);
  list.Append(LocalVersion("ksbase", VersionInfo(6, 84, 0, 1)));
  VersionRecordSeed("local_versions", 4, list);
}

// The stream seeds of the record targets: the choice byte (form | encoding << shift), then the
// record in that encoding.
template <class T>
void RecordSeed(const char* target, const char* name, unsigned int form, unsigned int shift, const T& value) {
  for (unsigned int encoding = 0; encoding < 3; ++encoding) {
    const std::string bytes = fuzz::WriteTo(static_cast<fuzz::Encoding>(encoding), value);
    const std::string file = std::string(name) + "." + std::to_string(encoding);
    Seed(target, file.c_str(), std::string(1, static_cast<char>(form | (encoding << shift))) + bytes);
  }
}

// http_messages: 0 message stream form, 1 request line, 2 status line, 3 URL parameters.
void HttpSeeds() {
  HTTPRequest request(1, 1, HTTPRequest::rmGET, "/game/report?action=img&type=png&name=Logo%201");
  request.AddHeaderField("Host", "sim.example.org");
  request.AddHeaderField("Cookie", "session=17");
  request.ClientId(12);
  request.TransactionId(99);
  RecordSeed("http_messages", "request", 0, 4, static_cast<const HTTPMessage&>(request));
  HTTPResponse response(1, 0, 200, "");
  response.SetBodyString("<p>period 3</p>", "text/html");
  response.AddHeaderField("Set-Cookie", "a=b");
  RecordSeed("http_messages", "response", 0, 4, static_cast<const HTTPMessage&>(response));
  HTTPRequest post(1, 1, HTTPRequest::rmPOST, "/submit");
  VarArray parameters;
  parameters.Append(Variable(LString("Firm Name")), Variable(LString("a&b=c")));
  parameters.Append(Variable(LString("period")), Variable(LString("3")));
  post.SetPostBody(parameters);
  RecordSeed("http_messages", "post", 0, 4, static_cast<const HTTPMessage&>(post));
  Seed("http_messages", "request_line", "\x01" + Bytes(request.StartLine()));
  Seed("http_messages", "status_line", "\x02" + Bytes(response.StartLine()));
  Seed("http_messages", "parameters", "\x03" + Bytes(post.GetBodyString()));
}

// channel_block: the form byte (plain even, extended odd; maximum size / 16 × 2), then a block
// as a sender wrote it.
void ChannelSeeds() {
  const std::string text = "QFDebug line from a sender";
  std::string plain(qf_channel::BlockSize(true, 256), '\0');
  qf_channel::WritePlain(plain.data(), plain.size(), 77, text.data(), static_cast<DWORD>(text.size()));
  Seed("channel_block", "plain", std::string(1, static_cast<char>(256 / 16 * 2)) + plain);
  std::string extended(qf_channel::BlockSize(false, 256), '\0');
  qf_channel::WriteHeader(extended.data(), 256);
  LString error;
  qf_channel::WriteExtended(extended.data(), extended.size(), 77, 5, text.data(), static_cast<DWORD>(text.size()), error);
  Seed("channel_block", "extended", std::string(1, static_cast<char>(256 / 16 * 2 + 1)) + extended);
}

// A report as the report engine fills it.
class SeedReport : public ReportData {
 public:
  SeedReport() {
    type = graph;
    chart_type = barChart;
    title = "Sales";
    name = "sales";
    xaxis_label = "Period";
    yaxis_label = "Units";
    list.Append("\x01Firm\\tUnits\\tShare");
    list.Append("\x07" "red\x07" "Bikes\\t1200\\t12.5%");
    list.Append("Cars\\t800\\t8%");
    linedata.AddLine("Bikes");
    linedata.Add(0, 1.0, 1200.0);
    linedata.Add(0, 2.0, 1300.0);
    nodeLabels.Append("Q1");
    errorMsg = "";
  }
};

// A selection list as its owners fill it.
class SeedNames : public OIDNameList {
 public:
  using OIDNameList::_Insert;
};

// report_records: the record (see the target's kReaders) | encoding << 4.
void ReportSeeds() {
  const SeedReport report;
  RecordSeed("report_records", "report", 0, 4, static_cast<const ReportData&>(report));
  ReportData old(report);
  old.ForceLoadVersion(VersionId(2));
  RecordSeed("report_records", "report_v2", 0, 4, old);
  RecordSeed("report_records", "lines", 3, 4, report.GetLineArray());
  SeedNames names;
  names._Insert(OIDName(OId(DWORD{3}), "Course B"));
  names._Insert(OIDName(OId(DWORD{1}), "Course A"));
  RecordSeed("report_records", "oid_names", 5, 4, static_cast<const OIDNameList&>(names));
  TriggerResourceList block;
  block.Add(TriggerResource());
  TriggerBlockList blocks;
  blocks.Add(block);
  RecordSeed("report_records", "trigger_blocks", 8, 4, blocks);
}

// connection_records: the record (see the target's kReaders) | encoding << 5; 20 the file.
void ConnectionSeeds() {
  const LString folder = fuzz::FreshScratchFolder();
  CreateConnectionFile(folder + "connect.ini");
  Seed("connection_records", "connect_ini", "\x14" + FileBytes(folder + "connect.ini"));
  DefaultConnectionItem defaultItem;
  RouterList routers;
  ConnectionList connections;
  bool readOnly = false;
  ::setenv("KS_CONNECT_DIR", folder.c_str(), 1);
  GetConnectionData(defaultItem, routers, connections, readOnly, LString());
  RecordSeed("connection_records", "default", 2, 5, defaultItem);
  RecordSeed("connection_records", "routers", 4, 5, routers);
  RecordSeed("connection_records", "connections", 5, 5, connections);
  if (routers.Count() > 0) RecordSeed("connection_records", "router", 0, 5, routers[0]);
  if (connections.Count() > 0) RecordSeed("connection_records", "connection", 1, 5, connections[0]);
  RecordSeed("connection_records", "message_body", 12, 5, MessageBody("hello"));
  RecordSeed("connection_records", "message", 13, 5, MessageDat());
  RecordSeed("connection_records", "server_status", 10, 5, ServerStatusInfo());
  RecordSeed("connection_records", "transfer_location", 17, 5, TransferLocation());
}

// schema_definition: 0 the definition text, 1 the stream form.
void SchemaSeeds() {
  const std::string text =
      "[tables]\nWORLDPER=WORLDPER,_WORLDPER,WorldPeriod,\nWORLD=WORLD,_WORLD,World,\n"
      "[WORLD fields]\nObjectId=dbAUTOINC(OID_World),1,0,FALSE,,,,,\nName=dbSTRING,100,0,FALSE,,,\"First\",,\n"
      "[WORLD indexes]\nPrimaryIndex=UNIQUE,CASE,ObjectId\n"
      "[WORLD relationships]\nWorldPeriod=Master,One2Many,Optional,WORLDPER,1,ObjectId,World_OID\n"
      "[WORLDPER fields]\nObjectId=dbAUTOINC(OID_WorldPeriod),1,0,FALSE,,,,,\n"
      "World_OID=dbOID(OID_World),1,0,FALSE,,,,,\nPeriod=dbINT16,1,0,FALSE,,,,,\n"
      "[WORLDPER indexes]\nPrimaryIndex=UNIQUE,CASE,ObjectId\nWorld=NONUNIQUE,CASE,World_OID,Period\n";
  Profile profile(text.data(), static_cast<unsigned int>(text.size()));
  ListOfTableBase schema;
  if (!ReadSchemaDefinition(profile, schema)) std::fprintf(stderr, "the schema seed was not read\n");
  Seed("schema_definition", "definition", std::string(1, '\0') + text);
  XDRInOutStream stream;
  schema >> stream;
  Seed("schema_definition", "stream", "\x01" + std::string(stream.DataPtr(), stream.Len()));
}

// table_directory: the file's length (two bytes, little-endian), the file, the directory.
void TableDirectorySeeds() {
  const LString folder = fuzz::FreshScratchFolder();
  TableInstance table;
  table.Init(folder + "table.dbx", false, false, false);
  const std::string header(12, 'h');
  table.SetHeader(header.data(), static_cast<WORD>(header.size()));
  const std::string shortRecord(30, 'a'), longRecord(600, 'b');
  table.Put(0, shortRecord.data(), static_cast<DWORD>(shortRecord.size()));
  table.Put(0, longRecord.data(), static_cast<DWORD>(longRecord.size()));
  XDRInOutStream directory;
  table >> directory;
  const std::string file = FileBytes(folder + "table.dbx");
  std::string length;
  Le(length, static_cast<std::uint32_t>(file.size()), 2);
  Seed("table_directory", "records", length + file + std::string(directory.DataPtr(), directory.Len()));
}

// The old forms of the scenario, world and robot documents: a world summary of version 0 with
// periods and firms, scenario information of versions 1 and 3, robot lists in the plain-word form.
void ScenarioRecordSeeds() {
  WorldLookupData world;
  world.GameOID(OId(4));
  world.CurrentPeriod(3);
  WorldLookupData::Period period;
  period.AtPeriod(2);
  world.Insert(period);
  period.AtPeriod(3);
  world.Insert(period);
  WorldLookupData::Firm firm;
  firm.FirmOID(OId(9));
  WorldLookupData::Firm::Period firmPeriod;
  firmPeriod.AtPeriod(3);
  firm.Insert(firmPeriod);
  world.Insert(firm);
  RecordSeed("WorldLookupData_v12", "WorldLookupData", [&](InStream& sink) { sink << world; });
  world.ForceLoadVersion(VersionId(0));
  RecordSeed("WorldLookupData_v0", "WorldLookupData", [&](InStream& sink) { sink << world; });

  ScenarioInfo info;
  info.ScenarioProdType(0x10010002);
  for (DWORD version : {1u, 3u}) {
    info.ForceLoadVersion(VersionId(version));
    RecordSeed(("ScenarioInfo_v" + std::to_string(version)).c_str(), "ScenarioInfo", [&](InStream& sink) { sink << info; });
  }

  FirmRobotList robots;
  robots.Append(FirmRobotData(FirmRobotData()));  // a copy: the plain-word form
  robots.ForceLoadVersion(VersionId(1));
  RecordSeed("FirmRobotList_v1", "FirmRobotList", [&](InStream& sink) { sink << robots; });
  RobotMenuList menu;
  menu.Append(RobotMenuData());
  menu.ForceLoadVersion(VersionId(1));
  RecordSeed("RobotMenuList_v1", "RobotMenuList", [&](InStream& sink) { sink << menu; });
}

// A registered record class at one of its version gates: its sample object forced to that
// version, written as "<class>_v<version>".
struct RecordVersionForm {
  const char* className;
  DWORD version;
};

template <std::size_t count>
void VersionFormSeeds(const RecordVersionForm (&forms)[count]) {
  for (const RecordVersionForm& form : forms) {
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

// The older forms of the decision records: sample objects forced to the versions their gates
// name (the placeholder slot, the sales-force and minimum blocks, the gated fields between
// fields every version holds, the old-form version words).
void DecisionRecordSeeds() {
  const RecordVersionForm forms[] = {{"DistributionDecisionItem", 0},  {"MediaDecisionItem", 6},       {"ProductDecisionItem", 1},
               {"ProductDecisionItem", 9},       {"InvestmentDecisionItem", 0},  {"InvestmentDecisionItem", 12},
               {"InvestmentDecisionList", 0},    {"ProjectDecisionItem", 12},    {"ProjectItem", 6},
               {"MarketResearchData", 3},        {"DecisionTemplateList", 1},    {"DecisionTemplateList", 2},
               {"AgencyList", 2},                {"HarmelAdvertisingDecisionList", 6},
               {"HarmelProdChannelDecisionItem", 6}, {"HarmelProductDecisionItem", 3},
               {"HarmelProductDecisionItem", 7}};
  VersionFormSeeds(forms);
}

// The older forms of the server and administration records at each version gate, a server list with reserved
// state bits and the login data store's lists (not registered: streamed by name).
void ServerRecordSeeds() {
  const RecordVersionForm forms[] = {{"ServerLocation", 10},   {"ServerDbLocation", 10},  {"ServerInfo", 9},
               {"ServerInfo", 10},       {"ServerInfoList", 9},     {"ServerManagerInfo", 5},
               {"ServerManagerInfo", 6}, {"ServerManagerInfo", 7},  {"ServerManagerInfo", 8},
               {"GamData2", 0},          {"ProcessRequest", 1},     {"ProcessRequestList", 1},
               {"ServerRegistrationData", 10}, {"UserItem", 3},   {"UserItem", 4},
               {"UserItem", 5},           {"SearchUserInfo", 1},     {"SearchUserInfo", 3},
               {"InstitutionItem", 0},    {"InstitutionItem", 1},    {"CourseItem", 0},
               {"CourseItem", 7},         {"CourseItem", 15},        {"CourseItem", 17},
               {"ExternalToolGroupItem", 0}, {"ScheduleInfo", 1},    {"ScheduleInfo", 2},
               {"ScheduleInfo", 3},       {"ScheduleInfo", 4},       {"ScheduleInfo", 5},
               {"ChatGroupItem", 1},      {"ScenarioItem", 11},      {"ScenarioItem", 12},
               {"GameList", 9},           {"ImportUserList", 3},     {"KnownVersionItem", 0},
               {"DownloadVersion", 1},    {"DownloadVersion", 3},    {"DownloadVersionList", 0},
               {"ClientUpgradeCheck", 1}, {"ClientUpgradeCheck", 3}};
  VersionFormSeeds(forms);
  LoginServerData::User user;
  user.Name("Ann");
  user.Login("ann");
  user.PrivilegeLevel(0x100);
  user.InstitutionOID(OID_Institution(2));
  LoginServerData::UserList users;
  users.Add(user);
  users.Add(LoginServerData::User());
  RecordSeed("LoginServerData_UserList", "LoginServerData::UserList", [&](InStream& sink) { sink << users; });
  LoginServerData::Course course;
  course.CourseName("Bikes 101");
  course.Status(0x102);
  course.CurrentVersion(VersionInfo(6, 84, 1, 0));
  LoginServerData::CourseList courses;
  courses.Add(course);
  RecordSeed("LoginServerData_CourseList", "LoginServerData::CourseList", [&](InStream& sink) { sink << courses; });
  LoginServerData::Institution institution;
  institution.InstitutionName("College");
  LoginServerData::InstitutionList institutions;
  institutions.Add(institution);
  RecordSeed("LoginServerData_InstitutionList", "LoginServerData::InstitutionList",
             [&](InStream& sink) { sink << institutions; });
  EmailFileHeader mail;
  mail.SetHeaderEntry("From", "admin", true);
  mail.SetHeaderEntry("Subject", "Period 3", true);
  mail.SetOption(EmailFileHeader::kIncludePasswordOption, 0, true);
  mail.SetOption(EmailFileHeader::kIncludeFirmInformationOption, 1, true);
  mail.Append(EmailSegment("notes.txt", 12, EmailSegment::EncodingOf("notes.txt")));
  RecordSeed("EmailFileHeader", "EmailFileHeader", [&](InStream& sink) { sink << mail; });
  RecordSeed("EmailFileHeader_empty", "EmailFileHeader", [&](InStream& sink) { sink << EmailFileHeader(); });
}

// The older forms of the firm documents: sample objects forced to the versions their gates
// name (the versions standing late in the stream, the old-form headers "tag" and "version"),
// and a cash-flow tree three levels deep.
void FirmRecordSeeds() {
  const RecordVersionForm forms[] = {{"Decisions_Data", 0},  {"Firm_Data", 0},        {"FirmDataBlock", 0},   {"Invest_Data", 1},
               {"BrandingData", 0},    {"SECRequirements", 0},  {"OwnerDec_Data", 0},   {"OwnerDec_Data", 1},
               {"OwnerDec_Data", 2},   {"ShareInvest_Data", 1}, {"GLProjectAttributeData", 1},
               {"GLProjectData", 1},   {"GLProjectList", 0},    {"GLManufacturingData", 1}};
  VersionFormSeeds(forms);
  CashTreeItem leaf;
  leaf.Label("Sales");
  leaf.CashText("$10");
  leaf.IconName("dollar");
  leaf.CashAmount(10);
  CashTreeItem group;
  group.Label("Income");
  group.IconName("folder");
  group.AppendChild(leaf);
  group.AppendChild(leaf);
  CashTree tree;
  tree.ColorIndex(2);
  tree.Status("Balanced");
  tree.Root().AppendChild(group);
  RecordSeed("CashTree_three_levels", "CashTree", [&](InStream& sink) { sink << tree; });
  RecordSeed("CashTree_default", "CashTree", [&](InStream& sink) { sink << CashTree(); });
}

// world_mash: the parameter lists of "GetWorldMASH" in XDR - the view of no firm, a view that
// lacks a value, another firm's view (refused) and two parameters.
void WorldMashSeeds() {
  Context view;
  view.Add("CourseProdType", DWORD{0x1000}, false);
  view.Add("useroid", OId(7), false);
  view.Add("institutionoid", OId(8), false);
  view.Add("courseoid", OId(9), false);
  view.Add("appoid", OId(10), false);
  view.Add("appattachtooid", OId(), false);
  view.Add("decisionPeriod", short{3}, false);
  const auto seed = [](const char* name, const Context& context, bool second) {
    Variable value;
    context >> value;
    VarArray params;
    params.Append(value);
    if (second) params.Append(Variable(1.0));
    XDRInOutStream sink;
    sink << params;
    Seed("world_mash", name, std::string(sink.DataPtr(), sink.Len()));
  };
  seed("no_firm", view, false);
  seed("two_params", view, true);
  Context lacking;
  lacking.Add("appoid", OId(10), false);
  seed("lacking", lacking, false);
  Context otherFirm = view;
  otherFirm.Add("appattachtooid", OId(2), false);
  seed("other_firm", otherFirm, false);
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


// Replication packages of the login data store (lds_seeds.cpp).
void LdsPackageSeeds() {
  for (const auto& [name, bytes] : LdsPackageSeedBytes()) Seed("lds_package", name.c_str(), bytes);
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
  LdsPackageSeeds();
  ValueSeeds();
  ContextTextSeeds();
  CompressedSeeds();
  ArchiveSeeds();
  DatabaseDefinitionSeeds();
  SettingsSeeds();
  MailSeeds();
  RegistrySeeds();
  TableSeeds();
  TableDatabaseSeeds();
  TextSeeds();
  TriggerScriptSeeds();
  ReportDefinitionSeeds();
  ReportExpressionSeeds();
  DataRecordSeeds();
  HelpSeeds();
  PictureSeeds();
  VersionBlockSeeds();
  VersionRecordSeeds();
  HttpSeeds();
  ChannelSeeds();
  ReportSeeds();
  ConnectionSeeds();
  SchemaSeeds();
  TableDirectorySeeds();
  ScenarioRecordSeeds();
  DecisionRecordSeeds();
  FirmRecordSeeds();
  ServerRecordSeeds();
  InvestmentValuesSeeds();
  WorldMashSeeds();
  DialogTemplateSeeds();
  RtfSeeds();
  HtmlPageSeeds();
  return 0;
}
