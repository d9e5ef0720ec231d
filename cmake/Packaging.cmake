# `cpack -G DEB` (from a release build) makes a Debian package installed under /usr;
# the shared libraries' dependencies are found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VENDOR "Vantor")
set(CPACK_PACKAGE_CONTACT "Vantor developers <vantor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "SWF movies built through automation classes, from C++ or Python")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the shared libraries do not say: the Python package and the fonts text is drawn in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3, fontconfig")
include(CPack)
