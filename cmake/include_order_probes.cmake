# Tests that the include order is enforced: each probe is one source file,
# compiled (outside the normal build) with one library's include path. A
# refused probe passes only when the compiler stops at that include for want
# of the file; an allowed probe must compile. Run with the other tests
# (ctest -R IncludeOrder); docs/architecture.md describes the order.
set(PS_PROBE_DIR ${CMAKE_BINARY_DIR}/include-order-probes)

# ps_include_order_probe(<name> <library> <header> REFUSED|ALLOWED)
function(ps_include_order_probe name library header expectation)
  if(NOT TARGET ${library})
    return()
  endif()
  # A probe of a file that does not exist would pass for the wrong reason.
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${header})
    message(FATAL_ERROR "include-order probe ${name}: ${header} does not exist")
  endif()
  set(src ${PS_PROBE_DIR}/${name}.cpp)
  set(text "#include \"${header}\"\n")
  if(NOT EXISTS ${src})
    file(WRITE ${src} ${text})
  endif()
  add_library(probe_${name} STATIC EXCLUDE_FROM_ALL ${src})
  target_link_libraries(probe_${name} PRIVATE ${library})
  set(test IncludeOrder.${name})
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target probe_${name})
  # One build of the tree at a time.
  set_tests_properties(${test} PROPERTIES RESOURCE_LOCK build_tree)
  if(expectation STREQUAL "REFUSED")
    string(REPLACE "." "\\." pattern ${header})
    set_tests_properties(${test} PROPERTIES
      PASS_REGULAR_EXPRESSION "${pattern}: No such file;'${pattern}' file not found")
  endif()
endfunction()

#                      name                       library            header                              expectation
ps_include_order_probe(WorldSeesCore              ps_game_world      game/core/enums.h                   ALLOWED)
ps_include_order_probe(WorldRefusesCombat         ps_game_world      game/combat/camera_follow.h         REFUSED)
ps_include_order_probe(CombatSeesWorld            ps_game_combat     game/world/world_controller.h       ALLOWED)
ps_include_order_probe(CombatRefusesUi            ps_game_combat     game/ui/hero_hud.h                  REFUSED)
ps_include_order_probe(CoreRefusesServices        ps_game_core       game/services/audio_manager.h       REFUSED)
ps_include_order_probe(ServicesRefusesWorld       ps_game_services   game/world/area.h                   REFUSED)
ps_include_order_probe(CoreRefusesComposition     ps_game_core       game/composition/component_types.h  REFUSED)
ps_include_order_probe(EngineRefusesGame          ps_engine          game/core/enums.h                   REFUSED)
ps_include_order_probe(PlatformRefusesGame        ps_platform        game/core/enums.h                   REFUSED)
