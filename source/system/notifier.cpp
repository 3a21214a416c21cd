#include "system/notifier.h"

#include "standard/check.h"

#define kSourcePath "source\\system\\notifier"

baseNotifier::baseNotifier() : lock_(kSourcePath, __LINE__) {}

baseNotifier::~baseNotifier() = default;

void baseNotifier::Insert(const _NoteData&) {}

bool baseNotifier::Store(const _NoteData& data, _NoteData& stored) {
  _BeginCriticalSection guard(lock_, this, kSourcePath, __LINE__);
  auto [slot, inserted] = data_.insert_or_assign(data.item, data);
  stored = slot->second;
  return inserted;
}

void baseNotifier::Put(const _NoteData& data) {
  _NoteData stored;
  if (Store(data, stored)) Insert(stored);
  ValueUpdate(data.item, static_cast<type>(data.kind));
}

void baseNotifier::Str(const unsigned int& item, const LString& value) {
  _NoteData data;
  data.item = item;
  data.kind = _str;
  data.text = value;
  Put(data);
}

void baseNotifier::Int(const unsigned int& item, const LONG& value) {
  _NoteData data;
  data.item = item;
  data.kind = _int;
  data.number = value;
  Put(data);
}

void baseNotifier::Word(const unsigned int& item, const DWORD& value) {
  _NoteData data;
  data.item = item;
  data.kind = _unsigned;
  data.word = value;
  Put(data);
}

void baseNotifier::Tick() {
  _NoteData data;
  data.item = kCurrentOperation;
  data.kind = _unsigned;
  _NoteData stored;
  bool inserted;
  {
    _BeginCriticalSection guard(lock_, this, kSourcePath, __LINE__);
    data.word = Word(kCurrentOperation) + 1;
    inserted = Store(data, stored);
  }
  if (inserted) Insert(stored);
  ValueUpdate(kCurrentOperation, _unsigned);
}

const _NoteData* baseNotifier::Find(const unsigned int& item, int kind) const {
  static const _NoteData kEmpty;
  auto found = data_.find(item);
  if (found == data_.end()) return &kEmpty;
  const _NoteData* data = found->second.kind == kind ? &found->second : nullptr;
  CheckCondition(data == nullptr, kSourcePath, __LINE__, "data != NULL", kPreCondition, true);
  return data;
}

LString baseNotifier::Str(const unsigned int& item) const {
  _BeginCriticalSection guard(lock_, this, kSourcePath, __LINE__);
  return Find(item, _str)->text;
}

LONG baseNotifier::Int(const unsigned int& item) const {
  _BeginCriticalSection guard(lock_, this, kSourcePath, __LINE__);
  return Find(item, _int)->number;
}

DWORD baseNotifier::Word(const unsigned int& item) const {
  _BeginCriticalSection guard(lock_, this, kSourcePath, __LINE__);
  return Find(item, _unsigned)->word;
}

void baseNotifier::Stop() {
  {
    _BeginCriticalSection guard(lock_, this, kSourcePath, __LINE__);
    stopped_ = true;
  }
  End();
}

bool baseNotifier::IsStopped() const {
  _BeginCriticalSection guard(lock_, this, kSourcePath, __LINE__);
  return stopped_;
}
