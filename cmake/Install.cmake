# What `cmake --install` puts under the prefix, in the components the Debian packages
# are made of (cmake/Packaging.cmake):
# - libvantorsys, libvantorrt: the system layer and the run time callers link, each
#   with its interface's version in its name (libvantorrt.so.1);
# - vantor: the server library lib/vantor/libvantor.so (loaded by the run time through
#   the registry, never linked), regsvr and vantor-dump;
# - dev: the headers, the libraries' unversioned names, pkg-config and CMake package files;
# - python: the Python package;
# - pictavo: Pictavo (its rules are in album/), when it is part of the build.
# Vantor is then registered in the installation's machine-wide registry, so that every
# user of the machine can create its classes. Paths between the installed files are
# relative, so an installation works wherever it is put.
include(CMakePackageConfigHelpers)

set(VANTOR_PYTHON_DIR "" CACHE STRING
  "Folder of the Python package vantor, relative to the prefix (empty: where Debian's python3 looks)")

set(server_dir ${CMAKE_INSTALL_LIBDIR}/vantor)
file(RELATIVE_PATH lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH lib_from_server ${CMAKE_INSTALL_PREFIX}/${server_dir} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(vantorrt PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(vantor PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_server}")
set_target_properties(regsvr PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")

# Shared libraries are not programs: read-only, not executable, as Debian wants them.
set(library_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(library vantorsys vantorrt)
  install(TARGETS ${library} EXPORT VantorTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} PERMISSIONS ${library_permissions}
      COMPONENT lib${library} NAMELINK_COMPONENT dev)
endforeach()
install(TARGETS vantor EXPORT VantorTargets
  LIBRARY DESTINATION ${server_dir} PERMISSIONS ${library_permissions} COMPONENT vantor)
install(TARGETS regsvr EXPORT VantorTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT vantor)

# Manual pages, compressed as Debian wants them (-n: no name or time stamp inside).
function(vantor_install_manual_page page component)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.1)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${PROJECT_BINARY_DIR}/man/${page}.1.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()
vantor_install_manual_page(regsvr vantor)
vantor_install_manual_page(vantor-dump vantor)

install(FILES automation/VantorInterfaces.h automation/VantorMembers.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantor/automation COMPONENT dev)
install(FILES platform/runtime/Automation.h platform/runtime/Bstr.h platform/runtime/ComPtr.h platform/runtime/Creation.h platform/runtime/Guid.h platform/runtime/Hresult.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantor/platform/runtime COMPONENT dev)
install(FILES platform/system/CodePage.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantor/platform/system COMPONENT dev)

# pkg-config: the prefix is found from the .pc file's own folder.
file(RELATIVE_PATH prefix_from_pc ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" prefix_from_pc "${prefix_from_pc}")
configure_file(cmake/vantor.pc.in vantor.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vantor.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# find_package(Vantor): the imported targets Vantor::vantorrt (which brings
# Vantor::vantorsys), Vantor::vantor and Vantor::regsvr.
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Vantor)
install(EXPORT VantorTargets NAMESPACE Vantor:: DESTINATION ${package_dir} COMPONENT dev)
write_basic_package_version_file(VantorConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/VantorConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/VantorConfigVersion.cmake
  DESTINATION ${package_dir} COMPONENT dev)

# The Python package: its folder is chosen when installing, since it depends on the prefix.
execute_process(COMMAND ${DEBIAN_PYTHON3} -c "import sys; print('%d.%d' % sys.version_info[:2])"
  OUTPUT_VARIABLE python_version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(cmake/InstallPython.cmake.in InstallPython.cmake @ONLY)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/InstallPython.cmake COMPONENT python)

# Pictavo installs its program and its data folder (share/pictavo) with its own
# rules in album/; its desktop entry, icon and manual page join them when it is part
# of the build.
if(TARGET pictavo)
  set_target_properties(pictavo PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
  file(RELATIVE_PATH lib_from_libexec ${CMAKE_INSTALL_FULL_LIBEXECDIR}/pictavo ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(pictavo-window pictavo-preview PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_libexec}")
  install(FILES cmake/pictavo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT pictavo)
  install(FILES cmake/pictavo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT pictavo)
  vantor_install_manual_page(pictavo pictavo)
endif()

configure_file(cmake/RegisterVantor.cmake.in RegisterVantor.cmake @ONLY)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/RegisterVantor.cmake COMPONENT vantor)
