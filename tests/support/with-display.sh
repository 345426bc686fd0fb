#!/bin/sh
# Runs one test on a virtual X display with the hardware renderer (OpenGL through Mesa), so that
# what the software renderer draws is checked under the other one too. Without a virtual
# display the test runs offscreen and skips what needs OpenGL.
if command -v xvfb-run >/dev/null 2>&1; then
    QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=rhi exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
fi
QT_QUICK_BACKEND=rhi exec "$@"
