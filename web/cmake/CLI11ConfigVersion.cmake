# Whatever version is asked for: the headers are the host's Debian package,
# the one the native build takes.
set(PACKAGE_VERSION 3.11.2)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
