#!/bin/sh
# Stands in for an emulator in the i686 build: 32-bit Windows executables
# cannot run on this machine, and Wine would report them as passed.
echo "refusing to run a 32-bit Windows executable here (it would exit 0 without running): $*" >&2
exit 1
