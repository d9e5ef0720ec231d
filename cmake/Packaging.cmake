# `cpack -G DEB` (from a release build) makes the Debian packages, installed under
# /usr, one per install component (cmake/Install.cmake):
#   libvantorsys1, libvantorrt1  the shared libraries
#   vantor                       the server library, regsvr and vantor-dump; its
#                                scripts register Vantor in /var/lib/vantor/registry.reg
#   libvantor-dev                headers, the libraries' unversioned names, pkg-config, CMake package
#   python3-vantor               the Python package
#   pictavo                      Pictavo, the only one that needs Qt
# Each depends on the others it needs at exactly its own version; what the programs
# need of the system is found by dpkg-shlibdeps.
set(VANTOR_MAINTAINER "Vantor developers <vantor@example.org>" CACHE STRING
  "The Debian packages' maintainer, as \"Name <address>\"")

set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VENDOR "Vantor")
set(CPACK_PACKAGE_CONTACT "${VANTOR_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries of the sibling packages, for dpkg-shlibdeps to read; the dependencies
# on those packages are the components' own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/platform)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(components libvantorsys libvantorrt vantor dev python)
if(TARGET pictavo)
  list(APPEND components pictavo)
endif()
set(CPACK_COMPONENTS_ALL ${components})

set(CPACK_DEBIAN_LIBVANTORSYS_PACKAGE_NAME libvantorsys1)
set(CPACK_DEBIAN_LIBVANTORSYS_PACKAGE_SECTION libs)
# What the library does not say: fontconfig's configuration, which brings fonts to draw text in.
set(CPACK_DEBIAN_LIBVANTORSYS_PACKAGE_DEPENDS fontconfig)
set(CPACK_COMPONENT_LIBVANTORSYS_DESCRIPTION "system layer of Vantor's automation run time
This library holds what Vantor's run time and its SWF movie engine need
of the system: the 8-bit code page of automation strings, the installed
fonts (through FreeType and fontconfig), message boxes and replacing
files whole.")

set(CPACK_DEBIAN_LIBVANTORRT_PACKAGE_NAME libvantorrt1)
set(CPACK_DEBIAN_LIBVANTORRT_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LIBVANTORRT_DEPENDS libvantorsys)
set(CPACK_COMPONENT_LIBVANTORRT_DESCRIPTION "automation run time through which programs create Vantor's classes
Vantor's run time holds automation strings, variants and error objects,
late-bound calls, type libraries, and the registry through which callers
create the classes of in-process servers, such as Vantor's SWF movie
classes, by programmatic identifier.")

set(CPACK_DEBIAN_VANTOR_PACKAGE_NAME vantor)
set(CPACK_DEBIAN_VANTOR_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_VANTOR_DEPENDS libvantorrt libvantorsys)
set(CPACK_COMPONENT_VANTOR_DESCRIPTION "in-process automation server that builds SWF movies
Vantor's classes swfMovie, swfObject and swfAction make SWF movies of
shapes, JPEG pictures, text, buttons, actions and sound, for C++ callers
through its run time and for Python. The package registers Vantor for
every user of the machine. It holds regsvr, which registers servers, and
vantor-dump, which prints a movie's header and tags as text.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvantor-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS libvantorrt libvantorsys vantor)
set(CPACK_COMPONENT_DEV_DESCRIPTION "development files for Vantor's automation run time
The headers a C++ caller of Vantor's classes includes, the libraries'
names to link, a pkg-config file (vantor) and a CMake package
(find_package(Vantor)).")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-vantor)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS python3)
set(CPACK_COMPONENT_PYTHON_DEPENDS libvantorrt vantor)
set(CPACK_COMPONENT_PYTHON_DESCRIPTION "Python 3 module to build SWF movies with Vantor
The module vantor creates Vantor's classes by programmatic identifier
and calls them by name, as any automation client does, through Vantor's
run time.")

set(CPACK_DEBIAN_PICTAVO_PACKAGE_NAME pictavo)
set(CPACK_DEBIAN_PICTAVO_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_PICTAVO_DEPENDS libvantorrt libvantorsys vantor)
set(CPACK_COMPONENT_PICTAVO_DESCRIPTION "photo album maker that writes SWF movies
Pictavo puts JPEG pictures, their titles and arrow buttons together into
an album, a movie of one picture a frame, in its window or from the
command line. It makes the album through Vantor's classes. Beside each
album it writes a page that plays it in any browser with the player it
bundles (Ruffle, MIT or Apache-2.0), and its Preview serves that page to
the browsers of the machine.")

# Debian's files of each package: the copyright, the changelog, and the scripts and
# triggers of the packages that need them. They join the packages only, never a
# plain `cmake --install`.
string(TIMESTAMP release_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(debian_dir ${PROJECT_BINARY_DIR}/debian)
configure_file(cmake/debian/copyright ${debian_dir}/copyright @ONLY)
foreach(component IN LISTS components)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  # The version has no Debian revision (the packages are native), so the changelog is
  # changelog.gz.
  configure_file(cmake/debian/changelog.in ${debian_dir}/${package}/changelog @ONLY)
  execute_process(COMMAND gzip -9nf ${debian_dir}/${package}/changelog COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${debian_dir}/copyright ${debian_dir}/${package}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# The libraries' packages say which of them a library's name needs (shlibs), and have
# the loader's cache brought up to date.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
foreach(library libvantorsys libvantorrt)
  string(TOUPPER ${library} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
  configure_file(cmake/debian/ldconfig-overrides.in ${debian_dir}/${package}/overrides @ONLY)
  install(FILES ${debian_dir}/${package}/overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME ${package} COMPONENT ${library} EXCLUDE_FROM_ALL)
endforeach()
set(server ${CPACK_PACKAGING_INSTALL_PREFIX}/${server_dir}/libvantor.so)
foreach(script postinst prerm postrm)
  configure_file(cmake/debian/${script}.in ${debian_dir}/vantor/${script} @ONLY)
  list(APPEND CPACK_DEBIAN_VANTOR_PACKAGE_CONTROL_EXTRA ${debian_dir}/vantor/${script})
endforeach()
set(python_site ${CPACK_PACKAGING_INSTALL_PREFIX}/lib/python3/dist-packages)
configure_file(cmake/debian/python-prerm.in ${debian_dir}/python3-vantor/prerm @ONLY)
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA ${debian_dir}/python3-vantor/prerm)

include(CPack)
