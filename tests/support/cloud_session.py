"""The cloud side of an end-to-end test: the local S3 server and an unlocked keyring holding an account's
secret, both started on the test's desktop and stopped with it.

Imported by the test scripts under tests/ (they put this folder on sys.path).
"""
import argparse
import contextlib
import csv
import json
import os
import random
import re
import shutil
import subprocess
import tempfile

from desktop_session import Processes, require_desktop_facilities, skip, start_desktop, wait_for
from holding_proxy import HoldingProxy

SECRET_SERVICE = "Reelwarden cloud"
ACCOUNT = "acc"
BUCKET = "bkt"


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
    store_secret(environment, account)


def store_secret(environment, account):
    """Saves the account's secret in the keyring of the fake home."""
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


def write_card_home(home, endpoint, sizes, seed):
    """A card folder of the files named in `sizes`, each of its size in random bytes drawn from `seed` in
    that order, a local Primary and settings.json for their ingest backed up to ACCOUNT in BUCKET; the
    config folder and the files' bytes by name."""
    card = os.path.join(home, "card", "DCIM", "100CANON")
    os.makedirs(card)
    generator = random.Random(seed)
    contents = {}
    for name, size in sizes.items():
        contents[name] = generator.randbytes(size)
        with open(os.path.join(card, name), "wb") as file:
            file.write(contents[name])
    primary = os.path.join(home, "Primary")
    os.makedirs(primary)
    config = os.path.join(home, "config")
    write_ingest_settings(config, os.path.join(home, "card"), primary, endpoint, ACCOUNT, BUCKET)
    return config, contents


def bucket_contents(endpoint, bucket, folder):
    """Every object of the bucket as an independent client reads it, by key, downloaded into `folder`."""
    aws(endpoint, ["s3", "sync", f"s3://{bucket}", folder])
    stored = {}
    for root, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(root, name), "rb") as file:
                stored[os.path.relpath(os.path.join(root, name), folder)] = file.read()
    return stored


def cloud_options(*flags):
    """`<reelwarden program> <s3rver folder>` and the script's own switches, each (flag, help), once the
    facilities a cloud run needs are known to be there (else the run is skipped)."""
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("s3rver")
    for flag, meaning in flags:
        arguments.add_argument(flag, action="store_true", help=meaning)
    options = arguments.parse_args()
    require_desktop_facilities()
    require_cloud_facilities(options.s3rver)
    return options


class CloudRun:
    """A run of the program in a fake home on a private desktop with the keyring and the local S3 server."""

    def __init__(self, program, processes, home):
        self.program = program
        self.processes = processes
        self.home = home
        self.proxies = []
        self.environment, self.endpoint = None, None

    def proxy(self, delay=lambda request: 0, refuse=lambda request: None, answer_delay=lambda request: 0):
        """A proxy of the test's own in front of the server, stopped with the run."""
        self.proxies.append(HoldingProxy(self.endpoint, delay, refuse, answer_delay))
        return self.proxies[-1]

    def starter(self, config):
        """Starts the program with these arguments on the desktop, with `config` as its config folder and on the
        accessibility bus."""
        environment = dict(self.environment, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

        def start(*arguments):
            return self.processes.start([self.program, *arguments], env=environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

        return start


@contextlib.contextmanager
def cloud_run(prefix, displays, options):
    """A CloudRun on one of `displays`, its folders named from `prefix`; on exit every process it started is
    stopped, then its proxies, and its folders removed, also when a check fails."""
    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix=f"{prefix}-run-")
    home = tempfile.TemporaryDirectory(prefix=f"{prefix}-home-")
    run = CloudRun(options.program, processes, home.name)
    try:
        run.environment, run.endpoint = start_cloud_desktop(processes, displays, runtime.name, home.name,
                                                            options.s3rver, ACCOUNT, BUCKET)
        yield run
    finally:
        processes.stop_all()
        for proxy in run.proxies:
            proxy.stop()
        runtime.cleanup()
        home.cleanup()


def stopped_by(program, sig, seconds):
    """Sends `sig` to the program; its exit code, or None when it has not ended within `seconds`."""
    program.send_signal(sig)
    try:
        return program.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return None


def read_json(path):
    """The file's JSON, or None while it is missing or half written."""
    try:
        with open(path) as file:
            return json.load(file)
    except (OSError, ValueError):
        return None


def cloud_logs(config, named=lambda name: name.endswith(" to Local.csv")):
    """The cloud transfer logs in the config folder whose names `named` takes, sorted."""
    folder = os.path.join(config, "logs")
    if not os.path.isdir(folder):
        return []
    return sorted(os.path.join(folder, name) for name in os.listdir(folder) if named(name))


def uploads_settled(config):
    """Whether nothing is queued for upload and no cloud transfer log is waiting to be written."""
    return read_json(os.path.join(config, "cloud-logs.json")) == [] and \
        read_json(os.path.join(config, "uploads.json")) == []


def log_results(path):
    """A cloud transfer log's result for each file, by the file's name."""
    with open(path, newline="") as file:
        return {os.path.basename(row["path"]): row["result"] for row in csv.DictReader(file)}
