include(GenerateExportHeader)

# Options shared by every target of the project.
add_library(kalder_options INTERFACE)
target_compile_options(kalder_options INTERFACE
  -Wall -Wextra -Wformat=2 -Werror=format-security
  -ffp-contract=off -fno-strict-aliasing)
if(KALDER_SANITIZE)
  target_compile_options(kalder_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(kalder_options INTERFACE -fsanitize=address,undefined)
endif()
if(KALDER_TSAN)
  target_compile_options(kalder_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(kalder_options INTERFACE -fsanitize=thread)
endif()
if(KALDER_FUZZ)
  # Every library carries the fuzzer's coverage; only the fuzz targets link its main.
  target_compile_options(kalder_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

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

# kalder_shared_library(<target> <export-base> <folders>...): a shared library
# built from the folders' sources, with its own export header
# "<export-base>_export.h" and the macro <EXPORT-BASE>_EXPORT.
function(kalder_shared_library target base)
  kalder_sources(srcs ${ARGN})
  add_library(${target} SHARED ${srcs})
  string(TOUPPER ${base} upper)
  generate_export_header(${target}
    BASE_NAME ${upper}
    EXPORT_FILE_NAME ${CMAKE_BINARY_DIR}/include/${base}_export.h)
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/include)
  target_link_libraries(${target} PRIVATE kalder_options)
endfunction()
