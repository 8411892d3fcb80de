# The Debian package "lumenor", built by CPack from the install rules alone (scripts/package.sh).
# dpkg-shlibdeps finds the libraries the programs need. The window also loads Qt's Russian
# translation, which no library dependency brings; it runs without it (Qt's own buttons then speak
# English), so the translation is recommended, not required.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumenor)
set(CPACK_PACKAGE_VENDOR "The Lumenor developers")
set(CPACK_PACKAGE_CONTACT "The Lumenor developers <lumenor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service tool for an electricity meter on an RS-485 line")
# Debian shows the description as it stands: lines under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Lumenor reads an electricity meter on an RS-485 line through a serial
port: identification, setup, state, energy registers, archives and event
log. It writes the meter's setup, clock and tariff schedule, sends group
requests, keeps tariff templates and saves a text report.
.
The package holds the desktop window (Russian interface), lumenor-cli with
the same operations on the command line, and lumenor-sim, a simulated meter
for training and tests.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
