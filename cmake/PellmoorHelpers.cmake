# Build helpers shared by every folder of the tree.

# Adds each listed folder that already holds a CMakeLists.txt.
function(pm_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# One static library per source folder, made of every .cpp in it.
#   pm_folder_library(<name> [DEPS <targets...>])
function(pm_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A folder of headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One GoogleTest program per test folder, made of every *_test.cpp in it.
# With PELLMOOR_TEST_PER_CASE each test case is registered with CTest on its
# own (handy for `ctest -R` while working on one unit, and the proof that
# every case passes alone); without it the program runs as one CTest test,
# which spares a process start per case and is what the full run uses. That
# run shuffles the cases (GoogleTest prints the seed), so that no case can
# come to rely on what an earlier one left behind. A long program is split
# into SHARDS tests (see pm_register_gtest).
#   pm_folder_tests(<name> [DEPS <targets...>] [ENVIRONMENT <VAR=value...>] [SHARDS <n>])
function(pm_folder_tests name)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  pm_unity_tests(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE PELLMOOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  pm_register_gtest(${name} ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;PELLMOOR_UNATTENDED=1;${ARG_ENVIRONMENT}"
                    SHARDS "${ARG_SHARDS}")
endfunction()

# What a test program runs or reads while it runs but does not link: other
# programs, plug-ins and the build's data (a custom target names its files
# in its BUILT_FILES property). Under Ninja they only have to be there
# before the program is linked, so that its own files compile meanwhile;
# other generators have no such dependency across folders and build them
# before the program's first file.
#   pm_test_needs(<target> <targets...>)
function(pm_test_needs target)
  if(NOT CMAKE_GENERATOR MATCHES "Ninja")
    add_dependencies(${target} ${ARGN})
    return()
  endif()
  foreach(need ${ARGN})
    get_target_property(files ${need} BUILT_FILES)
    if(NOT files)
      set(files $<TARGET_FILE:${need}>)
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files})
  endforeach()
endfunction()

# Test files are compiled several to one translation unit (a unity build):
# most of a test file's compile time goes to parsing GoogleTest and the
# project's headers, which a batch then parses once. The files of one test
# program therefore keep their file-local helpers' names apart, and share
# what they have in common from a test header.
function(pm_unity_tests target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                        UNITY_BUILD_BATCH_SIZE ${PELLMOOR_TEST_UNITY_BATCH})
endfunction()

# Registers a GoogleTest program with CTest, per case or whole (see above).
# Whole, a long program may be split into SHARDS tests that ctest runs side
# by side, shard i running every case GoogleTest's sharding gives it
# (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX). Each shard works in a folder of
# its own, so that the files its cases make where they run never meet
# another shard's. Shards are started before the short programs (COST),
# which a run without earlier timings would otherwise start in the order
# they are declared.
#   pm_register_gtest(<target> [LAUNCHER <command...>] [ENVIRONMENT <VAR=value...>] [SHARDS <n>]
#                     [PROPERTIES <...>])
function(pm_register_gtest target)
  cmake_parse_arguments(ARG "" "SHARDS" "LAUNCHER;ENVIRONMENT;PROPERTIES" ${ARGN})
  if(PELLMOOR_TEST_PER_CASE)
    if(ARG_LAUNCHER)
      set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_LAUNCHER}")
    endif()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}" ${ARG_PROPERTIES})
  elseif(NOT ARG_SHARDS OR ARG_SHARDS EQUAL 1)
    add_test(NAME ${target} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${target}> --gtest_shuffle
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}" ${ARG_PROPERTIES})
  else()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
      set(shard ${target}_shard${index})
      file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${shard})
      add_test(NAME ${shard} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${target}> --gtest_shuffle
               WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${shard})
      set_tests_properties(${shard} PROPERTIES
        ENVIRONMENT "${ARG_ENVIRONMENT};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
        COST 100 ${ARG_PROPERTIES})
    endforeach()
  endif()
endfunction()

# A test program in a real window: run on an Xvfb display of its own
# (tests/launcher/xvfb-openbox without a window manager), with SDL's X11
# driver whatever the run sets for the other tests. The X11 and OpenGL
# libraries SDL loads keep some memory to the end of the process, so leak
# checking is left to the headless tests of the same code. Xvfb picks a free
# display number itself, so these run side by side with every other test
# that starts an X server; being the longest, they start first (COST).
# WM runs them with openbox managing the windows, for what a window manager
# decides (stacking, focus).
#   pm_xvfb_test(<name> <program> SCREEN <WxHxD> [WM] [TIMEOUT <s>] [PROPERTIES <...>])
function(pm_xvfb_test name program)
  cmake_parse_arguments(ARG "WM" "SCREEN;TIMEOUT" "PROPERTIES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 400)
  endif()
  set(wm --no-wm)
  if(ARG_WM)
    find_program(OPENBOX openbox REQUIRED)
    set(wm)
  endif()
  find_program(XVFB Xvfb REQUIRED)
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/launcher/xvfb-openbox --screen ${ARG_SCREEN} ${wm}
                   $<TARGET_FILE:${program}> --gtest_shuffle)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;PELLMOOR_UNATTENDED=1;ASAN_OPTIONS=detect_leaks=0"
    COST 1000 TIMEOUT ${ARG_TIMEOUT} ${ARG_PROPERTIES})
endfunction()

# A fuzz target <name>.cpp in fuzz/ that defines LLVMFuzzerTestOneInput.
# It is always built with a replay main that runs its seed corpus in
# fuzz/corpus/<name>/ as a CTest test, and with libFuzzer when
# PELLMOOR_LIBFUZZER is on (scripts/fuzz). Seeds the build makes (SEEDS, a
# folder made by the target BUILT_BY) are replayed as well.
#   pm_fuzz_target(<name> DEPS <targets...> [SEEDS <folder> BUILT_BY <target>])
function(pm_fuzz_target name)
  cmake_parse_arguments(ARG "" "SEEDS;BUILT_BY" "DEPS" ${ARGN})
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  # The replay main is the same for every target: compiled once.
  if(NOT TARGET fuzz_replay_main)
    add_library(fuzz_replay_main OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/replay_main.cpp)
  endif()
  add_executable(fuzz_${name}_replay ${src})
  target_include_directories(fuzz_${name}_replay PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_${name}_replay PRIVATE fuzz_replay_main ${ARG_DEPS})
  if(ARG_BUILT_BY)
    pm_test_needs(fuzz_${name}_replay ${ARG_BUILT_BY})
  endif()
  add_test(NAME fuzz_${name}_replay
           COMMAND fuzz_${name}_replay ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name} ${ARG_SEEDS})
  if(PELLMOOR_LIBFUZZER)
    add_executable(fuzz_${name} ${src})
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  endif()
endfunction()

# The same, for a target whose source may not be written yet.
function(pm_fuzz_target_if_present name)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    pm_fuzz_target(${name} ${ARGN})
  endif()
endfunction()
