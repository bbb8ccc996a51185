# Windows' DLLs that the program needs only for some actions (the folder picker, a link, a picture, the
# accessibility of the links) are delay-loaded: each loads on the first call into it, not at start-up,
# which it would slow down. bnx_delay_load(name) makes the import library lib<name>_delay.a from
# cmake/delay_load/<name>.def, the functions the program calls, and the target bnx::delay_<name> to link.
if(WIN32)
  find_program(BNX_DLLTOOL NAMES ${BNX_MINGW_TRIPLE}-dlltool dlltool REQUIRED)
endif()

function(bnx_delay_load name)
  if(TARGET bnx::delay_${name})
    return()
  endif()
  set(definition ${PROJECT_SOURCE_DIR}/cmake/delay_load/${name}.def)
  set(library ${PROJECT_BINARY_DIR}/delay_load/lib${name}_delay.a)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${definition})
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/delay_load)
  execute_process(COMMAND ${BNX_DLLTOOL} --input-def ${definition} --output-delaylib ${library} --dllname
                          ${name}.dll RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot make the delay-load library of ${name}.dll")
  endif()
  add_library(bnx::delay_${name} STATIC IMPORTED GLOBAL)
  set_target_properties(bnx::delay_${name} PROPERTIES IMPORTED_LOCATION ${library})
endfunction()
