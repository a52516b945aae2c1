# Copies the icons listed in assets/icons/icons.txt from the packaged Oxygen
# icon theme into the build folder and writes a resource file for them, so the
# program shows the same icons whatever theme the desktop has.
#
# vendiro_command_icons(<variable>) sets <variable> to the generated .qrc.
function(vendiro_command_icons out_qrc)
  set(list_file ${CMAKE_SOURCE_DIR}/assets/icons/icons.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})

  find_path(VENDIRO_ICON_THEME_DIR NAMES 48x48/actions/application-exit.png
            PATHS /usr/share/icons/oxygen/base /usr/share/icons/oxygen
            NO_DEFAULT_PATH
            DOC "Folder of the Oxygen icon theme (the one holding 32x32 and 48x48)")
  if(NOT VENDIRO_ICON_THEME_DIR)
    message(FATAL_ERROR "The Oxygen icon theme was not found under /usr/share/icons/oxygen. "
                        "Install the Debian package oxygen-icon-theme (scripts/install-deps.sh) "
                        "or set VENDIRO_ICON_THEME_DIR.")
  endif()

  set(build_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
  set(entries "")
  set(names "")
  file(STRINGS ${list_file} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" entry)
    if(entry STREQUAL "")
      continue()
    endif()
    get_filename_component(name "${entry}" NAME)
    if(name IN_LIST names)
      message(FATAL_ERROR "assets/icons/icons.txt lists the icon name '${name}' twice.")
    endif()
    list(APPEND names ${name})
    foreach(size 16 22 32 48)
      set(source ${VENDIRO_ICON_THEME_DIR}/${size}x${size}/${entry}.png)
      if(EXISTS ${source})
        configure_file(${source} ${build_dir}/${size}/${name}.png COPYONLY)
        string(APPEND entries "    <file alias=\"${size}/${name}.png\">icons/${size}/${name}.png</file>\n")
      elseif(size GREATER_EQUAL 32)
        message(FATAL_ERROR "Icon '${entry}' listed in assets/icons/icons.txt is missing at ${size}x${size}: "
                            "${source} does not exist. Pick another icon of the theme or install "
                            "oxygen-icon-theme (scripts/install-deps.sh).")
      endif()
    endforeach()
  endforeach()

  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/icons.qrc)
  set(content "<RCC>\n  <qresource prefix=\"/icons\">\n${entries}  </qresource>\n</RCC>\n")
  # Written only when it changes, so an unchanged list does not rebuild the resources.
  file(CONFIGURE OUTPUT ${qrc} CONTENT "${content}" @ONLY)
  set(${out_qrc} ${qrc} PARENT_SCOPE)
endfunction()
