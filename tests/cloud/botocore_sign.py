"""Signs requests with botocore's S3 Signature Version 4 at a given time, as an independent reference.

Reads a JSON list of requests from standard input (method, url, headers, body in hex, time,
key_id, secret, region) and prints one Authorization value per line."""
import datetime
import json
import sys

import botocore.auth
from botocore.awsrequest import AWSRequest
from botocore.credentials import Credentials


def sign(request):
    instant = datetime.datetime.strptime(request["time"], "%Y%m%dT%H%M%SZ")
    real = datetime.datetime

    class FixedDatetime(real):
        # Older botocore reads utcnow(), newer now(timezone.utc).
        @classmethod
        def utcnow(cls):
            return instant

        @classmethod
        def now(cls, tz=None):
            return instant.replace(tzinfo=tz) if tz else instant

    datetime.datetime = FixedDatetime
    try:
        aws = AWSRequest(method=request["method"], url=request["url"], headers=request["headers"],
                         data=bytes.fromhex(request["body"]))
        botocore.auth.S3SigV4Auth(Credentials(request["key_id"], request["secret"]), "s3",
                                  request["region"]).add_auth(aws)
        return aws.headers["Authorization"]
    finally:
        datetime.datetime = real


for item in json.load(sys.stdin):
    print(sign(item))
