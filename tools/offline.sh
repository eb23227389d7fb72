#!/bin/sh
# Runs a command in a network namespace of its own: no network but the
# loopback, which local clusters of R workers (PSOCK) connect through.
# Needs the right to make namespaces (root); the Makefile uses it only where
# `unshare -n` works.
# usage: tools/offline.sh COMMAND [ARG...]
exec unshare -n sh -c 'ip link set lo up && exec "$@"' offline "$@"
