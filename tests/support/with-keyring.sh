#!/bin/sh
# Runs one test under its own session bus with an unlocked, empty login keyring.
HOME=$(mktemp -d)
export HOME
exec dbus-run-session -- sh -c 'echo -n ci | gnome-keyring-daemon --daemonize --unlock --components=secrets >/dev/null 2>&1; exec "$@"' sh "$@"
