# Fails when a source of one layer includes a header of a layer that is not
# below it. Run as: cmake -DROOT=<src> "-DRULES=<rules>" -P check_includes.cmake
# where RULES is a space-separated list of "folder=allowed,allowed,...": the
# folders each layer's files may include from (itself and every layer below
# it). Includes of folders that are no layer (data/, system headers) pass.
if(NOT ROOT OR NOT RULES)
  message(FATAL_ERROR "check_includes.cmake needs ROOT and RULES")
endif()

string(REPLACE " " ";" rules "${RULES}")
set(layers "")
foreach(rule ${rules})
  string(REPLACE "=" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(GET parts 1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  set(allowed_${layer} ${allowed})
  list(APPEND layers ${layer})
endforeach()

set(faults 0)
foreach(layer ${layers})
  file(GLOB_RECURSE files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" folder "${line}")
      list(FIND layers ${folder} is_layer)
      list(FIND allowed_${layer} ${folder} is_allowed)
      if(NOT is_layer EQUAL -1 AND is_allowed EQUAL -1)
        file(RELATIVE_PATH name ${ROOT} ${file})
        message(SEVERE_WARNING "${name}: layer ${layer} includes a header of ${folder}, which is not below it: ${line}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) reach up the layers (allowed, by layer: ${RULES})")
endif()
