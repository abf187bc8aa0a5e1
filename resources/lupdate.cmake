# cmake -DLUPDATE=<lupdate> -DSOURCES="<dir or file>;..." -DCATALOGUE=<file.ts> -DLANGUAGE=<code> -DWORK=<dir>
#       -P lupdate.cmake
# Brings one catalogue up to date with the texts of SOURCES. The catalogue's own header is kept: the
# Chinese one names no language, which lupdate needs, so the language is given for this run only.
get_filename_component(name "${CATALOGUE}" NAME)
set(copy "${WORK}/${name}")
file(READ "${CATALOGUE}" original)
string(REGEX MATCH "<TS [^>]*>" header "${original}")
string(REGEX REPLACE "<TS [^>]*>" "<TS version=\"2.1\" language=\"${LANGUAGE}\">" named "${original}")
file(WRITE "${copy}" "${named}")
execute_process(COMMAND "${LUPDATE}" -silent -locations none ${SOURCES} -ts "${copy}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "lupdate failed on ${name}")
endif()
file(READ "${copy}" updated)
string(REGEX REPLACE "<TS [^>]*>" "${header}" updated "${updated}")
if(NOT updated STREQUAL original)
  file(WRITE "${CATALOGUE}" "${updated}")
  message(STATUS "${name}: updated")
endif()
