# Each folder is one library made of every source file below it, so adding a
# file needs no edit of a build script.
function(ps_glob_sources out_var dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()
