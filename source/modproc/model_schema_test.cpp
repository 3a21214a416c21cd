#include "modproc/model_schema.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "collect/database/named_cursor_access.h"
#include "collect/database/table_creator.h"
#include "model/blob_tables.h"
#include "modproc/model_data_system.h"
#include "standard/exceptions.h"
#include "support/lstring_text.h"
#include "support/model_table_database.h"

using testing_support::ModelTableDatabase;
using testing_support::Str;

namespace {

// A small entity over the blob-held "TaggedValue" records with one computed field, registered
// the way entity classes register theirs.
class SchemaProbeEntity : public TaggedValue {
 public:
  double Twice() const { return Value() * 2; }
};

int schemaProbeRuns = 0;

void RegisterSchemaProbe(Database& database) {
  ++schemaProbeRuns;
  methodDefiner(database, "TaggedValue", "Twice", &DeclareTaggedValueTable, &SchemaProbeEntity::Twice);
}

}  // namespace

TEST(ModelSchema, NamesSubCursorsAndAddedStepsReachEveryNewThreadDatabase) {
  AddModelSchemaStep(&RegisterSchemaProbe);
  schemaProbeRuns = 0;
  std::string twice;
  std::string subTag;
  std::string registeredTag;
  int subCursors = 0;
  std::string failure;
  std::thread([&] {
   try {
    ModelTableDatabase model("ksfaketable");
    if (!model.Created()) return;
    // The scope's database gets the registration the thread's own database got.
    RegisterModelSchema(model.Get());
    TaggedValueItem item("outer", 1.25);
    TaggedValueList sub;
    sub.Append(TaggedValueItem("inner", 0.5));
    item.SubList(sub);
    TaggedValueList outer;
    outer.Append(item);
    TaggedValueObjectCursor cursor = BlobListCursorOver<TaggedValue>(outer);
    twice = Str(cursor.GetStringFromFieldName("Twice"));
    const NamedCursorAccess& names = *model.Get().GetNamedCursorAccess();
    for (const auto& [table, method] : {std::pair{"TaggedValue", "Values"}, std::pair{"DecisionTemplate", "Values"},
                                        std::pair{"Agency", "Advertising"}})
      if (names.FindMethod(table, method) != nullptr) ++subCursors;
    TaggedValueObjectCursor values = cursor.Get().Values();
    if (values.Valid()) subTag = Str(values.GetStringFromFieldName("Tag"));
    // Through the registry, as reports reach it: the whole derived cursor comes back.
    std::unique_ptr<baseCursor> registered(model.Get().GetMethodReadCursor("TaggedValue", "Values", cursor.Get(), nullptr));
    if (registered && registered->Valid()) registeredTag = Str(registered->GetStringFromFieldName("Tag"));
   } catch (const Xmsg& x) {
    failure = Str(x.why());
   }
  }).join();
  EXPECT_EQ(failure, "");
  RemoveModelSchemaStep(&RegisterSchemaProbe);
  EXPECT_EQ(schemaProbeRuns, 1);
  EXPECT_EQ(twice.substr(0, 3), "2.5");
  EXPECT_EQ(subTag, "inner");
  EXPECT_EQ(registeredTag, "inner");
  EXPECT_EQ(subCursors, 3);

  // Removed steps no longer run.
  schemaProbeRuns = 0;
  std::thread([] { ThreadModelDataSystem(); }).join();
  EXPECT_EQ(schemaProbeRuns, 0);
}
