# Debian packages, made by CPack from the install components:
#   runtime      liboxerr<SOVERSION>  the shared library
#   development  liboxerr-dev         headers, link name, CMake package, oxerr.pc
#   tools        oxerr-tools          the oxerr tool and oxerr(1)
#   translations liboxerrtranslations<SOVERSION>  the translation library
#   translationsdev liboxerrtranslations-dev      its header, link name and
#                                       the CMake package's component
# Configure with -DCMAKE_INSTALL_PREFIX=/usr, so that the libraries go to
# Debian's multiarch directory, build, then run cpack in the build tree.
# Dependencies on Debian's packages (Qt 5, the C++ run-time) are found by
# dpkg-shlibdeps; the library package gets a shlibs file.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME oxerr)
set(CPACK_PACKAGE_VENDOR Corvane)
set(OXERR_PACKAGE_CONTACT "Corvane oxerr maintainers <oxerr@corvane.invalid>"
    CACHE STRING "Maintainer field of the Debian packages")
set(CPACK_PACKAGE_CONTACT "${OXERR_PACKAGE_CONTACT}")
# Each package's synopsis is the first line of its component's description:
# CPackDeb puts the summary in front of those unless it is CPack's default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development tools translations translationsdev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME liboxerr${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
string(CONCAT CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "error catalogues of the Corvane HMI suite (library)\n"
    "Reads annotated C error headers into catalogues, writes and reads the\n"
    "compiled catalogue files (*.err), and answers the texts of error codes\n"
    "from the installed catalogues at run time.")
# A shlibs file for the packages built against the library (only the
# library package has a shared object).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The ldconfig trigger that Debian's library packages declare.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME liboxerr-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The headers include Qt's; oxerr_add_catalogues() runs the tool.
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime tools)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qtbase5-dev (>= 5.15)")
string(CONCAT CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "error catalogues of the Corvane HMI suite (development files)\n"
    "Headers, the CMake package OxErr (the target OxErr::oxerr and the function\n"
    "oxerr_add_catalogues) and the pkg-config file oxerr.pc.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME oxerr-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
string(CONCAT CPACK_COMPONENT_TOOLS_DESCRIPTION
    "error catalogues of the Corvane HMI suite (oxerr tool)\n"
    "The oxerr command: compiles error headers into catalogue files, turns them\n"
    "back into headers, checks headers and looks up error codes.")

# The translation library links liboxerr of this build, which no installed
# package provides yet: dpkg-shlibdeps finds it in the build tree, and the
# dependency on its package comes from the component's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src)
set(CPACK_DEBIAN_TRANSLATIONS_PACKAGE_NAME liboxerrtranslations${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_TRANSLATIONS_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_TRANSLATIONS_DEPENDS runtime)
string(CONCAT CPACK_COMPONENT_TRANSLATIONS_DESCRIPTION
    "error catalogues of the Corvane HMI suite (translated texts)\n"
    "Answers the texts of error codes in the operator's language, from the Qt\n"
    "translation files (*.qm) installed beside the compiled catalogues.")
set(CPACK_DEBIAN_TRANSLATIONS_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_DEBIAN_TRANSLATIONS_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_TRANSLATIONSDEV_PACKAGE_NAME liboxerrtranslations-dev)
set(CPACK_DEBIAN_TRANSLATIONSDEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_TRANSLATIONSDEV_DEPENDS translations development)
string(CONCAT CPACK_COMPONENT_TRANSLATIONSDEV_DESCRIPTION
    "error catalogues of the Corvane HMI suite (translation development files)\n"
    "The header oxerr/oxerrtranslations.h and the target OxErr::translations of\n"
    "the CMake package OxErr (find_package(OxErr COMPONENTS translations)).")

include(CPack)
