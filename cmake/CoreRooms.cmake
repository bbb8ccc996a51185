# The core is split into rooms, one static library each, that may use only the rooms below them.
# bnx_core_room(<room> USES <lower room> ...) builds core/<room>/*.cpp as bnx_core_<room>, links the rooms
# it uses, and checks at every build that its files include nothing of a room it may not use.

set(BNX_CORE_ROOM_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckRoomIncludes.cmake)

function(bnx_core_room room)
  cmake_parse_arguments(PARSE_ARGV 1 ROOM "" "" "USES")
  # What the room may include: itself, the core's root (the seams every room reaches) and, through each
  # room it uses, what that room may include.
  set(reach ${room})
  foreach(lower IN LISTS ROOM_USES)
    get_property(lower_reach GLOBAL PROPERTY BNX_CORE_REACH_${lower})
    if(NOT lower_reach)
      message(FATAL_ERROR "core/${room} uses core/${lower}, which is not a room defined before it")
    endif()
    list(APPEND reach ${lower_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY BNX_CORE_REACH_${room} ${reach})

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/includes_checked.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOM=${room} "-DREACH=${reach}" "-DFILES=${sources};${headers}"
            -DSTAMP=${stamp} -P ${BNX_CORE_ROOM_CHECK}
    DEPENDS ${sources} ${headers} ${BNX_CORE_ROOM_CHECK}
    COMMENT "Checking that core/${room} includes only the rooms it may use"
    VERBATIM)

  set(target bnx_core_${room})
  if(sources)
    add_library(${target} STATIC ${sources} ${stamp})
  else()
    add_library(${target} INTERFACE)
    add_custom_target(${target}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)
  endif()
  target_link_libraries(${target} PUBLIC bnx_core_base)
  foreach(lower IN LISTS ROOM_USES)
    target_link_libraries(${target} PUBLIC bnx_core_${lower})
  endforeach()
  if(sources)
    bnx_warnings(${target})
  endif()
endfunction()
