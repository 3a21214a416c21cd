// The registration of the data classes and the list of the classes registered.
//
// A library registers each of its data classes with a class-init entry (system/class_init.h)
// whose functions are `RegisterRecordClass<C>` and `UnregisterRecordClass<C>`: the init
// creates the class's field table under its class name (`DataDefinition::Init`, which also
// registers the factory for creation by name) and enters the class in the list below; the exit
// removes it and destroys the table, after which the class is unregistered again.
//
// The list serves code that handles every registered data class alike (the tests that stream
// each class both ways, tools): each entry makes an object, writes and reads it in either
// stream mode, converts it to and from named values, fills it with distinct sample values and compares two objects where the class
// defines equality. Entries are kept in registration order; the list is changed only while a
// library starts or stops and read under the data-definition lock.
#pragma once

#include <functional>
#include <memory>

class InStream;
class NamedDefinition;
class OutStream;
class Variable;

struct RecordClassInfo {
  const char* name;
  std::unique_ptr<NamedDefinition> (*create)();
  void (*write)(const NamedDefinition& object, InStream& sink);
  void (*read)(NamedDefinition& object, const OutStream& source);
  // The class's conversions to and from named values (`operator>>(Variable&) const`,
  // `operator<<(const Variable&)`).
  void (*toValue)(const NamedDefinition& object, Variable& value);
  void (*fromValue)(NamedDefinition& object, const Variable& value);
  // Sets every field to a value of its own (nested records and lists filled too).
  void (*fillSample)(NamedDefinition& object);
  // The class's own equality; null when the class defines none.
  bool (*equal)(const NamedDefinition& a, const NamedDefinition& b);
  RecordClassInfo* next;
};

// A library's registration file (as source/document/record_classes.cpp) names its classes in
// their order inside an anonymous namespace, after its includes (system/class_init.h,
// standard/example_registry.h and the classes' headers) and its `kSourcePath`:
//     KS_RECORD_CLASS_INIT(Class);   the class-init entry at priority 15050
//     KS_RECORD_EXAMPLE(List);       an example list's registration by name, in force at once
// (an example list is named by both: KS_RECORD_EXAMPLE between its item class and itself).
#define KS_RECORD_CLASS_INIT(Class) \
  baseClassInit g_init##Class(&RegisterRecordClass<Class>, &UnregisterRecordClass<Class>, 15050, kSourcePath, __LINE__)
#define KS_RECORD_EXAMPLE(Class) \
  const BaseExample::Registration g_example##Class(Class::kClassName, &Class::CreateAnInstance)

// Calls `visit` for every registered data class, in registration order.
void ForEachRecordClass(const std::function<void(const RecordClassInfo&)>& visit);

// The class-init functions of a data class C (instantiated with the class's shape).
template <class C>
void RegisterRecordClass();
template <class C>
void UnregisterRecordClass();

// Used by the two functions above.
void AddRecordClass(RecordClassInfo& info);
void RemoveRecordClass(RecordClassInfo& info);
