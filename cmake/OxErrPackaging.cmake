# Debian packages, made by CPack from the install components:
#   runtime      liboxerr<SOVERSION>  the shared library
#   development  liboxerr-dev         headers, link name, CMake package, oxerr.pc, docs/
#   tools        oxerr-tools          the oxerr tool, oxerr(1) and oxerr-header(5)
#   translations liboxerrtranslations<SOVERSION>  the translation library
#   translationsdev liboxerrtranslations-dev      its headers and link name
# Configure with -DCMAKE_INSTALL_PREFIX=/usr, so that the libraries go to
# Debian's multiarch directory, build, then run cpack in the build tree.
# Dependencies on Debian's packages (Qt 5, the C++ run-time) are found by
# dpkg-shlibdeps; a library package gets a shlibs and a symbols file.
#
# Each package is declared by one oxerr_debian_package() call below; a further
# package is one more call (and, for a shared library, its symbols file).
#
# lintian (CI step "packages") reports no error and no warning on them. One
# tag is overridden, with its reason in the override file:
# initial-upload-closes-no-bugs (cmake/debian/lintian-overrides.in). What
# debhelper would do to the packages' files and CPack does not (the
# compiler's notes, compressed documentation, a plain pkg-config prefix) is
# done to them before they are packed, by cmake/OxErrDebianStaging.cmake.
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
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/OxErrDebianStaging.cmake)
set(CPACK_OXERR_OBJCOPY ${CMAKE_OBJCOPY})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SOURCE oxerr)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(OXERR_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/cmake/debian)

# The changelog is shared by all packages; its latest entry must be the
# version that is packaged.
# The packages carry the project's version as written everywhere else (the
# tool, the CMake package, oxerr.pc): all four groups.
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(_version "${PROJECT_VERSION}")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${OXERR_DEBIAN_DIR}/changelog)
file(STRINGS ${OXERR_DEBIAN_DIR}/changelog _entry LIMIT_COUNT 1)
if(NOT _entry MATCHES "^oxerr \\(${_version}-${CPACK_DEBIAN_PACKAGE_RELEASE}\\) ")
    message(FATAL_ERROR "cmake/debian/changelog: its latest entry (${_entry}) is not for the "
            "version packaged, ${_version}-${CPACK_DEBIAN_PACKAGE_RELEASE}; add an entry for it")
endif()
# Compressed as Debian installs it (gzip -9n: no name, no time stamp).
set(OXERR_DEBIAN_CHANGELOG ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
if(UNIX AND NOT APPLE)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/debian)
    execute_process(COMMAND gzip -9nc ${OXERR_DEBIAN_DIR}/changelog
                    OUTPUT_FILE ${OXERR_DEBIAN_CHANGELOG} RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "gzip of cmake/debian/changelog failed (${_result})")
    endif()
endif()

# oxerr_debian_package(<component> NAME <package> SECTION <section>
#     DESCRIPTION <synopsis> <paragraph line>... [DEPENDS <component>...]
#     [DEBIAN_DEPENDS <control text>] [SHARED_LIBRARY] [DOCS <file>...])
# Makes the install component <component> the Debian package <package>:
# its control fields, /usr/share/doc/<package>/ with copyright and
# changelog.Debian.gz (and DOCS), and for a SHARED_LIBRARY the ldconfig
# trigger and the symbols file cmake/debian/<package>.symbols (see
# cmake/debian/symbols.sh).
macro(oxerr_debian_package component)
    cmake_parse_arguments(_pkg "SHARED_LIBRARY" "NAME;SECTION" "DESCRIPTION;DEPENDS;DEBIAN_DEPENDS;DOCS"
                          ${ARGN})
    string(TOUPPER "${component}" _up)
    if(NOT _pkg_NAME OR NOT _pkg_SECTION OR NOT _pkg_DESCRIPTION)
        message(FATAL_ERROR "oxerr_debian_package(${component}): NAME, SECTION and DESCRIPTION are needed")
    endif()
    list(APPEND CPACK_COMPONENTS_ALL ${component})
    set(CPACK_DEBIAN_${_up}_PACKAGE_NAME ${_pkg_NAME})
    set(CPACK_DEBIAN_${_up}_PACKAGE_SECTION ${_pkg_SECTION})
    list(JOIN _pkg_DESCRIPTION "\n" CPACK_COMPONENT_${_up}_DESCRIPTION)
    if(_pkg_DEPENDS)
        set(CPACK_COMPONENT_${_up}_DEPENDS ${_pkg_DEPENDS})
    endif()
    if(_pkg_DEBIAN_DEPENDS)
        set(CPACK_DEBIAN_${_up}_PACKAGE_DEPENDS "${_pkg_DEBIAN_DEPENDS}")
    endif()
    if(UNIX AND NOT APPLE)
        install(FILES ${OXERR_DEBIAN_DIR}/copyright ${OXERR_DEBIAN_CHANGELOG} ${_pkg_DOCS}
                DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${_pkg_NAME} COMPONENT ${component})
        # lintian's overrides: those of every package, then the package's own
        # (cmake/debian/<package>.lintian-overrides), each with its reason.
        set(OXERR_LINTIAN_PACKAGE ${_pkg_NAME})
        set(_overrides ${PROJECT_BINARY_DIR}/debian/${_pkg_NAME}/lintian-overrides)
        configure_file(${OXERR_DEBIAN_DIR}/lintian-overrides.in ${_overrides} @ONLY)
        if(EXISTS ${OXERR_DEBIAN_DIR}/${_pkg_NAME}.lintian-overrides)
            file(READ ${OXERR_DEBIAN_DIR}/${_pkg_NAME}.lintian-overrides _own)
            file(APPEND ${_overrides} "${_own}")
            set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                         ${OXERR_DEBIAN_DIR}/${_pkg_NAME}.lintian-overrides)
        endif()
        install(FILES ${_overrides} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
                RENAME ${_pkg_NAME} COMPONENT ${component})
    endif()
    if(_pkg_SHARED_LIBRARY)
        # The control archive takes each file under its own name.
        set(_control ${OXERR_DEBIAN_DIR}/triggers)
        if(EXISTS ${OXERR_DEBIAN_DIR}/${_pkg_NAME}.symbols)
            configure_file(${OXERR_DEBIAN_DIR}/${_pkg_NAME}.symbols
                           ${PROJECT_BINARY_DIR}/debian/${_pkg_NAME}/symbols COPYONLY)
            list(APPEND _control ${PROJECT_BINARY_DIR}/debian/${_pkg_NAME}/symbols)
        endif()
        set(CPACK_DEBIAN_${_up}_PACKAGE_CONTROL_EXTRA ${_control})
        set(CPACK_DEBIAN_${_up}_PACKAGE_CONTROL_STRICT_PERMISSION ON)
    endif()
endmacro()

# A shlibs file for the packages built against a library package (only those
# have shared objects).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# CPack writes a postinst and postrm that call ldconfig into every package
# with a library in /usr/lib; the trigger above already runs it, and the
# script below takes the two out again.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/OxErrDebianScripts.cmake)

oxerr_debian_package(runtime
    NAME liboxerr${PROJECT_VERSION_MAJOR}
    SECTION libs
    SHARED_LIBRARY
    DESCRIPTION
        "error catalogues of the Corvane HMI suite (library)"
        "Reads annotated C error headers into catalogues, writes and reads the"
        "compiled catalogue files (*.err), and answers the texts of error codes"
        "from the installed catalogues at run time.")

# The headers include Qt's; oxerr_add_catalogues() runs the tool. The README
# and docs/ keep their layout (each file compressed, as Debian keeps them).
oxerr_debian_package(development
    NAME liboxerr-dev
    SECTION libdevel
    DEPENDS runtime tools
    DEBIAN_DEPENDS "qtbase5-dev (>= 5.15)"
    DOCS ${PROJECT_SOURCE_DIR}/README.md
    DESCRIPTION
        "error catalogues of the Corvane HMI suite (development files)"
        "Headers, the CMake package OxErr (the target OxErr::oxerr and the function"
        "oxerr_add_catalogues), the pkg-config file oxerr.pc and the documentation"
        "of the library, its file formats and the tool.")
if(UNIX AND NOT APPLE)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/liboxerr-dev/docs
            COMPONENT development FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
endif()

oxerr_debian_package(tools
    NAME oxerr-tools
    SECTION devel
    DESCRIPTION
        "error catalogues of the Corvane HMI suite (oxerr tool)"
        "The oxerr command: compiles error headers into catalogue files, turns them"
        "back into headers, checks headers and looks up error codes. The manual"
        "page oxerr-header(5) describes the annotated header format.")

# The translation library links liboxerr of this build, which no installed
# package provides: dpkg-shlibdeps finds it in the build tree, and the
# dependency on its package comes from the component's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src)
oxerr_debian_package(translations
    NAME liboxerrtranslations${PROJECT_VERSION_MAJOR}
    SECTION libs
    SHARED_LIBRARY
    DEPENDS runtime
    DESCRIPTION
        "error catalogues of the Corvane HMI suite (translated texts)"
        "Answers the texts of error codes in the operator's language, from the Qt"
        "translation files (*.qm) installed beside the compiled catalogues.")
oxerr_debian_package(translationsdev
    NAME liboxerrtranslations-dev
    SECTION libdevel
    DEPENDS translations development
    DESCRIPTION
        "error catalogues of the Corvane HMI suite (translation development files)"
        "The header oxerr/oxerrtranslations.h and the target OxErr::translations of"
        "the CMake package OxErr (find_package(OxErr COMPONENTS translations)).")

include(CPack)
