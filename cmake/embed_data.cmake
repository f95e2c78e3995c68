# Writes a C++ source holding every file under data/ as bytes, so the game has
# a sound copy of its designer data even when the folder is missing or broken.
# Usage: ember_embed_data(<target> <data-dir>)
function(ember_embed_data target data_dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${data_dir} ${data_dir}/*)
  list(SORT files)
  set(out ${CMAKE_BINARY_DIR}/generated/builtin_data.cpp)
  set(body "// Generated from data/ at configure time; do not edit.\n#include <optional>\n#include <string_view>\n\nnamespace ember {\nnamespace {\n")
  set(table "")
  set(i 0)
  foreach(f ${files})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${data_dir}/${f})
    file(READ ${data_dir}/${f} hex HEX)
    string(LENGTH "${hex}" hexlen)
    math(EXPR size "${hexlen} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "const char kFile${i}[] = {${bytes}0};\n")
    string(APPEND table "  {\"${f}\", std::string_view(kFile${i}, ${size})},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND body "struct Entry { std::string_view name, text; };\nconst Entry kFiles[] = {\n${table}  {\"\", {}}};\n}  // namespace\n\n")
  string(APPEND body "std::optional<std::string_view> BuiltInDataFile(std::string_view name) {\n  for (const Entry& e : kFiles)\n    if (!e.name.empty() && e.name == name) return e.text;\n  return std::nullopt;\n}\n\n}  // namespace ember\n")
  file(WRITE ${out}.new "${body}")
  file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
  target_sources(${target} PRIVATE ${out})
  # Where the game looks for data/ when no folder sits beside the program
  # (the web build packages it at a fixed path of its own). No path of this
  # machine is built in: an installed game finds its data from where it runs.
  if(DEFINED EMBER_RUNTIME_DATA_DIR)
    target_compile_definitions(${target} PRIVATE EMBER_SOURCE_DATA_DIR="${EMBER_RUNTIME_DATA_DIR}")
  endif()
  # An install's data/ relative to its programs (<prefix>/bin -> <prefix>/share/emberlode/data).
  file(RELATIVE_PATH installed_data ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/emberlode/data)
  target_compile_definitions(${target} PRIVATE EMBER_INSTALLED_DATA_DIR="${installed_data}")
  # A build folder outside the sources still finds data/ beside its programs' folders.
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/data AND NOT CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR)
    file(CREATE_LINK ${data_dir} ${CMAKE_BINARY_DIR}/data SYMBOLIC)
  endif()
endfunction()

# Writes a C++ source defining `std::string_view <function>()` that returns the
# bytes of `file`, so the program carries a file of the repository's own.
# Usage: ember_embed_file(<target> <function> <file>)
function(ember_embed_file target function file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(out ${CMAKE_BINARY_DIR}/generated/${function}.cpp)
  file(WRITE ${out}.new "// Generated from ${function}'s file at configure time; do not edit.\n#include <string_view>\n\nnamespace ember {\nnamespace {\nconst char kBytes[] = {${bytes}0};\n}  // namespace\n\nstd::string_view ${function}() { return std::string_view(kBytes, ${size}); }\n\n}  // namespace ember\n")
  file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
  target_sources(${target} PRIVATE ${out})
endfunction()
