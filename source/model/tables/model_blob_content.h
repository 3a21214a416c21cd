// The blob contents of the model tables (included by the generated table sources only).
#pragma once

#include "collect/gentables/generated_blob_content.h"
#include "model/tables/model_database.h"
