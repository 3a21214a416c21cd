#include "network/rpc_access_point.h"

#include <cstring>
#include <memory>
#include <unordered_set>

#include "collect/dbbase/data_definition.h"
#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "network/rpc_table.h"
#include "standard/check.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/ini_resource.h"
#include "standard/mem_buffer.h"
#include "standard/time_of_day.h"
#include "system/critical_section.h"
#include "system/module_loader.h"

#define kSourcePath "source\\network\\rpcaccess"

namespace {

namespace vt = variable_type;

// Lists nested deeper than this in a parameter chain are refused.
constexpr int kMaxDepth = 64;

// A parameter chain comes from outside the library: a record that breaks the rules of the
// interface fails the call with the text a failed check would carry, as an `Xmsg`.
[[noreturn]] void RefuseInput(int line, const char* condition) {
  throw Xmsg(ConditionText(kSourcePath, line, condition, kPreCondition));
}
#define KS_REFUSE_UNLESS(cond) \
  if (!(cond)) RefuseInput(__LINE__, #cond)

// ---------------------------------------------------------------------------------------------
// Parameters: VarData chains into VarArray entries

// Appends one converted record. A named record is added under its name; an unnamed one under
// its position (the entry count before it), so that several unnamed values (parameters given by
// position, items of a collection) do not replace one another.
struct NamedEntry {
  VarArray& out;
  const char* name;
  void Add(const Variable& value) const {
    if (name != nullptr)
      out.Append(Variable(name), value);
    else
      out.Append(value);
  }
};

class ParameterReader {
 public:
  // Converts one record (top level) or a whole chain (inside a list) into entries of `out`.
  void Records(const VarData* first, VarArray& out, const DataDefinition* definition, DWORD simpleType,
               bool items, bool topLevel, int depth);

 private:
  void Visit(const VarData* data) {
    const bool firstVisit = seen_.insert(data).second;
    KS_REFUSE_UNLESS(firstVisit);
  }
  static const void* ValueOf(const VarData* data) {
    KS_REFUSE_UNLESS(data->value != NULL);
    return data->value;
  }
  template <class T>
  static T Read(const VarData* data) {
    T value;
    std::memcpy(&value, ValueOf(data), sizeof value);
    return value;
  }
  static Variable Number(LONG number, DWORD declared);

  std::unordered_set<const VarData*> seen_;
};

Variable ParameterReader::Number(LONG number, DWORD declared) {
  const DWORD seconds = static_cast<DWORD>(number);
  switch (declared) {
    case vt::kDate: {
      Date date;
      date.UnixDate(seconds);
      return Variable(date);
    }
    case vt::kTime: return Variable(Time(seconds));
    case vt::kDateTime: {
      DateTime dateTime;
      dateTime.UnixDateTime(seconds);
      return Variable(dateTime);
    }
    default: return Variable(number);
  }
}

void ParameterReader::Records(const VarData* first, VarArray& out, const DataDefinition* definition,
                              DWORD simpleType, bool items, bool topLevel, int depth) {
  KS_REQUIRE(definition == NULL || simpleType == twoNull);
  if (!topLevel) KS_REQUIRE(simpleType == twoNull);
  KS_REFUSE_UNLESS(depth <= kMaxDepth);
  for (const VarData* data = first; data != nullptr; data = data->next) {
    Visit(data);
    DWORD declared = simpleType;
    const DataDefinition::Element* element = nullptr;
    if (definition != nullptr && data->name != nullptr) {
      _BeginCriticalSection hold(DataDefinition::Critical(), definition, kSourcePath, __LINE__);
      element = definition->FindElement(data->name);
      if (element != nullptr && element->namedType == nullptr) declared = static_cast<DWORD>(element->simpleType);
    }
    NamedEntry entry{out, data->name};
    switch (data->type) {
      case vt::kBoolean: entry.Add(Variable(Read<unsigned char>(data) != 0)); break;
      case vt::kFloat: entry.Add(Variable(Read<double>(data))); break;
      case vt::kCharPointer: entry.Add(Variable(static_cast<const char*>(ValueOf(data)))); break;
      case vt::kLargeInt: entry.Add(Number(Read<LONG>(data), declared)); break;
      case vt::kIniResource:
        KS_REFUSE_UNLESS(data->value != NULL || data->length == 0);
        entry.Add(Variable(IniResource(static_cast<const char*>(data->value), data->length)));
        break;
      case vt::kMemBuffer:
        KS_REFUSE_UNLESS(data->value != NULL || data->length == 0);
        entry.Add(Variable(MemoryBuffer(data->value, data->length)));
        break;
      case vt::kTwoTupleList: {
        const auto* children = static_cast<const VarData*>(data->value);
        VarArray nested;
        if (topLevel || items) {
          Records(children, nested, definition, twoNull, false, false, depth + 1);
        } else {
          const DataDefinition* memberDefinition = nullptr;
          bool memberItems = false;
          if (element != nullptr) {
            _BeginCriticalSection hold(DataDefinition::Critical(), definition, kSourcePath, __LINE__);
            if (element->namedType != nullptr) memberDefinition = DataDefinition::FindDefinition(element->namedType);
            memberItems = element->accessType >= DataDefinition::arrayptr;
          }
          Records(children, nested, memberDefinition, twoNull, memberItems, false, depth + 1);
        }
        entry.Add(Variable(static_cast<const TwoTupleList&>(nested)));
        break;
      }
      default: break;  // codes the interface reads nothing of
    }
    if (topLevel) break;
  }
}

// ---------------------------------------------------------------------------------------------
// Results: a Variable into a tree of records owned by its root

// One record of a result: the plain record first, then the storage it points into. The root
// owns its children (`child`) and the rest of its chain (`rest`, which `next` points to).
struct VariableData : VarData {
  VariableData() : VarData{nullptr, twoNull, nullptr, 0, nullptr} {}
  ~VariableData() {
    // The chain is freed in a loop, so that a long list does not nest destructor calls.
    while (rest) rest = std::move(rest->rest);
  }
  VariableData(const VariableData&) = delete;
  VariableData& operator=(const VariableData&) = delete;

  void SetName(const LString& text) {
    nameText = text;
    name = nameText.empty() ? nullptr : nameText.c_str();
  }
  void DoVariable(const Variable& from);

  LString nameText;
  Variable copy;
  union {
    unsigned char boolean;
    DWORD dword;
    LONG largeint;
    double real;
  } scalar{.real = 0};
  std::unique_ptr<VariableData> child;
  std::unique_ptr<VariableData> rest;

 private:
  // Appends a new record behind `*last` (or as the first child) and returns it.
  VariableData& AddChild(VariableData*& last);
  void Scalar(DWORD number) {
    scalar.dword = number;
    value = &scalar;
  }
};

VariableData& VariableData::AddChild(VariableData*& last) {
  std::unique_ptr<VariableData>& slot = last == nullptr ? child : last->rest;
  slot = std::make_unique<VariableData>();
  if (last != nullptr) last->next = slot.get();
  last = slot.get();
  return *last;
}

void VariableData::DoVariable(const Variable& from) {
  type = from.Type();
  switch (type) {
    case vt::kNull: break;
    case vt::kString:
      copy = from;
      value = copy.StringValue()->c_str();
      break;
    case vt::kBoolean:
      scalar.boolean = static_cast<bool>(from) ? 1 : 0;
      value = &scalar;
      break;
    case vt::kDWord: Scalar(static_cast<DWORD>(from)); break;
    case vt::kLargeInt:
      scalar.largeint = static_cast<LONG>(from);
      value = &scalar;
      break;
    case vt::kFloat:
      scalar.real = static_cast<double>(from);
      value = &scalar;
      break;
    case vt::kDate: Scalar(static_cast<Date>(from).UnixDate()); break;
    case vt::kTime: Scalar(static_cast<Time>(from).Sec()); break;
    case vt::kDateTime: Scalar(static_cast<DateTime>(from).UnixDateTime()); break;
    case vt::kOId: Scalar(static_cast<OId>(from).Number()); break;
    case vt::kVersionId: Scalar(static_cast<VersionId>(from).Number()); break;
    case vt::kTwoTupleList: {
      const TwoTupleList& list = *from.ListValue();
      VariableData* last = nullptr;
      for (DWORD i = 0; i < list.Count(); ++i) {
        VariableData& record = AddChild(last);
        record.SetName(list[i].Name());
        record.DoVariable(list[i].Value());
      }
      value = child.get();
      break;
    }
    case vt::kStringList: {
      const StringList strings = static_cast<StringList>(from);
      VariableData* last = nullptr;
      for (DWORD i = 0; i < strings.Count(); ++i) AddChild(last).DoVariable(Variable(strings[i]));
      value = child.get();
      break;
    }
    case vt::kCharPointer: ICritical::Fatal("twoCharPointer type in VariableData::DoVariable");
    case vt::kIniResource: {
      copy = from;
      unsigned int count = 0;
      value = copy.IniResourceValue()->Buffer(count);
      length = count;
      break;
    }
    case vt::kMemBuffer: {
      copy = from;
      const MemoryBuffer& bytes = *copy.BufferValue();
      value = bytes.DataPtr();
      length = bytes.Len();
      break;
    }
    default: ThrowXmsg("VariableData::DoVariable: no result form for " + Variable::TypeName(type));
  }
}

// The message into the caller's buffer: zero-filled, at most size - 1 characters, terminated.
void CopyMessage(char* buffer, DWORD size, const LString& message) {
  if (buffer == nullptr || size == 0) return;
  std::memset(buffer, 0, size);
  std::memcpy(buffer, message.c_str(), std::min<std::size_t>(message.length(), size - 1));
}

VarData* Refuse(const LString& message, DWORD* success, char* buffer, DWORD size) {
  DebugString("CallVarRPC: Error - " + message, kSourcePath, __LINE__);
  CopyMessage(buffer, size, message);
  if (success != nullptr) *success = 0;
  return nullptr;
}

// Steps 3 to 5 of a call: convert, call, build the result. Throws whatever fails.
VarData* CallEntry(const RPCTableEntry& entry, const VarData* _params, DWORD* success, char* buffer, DWORD size) {
  const RPCTableEntry::RPCType kind = entry.Type();
  VarArray params;
  if (kind == RPCTableEntry::RetParam || kind == RPCTableEntry::Param) {
    KS_REFUSE_UNLESS(_params != NULL);
    VarDataToVarArray(_params, params, entry.ParamTypes(), entry.NumParams());
  }
  // Calls into another process go through the network core, which this library does not hold.
  if (entry.Redirected()) ThrowXmsg("calls to another process are not available here");

  Variable result;
  LString _errorMsg;
  bool called = false;
  switch (kind) {
    case RPCTableEntry::RetParam: called = entry.Call(result, params, _errorMsg); break;
    case RPCTableEntry::Param: called = entry.Call(params, _errorMsg); break;
    case RPCTableEntry::Ret: called = entry.Call(result, _errorMsg); break;
    case RPCTableEntry::Void: called = entry.Call(_errorMsg); break;
  }
  if (success != nullptr) *success = called ? 1 : 0;
  if (!called) {
    KS_REQUIRE(_errorMsg.length() > 0);
    CopyMessage(buffer, size, _errorMsg);
    return nullptr;
  }
  if (kind != RPCTableEntry::RetParam && kind != RPCTableEntry::Ret) return nullptr;
  auto tree = std::make_unique<VariableData>();
  tree->DoVariable(result);
  return tree.release();
}

int AccessPoint(RPCSystemAccessTable* table) {
  if (table == nullptr) return 0;
  table->CallLoadLibrary = &CallLoadLibrary;
  table->CallDropLibrary = &CallDropLibrary;
  table->KillVarArray = &KillVarArray;
  table->CallVarRPC = &CallVarRPC;
  return 1;
}

}  // namespace

extern "C" int RPCSystemAccessPoint(RPCSystemAccessTable* table) { return AccessPoint(table); }

void VarDataToVarArray(const VarData* root, VarArray& out, const std::type_info* const* paramTypes,
                       DWORD numParams) {
  if (root == nullptr) return;
  const VarData* data = root;
  KS_REFUSE_UNLESS(data->type == twoTuple);
  KS_REFUSE_UNLESS(data->next == NULL);
  ParameterReader reader;
  DWORD found = 0;
  for (const auto* child = static_cast<const VarData*>(root->value); child != nullptr; child = child->next, ++found) {
    if (found >= numParams)
      ThrowXmsg("VarDataToVarArray: Too many params.  Expected " + DWord2Str(numParams) + " params");
    KS_REQUIRE(paramTypes != NULL);
    const std::type_info* paramType = paramTypes[found];
    KS_REQUIRE(paramType != NULL);
    const DWORD simpleType = DataDefinition::Classify(*paramType, 0);
    const DataDefinition* definition = nullptr;
    if (simpleType == twoNull) {
      _BeginCriticalSection hold(DataDefinition::Critical(), root, kSourcePath, __LINE__);
      if (const char* registered = DataDefinition::RegisteredName(*paramType))
        definition = DataDefinition::FindDefinition(registered);
    }
    KS_REQUIRE(definition == NULL || simpleType == twoNull);
    reader.Records(child, out, definition, simpleType, false, true, 1);
  }
  if (found < numParams)
    ThrowXmsg("VarDataToVarArray: expected " + DWord2Str(numParams) + ", only received " + DWord2Str(found) +
              " params");
}

void* CallLoadLibrary(const char* moduleName) {
  try {
    if (moduleName == nullptr) ThrowXmsg("no module name given");
    auto wrapper = std::make_unique<ModuleWrapper>(AttachToExecutable(moduleName));
    return wrapper->Loaded() ? wrapper.release() : nullptr;
  } catch (const Xmsg& x) {
    DebugString("CallLoadLibrary: Error - " + x.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("CallLoadLibrary: Error - Unknown", kSourcePath, __LINE__);
  }
  return nullptr;
}

void CallDropLibrary(void* handle) {
  // Releasing a module runs no code that throws: its exit steps catch their own failures.
  std::unique_ptr<ModuleWrapper>(static_cast<ModuleWrapper*>(handle));
}

void KillVarArray(VarData* result) {
  // Every record this library returns is the plain part of a VariableData.
  std::unique_ptr<VariableData>(static_cast<VariableData*>(result));
}

VarData* CallVarRPC(const char* name, const char* target, const VarData* params, DWORD* success, char* errorBuffer,
                    DWORD errorBufferSize) {
  const LString procedure(name != nullptr ? name : "");
  try {
    const RPCTableEntry* entry = LocateRPC(procedure);
    if (entry == nullptr)
      return Refuse("RPC " + procedure + " does not exist", success, errorBuffer, errorBufferSize);
    const bool hasTarget = target != nullptr && target[0] != '\0';
    if (hasTarget && !entry->Redirected())
      return Refuse("RPC " + procedure + " is not a remote RPC", success, errorBuffer, errorBufferSize);
    if (!hasTarget && entry->Redirected())
      return Refuse("RPC " + procedure + " requires a target address", success, errorBuffer, errorBufferSize);
    return CallEntry(*entry, params, success, errorBuffer, errorBufferSize);
  } catch (const Xmsg& x) {
    return Refuse("RPC " + procedure + " failed " + x.why(), success, errorBuffer, errorBufferSize);
  } catch (...) {
    return Refuse("RPC " + procedure + " failed Unknown", success, errorBuffer, errorBufferSize);
  }
}
