# On Windows a std::filesystem::path made from narrow text reads it in the ANSI code page, and a path's
# narrow text throws on a name UTF-8 cannot hold: every name with more than ASCII would come out damaged.
# So names cross between std::string and path only through base/utf8_path.h. To keep it so, the core
# and the ingest driver see a copy of the toolchain's path header in which those conversions (from
# std::string and std::string_view, and string() and generic_string()) are deprecated, and a use of
# them is an error. The copy only adds declarations, so the class is the one the rest of the build
# uses. ASCII literals ("Contents", ".xmp") stay allowed.
find_file(toolchain_path_header bits/fs_path.h
    PATHS ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT toolchain_path_header)
    message(FATAL_ERROR "bits/fs_path.h not found in ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES}")
endif()
file(READ ${toolchain_path_header} path_header)

set(use_helper "a name becomes a path through path_from_utf8, and a path text through utf8_path (base/utf8_path.h)")
set(constructor_anchor "      path(_Source const& __source, format = auto_format)
      : _M_pathname(_S_convert(__detail::__effective_range(__source)))
      { _M_split_cmpts(); }
")
set(narrow_declarations "")
foreach(narrow "const std::string&" "std::string_view")
    string(APPEND narrow_declarations
        "    [[deprecated(\"${use_helper}\")]] path(${narrow}, format = auto_format);\n"
        "    [[deprecated(\"${use_helper}\")]] path& operator=(${narrow});\n"
        "    [[deprecated(\"${use_helper}\")]] path& operator/=(${narrow});\n"
        "    [[deprecated(\"${use_helper}\")]] path& operator+=(${narrow});\n")
endforeach()

set(guarded_header "${path_header}")
foreach(replacement
        "${constructor_anchor}|${constructor_anchor}${narrow_declarations}"
        "    std::string    string() const;|    [[deprecated(\"${use_helper}\")]] std::string string() const;"
        "    std::string    generic_string() const;|    [[deprecated(\"${use_helper}\")]] std::string generic_string() const;")
    string(FIND "${replacement}" "|" bar)
    string(SUBSTRING "${replacement}" 0 ${bar} from)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${replacement}" ${after} -1 to)
    string(FIND "${guarded_header}" "${from}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${toolchain_path_header} has changed: the narrow-path guard cannot find\n${from}")
    endif()
    string(REPLACE "${from}" "${to}" guarded_header "${guarded_header}")
endforeach()

set(path_guard_dir ${CMAKE_BINARY_DIR}/path-guard)
# Written through a copy that changes the header only when its text does, so a new configure rebuilds nothing.
file(WRITE ${CMAKE_BINARY_DIR}/fs_path.h.new "${guarded_header}")
configure_file(${CMAKE_BINARY_DIR}/fs_path.h.new ${path_guard_dir}/bits/fs_path.h COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${toolchain_path_header})

# The targets whose own sources must keep to the helpers.
function(reelwarden_guard_narrow_paths target)
    target_include_directories(${target} SYSTEM BEFORE PRIVATE ${path_guard_dir})
    target_compile_options(${target} PRIVATE -Werror=deprecated-declarations)
endfunction()
