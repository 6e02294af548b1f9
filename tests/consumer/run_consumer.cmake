# The consumer test, run by CTest as cmake -P: installs the main build into a
# fresh prefix, then builds this folder's module against that prefix twice,
# once through find_package and once through pkg-config, and runs both.
#
# -D inputs: QOR_BUILD_DIR (the main build), QOR_SOURCE_DIR (the main
# sources, which the installed package must not point into), QOR_WORK_DIR
# (scratch, emptied first), QOR_GENERATOR, QOR_CXX, QOR_BUILD_TYPE,
# QOR_CXX_FLAGS and QOR_LINK_FLAGS (the main build's sanitizer options, so
# the consumer runs with the same runtime), QOR_WERROR, QOR_PKG_CONFIG.
cmake_minimum_required(VERSION 3.25)

set(consumer_dir ${CMAKE_CURRENT_LIST_DIR})
set(prefix ${QOR_WORK_DIR}/prefix)

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "consumer: ${what} failed (${rc}):\n${out}")
    endif()
    message(STATUS "consumer: ${what}: ok")
endfunction()

file(REMOVE_RECURSE ${QOR_WORK_DIR})
run("install into ${prefix}" ${CMAKE_COMMAND} --install ${QOR_BUILD_DIR} --prefix ${prefix})

# The package stands on its own: nothing of the static layout library, no
# path into the source or build tree, and nothing beyond Cairo and Pango that
# a consumer would be made to take.
file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
foreach(file IN LISTS installed)
    if(file MATCHES "QORLayout|LayoutGraph")
        message(FATAL_ERROR "consumer: an internal file was installed: ${file}")
    endif()
endforeach()
file(GLOB_RECURSE package_files ${prefix}/*.cmake ${prefix}/*.pc)
foreach(file IN LISTS package_files)
    file(STRINGS ${file} text)
    foreach(forbidden QORLayout ${QOR_SOURCE_DIR} ${QOR_BUILD_DIR} fontconfig graph/layout)
        string(FIND "${text}" "${forbidden}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "consumer: ${file} names ${forbidden}")
        endif()
    endforeach()
endforeach()

# Through the CMake package.
run("configure with find_package" ${CMAKE_COMMAND} -S ${consumer_dir} -B ${QOR_WORK_DIR}/cmake-build
    -G ${QOR_GENERATOR} -DCMAKE_CXX_COMPILER=${QOR_CXX} -DCMAKE_BUILD_TYPE=${QOR_BUILD_TYPE}
    -DCMAKE_PREFIX_PATH=${prefix} "-DCMAKE_CXX_FLAGS=${QOR_CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${QOR_LINK_FLAGS}"
    -DQOR_WERROR=${QOR_WERROR})
run("build with find_package" ${CMAKE_COMMAND} --build ${QOR_WORK_DIR}/cmake-build)
run("run the find_package build" ${QOR_WORK_DIR}/cmake-build/consumer)

# Through pkg-config, with the compiler alone.
set(ENV{PKG_CONFIG_PATH} "")
file(GLOB_RECURSE pc_file ${prefix}/*/qorlumgraphviewbase.pc)
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
execute_process(COMMAND ${QOR_PKG_CONFIG} --cflags --libs qorlumgraphviewbase
    RESULT_VARIABLE rc OUTPUT_VARIABLE pc_flags ERROR_VARIABLE pc_error OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${QOR_PKG_CONFIG} --variable=libdir qorlumgraphviewbase
    OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${libdir}")
    message(FATAL_ERROR "consumer: pkg-config finds no usable qorlumgraphviewbase in ${pc_dir}: ${pc_error}")
endif()
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(cxx_flags UNIX_COMMAND "${QOR_CXX_FLAGS} ${QOR_LINK_FLAGS}")
set(warnings -Wall -Wextra)
if(QOR_WERROR)
    list(APPEND warnings -Werror)
endif()
run("build with pkg-config" ${QOR_CXX} -std=c++20 ${warnings} ${cxx_flags}
    ${consumer_dir}/main.cpp ${consumer_dir}/ConsumerModule.cpp ${consumer_dir}/InternalHeaders.cpp
    ${pc_flags} -Wl,-rpath,${libdir}
    -o ${QOR_WORK_DIR}/consumer-pkg-config)
run("run the pkg-config build" ${QOR_WORK_DIR}/consumer-pkg-config)
