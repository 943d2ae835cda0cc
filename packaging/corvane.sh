#!/bin/sh
# The back office of this PC: its program folder is /var/lib/corvane/ for every user, unless
# CORVANE_HOME names another.
: "${CORVANE_HOME:=/var/lib/corvane}"
export CORVANE_HOME
# What the program makes there (the database's log beside it) stays writable for the group.
umask 002
exec /usr/lib/corvane/corvane "$@"
