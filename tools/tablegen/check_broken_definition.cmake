# Runs the table generator on a copy of a schema definition whose first line equal to FROM
# becomes TO (or goes, when TO is empty), and passes when the generator refuses it with a
# message matching EXPECTED and writes nothing.
#   cmake -DTABLEGEN=<tool> -DDEFINITION=<file> -DWORK=<folder> -DFROM=<line> -DTO=<line>
#         -DEXPECTED=<regular expression> [-DTABLES=<unit>] -P check_broken_definition.cmake
# With TABLES the generator writes the tables of that unit instead of the identifiers.
file(READ "${DEFINITION}" text)
string(FIND "${text}" "\n${FROM}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${DEFINITION} has no line ${FROM}")
endif()
string(SUBSTRING "${text}" 0 ${at} before)
string(LENGTH "\n${FROM}" skip)
math(EXPR rest "${at} + ${skip}")
string(SUBSTRING "${text}" ${rest} -1 after)
if(TO STREQUAL "")
  set(broken "${before}${after}")
else()
  set(broken "${before}\n${TO}${after}")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/broken.schema" "${broken}")
if(TABLES)
  set(mode --unit ${TABLES} --tables yes)
else()
  set(mode --unit broken --listing "${WORK}/out/broken.listing")
endif()
execute_process(COMMAND "${TABLEGEN}" ${mode} --out "${WORK}/out" --schema "${WORK}/broken.schema"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "the generator accepted the broken definition")
endif()
if(NOT errors MATCHES "${EXPECTED}")
  message(FATAL_ERROR "the generator said:\n${errors}\nexpected a match of: ${EXPECTED}")
endif()
if(EXISTS "${WORK}/out")
  message(FATAL_ERROR "the generator wrote output for a refused definition")
endif()
message(STATUS "refused as expected:\n${errors}")
