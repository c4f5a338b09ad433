# The Debian package made by scripts/package.sh (cpack -G DEB). Its library
# dependencies come from the binaries (dpkg-shlibdeps): libqt6gui6 itself
# holds the X11 (xcb) platform plugin, so no plugin package is needed. The
# toolkit's Russian texts and the font the layout is made for are no
# library dependency, so they are named here; a clean machine has neither.
set(CPACK_PACKAGE_NAME "kalmeno")
set(CPACK_PACKAGE_VENDOR "Kalmeno developers")
set(CPACK_PACKAGE_CONTACT "${KALMENO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "preliminary design of a multi-product batch chemical plant")
set(CPACK_PACKAGE_DESCRIPTION
    "Kalmeno sizes the equipment of a multi-product batch chemical plant:\n"
    "from up to 50 products and the plant's standard series of measuring\n"
    "tanks and reaction apparatus it picks one common apparatus and common\n"
    "measuring tanks, corrects the batch sizes until every fill factor fits\n"
    "and reports the durations of one batch cycle. The package holds the\n"
    "window (kalmeno), the command-line calculator (kalmeno-calc), example\n"
    "projects and a user guide in Russian.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# CPack splits the debug information into kalmeno-dbgsym_*.ddeb
# (/usr/lib/debug/.build-id/) and strips the programs, leaving a debug link.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KALMENO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
if(KALMENO_HOMEPAGE_URL)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KALMENO_HOMEPAGE_URL}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Wine's free Tahoma; without it the window condenses another family.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-translations-l10n")
include(CPack)
