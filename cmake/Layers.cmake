# SPDX-License-Identifier: MIT
# The layers, checked when the build is configured: a feature's window
# library links its own computation and the workbench, never another
# feature's windows; the workbench links no feature's windows; neither a
# computation library nor the command line links Qt Widgets. The include
# check (tests/checks) holds the sources to the same graph.
set(QUORVANT_FEATURES analysis generate matrix project transform)
set(QUORVANT_COMPUTATION qv_core qv_grammar qv_analysis qv_project qv_generate qv_transform qv_matrix
    qv_matrix_draw qv_analysis_draw)

function(quorvant_forbid_links target)
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(link IN_LIST ARGN)
      message(FATAL_ERROR "${target} links ${link}: ${target} may not use those windows "
                          "(see ARCHITECTURE.md); go through TWorkbench instead.")
    endif()
  endforeach()
endfunction()

set(window_libraries qv_app_ui)
foreach(feature IN LISTS QUORVANT_FEATURES)
  list(APPEND window_libraries qv_${feature}_ui)
endforeach()
foreach(feature IN LISTS QUORVANT_FEATURES)
  set(others ${window_libraries})
  list(REMOVE_ITEM others qv_${feature}_ui)
  quorvant_forbid_links(qv_${feature}_ui ${others})
endforeach()
quorvant_forbid_links(qv_workbench ${window_libraries})
quorvant_forbid_links(qv_core_ui qv_workbench ${window_libraries})
foreach(library IN LISTS QUORVANT_COMPUTATION ITEMS qv_cli)
  quorvant_forbid_links(${library} Qt6::Widgets qv_core_ui qv_workbench ${window_libraries})
endforeach()

# The sources and direct links of every library, for the include check that
# CTest runs (cmake/check_includes.py): a source may include only headers of
# its own library and of the libraries it links, directly or through others.
set(layers_text "")
foreach(library IN LISTS QUORVANT_COMPUTATION window_libraries ITEMS qv_core_ui qv_workbench qv_cli)
  get_target_property(sources ${library} SOURCES)
  get_target_property(dir ${library} SOURCE_DIR)
  get_target_property(links ${library} LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  string(APPEND layers_text "${library}\t${dir}\t${sources}\t${links}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${layers_text}")
