# oxerr_add_catalogues() with paths outside ASCII and with a listing that
# names files it must not touch. A small project in WORK_DIR/bäu ild uses the
# function from this source tree and the tool built here:
# - OUTPUT_DIRECTORY "kätalog/base": a ModuleCode edit removes the old
#   catalogue and leaves "<build>/talog/base" (what a split at the "ä" would
#   name) alone; cmake --install into a prefix with an "ü" installs the
#   catalogues;
# - a listing that also names files elsewhere (absolute, "..", through a
#   link to another folder, a link in the output folder, a file of another
#   name) removes none of them;
# - a header moved to a second target that now writes the first target's old
#   folder keeps its fresh catalogue when the first target runs again.
#   cmake -DWORK_DIR= -DSOURCE_DIR= -DTOOL= -DGENERATOR= -P run-catalogue-paths.cmake
cmake_minimum_required(VERSION 3.16)
foreach(var WORK_DIR SOURCE_DIR TOOL GENERATOR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run-catalogue-paths.cmake: ${var} is not set")
    endif()
endforeach()

function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step} failed (${result}):\n${output}")
    endif()
endfunction()

function(expect_files step dir)
    file(GLOB found RELATIVE "${dir}" "${dir}/*")
    list(SORT found)
    if(NOT found STREQUAL ARGN)
        message(FATAL_ERROR "${step}: ${dir} holds '${found}', expected '${ARGN}'")
    endif()
endfunction()

function(header path code text)
    file(WRITE "${path}" "//**ModuleCode:${code}\n//**ModuleName:Module ${code}\n"
         "//**ErrBeginSubModules\n//**Name:Main\n#define SUB_MAIN 0x400\n"
         "//**ErrEndSubModules\n//**ErrBeginErrorCodes:SUB_MAIN\n//**Text:${text}\n"
         "#define ERR_ONE 0x1\n//**ErrEndErrorCodes\n")
endfunction()

# first: the headers and folder of the first target; second: those of the
# second target (none: no second target).
function(project_file first_headers first_dir second_headers second_dir)
    string(CONCAT content "cmake_minimum_required(VERSION 3.16)\nproject(CataloguePaths NONE)\n"
                "add_executable(OxErr::oxerr_tool IMPORTED)\n"
                "set_target_properties(OxErr::oxerr_tool PROPERTIES IMPORTED_LOCATION [==[${TOOL}]==])\n"
                "include([==[${SOURCE_DIR}/cmake/OxErrCatalogues.cmake]==])\n"
                "oxerr_add_catalogues(first HEADERS ${first_headers} OUTPUT_DIRECTORY ${first_dir}\n"
                "    INSTALL_DESTINATION share/kätalog)\n")
    if(second_headers)
        string(APPEND content
               "oxerr_add_catalogues(second HEADERS ${second_headers} OUTPUT_DIRECTORY ${second_dir})\n"
               "add_dependencies(first second)\n")
    endif()
    file(WRITE "${project}/CMakeLists.txt" "${content}")
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(project "${WORK_DIR}/pröject")
set(build "${WORK_DIR}/bäu ild")
set(outside "${WORK_DIR}/outside")
file(MAKE_DIRECTORY "${project}" "${outside}" "${build}/talog/base")
header("${project}/a.h" 0x600000 "Belt stalled")
header("${project}/b.h" 0x700000 "Jaws blocked")
# What a listing split at the "ä" names: it must stay.
file(WRITE "${build}/talog/base/0x00600000.err" "not a catalogue of this target")

project_file("a.h b.h" "kätalog/base" "" "")
run("configure" ${CMAKE_COMMAND} -S "${project}" -B "${build}" -G "${GENERATOR}")
run("build" ${CMAKE_COMMAND} --build "${build}")
set(base "${build}/kätalog/base")
expect_files("build" "${base}" 0x00600000.err 0x00700000.err)

header("${project}/a.h" 0x800000 "Belt stalled")
run("build after a module code edit" ${CMAKE_COMMAND} --build "${build}")
expect_files("build after a module code edit" "${base}" 0x00700000.err 0x00800000.err)
expect_files("build after a module code edit" "${build}/talog/base" 0x00600000.err)

set(prefix "${WORK_DIR}/prefüx")
run("install" ${CMAKE_COMMAND} --install "${build}" --prefix "${prefix}")
expect_files("install" "${prefix}/share/kätalog" 0x00700000.err 0x00800000.err)

# A listing that names files outside the output folder: none of them goes.
set(list_file "${build}/first.oxerr/catalogues")
file(WRITE "${outside}/0x00900000.err" "outside")
file(WRITE "${outside}/0x00900001.err" "outside")
file(WRITE "${outside}/0x00900002.err" "outside")
file(WRITE "${outside}/0x00900003.err" "outside")
file(CREATE_LINK "${outside}" "${base}/through" SYMBOLIC)
file(CREATE_LINK "${outside}/0x00900003.err" "${base}/0x00a00000.err" SYMBOLIC)
file(WRITE "${base}/notes.err" "no catalogue name")
file(APPEND "${list_file}"
     "${outside}/0x00900000.err\n${base}/../../outside/0x00900001.err\n"
     "${base}/through/0x00900002.err\n${base}/0x00a00000.err\n${base}/notes.err\n")
header("${project}/b.h" 0x700000 "Jaws jammed")
run("build after a listing naming other files" ${CMAKE_COMMAND} --build "${build}")
expect_files("build after a listing naming other files" "${outside}"
             0x00900000.err 0x00900001.err 0x00900002.err 0x00900003.err)
expect_files("build after a listing naming other files" "${base}"
             0x00700000.err 0x00800000.err 0x00a00000.err notes.err through)
file(REMOVE "${base}/through" "${base}/0x00a00000.err" "${base}/notes.err")

# b.h moves to a second target, which writes the first target's old folder;
# the first target now writes another one. Its next run must not remove the
# second target's fresh catalogue.
project_file("a.h" "kätalog/other" "b.h" "kätalog/base")
run("build after a header moved" ${CMAKE_COMMAND} --build "${build}")
header("${project}/a.h" 0x800000 "Belt slipping")
run("build after the header moved, again" ${CMAKE_COMMAND} --build "${build}")
# The first target's catalogue of its old folder stays too: that folder is no
# longer the target's own.
expect_files("build after the header moved" "${base}" 0x00700000.err 0x00800000.err)
expect_files("build after the header moved" "${build}/kätalog/other" 0x00800000.err)
message(STATUS "oxerr_add_catalogues kept to its own folder in ${build}")
