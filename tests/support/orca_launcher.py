#!/usr/bin/python3
"""Debian's screen reader Orca, started as /usr/bin/orca starts it but for a test: its settings from a folder
of the test's own, no speech server (what it would speak goes to its debug log all the same), and none of
the launcher's look for other Orcas of this user, which would refuse to start beside another test's Orca
or, with --replace, stop it.

Usage: orca_launcher.py <settings folder> <debug log>
"""
import sys


def main():
    settings_folder, log = sys.argv[1:3]
    from orca import debug
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1)

    from orca import orca
    manager = orca.getSettingsManager()
    # An empty factory is no speech server: nothing starts speech-dispatcher, which would outlive the test.
    manager.activate(settings_folder, {"speechServerFactory": "", "speechFactoryModules": [],
                                       "enableBraille": False, "enableSound": False})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
