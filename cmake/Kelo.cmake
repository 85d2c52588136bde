# Shared helpers for KeloOS targets.

# Links with mold where it is installed: every test executable links the application's static QML
# modules with their debug information, which the default linker takes several seconds each to lay
# out. KELO_LINKER=default keeps the toolchain's own.
function(kelo_use_fast_linker)
    set(KELO_LINKER mold CACHE STRING "The linker: mold where installed, or default")
    if(KELO_LINKER STREQUAL "default")
        return()
    endif()
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=${KELO_LINKER}" KELO_HAVE_FAST_LINKER)
    if(KELO_HAVE_FAST_LINKER)
        add_link_options("-fuse-ld=${KELO_LINKER}")
    else()
        message(STATUS "${KELO_LINKER} is not installed: linking with the toolchain's own linker")
    endif()
endfunction()

# Warnings for every target of ours; the debug preset turns them into errors.
function(kelo_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KELO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# kelo_qml_module(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [RESOURCES ...]
#                 [DEPENDENCIES ...] [LIBRARIES ...])
# One static library and one static QML plugin per folder.
# KELO_QML_CACHEGEN=OFF leaves the QML to be compiled when it loads, as the sanitizer build does:
# the code qmlcachegen writes is Qt's, and it is most of that build's compile time.
option(KELO_QML_CACHEGEN "Compile the QML ahead of time" ON)
function(kelo_qml_module target)
    cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;LIBRARIES;DEPENDENCIES" ${ARGN})
    set(no_cachegen)
    if(NOT KELO_QML_CACHEGEN)
        set(no_cachegen NO_CACHEGEN)
    endif()
    qt_add_library(${target} STATIC)
    qt_add_qml_module(${target}
        ${no_cachegen}
        URI ${ARG_URI}
        VERSION 1.0
        RESOURCE_PREFIX ${KELO_QRC_PREFIX}
        SOURCES ${ARG_SOURCES}
        QML_FILES ${ARG_QML_FILES}
        RESOURCES ${ARG_RESOURCES}
        DEPENDENCIES QtQuick ${ARG_DEPENDENCIES})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LIBRARIES})
    kelo_target_defaults(${target})
    string(REPLACE "." "_" plugin_class "${ARG_URI}")
    set_property(GLOBAL APPEND PROPERTY KELO_QML_PLUGINS "${target}plugin")
    set_property(GLOBAL APPEND PROPERTY KELO_QML_PLUGIN_CLASSES "${plugin_class}Plugin")
endfunction()

# Links every KeloOS QML module into an executable and imports their static plugins.
function(kelo_link_qml_modules target)
    get_property(plugins GLOBAL PROPERTY KELO_QML_PLUGINS)
    get_property(classes GLOBAL PROPERTY KELO_QML_PLUGIN_CLASSES)
    target_link_libraries(${target} PRIVATE ${plugins})
    set(content "#include <QtQml/QQmlExtensionPlugin>\n")
    foreach(c IN LISTS classes)
        string(APPEND content "Q_IMPORT_QML_PLUGIN(${c})\n")
    endforeach()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_qmlplugins.cpp)
    file(GENERATE OUTPUT ${file} CONTENT "${content}")
    target_sources(${target} PRIVATE ${file})
endfunction()

# A test executable's own sources keep line tables only: a failure or a crash is still placed to
# the line, at about half the object size, which the link of every test pays again.
function(kelo_test_target_defaults target)
    kelo_target_defaults(${target})
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-g1>)
endfunction()

# Instrumented builds (the sanitizer preset) run every check several times slower: their tests'
# limits, and the waits of the tests that move much data (tests/support/TestTime.h), are
# multiplied by this.
set(KELO_TEST_TIME_SCALE 1 CACHE STRING "How many times longer the tests may take (instrumented builds)")

# The sanitizer run unwinds every allocation of the tests that load QML fully: Qt is built without
# frame pointers, so the fast unwinder stops at its first frame, and the leak suppressions of Qt
# Quick's picture cache name the cache's own frames. The other tests keep the fast unwinder, without
# which a test that moves much data takes minutes.
option(KELO_VIEW_TESTS_FULL_STACKS "Unwind every allocation of the QML tests fully (sanitizer run)" OFF)

# kelo_test(<name> SOURCES ... [LIBRARIES ...] [QML] [ENVIRONMENT ...] [LABELS ...])
# A Qt Test executable registered with CTest, run headless on the offscreen platform.
function(kelo_test name)
    cmake_parse_arguments(ARG "QML" "" "SOURCES;LIBRARIES;ENVIRONMENT;LABELS" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBRARIES} KeloTestSupport)
    kelo_test_target_defaults(${name})
    if(ARG_QML)
        kelo_link_qml_modules(${name})
    endif()
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    math(EXPR timeout "120 * ${KELO_TEST_TIME_SCALE}")
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=;KELO_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data;KELO_TEST_TIME_SCALE=${KELO_TEST_TIME_SCALE};${ARG_ENVIRONMENT}"
        TIMEOUT ${timeout} LABELS "${ARG_LABELS}")
    if(ARG_QML AND KELO_VIEW_TESTS_FULL_STACKS)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
            "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=0")
    endif()
endfunction()

# Every test that starts an X server takes one slot of the `xvfb` resource (tests/xvfb-resources.json,
# written at configure time): each server takes a free display of its own, so several can run at
# once, but each renders whole screens on the software rasteriser and a few at a time is what the
# machine's cores can draw without starving one another.
set(KELO_XVFB_RESOURCE "xvfb:1")
cmake_host_system_information(RESULT kelo_cores QUERY NUMBER_OF_LOGICAL_CORES)
# Half the cores, three at least: on two cores CTest's -j2 already caps how many run, and the slots
# only keep the worst chain of timeouts short.
math(EXPR KELO_XVFB_SLOTS "${kelo_cores} / 2")
if(KELO_XVFB_SLOTS LESS 3)
    set(KELO_XVFB_SLOTS 3)
elseif(KELO_XVFB_SLOTS GREATER 4)
    set(KELO_XVFB_SLOTS 4)
endif()
file(WRITE ${CMAKE_BINARY_DIR}/tests/xvfb-resources.json
    "{\"version\": {\"major\": 1, \"minor\": 0},\n"
    " \"local\": [{\"xvfb\": [{\"id\": \"displays\", \"slots\": ${KELO_XVFB_SLOTS}}]}]}\n")
# The runner a test's command is started with under an X server of its own (tests/support/with-xvfb),
# set only where Xvfb is installed. Unlike xvfb-run it waits for its server to be gone before it
# returns, so no test starts its server on a display another is still leaving.
find_program(KELO_XVFB Xvfb)
if(KELO_XVFB)
    set(KELO_XVFB_RUN ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb)
else()
    set(KELO_XVFB_RUN KELO_XVFB_RUN-NOTFOUND)
endif()

# kelo_add_xvfb_test(<name> <screen> <command> [args...]): a test that runs its command under an X
# server of its own with one screen of the given size (WxHxD), taking a slot of the resource above.
function(kelo_add_xvfb_test name screen)
    add_test(NAME ${name} COMMAND ${KELO_XVFB_RUN} ${screen} ${ARGN})
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS ${KELO_XVFB_RESOURCE} LABELS xvfb)
endfunction()

# kelo_gl_test(<name> SOURCES ... [LIBRARIES ...])
# A Qt Test executable that screenshots the drawn scene. Shader effects need the OpenGL scene graph,
# which the offscreen platform of this Qt lacks, so it runs on an Xvfb of its own with the xcb
# platform, as the e2e tests do.
function(kelo_gl_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBRARIES} KeloTestSupport)
    kelo_test_target_defaults(${name})
    kelo_link_qml_modules(${name})
    kelo_add_xvfb_test(${name} 1440x900x24 $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_QUICK_BACKEND=;QSG_RHI_BACKEND=opengl;KELO_REDUCED_EFFECTS=;KELO_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data"
        TIMEOUT 120 LABELS gl)
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(kelo_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
