// The model schema's names in a model database: the named cursors of every model table under
// its record class name (in the tables' registration order), then the sub-cursors of the
// blob-held tables ("TaggedValue"."Values", "DecisionTemplate"."Values",
// "Agency"."Advertising"), then the steps that further model code adds (the computed fields of
// its entity classes), in the order they were added.
//
// Runs once for each thread's model database when it is made; the names go into the
// database's own registry and live with it. Adding and removing steps is thread-safe (done
// while libraries start and stop); at most `kMaxModelSchemaSteps` steps, a fatal check beyond.
#pragma once

class Database;

using ModelSchemaStep = void (*)(Database& database);
inline constexpr unsigned int kMaxModelSchemaSteps = 64;

void RegisterModelSchema(Database& database);
void AddModelSchemaStep(ModelSchemaStep step);
void RemoveModelSchemaStep(ModelSchemaStep step);
