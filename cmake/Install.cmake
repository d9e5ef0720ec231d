# What `cmake --install` puts under the prefix: the run time and the system layer it
# stands on, Vantor and regsvr, the headers callers include, pkg-config and CMake
# package files, and the Python package.
# Vantor is then registered in the installation's machine-wide registry, so that every
# user of the machine can create its classes. Paths between the installed files are
# relative, so an installation works wherever it is put.
include(CMakePackageConfigHelpers)

set(VANTOR_PYTHON_DIR "${CMAKE_INSTALL_LIBDIR}/python3/dist-packages"
    CACHE STRING "Folder of the Python package vantor, relative to the prefix")

file(RELATIVE_PATH lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(vantorrt vantor PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(regsvr PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")

install(TARGETS vantorsys vantorrt vantor regsvr EXPORT VantorTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES automation/VantorInterfaces.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantor/automation)
install(FILES platform/AnsiText.h platform/Automation.h platform/CodePage.h platform/Creation.h platform/Guid.h platform/Hresult.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantor/platform)

# pkg-config: the prefix is found from the .pc file's own folder.
file(RELATIVE_PATH prefix_from_pc ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" prefix_from_pc "${prefix_from_pc}")
configure_file(cmake/vantor.pc.in vantor.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vantor.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# find_package(Vantor): the imported targets Vantor::vantorrt (which brings
# Vantor::vantorsys), Vantor::vantor and Vantor::regsvr.
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Vantor)
install(EXPORT VantorTargets NAMESPACE Vantor:: DESTINATION ${package_dir})
write_basic_package_version_file(VantorConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/VantorConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/VantorConfigVersion.cmake DESTINATION ${package_dir})

# The Python package, told where the run time lies relative to itself.
install(DIRECTORY python/vantor DESTINATION ${VANTOR_PYTHON_DIR}
  FILES_MATCHING PATTERN "*.py" PATTERN "py.typed" PATTERN "__pycache__" EXCLUDE)
file(RELATIVE_PATH runtime_from_package /prefix/${VANTOR_PYTHON_DIR}/vantor /prefix/${CMAKE_INSTALL_LIBDIR}/libvantorrt.so)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/python/_installed.py
  "# Written when the package was installed beside the run time.\nRUNTIME_FROM_PACKAGE = \"${runtime_from_package}\"\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/python/_installed.py DESTINATION ${VANTOR_PYTHON_DIR}/vantor)

# Pictavo installs its program and its data folder (share/pictavo) with its own
# rules in album/; its desktop entry and icon join them when it is part of the build.
if(TARGET pictavo)
  set_target_properties(pictavo PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
  install(FILES cmake/pictavo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES cmake/pictavo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

configure_file(cmake/RegisterVantor.cmake.in RegisterVantor.cmake @ONLY)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/RegisterVantor.cmake)
