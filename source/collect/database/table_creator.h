// Declaring a table class to the database of the calling thread: `TableCreator` binds the
// class's record members to the stored table's fields (or, for a table without stored table,
// describes the fields by the bindings), `cursorDefiner` registers the class's named cursors
// and `methodDefiner` its computed fields.
//
// The protocol of a table class: its slot (`Database::GetTableIndex` of a process-wide index)
// is 0 until the class declared its table in this database; then it constructs a
// `TableCreator` with a local number 0, binds each field in order, lets the creator go (the
// table gets its field list, in binding order, and is opened), registers its cursors and
// computed fields and stores the number into its slot. A failed declaration removes the table
// again and leaves the slot 0, so the class declares again at its next use.
//
// Member types checked per field kind (their sizes are those of the stored formats): "String"
// a character array, "Word" WORD, "SmallInt" short, "DWord" DWORD, "LargeInt" and "AutoInc"
// LONG, "Float" double, "Boolean" bool, "BlobData" BlobData, "TimeStamp" QWord, "Time" and
// "Date" DWORD. Binding errors raise `Xmsg`; broken calling order is a fatal check.
#pragma once

#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "collect/database/database.h"
#include "collect/database/named_cursor_access.h"
#include "collect/dbbase/field.h"

class baseDB;
class baseModel;

inline constexpr unsigned short DB_INIT_MAGIC_NUM = 0;

// The field description a binding of a table without stored table makes.
class ClassField : public Field {
 public:
  ClassField() = default;
  ClassField(const ClassField& other) : Field(other) {}
  ~ClassField() override;
  std::unique_ptr<Field> Clone() const override;
};

class TableCreator {
 public:
  // A table without stored table.
  TableCreator(Database& db, const LString& className, unsigned int recordSize, baseModel* buffer,
               unsigned short& tableNumber);
  // A table over the stored table `tableName`; opens the database.
  TableCreator(Database& db, const LString& tableName, const LString& className, unsigned int recordSize,
               baseModel* buffer, unsigned short& tableNumber);
  // A second class over the stored table of the declared table `otherTable`.
  TableCreator(Database& db, const unsigned short& otherTable, const LString& className, unsigned int recordSize,
               baseModel* buffer, unsigned short& tableNumber);
  TableCreator(const TableCreator&) = delete;
  TableCreator& operator=(const TableCreator&) = delete;
  // Builds the table's field list and opens the table (unless a binding failed).
  ~TableCreator();

  void BindField(const LString& name, const std::type_info& type, const unsigned short& size, void* member);
  void BindField(const LString& name, const std::type_info& type, const unsigned short& size,
                 const dbFieldType& fieldType, void* member);

 private:
  void Created(unsigned short& tableNumber, unsigned int recordSize);
  void Failed(unsigned short& tableNumber);
  void ProcessFields();
  // Checks the member's type and size against the field's kind; `Xmsg` otherwise.
  void CheckBinding(const LString& tableName, const Field& field, const std::type_info& type,
                    const unsigned short& size);
  void Bind(Field& field, void* member);

  unsigned short otherTable = 0;
  Database* database;
  baseModel* buffer;
  baseDB* db = nullptr;
  std::unique_ptr<FieldList> data;
  unsigned short ourfld = 0;
  bool noDataSource = false;
};

class cursorDefiner {
 public:
  cursorDefiner(Database& db, const LString& className, void (*declare)())
      : db(db), className(className), declare(declare) {}
  void Add(const char* cursorName, baseCursor* (*makeCursor)(), baseKey* (*makeKey)()) {
    db.DefineCursorName(className, declare, cursorName, makeCursor, makeKey);
  }

 private:
  Database& db;
  LString className;
  void (*declare)();
};

// The computed-field kind of a method's result type.
template <class R>
constexpr VirtualFieldTypes VirtualFieldTypeOf() {
  using T = std::remove_cv_t<R>;
  if constexpr (std::is_same_v<T, double>) return vfFloat;
  else if constexpr (std::is_same_v<T, unsigned short>) return vfWord;
  else if constexpr (std::is_same_v<T, LString>) return vfString;
  else if constexpr (std::is_same_v<T, bool>) return vfBoolean;
  else if constexpr (std::is_same_v<T, DateTime>) return vfDateTime;
  else if constexpr (std::is_same_v<T, Date>) return vfDate;
  else if constexpr (std::is_same_v<T, Time>) return vfTime;
  else if constexpr (std::is_same_v<T, OId>) return vfOId;
  else if constexpr (std::is_same_v<T, DWORD>) return vfDWord;
  else return vfCursor;
}

// Calls a cursor-valued method of class C kept in a `CursorMethod` and returns a new copy of the
// cursor it made; `arguments` is null for a method without arguments.
template <class C, class R, class M>
baseCursor* InvokeCursorMethod(const CursorMethod& stored, const baseModel& record, const VariantList* arguments) {
  static_assert(sizeof(M) <= sizeof(stored.member));
  M member;
  std::memcpy(&member, stored.member, sizeof member);
  const C& object = static_cast<const C&>(record);
  if constexpr (std::is_invocable_v<M, const C&, const VariantList&>) return new R((object.*member)(*arguments));
  else return new R((object.*member)());
}

class methodDefiner {
 public:
  template <class C, class R>
  methodDefiner(Database& db, const char* className, const char* methodName, void (*declare)(),
                R (C::*method)() const) {
    if constexpr (VirtualFieldTypeOf<R>() == vfCursor) {
      const CursorMethod stored = CursorMethodOf<C, R>(method);
      db.DefineMethodName(className, declare, methodName, vfCursor, vfaRead, false, &stored, sizeof(stored), nullptr);
    } else {
      const auto base = static_cast<R (baseModel::*)() const>(method);
      db.DefineMethodName(className, declare, methodName, VirtualFieldTypeOf<R>(), vfaRead, false, &base,
                          sizeof(base), nullptr);
    }
  }
  template <class C, class R>
  methodDefiner(Database& db, const char* className, const char* methodName, void (*declare)(),
                R (C::*method)(const VariantList&) const, const VariantList& defaults) {
    if constexpr (VirtualFieldTypeOf<R>() == vfCursor) {
      const CursorMethod stored = CursorMethodOf<C, R>(method);
      db.DefineMethodName(className, declare, methodName, vfCursor, vfaRead, true, &stored, sizeof(stored),
                          &defaults);
    } else {
      const auto base = static_cast<R (baseModel::*)(const VariantList&) const>(method);
      db.DefineMethodName(className, declare, methodName, VirtualFieldTypeOf<R>(), vfaRead, true, &base,
                          sizeof(base), &defaults);
    }
  }

 private:
  template <class C, class R, class M>
  static CursorMethod CursorMethodOf(M method) {
    static_assert(std::is_base_of_v<baseCursor, R>, "a computed field's result must be a value or a cursor");
    CursorMethod stored;
    stored.invoke = &InvokeCursorMethod<C, R, M>;
    std::memcpy(stored.member, &method, sizeof method);
    return stored;
  }
};
