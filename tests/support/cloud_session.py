"""The cloud side of an end-to-end test: the local S3 server and an unlocked keyring holding an account's
secret, both started on the test's desktop and stopped with it.

Imported by the test scripts under tests/ (they put this folder on sys.path).
"""
import json
import os
import re
import shutil
import subprocess

from desktop_session import skip, start_desktop, wait_for

SECRET_SERVICE = "Reelwarden cloud"


def require_cloud_facilities(s3rver):
    """Skips the test when the keyring, the S3 server or the aws command line is missing."""
    for program in ("gnome-keyring-daemon", "secret-tool", "xdotool", "node", "aws"):
        if not shutil.which(program):
            skip(f"{program} is not installed")
    if not os.access(os.path.join(s3rver, "node_modules/.bin/s3rver"), os.X_OK):
        skip("s3rver is not installed (scripts/install-deps puts it in the build folder)")


def start_keyring(processes, environment, account):
    """An unlocked keyring of the fake home on the test's session bus, with the account's secret."""
    keyring = processes.start(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                              env=environment, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    keyring.stdin.write(b"test")
    keyring.stdin.close()

    def owned():
        answer = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                 "string:org.freedesktop.secrets"], env=environment, capture_output=True, text=True)
        return "boolean true" in answer.stdout

    wait_for(owned, "the keyring on the session bus")
    subprocess.run(["secret-tool", "store", "--label=test", "service", SECRET_SERVICE, "user", account],
                   input="S3RVER", text=True, env=environment, check=True)


def start_s3(processes, s3rver, folder, bucket):
    """The local S3 server on a free port, with the bucket; its address."""
    os.makedirs(os.path.join(folder, "data"))
    log_path = os.path.join(folder, "s3rver.log")
    with open(log_path, "w") as log:
        processes.start(["node", os.path.join(s3rver, "node_modules/.bin/s3rver"), "-d", os.path.join(folder, "data"),
                         "-a", "127.0.0.1", "-p", "0", "--configure-bucket", bucket],
                        stdout=log, stderr=subprocess.DEVNULL)

    def port():
        with open(log_path) as log:
            found = re.search(r"listening on 127\.0\.0\.1:(\d+)\n", log.read())
        return found and int(found.group(1))

    return f"http://127.0.0.1:{wait_for(port, 's3rver to listen')}"


def start_cloud_desktop(processes, displays, runtime, home, s3rver, account, bucket):
    """The desktop for a fake home, with the keyring holding the account's secret and the S3 server with the
    bucket; the environment for the program and the server's address."""
    environment = start_desktop(processes, displays, runtime)
    for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "REELWARDEN_LOG", "WAYLAND_DISPLAY"):
        environment.pop(name, None)
    environment.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"))
    start_keyring(processes, environment, account)
    return environment, start_s3(processes, s3rver, os.path.join(home, "s3"), bucket)


def aws(endpoint, arguments, **options):
    """The aws command line on the server with its keys, as an independent client."""
    environment = dict(os.environ, AWS_ACCESS_KEY_ID="S3RVER", AWS_SECRET_ACCESS_KEY="S3RVER",
                       AWS_EC2_METADATA_DISABLED="true", AWS_CONFIG_FILE="/dev/null",
                       AWS_SHARED_CREDENTIALS_FILE="/dev/null")
    return subprocess.run(["aws", "--endpoint-url", endpoint, "--region", "us-east-1", *arguments], env=environment,
                          capture_output=True, **options)


def write_ingest_settings(config, source, primary, endpoint, account, bucket):
    """settings.json for an ingest of the folder `source` to `primary`, backed up to the account on the S3
    server at `endpoint`, transfer logs on (CSV); the account is labelled Local."""
    os.makedirs(config, exist_ok=True)
    settings = {"ingest": {"source_mode": "Folders", "last_folder_source": source, "dest_primary": primary,
                           "cloud_account": account},
                "transfers": {"include_logs": True, "log_format": "Csv"},
                "cloud": {"accounts": [{"id": account, "provider": "S3Compatible", "label": "Local",
                                        "endpoint": endpoint, "bucket": bucket, "path": "", "key_id": "S3RVER",
                                        "connected": True}]}}
    with open(os.path.join(config, "settings.json"), "w") as file:
        json.dump(settings, file)


def bucket_contents(endpoint, bucket, folder):
    """Every object of the bucket as an independent client reads it, by key, downloaded into `folder`."""
    aws(endpoint, ["s3", "sync", f"s3://{bucket}", folder])
    stored = {}
    for root, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(root, name), "rb") as file:
                stored[os.path.relpath(os.path.join(root, name), folder)] = file.read()
    return stored
