#!/usr/bin/python3
"""The desktop portal's file chooser (org.freedesktop.portal.FileChooser) for end-to-end tests, on the
session bus of its environment.

Usage: fake_file_chooser.py REQUESTS ANSWER...

Each OpenFile or SaveFile request is appended to the file REQUESTS as one JSON line (method, parent window,
title, options; a byte-string option as its bytes in a list), then answered with the next ANSWER: "cancel",
or a URI the user chose. Prints "ready" once it owns the portal's name. Runs until it is stopped.
"""
import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
    <method name="SaveFile">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""


def plain(value):
    if isinstance(value, bytes):
        return list(value)
    if isinstance(value, (list, tuple)):
        return [plain(item) for item in value]
    if isinstance(value, dict):
        return {key: plain(item) for key, item in value.items()}
    return value


def main():
    requests, answers = sys.argv[1], list(sys.argv[2:])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def respond(handle, answer):
        if answer == "cancel":
            results = (1, {})
        else:
            results = (0, {"uris": GLib.Variant("as", [answer])})
        bus.emit_signal(None, handle, "org.freedesktop.portal.Request", "Response",
                        GLib.Variant("(ua{sv})", results))
        return False

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        parent, title, options = parameters.unpack()
        with open(requests, "a") as file:
            file.write(json.dumps({"method": method, "parent": parent, "title": title,
                                   "options": plain(options)}) + "\n")
        # The path the portal documents: the caller's unique name and its token.
        handle = ("/org/freedesktop/portal/desktop/request/" + sender[1:].replace(".", "_") + "/" +
                  options.get("handle_token", "t"))
        invocation.return_value(GLib.Variant("(o)", (handle,)))
        # The user answers a moment later.
        GLib.timeout_add(100, respond, handle, answers.pop(0) if answers else "cancel")

    def on_property(connection, sender, path, interface, name):
        return GLib.Variant("u", 4)

    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    bus.register_object("/org/freedesktop/portal/desktop", node.interfaces[0], on_call, on_property, None)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                  GLib.Variant("(su)", ("org.freedesktop.portal.Desktop", 4)), None, Gio.DBusCallFlags.NONE, -1,
                  None)
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
