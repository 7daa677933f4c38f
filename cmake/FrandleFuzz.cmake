# Fuzzing every parser of outside or stored input, one pattern for all of them:
#
#   frandle_fuzz_target(NAME ENTRY source... LIBS lib... CORPUS dir [DICT file])
#
# ENTRY holds `extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t)` (and whatever helpers it
# needs); it must return 0 and trap (__builtin_trap) on a broken invariant. CORPUS is a folder of small
# committed seed files; DICT an optional libFuzzer dictionary ("token" lines) whose tokens the
# mutations below also insert. Paths are relative to the calling folder. For example, in
# tests/cash_sdk/CMakeLists.txt:
#   frandle_fuzz_target(review_answer ENTRY ReviewAnswerFuzz.cpp LIBS cash_sdk CORPUS fuzz/review_answer DICT fuzz/json.dict)
#
# In a normal build (gcc, the presets) this adds the ctest entries NAME.FuzzCorpus.*: the entry run
# over every seed, every truncation of it, deterministic mutations and a few hostile shapes (deep
# nesting, long runs) by tests/support/FuzzCorpusTest.cpp. In the clang tree that `./dev fuzz`
# configures (FRANDLE_FUZZ=ON, everything built with -fsanitize=fuzzer-no-link,address,undefined) it
# adds the libFuzzer program NAME_fuzzer instead, and `./dev fuzz NAME SECONDS` runs it over a copy of
# CORPUS. A crash found there is fixed at its root and its input committed to CORPUS as a seed.
option(FRANDLE_FUZZ "Build libFuzzer programs (clang) instead of tests" OFF)

if(FRANDLE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "FRANDLE_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    # Every library the parsers use is instrumented for coverage and checked, not only the entry.
    # clang 14 cannot emit the function-type check's prologue for split coroutines ("Cannot represent
    # a difference across sections"), so that one check of the undefined-behaviour set is left out.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()

function(frandle_fuzz_target name)
    cmake_parse_arguments(ARG "" "CORPUS;DICT" "ENTRY;LIBS" ${ARGN})
    if(NOT ARG_ENTRY OR NOT ARG_CORPUS)
        message(FATAL_ERROR "frandle_fuzz_target(${name}): ENTRY and CORPUS are required")
    endif()
    frandle_existing_sources(sources ${ARG_ENTRY})
    if(NOT sources)
        return()
    endif()
    get_filename_component(corpus ${ARG_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(dict "")
    if(ARG_DICT)
        get_filename_component(dict ${ARG_DICT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set_property(GLOBAL APPEND PROPERTY FRANDLE_FUZZ_TARGETS "${name}\t${corpus}\t${dict}")

    if(FRANDLE_FUZZ)
        add_executable(${name}_fuzzer ${sources})
        target_link_libraries(${name}_fuzzer PRIVATE ${ARG_LIBS})
        target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
        return()
    endif()

    add_executable(${name}_fuzz_corpus ${sources} ${CMAKE_SOURCE_DIR}/tests/support/FuzzCorpusTest.cpp)
    target_link_libraries(${name}_fuzz_corpus PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name}_fuzz_corpus PRIVATE
        FRANDLE_FUZZ_CORPUS="${corpus}"
        FRANDLE_FUZZ_DICT="${dict}"
        FRANDLE_TEST_ASSET_DIR="${FRANDLE_ASSET_DIR}"
        FRANDLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        FRANDLE_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name}_fuzz_corpus TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy" ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
endfunction()

# The list `./dev fuzz` reads: name, corpus folder and dictionary, one target a line.
function(frandle_write_fuzz_targets)
    get_property(targets GLOBAL PROPERTY FRANDLE_FUZZ_TARGETS)
    list(SORT targets)
    string(REPLACE ";" "\n" lines "${targets}")
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.tsv "${lines}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL frandle_write_fuzz_targets)
