#!/usr/bin/env python3
"""Runs clang-tidy on the files of a build's compile_commands.json that match
a pattern, several at once, and skips a file that an earlier run found clean
with exactly the same inputs.

A clean result is kept under a key made of everything that decides it:
clang-tidy itself (its version and binary), the options given to it, the
file's compile command, and the path and content of the file and of every
file it includes (as clang's preprocessor finds them for that command), with
any .clang-tidy file above it. A file with any finding, or whose check fails,
is never kept: it is checked again on every run.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import time
from pathlib import Path


def digest_file(path):
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


def tidy_identity(tidy):
    version = subprocess.run([tidy, "--version"], capture_output=True, text=True, check=True).stdout
    return version + digest_file(os.path.realpath(shutil.which(tidy)))


def matching_clang(tidy):
    """The clang beside clang-tidy: its preprocessor finds the headers clang-tidy reads."""
    beside = Path(os.path.realpath(shutil.which(tidy))).with_name("clang++")
    return str(beside) if beside.exists() else "clang++"


def compile_arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def dependencies(entry, clang):
    """The files the preprocessor reads for ENTRY's file, or None if it fails."""
    arguments = compile_arguments(entry)[1:]
    scan = [clang, "-w", "-M", "-MF", "-"]
    skip = False
    for argument in arguments:
        if skip:
            skip = False
        elif argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif argument not in ("-c", "-MD", "-MMD"):
            scan.append(argument)
    result = subprocess.run(scan, cwd=entry["directory"], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    rule = result.stdout.replace("\\\n", " ")
    targets_end = rule.index(": ")
    return [os.path.normpath(os.path.join(entry["directory"], path))
            for path in rule[targets_end + 2:].split()]


def tidy_configs(path):
    """Every .clang-tidy file in the folders above PATH."""
    found = []
    for folder in Path(path).parents:
        candidate = folder / ".clang-tidy"
        if candidate.is_file():
            found.append(candidate)
    return found


def clean_key(entry, identity, options, clang):
    files = dependencies(entry, clang)
    if files is None:
        return None
    key = hashlib.sha256()
    for part in [identity, json.dumps(options), entry["directory"], json.dumps(compile_arguments(entry))]:
        key.update(part.encode() + b"\0")
    for path in sorted(set(files)) + [str(p) for p in tidy_configs(entry["file"])]:
        key.update(path.encode() + b"\0" + digest_file(path).encode() + b"\0")
    return key.hexdigest()


def check(entry, tidy, build_dir, options, identity, cache):
    """(file, output, kept clean before) for ENTRY, output empty if clean."""
    key = clean_key(entry, identity, options, matching_clang(tidy)) if cache else None
    kept = cache / key if key else None
    if kept and kept.exists():
        try:
            kept.touch()  # the keys not used for a month are dropped
        except OSError:
            pass
        return entry["file"], "", True
    result = subprocess.run([tidy, "-p", build_dir, "--quiet", *options, entry["file"]],
                            capture_output=True, text=True)
    output = result.stdout + result.stderr
    findings = result.returncode != 0 or re.search(r"(warning|error):", output)
    if not findings and kept:
        try:
            kept.touch()
        except OSError:
            pass  # a cache that cannot be written only costs the next run time
    return entry["file"], output if findings else "", False


def drop_unused(cache, days=30):
    cutoff = time.time() - days * 24 * 3600
    for kept in cache.iterdir():
        try:
            if kept.stat().st_mtime < cutoff:
                kept.unlink()
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-p", dest="build_dir", required=True, help="folder with compile_commands.json")
    parser.add_argument("-j", dest="jobs", type=int, default=os.cpu_count())
    parser.add_argument("--cache", help="folder for the keys of clean results (none: check every file)")
    parser.add_argument("--clang-tidy", dest="tidy", default="clang-tidy")
    parser.add_argument("files", help="pattern of the files to check")
    parser.add_argument("options", nargs="*", help="options for clang-tidy, after --")
    arguments = parser.parse_args()

    entries = json.loads((Path(arguments.build_dir) / "compile_commands.json").read_text())
    entries = [e for e in entries if re.search(arguments.files, e["file"])]
    cache = None
    if arguments.cache:
        try:
            cache = Path(arguments.cache)
            cache.mkdir(parents=True, exist_ok=True)
        except OSError as error:
            print(f"clang-tidy cache {arguments.cache} is not usable ({error}): checking every file")
            cache = None
    identity = tidy_identity(arguments.tidy)

    failed = kept_clean = 0
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        runs = [pool.submit(check, e, arguments.tidy, arguments.build_dir, arguments.options, identity, cache)
                for e in entries]
        for run in concurrent.futures.as_completed(runs):
            path, output, was_kept = run.result()
            kept_clean += was_kept
            if output:
                failed += 1
                print(f"== {path}\n{output}", flush=True)
    if cache:
        drop_unused(cache)
    print(f"clang-tidy: {len(entries)} files, {kept_clean} unchanged since a clean check, {failed} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
