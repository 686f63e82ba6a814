"""Asks an X window to close as a window manager does: a WM_DELETE_WINDOW message of WM_PROTOCOLS.

usage: close_window.py WINDOW-ID (on the display $DISPLAY names). Exits 1 when the window does not
take that message.
"""
import sys

from Xlib import X, display, protocol

connection = display.Display()
window = connection.create_resource_object("window", int(sys.argv[1], 0))
wm_protocols = connection.intern_atom("WM_PROTOCOLS")
wm_delete_window = connection.intern_atom("WM_DELETE_WINDOW")
if wm_delete_window not in (window.get_wm_protocols() or []):
    sys.exit("the window does not take WM_DELETE_WINDOW")
message = protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                       data=(32, [wm_delete_window, X.CurrentTime, 0, 0, 0]))
window.send_event(message, event_mask=X.NoEventMask)
# A round trip, not a flush: an X server that finds the connection hung up when it comes to read it closes it
# without reading what is still queued, so on a busy machine the message would be lost as this exits.
connection.sync()
