#!/usr/bin/env python3
"""Makes save_vectors.json: encrypted records written by the openssl command line, independently of
the game's own crypto code, for the test that the game reads records made elsewhere.

Each record is made with exactly these commands (IV fresh from `openssl rand`):
    iv=$(openssl rand -hex 8)
    key=$(openssl kdf -keylen 8 -kdfopt digest:SHA1 -kdfopt pass:"$password" -kdfopt hexsalt:$iv \
          -kdfopt iter:5 PBKDF2 | tr -d ':')
    printf '%s' "$plaintext" | openssl enc -des-cbc -K $key -iv $iv -provider legacy -provider default > ct
    record=$( (printf '%s' $iv | xxd -r -p; cat ct) | base64 -w0 )
The key is cross-checked against Python's hashlib.pbkdf2_hmac. Run: python3 make_save_vectors.py
(the output is committed; running it again makes new IVs, so new but equally valid records).
"""
import base64
import hashlib
import json
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))

CASES = [
    ("devsavepass", '{"m_lastLevelPlayed":0}', "new SaveData"),
    ("devsavepass", '{"m_saveLvl":-1,"m_percentage":0,"m_timer":0,"m_cancelCount":0}', "new LineLinksData"),
    ("devsavepass", '{"a":12}', "8-byte JSON: a full padding block, 24 bytes in all"),
    ("devsavepass", "", "empty text: one padding block, 16 bytes in all"),
    ("devsavepass", '{"i":7,"f":true,"t":120,"st":3}', "LevelSaveData"),
    ("devsavepass", '{"name":"Zo\u00eb \U0001F3B2"}', "non-ASCII UTF-8 text"),
    ("another-password-\u00fcn\u00efcode", '{"m_lastLevelPlayed":42}', "non-ASCII password"),
]


def run(args, data=None):
    return subprocess.run(args, input=data, stdout=subprocess.PIPE, check=True).stdout


def make(password, plaintext):
    iv = run(["openssl", "rand", "-hex", "8"]).decode().strip()
    key = run(["openssl", "kdf", "-keylen", "8", "-kdfopt", "digest:SHA1", "-kdfopt", "pass:" + password,
               "-kdfopt", "hexsalt:" + iv, "-kdfopt", "iter:5", "PBKDF2"]).decode().strip().replace(":", "").lower()
    assert key == hashlib.pbkdf2_hmac("sha1", password.encode(), bytes.fromhex(iv), 5)[:8].hex()
    ct = run(["openssl", "enc", "-des-cbc", "-K", key, "-iv", iv, "-provider", "legacy", "-provider", "default"],
             plaintext.encode())
    return base64.b64encode(bytes.fromhex(iv) + ct).decode()


def main():
    vectors = []
    for password, plaintext, note in CASES:
        vectors.append({"note": note, "password": password, "plaintext": plaintext, "record": make(password, plaintext)})
    # A text written with a byte-order mark decrypts to the text without it.
    bom = make("devsavepass", "\ufeff" + '{"m_lastLevelPlayed":5}')
    vectors.append({"note": "UTF-8 byte-order mark before the JSON", "password": "devsavepass",
                    "plaintext": '{"m_lastLevelPlayed":5}', "record": bom})
    with open(os.path.join(HERE, "save_vectors.json"), "w", encoding="utf-8") as f:
        json.dump({"made_by": "make_save_vectors.py (openssl " + run(["openssl", "version"]).decode().split()[1] + ")",
                   "vectors": vectors}, f, ensure_ascii=False, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
