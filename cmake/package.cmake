# The Debian package (scripts/package.sh): `cpack -G DEB` in a build folder gives
# tavro_VERSION_ARCH.deb with what `cmake --install` installs under /usr, the program
# stripped, and the dependencies found from the shared libraries it links (dpkg-shlibdeps).

# Folders as Debian has them, whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The TAVRO developers")
set(CPACK_PACKAGE_CONTACT "The TAVRO developers <tavro@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tutoring program for plane kinematics")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "TAVRO teaches the velocity part of a first course in theoretical mechanics:
students work through textbook problems and type their answers as formulas,
check the results of their individual assignment, and steer a simulated
three-link manipulator with control formulas of their own.
.
tavro-report summarises the session records of a class: a line a student in
the terminal, a CSV table and a self-contained HTML page with bar charts.
.
All texts of the program are in Russian. Started from the desktop, it keeps
the students' files in the folder TAVRO of their documents; a colour file for
every user of the machine goes to /etc/tavro/tavro.cfg.")

include(CPack)
