# Makes the manual page of vellox-cli from its "--help" with help2man, in German: the sections'
# names, the encoding for man, gzipped as Debian keeps them.
#   cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=... -DINCLUDE=... -DOUTPUT=....1.gz -P ManPage.cmake
execute_process(
  COMMAND ${HELP2MAN} --locale=C.UTF-8 --no-info --section=1 --manual=Benutzerbefehle
          --include=${INCLUDE} ${PROGRAM}
  OUTPUT_VARIABLE page
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR page STREQUAL "")
  message(FATAL_ERROR "help2man failed for ${PROGRAM}: ${errors}")
endif()
string(REPLACE "\n.SH NAME\n" "\n.SH BEZEICHNUNG\n" page "${page}")
string(REPLACE "\n.SH DESCRIPTION\n" "\n.SH BESCHREIBUNG\n" page "${page}")
# man reads pages outside a language's folder as Latin-1 unless told otherwise.
file(WRITE ${OUTPUT}.tmp "'\\\" -*- coding: UTF-8 -*-\n${page}")
execute_process(COMMAND ${GZIP} -9 -n -c ${OUTPUT}.tmp OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
file(REMOVE ${OUTPUT}.tmp)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${OUTPUT}")
endif()
