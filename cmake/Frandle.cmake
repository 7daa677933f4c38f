# Adds every direct subfolder of DIR that has a CMakeLists.txt, in name order.
function(frandle_add_subdirectories dir)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
    list(SORT children)
    foreach(child ${children})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
            add_subdirectory(${dir}/${child})
        endif()
    endforeach()
endfunction()

# While several people add folders to one tree at once, a lenient configure (the default outside the
# presets) skips sources that do not exist yet instead of failing everyone's build; presets are strict.
option(FRANDLE_LENIENT "Skip missing sources while a folder is being written" ON)
macro(frandle_existing_sources out)
    set(${out})
    foreach(src ${ARGN})
        if(IS_ABSOLUTE ${src})
            set(full ${src})
        else()
            set(full ${CMAKE_CURRENT_SOURCE_DIR}/${src})
        endif()
        if(EXISTS ${full} OR NOT FRANDLE_LENIENT)
            list(APPEND ${out} ${src})
        else()
            message(STATUS "lenient: skipping missing ${full}")
        endif()
    endforeach()
endmacro()

# frandle_library(NAME SOURCES ... LIBS ...): a layer's static library; includes resolve from the repository root.
function(frandle_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    frandle_existing_sources(sources ${ARG_SOURCES})
    if(NOT sources)
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# frandle_test(NAME [THREADS] SOURCES ... LIBS ...): one GoogleTest program, each test registered with
# ctest. THREADS marks a program whose code crosses threads: it carries the "threads" label and is
# part of `thread_tests`, the set the ThreadSanitizer build compiles and runs.
function(frandle_test name)
    cmake_parse_arguments(ARG "THREADS" "" "SOURCES;LIBS" ${ARGN})
    frandle_existing_sources(sources ${ARG_SOURCES})
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        FRANDLE_TEST_ASSET_DIR="${FRANDLE_ASSET_DIR}"
        FRANDLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        FRANDLE_BINARY_DIR="${CMAKE_BINARY_DIR}")
    set(labels unit)
    if(ARG_THREADS)
        set(labels threads)
        add_dependencies(thread_tests ${name})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${labels}
        ENVIRONMENT "SDL_VIDEODRIVER=dummy" ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
endfunction()

# frandle_benchmark(NAME SOURCES ... LIBS ...): a Google Benchmark program (not a test).
function(frandle_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    frandle_existing_sources(sources ${ARG_SOURCES})
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
