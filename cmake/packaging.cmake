# The Debian package made by scripts/package.sh (cpack -G DEB). Its library
# dependencies come from the binaries (dpkg-shlibdeps); the toolkit's
# platform plugins and translations are no library dependency, so they are
# named here.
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
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KALMENO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KALMENO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-wine | fonts-dejavu-core")
include(CPack)
