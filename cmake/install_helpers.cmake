# Debian wants manual pages and changelogs compressed by gzip -9n: best
# compression, and no name or time stamp that would make a rebuild differ.
# The output's folder is made first: only some generators (Ninja) make it
# themselves.
function(velmora_gzip source output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  get_filename_component(name ${output} NAME)
  add_custom_target(gzip_${name} ALL DEPENDS ${output})
endfunction()

# Installs section 1 manual page `page` (a path ending in .1), compressed.
function(velmora_install_manual_page page)
  get_filename_component(name ${page} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/man/${name}.gz)
  velmora_gzip(${page} ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
