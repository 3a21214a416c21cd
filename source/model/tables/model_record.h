// The record, key and cursor templates of the model tables and the model's database.
#pragma once

#include "collect/gentables/generated_record.h"
#include "model/tables/model_database.h"
