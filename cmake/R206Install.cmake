# What the Debian packages install (scripts/package). Everything lives together in one private
# folder, lib/r206, as it does in the build's bin folder: the programs find the plug-in, the print
# module and the SQLite extension beside themselves and their libraries through RUNPATH $ORIGIN.
# scripts/package links the programs into bin.
set(R206_INSTALL_DIR lib/r206)
set(R206_INSTALLED_TARGETS platformformat platformdb platformdb_odbc r206plugin r206printsupport r206sqlite
                           erp-host r206 erp-db ws-catalogue)
set_target_properties(${R206_INSTALLED_TARGETS} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS platformformat platformdb platformdb_odbc r206plugin r206printsupport r206sqlite
        LIBRARY DESTINATION ${R206_INSTALL_DIR} COMPONENT plugin)
install(TARGETS r206 erp-db ws-catalogue RUNTIME DESTINATION ${R206_INSTALL_DIR} COMPONENT tools)
install(TARGETS erp-host RUNTIME DESTINATION ${R206_INSTALL_DIR} COMPONENT host)
install(FILES packaging/man/r206.1 packaging/man/erp-db.1 packaging/man/ws-catalogue.1
        DESTINATION share/man/man1 COMPONENT tools)
install(FILES packaging/man/erp-host.1 DESTINATION share/man/man1 COMPONENT host)
install(FILES packaging/r206-erp-host.desktop DESTINATION share/applications COMPONENT host)
