# Run at every build: the commit and the date of this build, for the About window's build line. The
# header is rewritten only when a value changed, so an unchanged build compiles nothing again.
# In: SOURCE_DIR, OUTPUT. The date honours SOURCE_DATE_EPOCH.
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --short=7 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_result)
if(NOT git_result EQUAL 0)
    set(commit "")
endif()
string(TIMESTAMP date "%d-%m-%Y" UTC)
string(TIMESTAMP year "%Y" UTC)
set(content "#pragma once\n// Made at build time by cmake/build_info.cmake.\nnamespace reelwarden::about_window::build_info {\ninline constexpr const char* commit = \"${commit}\";\ninline constexpr const char* date = \"${date}\";\ninline constexpr const char* year = \"${year}\";\n}\n")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} existing)
endif()
if(NOT "${existing}" STREQUAL "${content}")
    file(WRITE ${OUTPUT} "${content}")
endif()
