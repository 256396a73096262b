# Makes the data set as a release ships it from the built one: each
# directory of dat packed into a keyed archive with the game's key, named
# after it with .dat added (dat/tolv2/ as dat/tolv2.dat), and the files at
# the top of dat (loading picture, texts, music) copied beside them as they
# are. Only the listed files are taken, whatever else lies in dat.
#
#   cmake -DDAT=DIR -DLIST=FILE -DPACK=TOLVARN_DAT -DOUT=DIR -P pack_data.cmake
#
# LIST names the data files, one a line, each under DAT; OUT is made anew.
file(STRINGS "${LIST}" files)
set(loose "${OUT}.loose")
file(REMOVE_RECURSE "${OUT}" "${loose}")
file(MAKE_DIRECTORY "${OUT}")
set(dirs "")
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel "${DAT}" "${f}")
  if(rel MATCHES "^([^/]+)/(.+)$")
    # A file under a directory of dat: gathered for that directory's archive.
    list(APPEND dirs "${CMAKE_MATCH_1}")
    get_filename_component(sub "${loose}/${rel}" DIRECTORY)
    file(COPY "${f}" DESTINATION "${sub}")
  else()
    file(COPY "${f}" DESTINATION "${OUT}")
  endif()
endforeach()
list(REMOVE_DUPLICATES dirs)
foreach(d IN LISTS dirs)
  execute_process(COMMAND "${PACK}" pack "${loose}/${d}" "${OUT}/${d}.dat" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "packing ${d} failed")
  endif()
endforeach()
file(REMOVE_RECURSE "${loose}")
