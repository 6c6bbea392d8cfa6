# Include roots that hold one folder each. A library's public include path is
# a directory under the build tree with a link to its own source folder only
# (e.g. <build>/include-roots/game_world/game/world -> game/world), so a file
# sees exactly the folders of the libraries it links: an #include of a folder
# that is not among them fails with "No such file or directory".
set(PS_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# ps_include_root(<target> <root name> <folder relative to the source tree>)
function(ps_include_root target root_name folder)
  set(root ${PS_INCLUDE_ROOTS}/${root_name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# One preprocessed file per header of `folder`, made with `target`'s include
# path: a header that includes a folder its library may not see fails here
# even when no source file of the library includes that header. Only the
# preprocessor runs (-E): the check is about where includes point, and costs
# next to nothing.
function(ps_header_include_check target folder)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  if(NOT headers)
    return()
  endif()
  set(out_dir ${CMAKE_BINARY_DIR}/header-checks/${target})
  set(sources "")
  foreach(h ${headers})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${h})
    string(REGEX REPLACE "[/.]" "_" stem ${rel})
    set(src ${out_dir}/${stem}.cpp)
    set(text "#include \"${rel}\"\n")
    if(EXISTS ${src})
      file(READ ${src} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${src} ${text})
    endif()
    list(APPEND sources ${src})
  endforeach()
  add_library(${target}_headers OBJECT ${sources})
  target_link_libraries(${target}_headers PRIVATE ${target})
  target_compile_options(${target}_headers PRIVATE -E)
endfunction()
