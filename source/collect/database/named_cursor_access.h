// NamedCursorAccess: the registry behind names of cursors and computed fields.
//
// Reports, scripts and the data-system functions reach model data by a record class name and
// the name of one of its cursors, or of one of its computed fields (a method of the record
// class registered under a name). Names compare ignoring case; the first registration of a name
// wins and later ones are ignored. A class's initialisation function (the one that declares its
// table in the calling thread's database) is called before every cursor or key is made.
//
// A computed field keeps its method as the bytes of a member-function pointer (at most
// `kMaxMethodSize`; a cursor-valued method as a `CursorMethod`), its kind, its action, whether
// it takes arguments and its default arguments. The registry owns its definitions; it takes no lock (the database holds its own
// around every call). Missing classes and cursors raise `Xmsg`.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "collect/containers/variant.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class baseCursor;
class baseKey;

// The kinds of computed fields; the codes are fixed.
enum VirtualFieldTypes : LONG {
  vfNone = 0,
  vfFloat = 1,
  vfWord = 2,
  vfString = 3,
  vfCursor = 4,
  vfBoolean = 5,
  vfDateTime = 6,
  vfDate = 7,
  vfTime = 8,
  vfOId = 9,
  vfDWord = 10,
};

// What a computed field does; readers accept only reading methods.
enum VirtualFieldActions : LONG { vfaNone = 0, vfaRead = 1 };

inline constexpr unsigned int kMaxMethodSize = 32;

class baseModel;
class VariantList;

// A cursor-valued computed field: its member-function pointer with the function that calls it
// through its own type and hands back a copy of the whole cursor it made. (Called through a
// pointer typed for `baseCursor`, the method's derived cursor would be cut down to its base.)
struct CursorMethod {
  baseCursor* (*invoke)(const CursorMethod& method, const baseModel& record, const VariantList* arguments) = nullptr;
  unsigned char member[16] = {};
};

struct virtualData {
  LString methodName;
  VirtualFieldTypes kind = vfNone;
  VirtualFieldActions action = vfaNone;
  bool hasArguments = false;
  unsigned char method[kMaxMethodSize] = {};
  unsigned int methodSize = 0;
  VariantList defaults;

  // The stored method as a member-function pointer of type M.
  template <class M>
  M Method() const {
    static_assert(sizeof(M) <= kMaxMethodSize);
    M m;
    std::memcpy(&m, method, sizeof(M));
    return m;
  }
};

class NamedCursorAccess {
 public:
  using InitFunction = void (*)();
  using CursorFactory = baseCursor* (*)();
  using KeyFactory = baseKey* (*)();

  NamedCursorAccess();
  NamedCursorAccess(const NamedCursorAccess&) = delete;
  NamedCursorAccess& operator=(const NamedCursorAccess&) = delete;
  virtual ~NamedCursorAccess();

  void Add(const LString& className, InitFunction init, const LString& cursorName, CursorFactory makeCursor,
           KeyFactory makeKey);
  // The method's bytes (at most `kMaxMethodSize`) are copied, and the defaults when given.
  void Add(const LString& className, InitFunction init, const LString& methodName, const VirtualFieldTypes& kind,
           const VirtualFieldActions& action, const bool& hasArguments, const void* method, unsigned int methodSize,
           const VariantList* defaults);
  // The computed field, or null.
  const virtualData* FindMethod(const LString& className, const LString& methodName) const;
  // A new cursor / key of the class (owned by the caller); `Xmsg` for a missing class or name.
  baseCursor* CreateNamedCursor(const LString& className, const LString& cursorName) const;
  baseKey* CreateNamedCursorKey(const LString& className, const LString& cursorName) const;
  // Calls `visit` for each computed field of the class (none when it is not registered).
  template <class Visit>
  void ForEachMethod(const LString& className, Visit visit) const {
    if (const ClassDefinition* definition = FindClass(className))
      for (const auto& [key, method] : definition->methods) visit(*method);
  }

 private:
  struct CursorDefinition {
    LString cursorName;
    CursorFactory makeCursor;
    KeyFactory makeKey;
  };
  struct ClassDefinition {
    LString className;
    InitFunction init;
    std::map<std::string, CursorDefinition> cursors;
    std::map<std::string, std::unique_ptr<virtualData>> methods;
  };

  ClassDefinition& ClassFor(const LString& className, InitFunction init);
  const ClassDefinition* FindClass(const LString& className) const;

  std::map<std::string, std::unique_ptr<ClassDefinition>> classes;
};
