# Run by cpack after the Debian packages are made (CPACK_POST_BUILD_SCRIPTS;
# CPACK_PACKAGE_FILES lists them). CPackDeb gives every package with a shared
# library in /lib or /usr/lib a postinst and a postrm that only call ldconfig,
# and has no setting to leave them out. Debian runs ldconfig through the
# package's trigger (cmake/debian/triggers) instead, and lintian warns about
# the call (maintscript-calls-ldconfig). Such a package is rebuilt without the
# two scripts: same files, modes, times and control fields, owner root.
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT _deb MATCHES "\\.deb$")
        continue()
    endif()
    set(_dir "${_deb}.tree")
    file(REMOVE_RECURSE "${_dir}")
    execute_process(COMMAND dpkg-deb -R "${_deb}" "${_dir}" RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "dpkg-deb -R ${_deb} failed (${_result})")
    endif()
    set(_dropped)
    foreach(_script postinst postrm)
        set(_path "${_dir}/DEBIAN/${_script}")
        if(EXISTS "${_path}")
            file(READ "${_path}" _text)
            # CPackDeb's script, and nothing else: a script of the project's
            # own stays.
            if(_text MATCHES "^#!/bin/sh\n\nset -e\n\nif \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n\tldconfig\nfi\n$")
                file(REMOVE "${_path}")
                list(APPEND _dropped ${_script})
            endif()
        endif()
    endforeach()
    if(_dropped)
        execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b "${_dir}" "${_deb}"
                        RESULT_VARIABLE _result OUTPUT_QUIET)
        if(NOT _result EQUAL 0)
            message(FATAL_ERROR "dpkg-deb -b ${_deb} failed (${_result})")
        endif()
        get_filename_component(_name "${_deb}" NAME)
        message(STATUS "${_name}: without CPack's ldconfig ${_dropped}")
    endif()
    file(REMOVE_RECURSE "${_dir}")
endforeach()
