# The table generator ks_tablegen: a host tool that reads a schema definition, checks it and
# writes the schema's generated sources (usage at the top of tools/tablegen/tablegen.cpp).
# Generated files live only in the build tree, under generated/gen/<folder>, and are included
# as "gen/<folder>/<file>".
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/tablegen ${CMAKE_BINARY_DIR}/tools/tablegen)

set(KS_GENERATED_ROOT ${CMAKE_BINARY_DIR}/generated)

# ks_generate_identifiers(<out> UNIT <name> [SCHEMA <definition> [LISTING <file>]] [KINDS <kind>...])
# The typed identifiers of one unit (gen/model/<name>.h and .cpp): the record classes of a
# schema definition's tables, and the kinds listed (kinds of the schema without a table in the
# definition, or every kind where a schema has no definition yet). Sets
# <out> to the generated source. LISTING also writes the schema as the generator read it.
function(ks_generate_identifiers out)
  cmake_parse_arguments(ARG "" "UNIT;SCHEMA;LISTING" "KINDS" ${ARGN})
  set(folder ${KS_GENERATED_ROOT}/gen/model)
  set(outputs ${folder}/${ARG_UNIT}.h ${folder}/${ARG_UNIT}.cpp)
  set(depends)
  if(ARG_SCHEMA)
    set(source --schema ${ARG_SCHEMA})
    set(depends ${ARG_SCHEMA})
    if(ARG_LISTING)
      list(APPEND source --listing ${ARG_LISTING})
      list(APPEND outputs ${ARG_LISTING})
    endif()
  endif()
  if(ARG_KINDS)
    list(JOIN ARG_KINDS "," kinds)
    list(APPEND source --kinds ${kinds})
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ks_tablegen --unit ${ARG_UNIT} --out ${folder} --folder gen/model ${source}
    DEPENDS ks_tablegen ${depends}
    COMMENT "Generating the typed identifiers of ${ARG_UNIT}"
    VERBATIM)
  set(${out} ${folder}/${ARG_UNIT}.cpp PARENT_SCOPE)
endfunction()

# ks_generate_tables(<out> UNIT <name> SCHEMA <definition>
#                    [IDENTIFIERS <unit> DATABASE <function> DATABASE_HEADER <header>])
# The table layer of the tables that the definition's "[Check record sizes <name>]" section
# lists (gen/model/<name>.h and .cpp). IDENTIFIERS names the unit of the schema's typed
# identifiers, DATABASE the function that gives the calling thread's database of the schema
# and DATABASE_HEADER the header that declares it (the model's by default). Sets <out> to the
# generated source.
function(ks_generate_tables out)
  cmake_parse_arguments(ARG "" "UNIT;SCHEMA;IDENTIFIERS;DATABASE;DATABASE_HEADER" "" ${ARGN})
  set(folder ${KS_GENERATED_ROOT}/gen/model)
  set(options)
  if(ARG_IDENTIFIERS)
    list(APPEND options --identifiers ${ARG_IDENTIFIERS})
  endif()
  if(ARG_DATABASE)
    list(APPEND options --database ${ARG_DATABASE} --database-header ${ARG_DATABASE_HEADER})
  endif()
  add_custom_command(
    OUTPUT ${folder}/${ARG_UNIT}.h ${folder}/${ARG_UNIT}.cpp
    COMMAND ks_tablegen --unit ${ARG_UNIT} --out ${folder} --folder gen/model --schema ${ARG_SCHEMA} --tables yes
            ${options}
    DEPENDS ks_tablegen ${ARG_SCHEMA}
    COMMENT "Generating the tables of ${ARG_UNIT}"
    VERBATIM)
  set(${out} ${folder}/${ARG_UNIT}.cpp PARENT_SCOPE)
endfunction()
