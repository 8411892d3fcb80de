# What `cmake --install` puts where (GNU layout): the three programs in bin; on Linux also the
# desktop entry, icon and AppStream metainfo of the window, the man pages, the bash completion of
# lumenor-cli, and the copyright and changelog that a Debian package carries. No test or benchmark
# program is installed.
include(GNUInstallDirs)
# Folders the install creates are 0755 whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

# The date of the release that PROJECT_VERSION names; the man pages, metainfo and changelog carry it.
set(LUMENOR_RELEASE_DATE 2026-12-16)

foreach(program lumenor lumenor-cli lumenor-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(WIN32)
  return()
endif()

set(dist ${PROJECT_SOURCE_DIR}/dist/linux)
set(LUMENOR_DIST_BUILD_DIR ${CMAKE_BINARY_DIR}/dist)
set(LUMENOR_MAN_BUILD_DIR ${LUMENOR_DIST_BUILD_DIR}/man)
set(LUMENOR_COMPLETION_FILE ${dist}/completion/lumenor-cli)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/lumenor)

# Debian keeps man pages and changelogs compressed, without a time stamp in the archive.
function(lumenor_gzip_copy source target)
  add_custom_command(OUTPUT ${target} COMMAND gzip -9nc ${source} > ${target} DEPENDS ${source} VERBATIM)
endfunction()

execute_process(COMMAND date -u -R -d "${LUMENOR_RELEASE_DATE} 12:00" OUTPUT_VARIABLE LUMENOR_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(compressed)
set(man_pages lumenor-cli lumenor-sim)
if(TARGET lumenor)
  list(APPEND man_pages lumenor)
endif()
# Every page says it is UTF-8 and draws its Cyrillic in Latin letters where the output has none.
file(READ ${dist}/man/cyrillic-fallbacks.roff LUMENOR_MAN_CYRILLIC_FALLBACKS)
string(STRIP "${LUMENOR_MAN_CYRILLIC_FALLBACKS}" LUMENOR_MAN_CYRILLIC_FALLBACKS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dist}/man/cyrillic-fallbacks.roff)
foreach(page IN LISTS man_pages)
  configure_file(${dist}/man/${page}.1.in ${LUMENOR_MAN_BUILD_DIR}/${page}.1 @ONLY)
  lumenor_gzip_copy(${LUMENOR_MAN_BUILD_DIR}/${page}.1 ${LUMENOR_MAN_BUILD_DIR}/${page}.1.gz)
  list(APPEND compressed ${LUMENOR_MAN_BUILD_DIR}/${page}.1.gz)
  install(FILES ${LUMENOR_MAN_BUILD_DIR}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(${dist}/changelog.in ${LUMENOR_DIST_BUILD_DIR}/changelog @ONLY)
lumenor_gzip_copy(${LUMENOR_DIST_BUILD_DIR}/changelog ${LUMENOR_DIST_BUILD_DIR}/changelog.gz)
list(APPEND compressed ${LUMENOR_DIST_BUILD_DIR}/changelog.gz)
add_custom_target(lumenor_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${LUMENOR_DIST_BUILD_DIR}/changelog.gz ${dist}/copyright ${dist}/README.Debian DESTINATION ${doc_dir})

install(FILES ${LUMENOR_COMPLETION_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

if(TARGET lumenor)
  configure_file(${dist}/${LUMENOR_APP_ID}.metainfo.xml.in ${LUMENOR_DIST_BUILD_DIR}/${LUMENOR_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${dist}/${LUMENOR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${dist}/${LUMENOR_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # PNG beside the SVG for whatever draws no SVG (scripts/render-icons.sh makes them).
  foreach(size 48 64 128 256)
    install(FILES ${dist}/icons/${size}x${size}/${LUMENOR_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${LUMENOR_DIST_BUILD_DIR}/${LUMENOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
