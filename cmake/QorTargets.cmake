# Warnings in our own code only: third-party headers come in as system
# includes and are not held to them.
# GCC 12 at -O2 and above reports -Wrestrict on std::string's own insert
# when a string literal is prepended ("e" + std::to_string(i)), a false
# positive of its library inlining fixed in GCC 13; it is turned off there.
# QOR_WERROR makes them errors: on where we know the compiler (the README's
# commands, CI), off for a release built with another one.
function(qor_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        $<$<BOOL:${QOR_WERROR}>:-Werror>
        $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
endfunction()

# qor_add_test(NAME name SOURCES ... [LIBS ...] [USES_FONTS] [PROPERTIES ...]):
# one GoogleTest program whose cases CTest discovers one by one. USES_FONTS:
# the program draws text through Pango (LIBS must bring QORCairo); it frees
# the font caches after its last test. PROPERTIES: test properties of every
# case, such as the fixtures it needs. In every program, and in the tool's runs that
# a program starts, fontconfig's own leftovers are not counted as leaks
# (tests/support/lsan-fontconfig.supp says why), and not listed either: a
# run's standard error is the tool's alone.
set(QOR_TEST_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan-fontconfig.supp:print_suppressions=0")
function(qor_add_test)
    cmake_parse_arguments(ARG "USES_FONTS" "NAME" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    qor_warnings(${ARG_NAME})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    if(ARG_USES_FONTS)
        target_sources(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FontCachesEnvironment.cpp)
        target_link_libraries(${ARG_NAME} PRIVATE PkgConfig::QOR_FONTCONFIG)
    endif()
    gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${QOR_TEST_ENVIRONMENT}" ${ARG_PROPERTIES})
endfunction()

# qor_add_bench(NAME name SOURCES ... [LIBS ...])
function(qor_add_bench)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    qor_warnings(${ARG_NAME})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
