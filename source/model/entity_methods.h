// Registration of an entity class's report methods: the operations that reports, trigger
// scripts and the tables' field-by-name access reach by name.
//
// An entity module lists its methods in one function of a `Database&` and hands that function
// to `KS_MODEL_ENTITY_METHODS`; the library then runs it for every thread's model database when
// the database is made (after the named cursors of every table). `EntityMethods<E>` names the
// entity's table and declaration function once for all of its methods:
//
//   void RegisterFirmMethods(Database& db) {
//     EntityMethods<Firm>(db).Add("IndustryLink", &Firm::IndustryLink);
//   }
//   KS_MODEL_ENTITY_METHODS(RegisterFirmMethods)
//
// Only for the sources of the entity modules: it pulls in the database core's definers.
#pragma once

#include "collect/database/base_db.h"
#include "collect/database/table_creator.h"
#include "modproc/model_schema.h"
#include "system/class_init.h"

template <class E>
class EntityMethods {
 public:
  explicit EntityMethods(Database& database) : database(database) {}

  // A method without arguments: a value (double, LString, bool, OId, unsigned short, DWORD) or
  // a cursor.
  template <class Method>
  EntityMethods& Add(const char* name, Method method) {
    methodDefiner(database, E::Spec().className, name, E::Spec().declare, method);
    return *this;
  }

 private:
  Database& database;
};

// A derived value of another entity read through its registered report method (for entities
// whose classes live in modules that this one does not call directly); `Xmsg` "Could not find
// Read Float method <table>::<name>" when no such method is registered.
template <class E>
double RegisteredEntityValue(const E& record, const char* name) {
  return E::TableDB()->GetVirtualFloat(name, nullptr, record);
}

// The class-init priority at which the entity modules add their registrations: after the
// generated tables registered theirs.
inline constexpr unsigned int kModelEntityMethodsPriority = 19100;

#define KS_MODEL_ENTITY_METHODS(Register)                                                           \
  namespace {                                                                                       \
  void Add##Register() { AddModelSchemaStep(&Register); }                                          \
  void Remove##Register() { RemoveModelSchemaStep(&Register); }                                    \
  const baseClassInit classInit##Register(&Add##Register, &Remove##Register,                       \
                                          kModelEntityMethodsPriority, kSourcePath, __LINE__);      \
  }
