include(GenerateExportHeader)

# Options shared by every target of the project.
add_library(kalder_options INTERFACE)
# Tests assign objects to themselves on purpose (KALDER_SELF_ASSIGN, set by
# kalder_target): clang's warning of it is left out after -Wall, which would
# turn it back on. With KALDER_WERROR (on in every CI tree) a warning fails
# the build. -fno-semantic-interposition: a library's calls to its own
# functions in the same source bind to them (no PLT hop, and GCC may inline
# them), since none of our symbols is meant to be replaced by another
# object's of the same name. -Bsymbolic-functions on every shared library
# does the same at link time for its calls of its own exported functions
# from its other sources; a call across libraries still goes through the
# PLT. It is sound because no executable of ours holds a canonical PLT entry
# of a library's function (the executables' code is position-independent,
# so an address a library compares is the same wherever it was taken) and
# no executable or library defines a function of ours to replace it
# (Libraries.OwnCallsBound, tests/bindingcheck, checks both).
target_compile_options(kalder_options INTERFACE
  -Wall -Wextra -Wformat=2 -Werror=format-security
  $<$<AND:$<CXX_COMPILER_ID:Clang>,$<BOOL:$<TARGET_PROPERTY:KALDER_SELF_ASSIGN>>>:-Wno-self-assign-overloaded>
  $<$<BOOL:${KALDER_WERROR}>:-Werror>
  -ffp-contract=off -fno-strict-aliasing -fno-semantic-interposition)
target_link_options(kalder_options INTERFACE
  $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-Wl,-Bsymbolic-functions>)
# A target with the property KALDER_ADDRESS_SANITIZER_ONLY (the test and
# benchmark executables, see kalder_target) compiles its own code with
# AddressSanitizer alone: the undefined-behaviour checks are a quarter of a
# test file's compile time, and they belong on the libraries, the code the
# tests exercise, which keep both. Every target links both run-times.
if(KALDER_SANITIZE)
  target_compile_options(kalder_options INTERFACE
    -fsanitize=address$<$<NOT:$<BOOL:$<TARGET_PROPERTY:KALDER_ADDRESS_SANITIZER_ONLY>>>:$<COMMA>undefined>
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(kalder_options INTERFACE -fsanitize=address,undefined)
endif()
if(KALDER_TSAN)
  target_compile_options(kalder_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(kalder_options INTERFACE -fsanitize=thread)
endif()
# The code under test (the libraries, the program, the stand-ins) optimised
# in a tree that asks for it: the sanitizer tree runs the whole game many
# times under AddressSanitizer, which itself recommends -O1 for speed with
# reports as good. The test, benchmark and fuzz executables' own code
# (KALDER_UNOPTIMIZED, set by kalder_target) keeps the build type's level:
# a test batch took 14 s at -O0 and 87 s at -O1, for code that runs once;
# a fuzz target hands its input to a reader of a library, which stays
# optimised. So does the header check, which only shows that a header
# compiles.
if(KALDER_LIBRARY_OPTIMIZATION)
  target_compile_options(kalder_options INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:KALDER_UNOPTIMIZED>>>:${KALDER_LIBRARY_OPTIMIZATION}>)
endif()
# The linker of every library and executable (-fuse-ld): the CI trees take
# lld, which links the sanitizer builds about four times as fast as the
# default.
if(KALDER_LINKER)
  target_link_options(kalder_options INTERFACE -fuse-ld=${KALDER_LINKER})
endif()

# The fuzzer's coverage: only the code a fuzz target exercises (the libraries
# and the targets themselves) carries it; tests and benchmarks link the same
# libraries without instrumenting their own code.
add_library(kalder_fuzz_coverage INTERFACE)
if(KALDER_FUZZ)
  target_compile_options(kalder_fuzz_coverage INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Precompiled headers. Clang reads them with the driver's -include-pch, a
# path the compiler cache rewrites relative to the checkout, and builds them
# without a timestamp. A precompiled header holds the absolute paths of the
# checkout that built it, so each folder builds its own (its compile names the
# header by its absolute path, which the cache does not rewrite); the files
# that use it are keyed on the checksum cmake/kalder-launcher.sh writes beside
# it, which is the same in every folder.
if(KALDER_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -Xclang -fno-pch-timestamp ${CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH})
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include-pch <PCH_FILE>)
endif()

# The base library's headers nearly every file includes: with clang, every
# library, test, benchmark and fuzz target precompiles them. They are light on
# purpose (no heavy standard header), so a file that forgot one of them still
# fails in a build with KALDER_PCH=OFF rather than pulling half the standard
# library in silently.
set(KALDER_PCH_CORE
  <bedrock/kernel/ts_types.h>
  <bedrock/kernel/ts_atomic.h>
  <bedrock/kernel/ts_criticalsection.h>
  <bedrock/kernel/ts_basemem.h>
  <bedrock/kernel/ts_string.h>
  <bedrock/kernel/ts_stream.h>
  <bedrock/kernel/ts_wrappers.h>
  <bedrock/container/array/ts_objarray.h>
  <bedrock/container/array/ts_valarray.h>
  <bedrock/container/array/ts_ptrarray.h>
  <bedrock/container/map/ts_hashmap.h>)
set(KALDER_PCH_TEST <gtest/gtest.h>)
set(KALDER_PCH_BENCH <benchmark/benchmark.h>)

# kalder_unity(<target>): with KALDER_UNITY, the target's sources compile in
# batches of KALDER_UNITY_BATCH, each batch one translation unit that
# includes its sources by their full paths (so a diagnostic still names the
# source file and line). Every library gets it through kalder_target; a
# stand-in with many sources calls it itself. A source that cannot share a
# translation unit sets SKIP_UNITY_BUILD_INCLUSION, with the reason beside it.
function(kalder_unity target)
  set(batch ${KALDER_UNITY_BATCH})
  if(ARGC GREATER 1)
    set(batch ${ARGV1})
  endif()
  if(KALDER_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # gcc warns of a class whose member's type is file-local unless the class
    # is in the main file; in a batch no source is, and the warning would
    # name every such class of a source.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# kalder_target(<target> <kind> [PCH <header>...]): what every target of the
# project gets, by kind:
#   LIBRARY  a library of the system (shared or object): options, fuzzer
#            coverage when fuzzing, precompiled core headers;
#   TEST     a test executable: options, precompiled GoogleTest and core
#            headers (a test that uses GoogleMock includes it itself);
#   BENCH    a benchmark executable: options, precompiled Google Benchmark and
#            core headers;
#   FUZZ     a fuzz target: options, fuzzer coverage, precompiled core
#            headers;
#   PLAIN    anything else (platform stand-ins, helper libraries): options only.
# PCH adds headers of a library's own to its precompiled header (executables
# of one kind share one precompiled header of the core headers).
# New libraries get all of it by calling kalder_shared_library, tests by
# kalder_test, benchmarks by kalder_bench.
function(kalder_target target kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PCH")
  target_link_libraries(${target} PRIVATE kalder_options)
  if(kind STREQUAL "TEST" OR kind STREQUAL "BENCH")
    set_target_properties(${target} PROPERTIES KALDER_ADDRESS_SANITIZER_ONLY ON KALDER_UNOPTIMIZED ON)
  elseif(kind STREQUAL "FUZZ")
    set_target_properties(${target} PROPERTIES KALDER_UNOPTIMIZED ON)
  endif()
  if(kind STREQUAL "TEST")
    # CTest starts a test executable once per test. A position-dependent
    # executable needs no run-time relocation of its own data; under the
    # sanitizers the base library's tests carry half a million such entries,
    # about a fifth of the cost of every test's start.
    target_link_options(${target} PRIVATE -no-pie)
    # Tests assign objects to themselves on purpose (see kalder_options).
    set_target_properties(${target} PROPERTIES KALDER_SELF_ASSIGN ON)
  endif()
  if(kind STREQUAL "LIBRARY" OR kind STREQUAL "FUZZ")
    target_link_libraries(${target} PRIVATE kalder_fuzz_coverage)
  endif()
  if(kind STREQUAL "LIBRARY" OR kind STREQUAL "BENCH")
    kalder_unity(${target})
  elseif(kind STREQUAL "TEST")
    kalder_unity(${target} ${KALDER_UNITY_TEST_BATCH})
  endif()
  # Precompiled headers with clang only: gcc's (100 MB for GoogleTest with
  # ThreadSanitizer and debug information) made the ThreadSanitizer tree's
  # build slower, not faster, in every measurement.
  if(NOT KALDER_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  if(kind STREQUAL "LIBRARY")
    # Each library builds its own: its export macro differs.
    target_precompile_headers(${target} PRIVATE ${KALDER_PCH_CORE} ${arg_PCH})
    return()
  endif()
  if(NOT kind STREQUAL "TEST" AND NOT kind STREQUAL "BENCH" AND NOT kind STREQUAL "FUZZ")
    return()
  endif()
  # Executables of one kind compile with the same options and share one
  # precompiled header, built by a small object library of their kind (so
  # that reusing it does not make one executable wait for another).
  set(owner kalder_pch_${kind})
  if(NOT TARGET ${owner})
    set(headers)
    set(libraries Bedrock)
    if(kind STREQUAL "TEST")
      set(headers ${KALDER_PCH_TEST})
      list(APPEND libraries GTest::gtest)
    elseif(kind STREQUAL "BENCH")
      set(headers ${KALDER_PCH_BENCH})
      list(APPEND libraries benchmark::benchmark)
    endif()
    set(source ${CMAKE_BINARY_DIR}/pch/${owner}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header of every ${kind} executable.\n")
    add_library(${owner} OBJECT ${source})
    # Compiled with the options of the executables that use it.
    if(kind STREQUAL "TEST" OR kind STREQUAL "BENCH")
      set_target_properties(${owner} PROPERTIES KALDER_ADDRESS_SANITIZER_ONLY ON KALDER_UNOPTIMIZED ON)
    else()
      set_target_properties(${owner} PROPERTIES KALDER_UNOPTIMIZED ON)
    endif()
    # Compiled as the executables are (position-independent executable code).
    set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${owner} PRIVATE -fPIE)
    target_include_directories(${owner} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${owner} PRIVATE ${libraries} kalder_options)
    if(kind STREQUAL "FUZZ")
      target_link_libraries(${owner} PRIVATE kalder_fuzz_coverage)
    endif()
    target_precompile_headers(${owner} PRIVATE ${headers} ${KALDER_PCH_CORE})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# kalder_sources(<out-var> <dir>...): every C++ source below the folders.
# Sources are globbed so that adding a file needs no edit of a shared list.
function(kalder_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND result ${found})
  endforeach()
  list(SORT result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# kalder_header_check(<target> <folders>...): when KALDER_HEADER_CHECK is on,
# every header of the folders is compiled on its own (twice in one file, for
# its guard) with <target>'s include paths, so that a header that leans on
# what its includer or a precompiled header happened to include fails the
# build. The generated files are cached like any other.
#
# A header whose own source (the same path, ".cpp", one of <target>'s
# sources) includes it before anything else is compiled on its own at the
# top of that source by tools/check-alone.sh, which includes it a second
# time there for its guard: with KALDER_HEADER_CHECK_OWNED off (the CI
# trees) such headers are left to that pass instead of being parsed a
# second time here. Every tree lists them, "<source> <header>" a line, in
# header-owners.txt of its build folder, which the pass reads.
function(kalder_header_check target)
  get_target_property(sources ${target} SOURCES)
  set(generated)
  set(owned)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    foreach(header ${headers})
      # The owner's first line that is neither blank nor a line comment.
      string(REGEX REPLACE "\\.h$" ".cpp" owner ${CMAKE_SOURCE_DIR}/${header})
      set(first)
      if(owner IN_LIST sources)
        file(STRINGS ${owner} first REGEX "^[ \t]*([^ \t/]|/[^/])" LIMIT_COUNT 1)
      endif()
      if(first STREQUAL "#include \"${header}\"")
        string(APPEND owned "${owner} ${CMAKE_SOURCE_DIR}/${header}\n")
        if(NOT KALDER_HEADER_CHECK_OWNED)
          continue()
        endif()
      endif()
      string(MAKE_C_IDENTIFIER ${header} name)
      set(out ${CMAKE_BINARY_DIR}/header_check/${name}.cpp)
      file(CONFIGURE OUTPUT ${out} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
      list(APPEND generated ${out})
    endforeach()
  endforeach()
  file(APPEND ${CMAKE_BINARY_DIR}/header-owners.txt "${owned}")
  if(NOT KALDER_HEADER_CHECK OR NOT generated)
    return()
  endif()
  list(SORT generated)
  add_library(${target}_header_check OBJECT ${generated})
  target_link_libraries(${target}_header_check PRIVATE ${target})
  kalder_target(${target}_header_check PLAIN)
  set_target_properties(${target}_header_check PROPERTIES KALDER_UNOPTIMIZED ON)
endfunction()

# kalder_shared_library(<target> <export-base> <folders>... [PCH <header>...]
#                       [EXCLUDE <sources>...] [OBJECTS <object-libraries>...]):
# a shared library built from the folders' sources (but the excluded ones)
# and the objects of the object libraries, with its own export header
# "<export-base>_export.h" and the macro <EXPORT-BASE>_EXPORT.
function(kalder_shared_library target base)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PCH;EXCLUDE;OBJECTS")
  kalder_sources(srcs ${arg_UNPARSED_ARGUMENTS})
  if(arg_EXCLUDE)
    list(REMOVE_ITEM srcs ${arg_EXCLUDE})
  endif()
  set(objects)
  foreach(lib ${arg_OBJECTS})
    list(APPEND objects $<TARGET_OBJECTS:${lib}>)
  endforeach()
  add_library(${target} SHARED ${srcs} ${objects})
  string(TOUPPER ${base} upper)
  generate_export_header(${target}
    BASE_NAME ${upper}
    EXPORT_FILE_NAME ${CMAKE_BINARY_DIR}/include/${base}_export.h)
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/include)
  kalder_target(${target} LIBRARY PCH ${arg_PCH})
  kalder_header_check(${target} ${arg_UNPARSED_ARGUMENTS})
endfunction()
