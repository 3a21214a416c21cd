// The model tables: the shared table layer of the generated tables and the model's database.
#pragma once

#include "collect/gentables/generated_table.h"
#include "model/tables/model_database.h"
