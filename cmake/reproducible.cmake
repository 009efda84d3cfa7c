# What makes a release rebuildable bit for bit from the same commit, in any
# folder, at any time, under any umask, locale and time zone.

# The one time that archives and the installer record: the builder's
# SOURCE_DATE_EPOCH, or else the last commit's time, read when CMake
# configures.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VELMORA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE VELMORA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT VELMORA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  # A source tree without its history: today's date, which no rebuild repeats.
  string(TIMESTAMP VELMORA_SOURCE_DATE_EPOCH "%s" UTC)
  message(STATUS "No SOURCE_DATE_EPOCH and no git history: release files carry today's date")
endif()

# Compiled code names its sources relative to the source and build folders
# (assertions, debug information and so the ELF build id). The build folder
# is named second: it is often inside the source folder, and the last
# matching map wins.
target_compile_options(velmora_settings INTERFACE
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
  -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

# A PE image's header holds the link time unless told otherwise; zero says
# "no time".
if(WIN32)
  target_link_options(velmora_settings INTERFACE LINKER:--no-insert-timestamp)
endif()
