#!/bin/sh
# Lintian's errors are what Debian would refuse; its warnings are printed
# for whoever reads the log.
# Usage: lintian_finds_no_errors.sh PACKAGE_DIR
set -eu
deb=$(ls "$1"/frostline_*.deb)
lintian --fail-on error --display-info --allow-root "$deb"
