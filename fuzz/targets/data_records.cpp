// The data classes as they arrive in game files and remote calls: any registered data class read
// from a stream in any encoding (nested value lists, old-form version headers, optional parts,
// item counts), and the budget's cash-flow tree, which streams like them but is not registered
// (the name "CashTree"), and the login data store's user, course and institution lists, which
// stream like them but are not registered (the names "LoginServerData::UserList",
// "LoginServerData::CourseList", "LoginServerData::InstitutionList"), and the header of the
// stored mail file (the name "EmailFileHeader").
//
// Input: one byte choosing the encoding (the byte: XDR, flat text, structured text), the class
// name up to a zero byte, then the stream bytes. A record accepted by its reader is written in
// every encoding and read back (the reader must take what the writer wrote, and a record read
// from XDR writes the same XDR bytes again), converted to named values and into a new object of
// its class; an aged value list is asked for its mix at a few ages.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "collect/containers/var_array.h"
#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/named_values.h"
#include "document/dataclass/record_classes.h"
#include "document/admin/email_file.h"
#include "document/firm/cash_tree.h"
#include "document/server/login_server_data.h"
#include "document/values/aged_value_list.h"
#include "exercise.h"
#include "fuzz_support.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

namespace {

// The registered class of this name, or null.
const RecordClassInfo* RecordClassNamed(const std::string& name) {
  const RecordClassInfo* found = nullptr;
  ForEachRecordClass([&](const RecordClassInfo& info) {
    if (found == nullptr && name == info.name) found = &info;
  });
  return found;
}

// The record's bytes in an encoding (the writers of the data classes, as WriteTo uses).
std::string WriteRecord(const RecordClassInfo& info, const NamedDefinition& record, fuzz::Encoding encoding) {
  switch (encoding) {
    case fuzz::Encoding::xdr: {
      XDRInOutStream sink;
      info.write(record, sink);
      std::string bytes(sink.Len(), '\0');
      if (!bytes.empty()) sink.Get(bytes.data(), static_cast<unsigned int>(bytes.size()));
      return bytes;
    }
    case fuzz::Encoding::flat: {
      StringInStream sink;
      info.write(record, sink);
      return std::string(sink.Text().c_str(), sink.Text().length());
    }
    case fuzz::Encoding::structured: {
      StructuredStringInStream sink;
      info.write(record, sink);
      return std::string(sink.Text().c_str(), sink.Text().length());
    }
  }
  return std::string();
}

void ReadRecord(const RecordClassInfo& info, NamedDefinition& record, fuzz::Encoding encoding, const std::string& bytes) {
  fuzz::ReadWith(encoding, bytes, [&](const OutStream& source) { info.read(record, source); });
}

// Brings a new reader down to the record's load version: a class whose version stands after
// some of its fields reads the form of the version its reader is at, so a caller reading an
// older record forces its reader to that version first.
void MeetRecordVersion(const NamedDefinition& record, NamedDefinition& reader) {
  const auto* versioned = dynamic_cast<const VersionedObject*>(&record);
  auto* readerVersioned = dynamic_cast<VersionedObject*>(&reader);
  if (versioned == nullptr || readerVersioned == nullptr) return;
  if (versioned->GetLoadVersion().Number() < readerVersioned->GetLoadVersion().Number())
    readerVersioned->ForceLoadVersion(versioned->GetLoadVersion());
}

// What callers do with an accepted record.
void ExerciseRecord(const RecordClassInfo& info, const NamedDefinition& record) {
  for (fuzz::Encoding encoding : {fuzz::Encoding::xdr, fuzz::Encoding::flat, fuzz::Encoding::structured}) {
    const std::string bytes = WriteRecord(info, record, encoding);
    std::unique_ptr<NamedDefinition> back = DataDefinition::CreateInstance(info.name);
    MeetRecordVersion(record, *back);
    try {
      ReadRecord(info, *back, encoding, bytes);
    } catch (const Xfatal& fatal) {
      fuzz::Finding(fatal.why());
    } catch (const Xmsg& refused) {
      fuzz::Finding("the reader refused what the writer wrote: " + refused.why());
    }
    if (encoding == fuzz::Encoding::xdr && WriteRecord(info, *back, encoding) != bytes)
      fuzz::Finding(LString("a record read back writes other bytes: ") + info.name);
  }

  const DataDefinition* definition = DataDefinition::FindDefinition(info.name);
  if (definition == nullptr) fuzz::Finding(LString("a registered class has no field table: ") + info.name);
  VarArray named;
  ND_Peek(*definition, record, named);
  std::unique_ptr<NamedDefinition> poked = DataDefinition::CreateInstance(info.name);
  ND_Poke(*definition, *poked, named);

  if (const auto* aged = dynamic_cast<const AgedValueList*>(&record)) {
    for (short age : {short{-1}, short{0}, short{1}, short{5}, short{30000}}) (void)aged->IdealTVL(age).Count();
  }
}

// The nodes of a cash-flow tree, walked as the budget screen walks it.
unsigned int CashTreeNodes(const CashTreeItem& item) {
  unsigned int nodes = 1;
  for (unsigned int i = 0; i < item.ChildCount(); ++i) nodes += CashTreeNodes(item.GetChild(i));
  return nodes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const fuzz::Encoding encoding = fuzz::EncodingOf(input.Byte());
  const std::string name = input.UntilZero();
  if (name == "CashTree") {
    fuzz::ReadRecord<CashTree>(encoding, input.Rest(), [](const CashTree& tree) { (void)CashTreeNodes(tree.Root()); });
    return 0;
  }
  if (name == "EmailFileHeader") {
    fuzz::ReadRecord<EmailFileHeader>(encoding, input.Rest(), [](const EmailFileHeader& header) {
      (void)header.Valid();
      for (unsigned int i = 0; i < header.Options(); ++i) (void)header.GetOption(i);
      for (unsigned int i = 0; i < header.HeaderEntries(); ++i) (void)header.GetHeaderEntry(i);
      (void)header.FindHeaderEntry("From");
    });
    return 0;
  }
  if (name == "LoginServerData::UserList") {
    fuzz::ReadRecord<LoginServerData::UserList>(encoding, input.Rest(), [](const LoginServerData::UserList& list) {
      for (DWORD i = 0; i < list.Count(); ++i) (void)list[i].IsSuperUser();
    });
    return 0;
  }
  if (name == "LoginServerData::CourseList") {
    fuzz::ReadRecord<LoginServerData::CourseList>(encoding, input.Rest(), [](const LoginServerData::CourseList& list) {
      for (DWORD i = 0; i < list.Count(); ++i) (void)list[i].IsActive();
    });
    return 0;
  }
  if (name == "LoginServerData::InstitutionList") {
    fuzz::ReadRecord<LoginServerData::InstitutionList>(encoding, input.Rest(),
                                                        [](const LoginServerData::InstitutionList&) {});
    return 0;
  }
  const RecordClassInfo* info = RecordClassNamed(name);
  if (info == nullptr) return 0;
  const std::string bytes = input.Rest();

  std::unique_ptr<NamedDefinition> record = DataDefinition::CreateInstance(info->name);
  if (fuzz::Read([&] { ReadRecord(*info, *record, encoding, bytes); })) {
    fuzz::Read([&] { ExerciseRecord(*info, *record); });
  }
  return 0;
}
