# The core is one static library per folder, and a folder's code sees the headers of its own folder
# and of the folders below it only, so that an include pointing up the ladder does not compile:
#
#     base  <-  link  <-  meter  <-  app  <-  pages, tariff  <-  report  <-  batch
#                          meter  <-  monitor   (beside app: the line monitor's frame describer)
#
# Code includes "meter/Records.h", yet no target puts src/core itself on the include path. Each
# folder library publishes a view instead: include-views/<folder>/ in the build tree, holding one
# symbolic link, <folder>, to src/core/<folder>. A library sees its own view and, through what it
# links, the views of the folders below; never one above. So "app/Session.h" written in meter/ finds
# no file (a quoted include also searches the including file's folder, which has no app/ inside).
# Programs and tests link lumenor_core, every folder, and see them all.
#
# A header that only higher folders include would slip past that, so each folder library also
# compiles a generated file (header-checks/<folder>.cpp) that includes every header of the folder.
set(LUMENOR_CORE_DIR ${PROJECT_SOURCE_DIR}/src/core)
# Bottom up; each folder with the folders right below it. pages and tariff sit side by side.
set(LUMENOR_CORE_FOLDERS base link meter monitor app pages tariff report batch)
set(LUMENOR_CORE_BELOW_base)
set(LUMENOR_CORE_BELOW_link base)
set(LUMENOR_CORE_BELOW_meter link)
set(LUMENOR_CORE_BELOW_monitor meter)
set(LUMENOR_CORE_BELOW_app meter)
set(LUMENOR_CORE_BELOW_pages app)
set(LUMENOR_CORE_BELOW_tariff app)
set(LUMENOR_CORE_BELOW_report pages tariff)
set(LUMENOR_CORE_BELOW_batch report)

# Writes the file that includes every header of the folder; it is rewritten only when it changes.
function(lumenor_header_check folder out)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${LUMENOR_CORE_DIR} ${LUMENOR_CORE_DIR}/${folder}/*.h)
  set(text "// Every header of ${folder}/, compiled with what the folder may see.\n")
  foreach(header IN LISTS headers)
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  set(file ${CMAKE_BINARY_DIR}/header-checks/${folder}.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
  set(${out} ${file} PARENT_SCOPE)
endfunction()

# Adds <name>_<folder> for every folder, and <name>, an interface library that links them all.
# EXCLUDE <regex> leaves sources out (the fuzzers bring their own port).
function(lumenor_core_libraries name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE" "")
  add_library(${name} INTERFACE)
  foreach(folder IN LISTS LUMENOR_CORE_FOLDERS)
    set(lib ${name}_${folder})
    lumenor_sources(sources ${LUMENOR_CORE_DIR}/${folder})
    if(arg_EXCLUDE)
      list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
    endif()
    lumenor_header_check(${folder} check)
    add_library(${lib} STATIC ${sources} ${check})
    set(view ${CMAKE_BINARY_DIR}/include-views/${folder})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${LUMENOR_CORE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    target_include_directories(${lib} PUBLIC ${view})
    foreach(below IN LISTS LUMENOR_CORE_BELOW_${folder})
      target_link_libraries(${lib} PUBLIC ${name}_${below})
    endforeach()
    target_compile_definitions(${lib} PRIVATE LUMENOR_DEFAULT_PASSWORD="${LUMENOR_DEFAULT_PASSWORD}")
    target_link_libraries(${name} INTERFACE ${lib})
  endforeach()
endfunction()
