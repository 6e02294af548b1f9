# The installed tool, run by CTest as cmake -P: installs the main build into
# a fresh prefix and runs the tool from there, in a folder of its own with no
# library path set, so that only what the install put in place can help: its
# help, a picture of the built-in sample (PNG and PDF, checked as pictures),
# the package database and the window through their modules; then the manual
# page against --help, the bash completion and the desktop entry.
#
# -D inputs: QOR_BUILD_DIR (the main build), QOR_WORK_DIR (scratch, emptied
# first), QOR_BINDIR, QOR_MODULEDIR, QOR_MANDIR, QOR_DATADIR (the install
# folders, relative to the prefix), QOR_READELF, QOR_PDFINFO, QOR_BASH,
# QOR_DESKTOP_FILE_VALIDATE (programs the checks use).
cmake_minimum_required(VERSION 3.25)

set(prefix ${QOR_WORK_DIR}/prefix)
set(elsewhere ${QOR_WORK_DIR}/elsewhere)
set(tool ${prefix}/${QOR_BINDIR}/lumgraph)
set(man_page ${prefix}/${QOR_MANDIR}/man1/lumgraph.1)
set(completion ${prefix}/${QOR_DATADIR}/bash-completion/completions/lumgraph)
set(desktop_entry ${prefix}/${QOR_DATADIR}/applications/lumgraph.desktop)
set(modules lumgraph-draw.so lumgraph-window.so lumgraph-debian.so)

function(fail what)
    message(FATAL_ERROR "installed tool: ${what}")
endfunction()

# run(<what> <expected status> <output variable> COMMAND...): runs in the
# folder of its own, with neither a library path nor a display.
function(run what expected output)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH --unset=DISPLAY
                            --unset=WAYLAND_DISPLAY "PATH=${prefix}/${QOR_BINDIR}:$ENV{PATH}" ${ARGN}
        WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL expected)
        fail("${what}: exit status ${rc}, not ${expected}:\n${out}")
    endif()
    set(${output} "${out}" PARENT_SCOPE)
    message(STATUS "installed tool: ${what}: ok")
endfunction()

file(REMOVE_RECURSE ${QOR_WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${QOR_BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    fail("install into ${prefix} failed:\n${out}")
endif()

# Each binary finds the libraries from its own place, never in the build tree.
set(binaries ${tool})
foreach(module IN LISTS modules)
    list(APPEND binaries ${prefix}/${QOR_MODULEDIR}/${module})
endforeach()
foreach(file IN LISTS binaries man_page completion desktop_entry)
    if(NOT EXISTS ${file})
        fail("${file} was not installed")
    endif()
endforeach()
foreach(binary IN LISTS binaries)
    execute_process(COMMAND ${QOR_READELF} -d ${binary} OUTPUT_VARIABLE dynamic)
    string(REGEX MATCHALL "R(UN)?PATH[^\n]*\\[[^]\n]*\\]" paths "${dynamic}")
    foreach(entry IN LISTS paths)
        string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" search "${entry}")
        string(REPLACE ":" ";" search "${search}")
        foreach(dir IN LISTS search)
            if(NOT dir MATCHES "^[$]ORIGIN")
                fail("${binary} searches ${dir} for libraries, not a folder relative to itself")
            endif()
        endforeach()
    endforeach()
endforeach()

run("--help" 0 help ${tool} --help)
foreach(command render replay layout view import)
    if(NOT help MATCHES "\n  ${command} ")
        fail("--help does not list the command ${command}:\n${help}")
    endif()
endforeach()

# The sample, drawn through lumgraph-draw.so to names relative to the folder.
run("render the sample to a PNG" 0 out ${tool} render @sample --active "Pump 12" --depth 2 -o sample.png)
run("render the sample to a PDF" 0 out ${tool} render @sample -o sample.pdf)
run("read the PDF" 0 pdf ${QOR_PDFINFO} sample.pdf)
if(NOT pdf MATCHES "Pages: +1\n")
    fail("sample.pdf is not a one-page PDF:\n${pdf}")
endif()
# A PNG is its signature, then chunks (length, type, data, CRC) from IHDR,
# with a width and height, through IDAT to IEND, which ends the file.
file(READ ${elsewhere}/sample.png png HEX)
string(LENGTH "${png}" png_length)
if(NOT png MATCHES "^89504e470d0a1a0a0000000d49484452")
    fail("sample.png does not start as a PNG does")
endif()
string(SUBSTRING "${png}" 32 16 size)
if(size MATCHES "^00000000|^........00000000")
    fail("sample.png has no pixels: ${size}")
endif()
set(at 16)
set(chunks "")
while(at LESS png_length)
    math(EXPR type_at "${at} + 8")
    string(SUBSTRING "${png}" ${at} 8 length)
    string(SUBSTRING "${png}" ${type_at} 8 type)
    math(EXPR at "${at} + 24 + 2 * 0x${length}")
    list(APPEND chunks ${type})
endwhile()
list(GET chunks -1 last)
if(NOT at EQUAL png_length OR NOT last STREQUAL "49454e44" OR NOT "49444154" IN_LIST chunks)
    fail("sample.png's chunks do not run from IHDR through IDAT to IEND at its end: ${chunks}")
endif()

if(EXISTS /var/lib/dpkg/status)
    run("lay out this machine's packages through lumgraph-debian.so" 0 plain ${tool} layout @debian -o packages.plain)
    file(STRINGS ${elsewhere}/packages.plain first LIMIT_COUNT 1)
    if(NOT first MATCHES "^graph ")
        fail("packages.plain is not in the plain format: ${first}")
    endif()
endif()
run("import the sample into a store" 0 out ${tool} import @sample -o sample.db)
run("lay out the store" 0 plain ${tool} layout sample.db -o sample.plain)
file(STRINGS ${elsewhere}/sample.plain first LIMIT_COUNT 1)
if(NOT first MATCHES "^graph ")
    fail("sample.plain, laid out from the store, is not in the plain format: ${first}")
endif()
# Only the window's module tells that there is no display.
run("open the window without a display" 2 out ${tool} view)
if(NOT out MATCHES "no display")
    fail("view without a display did not reach lumgraph-window.so:\n${out}")
endif()

# The manual page names every command and every option --help gives.
file(READ ${man_page} man)
foreach(command "" render replay layout view import)
    run("${command} --help" 0 command_help ${tool} ${command} --help)
    string(REGEX MATCHALL "\n  -[^ \n]*" options "${command_help}")
    foreach(option IN LISTS options)
        string(STRIP "${option}" option)
        string(REPLACE "," ";" names "${option}")
        foreach(name IN LISTS names)
            string(REPLACE "-" "\\-" roff "${name}")
            string(FIND "${man}" "${roff}" found)
            if(found EQUAL -1)
                fail("the manual page does not describe ${command} ${name}")
            endif()
        endforeach()
    endforeach()
    if(command AND NOT man MATCHES "\n[.]B ${command}\n")
        fail("the manual page's synopsis lacks ${command}")
    endif()
endforeach()

# The completion, as bash runs it on TAB at the end of a line typed: what it
# offers, sorted, on one line.
file(WRITE ${QOR_WORK_DIR}/complete.sh [==[
source "$1"
read -ra COMP_WORDS <<< "$2"
[[ $2 == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_lumgraph 2>/dev/null
printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' '
]==])
file(WRITE ${elsewhere}/plant.gv "digraph { a -> b }")
file(WRITE ${elsewhere}/notes.txt "")
set(cases
    "lumgraph re|render replay"
    "lumgraph --verbose ren|render"
    "lumgraph render --la|--layout"
    "lumgraph render --layout f|force"
    "lumgraph layout --no|--node-gap"
    "lumgraph view --sn|--snapshot"
    "lumgraph render |@debian @sample plant.gv")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 line)
    list(GET case 1 expected)
    run("complete '${line}'" 0 offered
        ${QOR_BASH} --norc --noprofile ${QOR_WORK_DIR}/complete.sh ${completion} "${line}")
    string(STRIP "${offered}" offered)
    if(NOT offered STREQUAL expected)
        fail("'${line}' completes to '${offered}', not '${expected}'")
    endif()
endforeach()

# The desktop entry opens DOT files (.gv and .dot) with the installed tool.
run("validate the desktop entry" 0 out ${QOR_DESKTOP_FILE_VALIDATE} ${desktop_entry})
file(READ ${desktop_entry} entry)
if(NOT entry MATCHES "\nMimeType=([^\n]*;)?text/vnd[.]graphviz;")
    fail("the desktop entry does not open DOT files:\n${entry}")
endif()
file(STRINGS ${desktop_entry} exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=([^ ]*) .*" "\\1" program "${exec}")
if(NOT exec MATCHES " view %[fF]$" OR NOT EXISTS ${prefix}/${QOR_BINDIR}/${program})
    fail("the desktop entry does not run the installed `lumgraph view` on a file: ${exec}")
endif()
