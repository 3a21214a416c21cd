# Helpers that turn a folder set into one of the system's modules.
#
# Every module (shared library, program or test program) gets:
#   - the per-module static-initialiser table (library ksmodule, hidden symbols, one copy per module);
#   - its compiled resources (from <module>/resources/resources.list when present);
#   - a generated entry object, linked last, whose constructor registers the module with the
#     module list and runs the module's initialisers after every other static constructor of it.

set(KS_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/source)
set(KS_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# The per-module part: each module links its own hidden copy.
add_library(ksmodule STATIC ${KS_SOURCE_ROOT}/module/module_entry.cpp)
target_include_directories(ksmodule PRIVATE ${KS_SOURCE_ROOT})
set_target_properties(ksmodule PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# Precompiled headers: the standard headers and the project's core headers that nearly every
# source includes, compiled once per target instead of once per source.
option(KS_PCH "Use precompiled headers" ON)
set(KS_COMMON_PCH
  <algorithm> <atomic> <cstdint> <cstring> <functional> <map> <memory> <mutex> <set> <string>
  <utility> <vector>
  ${KS_SOURCE_ROOT}/standard/lstring.h
  ${KS_SOURCE_ROOT}/standard/check.h
  ${KS_SOURCE_ROOT}/standard/exceptions.h
  ${KS_SOURCE_ROOT}/standard/debug_log.h
  ${KS_SOURCE_ROOT}/standard/formatters.h
  ${KS_SOURCE_ROOT}/standard/string_tools.h)

# Targets of one `kind` (libraries, test programs) compile with the same options, so the first
# target of a kind compiles the header and the others reuse it: a precompiled header costs as much
# as a large source, once per build rather than once per target. (GCC checks that a reused header
# fits the options it is read with; -Winvalid-pch, which CMake adds, says when it does not.)
function(ks_precompile target kind)
  if(KS_PCH)
    get_property(owner GLOBAL PROPERTY KS_PCH_OWNER_${kind})
    if(owner)
      target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
      target_precompile_headers(${target} PRIVATE ${KS_COMMON_PCH} ${ARGN})
      set_property(GLOBAL PROPERTY KS_PCH_OWNER_${kind} ${target})
    endif()
  endif()
endfunction()

# Unity builds: the sources of a library or test program are compiled in batches of eight, one
# compiler run per batch. Names private to a source (anonymous namespaces, statics) must
# therefore differ between the sources of one folder set; each source's `kSourcePath` is a
# macro that the build undefines after the source.
option(KS_UNITY "Compile libraries and test programs as unity builds" ON)
set(KS_UNITY_BATCH 8 CACHE STRING "Sources per unity batch (0: the whole target in one)")

function(ks_unity target)
  if(KS_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KS_UNITY_BATCH}
                          UNITY_BUILD_CODE_AFTER_INCLUDE "#undef kSourcePath")
  endif()
endfunction()

# Collect the non-test C++ sources of the given folders (not recursive).
function(ks_collect_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "_test\\.cpp$")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(ks_collect_tests out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The resource compiler ks_rescomp: a host tool that turns a resource list into a C++ table
# (list format in tools/rescomp/rescomp.cpp).
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/rescomp ${CMAKE_BINARY_DIR}/tools/rescomp)

# Compile a resource list into a C++ table; sets <out> to the generated source. The tool
# writes a depfile naming the list and every embedded file, so a changed resource rebuilds it.
function(ks_compile_resources module list_file out)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${module}_resources.cpp)
  set(depfile)
  if(list_file)
    get_filename_component(list_file "${list_file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(depfile DEPFILE ${generated}.d)
  endif()
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ks_rescomp ${module} "${list_file}" ${generated} ${generated}.d
    DEPENDS ks_rescomp
    ${depfile}
    COMMENT "Compiling resources of ${module}"
    VERBATIM)
  set(${out} ${generated} PARENT_SCOPE)
endfunction()

# The release version that every module's version block carries (four numbers, major > 0).
set(KS_RELEASE_VERSION "1.0.0.0" CACHE STRING "Release version written into every module's version block")
set(KS_COMPANY_NAME "Orbweave")
set(KS_PRODUCT_NAME "Kelk business simulation")

# Generate the version block of a module (see source/standard/version_block.h): the release
# version as file and product version, and the string fields; `extra_fields` adds "Name=value"
# pairs (e.g. "RobotModule=true").
function(ks_version_block target module_name extra_fields)
  string(REPLACE "." ";" parts "${KS_RELEASE_VERSION}")
  list(LENGTH parts count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "KS_RELEASE_VERSION must have four parts: ${KS_RELEASE_VERSION}")
  endif()
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 sub1)
  list(GET parts 3 sub2)
  math(EXPR KS_VERSION_MS "(${major} << 16) | ${minor}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR KS_VERSION_LS "(${sub1} << 16) | ${sub2}" OUTPUT_FORMAT HEXADECIMAL)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    set(KS_FILE_TYPE 1)
    set(file_name ${module_name})
  else()
    set(KS_FILE_TYPE 2)
    set(file_name lib${module_name}.so)
  endif()
  set(fields
    "CompanyName=${KS_COMPANY_NAME}"
    "FileDescription=${module_name}"
    "FileVersion=${KS_RELEASE_VERSION}"
    "InternalName=${module_name}"
    "LegalCopyright=Copyright ${KS_COMPANY_NAME}"
    "OriginalFilename=${file_name}"
    "ProductName=${KS_PRODUCT_NAME}"
    "ProductVersion=${KS_RELEASE_VERSION}"
    ${extra_fields})
  set(KS_VERSION_TEXTS "")
  set(KS_VERSION_FIELD_COUNT 0)
  foreach(field IN LISTS fields)
    string(FIND "${field}" "=" at)
    string(SUBSTRING "${field}" 0 ${at} name)
    math(EXPR after "${at} + 1")
    string(SUBSTRING "${field}" ${after} -1 value)
    string(APPEND KS_VERSION_TEXTS " \\\n  \"${name}\" \"\\0\" \"${value}\" \"\\0\"")
    math(EXPR KS_VERSION_FIELD_COUNT "${KS_VERSION_FIELD_COUNT} + 1")
  endforeach()
  set(KS_MODULE_NAME ${module_name})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${module_name}_version_block.cpp)
  configure_file(${KS_CMAKE_DIR}/version_block.cpp.in ${generated} @ONLY)
  target_sources(${target} PRIVATE ${generated})
  set_source_files_properties(${generated} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Give a target the module machinery: resources, the initialiser table, the version block and
# the entry object.
function(ks_make_module target module_name resource_list)
  ks_compile_resources(${module_name} "${resource_list}" resources_cpp)
  set(entry ${CMAKE_CURRENT_BINARY_DIR}/${module_name}_module_entry.cpp)
  set(KS_MODULE_NAME ${module_name})
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    set(KS_MODULE_IS_PROGRAM true)
  else()
    set(KS_MODULE_IS_PROGRAM false)
  endif()
  configure_file(${KS_CMAKE_DIR}/module_entry.cpp.in ${entry} @ONLY)
  ks_version_block(${target} ${module_name} "${ARGN}")
  # The entry object must be the last object on the link line: GNU ld keeps the
  # constructors of the objects in link order, so its constructor runs after all others.
  target_sources(${target} PRIVATE ${resources_cpp} ${entry})
  set_source_files_properties(${entry} ${resources_cpp} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
                              SKIP_PRECOMPILE_HEADERS ON)
  target_link_libraries(${target} PRIVATE ksmodule)
  if(NOT target STREQUAL "ksbase")
    # The module part calls into ksbase, so ksbase follows it on the link line.
    target_link_libraries(${target} PRIVATE ksbase)
  endif()
endfunction()

# ks_add_library(<name> DIRS <folders> [SOURCES <files>] [LINKS <targets>] [RESOURCES <list>])
function(ks_add_library name)
  cmake_parse_arguments(ARG "" "RESOURCES" "DIRS;SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  ks_collect_sources(sources ${ARG_DIRS})
  add_library(${name} SHARED ${sources} ${ARG_SOURCES})
  # No <name>_EXPORTS macro: nothing reads it, and a macro that differs per library would keep
  # the libraries from sharing one precompiled header.
  set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/source ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  ks_precompile(${name} library)
  ks_unity(${name})
  ks_make_module(${name} ${name} "${ARG_RESOURCES}")
endfunction()

# ks_add_plugin(<name> SOURCES <files> [LINKS <targets>] [RESOURCES <list>]
#               [VERSION_FIELDS <Name=value>...]): a module loaded by name; VERSION_FIELDS adds
# string fields to its version block (a robot module says "RobotModule=true").
function(ks_add_plugin name)
  cmake_parse_arguments(ARG "" "RESOURCES" "SOURCES;LINKS;VERSION_FIELDS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "lib")
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  ks_make_module(${name} ${name} "${ARG_RESOURCES}" ${ARG_VERSION_FIELDS})
endfunction()

set(KS_TEST_SHARDS 8 CACHE STRING "Processes that share the tests of one test program under ctest")
# The tests' working folder. Storage tests commit to disk (fdatasync) thousands of times, which
# on a real disk costs most of their run time; in memory (/dev/shm, where there is one) a commit
# costs nothing, and what the tests check (what each write leaves behind) stays the same.
if(IS_DIRECTORY /dev/shm)
  string(MD5 ks_build_tag "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${ks_build_tag}" 0 12 ks_build_tag)
  set(ks_default_test_work /dev/shm/ks-tests-${ks_build_tag})
else()
  set(ks_default_test_work ${CMAKE_BINARY_DIR}/testwork)
endif()
set(KS_TEST_WORK_DIR ${ks_default_test_work} CACHE PATH "Working folder of the tests (KS_WORK_DIR)")

# ks_add_tests(<name> DIRS <folders> [SOURCES <files>] LINKS <targets> [RESOURCES <list>])
# One test program per library keeps link time low; tests sit beside the code as *_test.cpp.
function(ks_add_tests name)
  cmake_parse_arguments(ARG "" "RESOURCES" "DIRS;SOURCES;LINKS" ${ARGN})
  ks_collect_tests(tests ${ARG_DIRS})
  add_executable(${name} ${tests} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/testing)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest_main GTest::gmock)
  ks_precompile(${name} test <gtest/gtest.h>)
  ks_unity(${name})
  # Test fixtures live in anonymous namespaces; in a unity batch GCC takes the tests derived
  # from them for header classes and warns. GCC 12 also warns falsely about std::string
  # concatenations of literals at -O2 (its bugs 105329 and 105651), which tests write everywhere.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage -Wno-array-bounds -Wno-stringop-overflow)
  # The tests check the libraries, which keep their optimisation; the tests' own code compiles
  # with less in the optimized build: -O1, half the compile time of -O2. (The sanitizer build
  # compiles everything at -O0.)
  if(NOT KS_SANITIZE)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  endif()
  ks_make_module(${name} ${name} "${ARG_RESOURCES}")
  # ctest runs each test program as KS_TEST_SHARDS processes, each taking its share of the tests
  # (GoogleTest's sharding): a process per test cost more than the tests themselves, above all
  # under the sanitizers. Every test runs with its own work and registry folders under the build
  # folder. Run one program directly with --gtest_filter to pick tests.
  math(EXPR last_shard "${KS_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last_shard})
    add_test(NAME ${name}/${shard} COMMAND env KS_SOURCE_DIR=${PROJECT_SOURCE_DIR}
             KS_WORK_DIR=${KS_TEST_WORK_DIR} KS_REGISTRY_DIR=${KS_TEST_WORK_DIR}/registry
             GTEST_TOTAL_SHARDS=${KS_TEST_SHARDS} GTEST_SHARD_INDEX=${shard} $<TARGET_FILE:${name}>)
  endforeach()
endfunction()
