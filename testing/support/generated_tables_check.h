// The definition-driven check of a schema's generated tables, driven by each table's
// description: every table declared twice, three records with distinct values in every field
// inserted, each found through every index by its full key and the records sharing each
// leading part of the key walked under that restriction and found by that part alone, each
// index walked in order, records copied with blobs loaded and not, every blob's bytes read back
// from storage, the named cursors found ignoring case, the stored fields as text; then the
// database closed and opened again and every record read back. The test back-end stores no
// blobs and walks every cursor in identifier order; the table-file engine ("kstable") does
// both.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collect/database/base_db.h"
#include "collect/database/database.h"
#include "collect/gentables/generated_record.h"
#include "standard/number_tools.h"
#include "support/lstring_text.h"

namespace testing_support {

// The per-table functions that give a table, by the table's class name.
struct TableFunctions {
  baseDB* (*find)();
  baseDB* (*get)();
};
#define KS_TABLE_FUNCTIONS_ENTRY(T) {#T, ::testing_support::TableFunctions{&Find##T##Table, &GetTable##T}},

// The test back-end stores no blobs and walks every cursor in identifier order.
inline bool IsTableFileEngine(const std::string& backEnd) { return backEnd == "kstable"; }

template <class T>
inline void PutValue(unsigned char* place, T value) {
  std::memcpy(place, &value, sizeof value);
}

// Distinct values for record `seed` in every field but the identifier.
inline void FillTableRecord(const ModelTableSpec& tableSpec, baseModel& record, int seed) {
  const ModelRecordParts parts = tableSpec.parts(record);
  for (WORD i = 1; i < tableSpec.fieldCount; ++i) {
    const ModelFieldSpec& field = tableSpec.fields[i];
    unsigned char* place = parts.block + field.place;
    const int number = seed * 1000 + i;
    switch (field.kind) {
      case ModelFieldKind::Text:
        SetModelRecordText(reinterpret_cast<char*>(place), field.width,
                           ("s" + std::to_string(seed) + "f" + std::to_string(i)).c_str());
        break;
      case ModelFieldKind::Identifier:
      case ModelFieldKind::LargeInt: PutValue(place, static_cast<LONG>(number)); break;
      case ModelFieldKind::DWord:
      case ModelFieldKind::Time:
      case ModelFieldKind::Date: PutValue(place, static_cast<DWORD>(number)); break;
      case ModelFieldKind::SmallInt: PutValue(place, static_cast<short>(number)); break;
      case ModelFieldKind::Word: PutValue(place, static_cast<WORD>(number)); break;
      case ModelFieldKind::Float: PutValue(place, number + 0.5); break;
      case ModelFieldKind::Boolean: PutValue(place, seed % 2 == 1); break;
      case ModelFieldKind::TimeStamp: PutValue(place, (QWord{static_cast<DWORD>(i)} << 32) | (2450000u + seed)); break;
      case ModelFieldKind::Blob: {
        Blob bytes;
        const std::string content = "blob " + std::to_string(number);
        bytes.Set(content.data(), static_cast<DWORD>(content.size()));
        parts.blobs[field.place].Replace(bytes);
        break;
      }
    }
  }
}

// A key of the index holding the record's values, all fields used.
inline std::unique_ptr<baseKey> KeyOfRecord(const ModelTableSpec& tableSpec, unsigned indexNumber, baseModel& record) {
  const ModelIndexSpec& index = tableSpec.indexes[indexNumber];
  std::unique_ptr<baseKey> key(index.createKey());
  const ModelRecordParts parts = tableSpec.parts(record);
  for (WORD p = 0; p < index.keyCount; ++p) {
    const WORD number = index.keyFields[p];
    const ModelFieldSpec& field = tableSpec.fields[number];
    if (number == 0) {
      const OId id(*parts.objectId);
      key->Value(p, &id);
    } else if (field.kind == ModelFieldKind::Text) {
      const LString text = ModelRecordText(reinterpret_cast<const char*>(parts.block + field.place), field.width);
      key->Value(p, &text);
    } else if (field.kind == ModelFieldKind::Identifier) {
      LONG value;
      std::memcpy(&value, parts.block + field.place, sizeof value);
      const OId id(value);
      key->Value(p, &id);
    } else {
      key->Value(p, parts.block + field.place);
    }
  }
  key->FieldsUsed(index.keyCount);
  return key;
}

// The first field whose value differs between the records ("" when none does); texts compare
// up to their zero byte.
inline std::string DifferingField(const ModelTableSpec& tableSpec, baseModel& one, baseModel& other) {
  const ModelRecordParts a = tableSpec.parts(one), b = tableSpec.parts(other);
  if (*a.objectId != *b.objectId) return tableSpec.fields[0].name;
  for (WORD i = 1; i < tableSpec.fieldCount; ++i) {
    const ModelFieldSpec& field = tableSpec.fields[i];
    if (field.kind == ModelFieldKind::Blob) continue;
    const char* x = reinterpret_cast<const char*>(a.block + field.place);
    const char* y = reinterpret_cast<const char*>(b.block + field.place);
    const bool same = field.kind == ModelFieldKind::Text ? ModelRecordText(x, field.width) == ModelRecordText(y, field.width)
                                                         : std::memcmp(x, y, field.width) == 0;
    if (!same) return field.name;
  }
  return "";
}

inline std::string SwapCase(std::string text) {
  for (char& c : text) c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);
  return text;
}

// Runs the whole check over `tables` in `db`, the calling thread's database of their schema,
// stored on `backEnd`; `reopen` closes the database and opens it again.
inline void CheckEveryGeneratedTable(Database& db, const std::string& backEnd,
                                     const std::vector<const ModelTableSpec*>& tables,
                                     const std::map<std::string, TableFunctions>& tableFunctions,
                                     const std::function<bool()>& reopen) {
  const bool engine = IsTableFileEngine(backEnd);
  // The records as inserted, by table and identifier.
  std::map<const ModelTableSpec*, std::map<DWORD, std::unique_ptr<baseModel>>> inserted;

  for (const ModelTableSpec* table : tables) {
    const ModelTableSpec& tableSpec = *table;
    SCOPED_TRACE(tableSpec.className);
    // Declared twice: the second time changes nothing.
    tableSpec.declare();
    const unsigned short number = db.GetTableIndex(static_cast<unsigned>(tableSpec.tableIndex->load()));
    ASSERT_NE(number, 0);
    tableSpec.declare();
    EXPECT_EQ(db.GetTableIndex(static_cast<unsigned>(tableSpec.tableIndex->load())), number);
    baseDB* tableDB = ModelTableDB(tableSpec);
    EXPECT_EQ(tableDB, db.FindDB_FromClassName(tableSpec.className));
    const auto functions = tableFunctions.find(tableSpec.className);
    ASSERT_NE(functions, tableFunctions.end());
    EXPECT_EQ(functions->second.find(), tableDB);
    EXPECT_EQ(functions->second.get(), tableDB);
    EXPECT_EQ(tableDB->NumFields(), tableSpec.fieldCount);

    // Three records, not in any index's order.
    std::unique_ptr<baseCursor> objects(tableSpec.indexes[0].createCursor());
    for (int seed : {3, 1, 2}) {
      std::unique_ptr<baseModel> record(tableSpec.newEntity(tableSpec.objectSize));
      FillTableRecord(tableSpec, *record, seed);
      ASSERT_TRUE(objects->InsertBaseModel(*record));
      record->objID = static_cast<LONG>(static_cast<OId>(*objects).Number());
      ASSERT_NE(record->objID, 0);
      inserted[table][static_cast<DWORD>(record->objID)] = std::move(record);
    }
    EXPECT_EQ(objects->Items(), 3u);

    for (unsigned i = 0; i < tableSpec.indexCount; ++i) {
      const ModelIndexSpec& index = tableSpec.indexes[i];
      SCOPED_TRACE(index.cursorName);
      // Each index walked in key order.
      std::unique_ptr<baseCursor> walk(index.createCursor());
      walk->ToFirst();
      std::unique_ptr<baseKey> previous;
      unsigned count = 0;
      for (; walk->Valid(); *walk += 1, ++count) {
        baseModel& current = const_cast<baseModel&>(static_cast<const baseCursor&>(*walk).Buffer());
        std::unique_ptr<baseKey> key = KeyOfRecord(tableSpec, i, current);
        if (previous && (engine || i == 0)) {
          EXPECT_LE(previous->Compare(*key), 0);
        }
        previous = std::move(key);
      }
      EXPECT_EQ(count, 3u);
      // Each record found by its full key, and the records that share each leading part of
      // it walked under that restriction and found by that part.
      for (auto& [id, record] : inserted[table]) {
        std::unique_ptr<baseKey> full = KeyOfRecord(tableSpec, i, *record);
        std::unique_ptr<baseCursor> find(index.createCursor());
        ASSERT_TRUE(find->Find(*full, EQ));
        baseModel& found = const_cast<baseModel&>(static_cast<const baseCursor&>(*find).Buffer());
        EXPECT_EQ(KeyOfRecord(tableSpec, i, found)->Compare(*full), 0);
        for (WORD used = 1; used <= index.keyCount; ++used) {
          std::unique_ptr<baseKey> key = full->Clone();
          key->FieldsUsed(used);
          unsigned sharing = 0;
          for (auto& [otherId, other] : inserted[table]) {
            std::unique_ptr<baseKey> otherKey = KeyOfRecord(tableSpec, i, *other);
            otherKey->FieldsUsed(used);
            sharing += otherKey->Compare(*key) == 0 ? 1 : 0;
          }
          std::unique_ptr<baseCursor> restricted(index.createCursor());
          restricted->Restrict(*key);
          unsigned seen = 0;
          bool target = false;
          DWORD firstSeen = 0;
          DWORD lastSeen = 0;
          for (; restricted->Valid(); *restricted += 1, ++seen) {
            baseModel& current = const_cast<baseModel&>(static_cast<const baseCursor&>(*restricted).Buffer());
            std::unique_ptr<baseKey> currentKey = KeyOfRecord(tableSpec, i, current);
            currentKey->FieldsUsed(used);
            EXPECT_EQ(currentKey->Compare(*key), 0);
            target = target || static_cast<DWORD>(current.objID) == id;
            if (seen == 0) firstSeen = static_cast<DWORD>(current.objID);
            lastSeen = static_cast<DWORD>(current.objID);
          }
          EXPECT_EQ(seen, sharing) << "fields used " << used;
          EXPECT_TRUE(target) << "fields used " << used;
          // Found by that leading part alone: the first and the last of the records walked.
          const std::pair<FindRelationship, DWORD> leadingFinds[] = {
              {EQ, firstSeen}, {FIRST_EQ, firstSeen}, {LAST_EQ, lastSeen}};
          for (const auto& [relationship, expected] : leadingFinds) {
            std::unique_ptr<baseCursor> leading(index.createCursor());
            std::unique_ptr<baseKey> search = key->Clone();
            ASSERT_TRUE(leading->Find(*search, relationship)) << "fields used " << used << ", relation " << relationship;
            const baseModel& at = static_cast<const baseCursor&>(*leading).Buffer();
            EXPECT_EQ(static_cast<DWORD>(at.objID), expected) << "fields used " << used << ", relation " << relationship;
          }
        }
      }
      // The named cursor, its name in any case.
      std::unique_ptr<baseCursor> named(db.CreateNamedCursor(tableSpec.className, SwapCase(index.cursorName).c_str()));
      ASSERT_NE(named, nullptr);
      EXPECT_EQ(named->Items(), 3u);
    }

    for (auto& [id, record] : inserted[table]) {
      // Copies with the blobs loaded: own copies, marked changed.
      std::unique_ptr<baseModel> copy(tableSpec.newEntity(tableSpec.objectSize));
      copy->Clone(*record);
      const ModelRecordParts from = tableSpec.parts(*record), to = tableSpec.parts(*copy);
      EXPECT_EQ(copy->objID, record->objID);
      EXPECT_EQ(std::memcmp(from.block, to.block, from.blockSize), 0);
      EXPECT_EQ(DifferingField(tableSpec, *copy, *record), "");
      for (size_t b = 0; b < from.blobCount; ++b) {
        ASSERT_TRUE(to.blobs[b].Loaded());
        EXPECT_TRUE(to.blobs[b].Changed());
        EXPECT_EQ(to.blobs[b].FieldNumber(), tableSpec.blobFields[b]);
        EXPECT_NE(to.blobs[b].BlobPointer().Data(), from.blobs[b].BlobPointer().Data());
        EXPECT_EQ(to.blobs[b].BlobPointer().Size(), from.blobs[b].BlobPointer().Size());
      }
      // The stored fields as text.
      for (WORD f = 1; f < tableSpec.fieldCount; ++f) {
        const ModelFieldSpec& field = tableSpec.fields[f];
        if (field.kind == ModelFieldKind::Blob) continue;
        const std::string text = Str(ModelFieldString(tableSpec, *record, field.name, nullptr));
        switch (field.kind) {
          case ModelFieldKind::Text:
            EXPECT_EQ(text, Str(ModelRecordText(reinterpret_cast<const char*>(from.block + field.place), field.width)))
                << field.name;
            break;
          case ModelFieldKind::Float: {
            double value = 0;
            EXPECT_TRUE(Str2Real(text.c_str(), value)) << field.name << " " << text;
            double stored;
            std::memcpy(&stored, from.block + field.place, sizeof stored);
            EXPECT_EQ(value, stored) << field.name;
            break;
          }
          case ModelFieldKind::Boolean:
          case ModelFieldKind::TimeStamp: EXPECT_FALSE(text.empty()) << field.name; break;
          case ModelFieldKind::SmallInt: {
            short value;
            std::memcpy(&value, from.block + field.place, sizeof value);
            EXPECT_EQ(text, std::to_string(value)) << field.name;
            break;
          }
          default: {
            LONG value;
            std::memcpy(&value, from.block + field.place, sizeof value);
            EXPECT_EQ(text, std::to_string(value)) << field.name;
            break;
          }
        }
      }
    }
  }

  // Stored records: the blobs not loaded, bound to their stored bytes; read back on demand.
  auto readBack = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const ModelTableSpec* table : tables) {
      const ModelTableSpec& tableSpec = *table;
      SCOPED_TRACE(tableSpec.className);
      std::unique_ptr<baseCursor> objects(tableSpec.indexes[0].createCursor());
      unsigned count = 0;
      for (objects->ToFirst(); objects->Valid(); *objects += 1, ++count) {
        baseModel& stored = const_cast<baseModel&>(static_cast<const baseCursor&>(*objects).Buffer());
        ASSERT_EQ(inserted[table].count(static_cast<DWORD>(stored.objID)), 1u);
        baseModel& original = *inserted[table][static_cast<DWORD>(stored.objID)];
        const ModelRecordParts was = tableSpec.parts(original);
        std::unique_ptr<baseModel> copy(tableSpec.newEntity(tableSpec.objectSize));
        copy->Clone(stored);
        const ModelRecordParts now = tableSpec.parts(*copy);
        EXPECT_EQ(DifferingField(tableSpec, original, *copy), "");
        for (size_t b = 0; b < now.blobCount; ++b) {
          EXPECT_FALSE(now.blobs[b].Loaded());
          EXPECT_EQ(now.blobs[b].FieldNumber(), tableSpec.blobFields[b]);
          if (!engine) continue;
          EXPECT_NE(now.blobs[b].Address(), 0u);
          const Blob& bytes = ModelBlobBytes(tableSpec, *copy, now.blobs[b]);
          const Blob& expected = was.blobs[b].BlobPointer();
          ASSERT_EQ(bytes.Size(), expected.Size());
          EXPECT_EQ(std::memcmp(bytes.Data(), expected.Data(), bytes.Size()), 0);
        }
      }
      EXPECT_EQ(count, 3u);
    }
  };
  readBack("before closing");
  ASSERT_TRUE(reopen());
  readBack("after opening again");
}

}  // namespace testing_support
