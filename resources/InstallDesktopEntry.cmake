# Installs the desktop entry with Exec naming the program in the bin folder of this install's
# prefix, which `cmake --install --prefix` may set after configuration.
# In: ENTRY_SOURCE (the .in file), ENTRY_WORK (a folder of the build), BINDIR, DATADIR.
if(IS_ABSOLUTE "${BINDIR}")
  set(program "${BINDIR}/scoutline")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${BINDIR}/scoutline")
endif()
string(REPLACE "%" "%%" SCOUTLINE_EXEC "${program}")
if(SCOUTLINE_EXEC MATCHES "[^A-Za-z0-9/._+%-]")
  # A quoted argument: its reserved characters take a backslash, which the entry's own string
  # escaping doubles.
  string(REPLACE "\\" "\\\\\\\\" SCOUTLINE_EXEC "${SCOUTLINE_EXEC}")
  string(REPLACE "\"" "\\\\\"" SCOUTLINE_EXEC "${SCOUTLINE_EXEC}")
  string(REPLACE "`" "\\\\`" SCOUTLINE_EXEC "${SCOUTLINE_EXEC}")
  string(REPLACE "$" "\\\\$" SCOUTLINE_EXEC "${SCOUTLINE_EXEC}")
  set(SCOUTLINE_EXEC "\"${SCOUTLINE_EXEC}\"")
endif()
configure_file("${ENTRY_SOURCE}" "${ENTRY_WORK}/scoutline.desktop" @ONLY)
file(INSTALL "${ENTRY_WORK}/scoutline.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/${DATADIR}/applications")
