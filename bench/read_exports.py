#!/usr/bin/env python3
# The plain reading bench_audit's export reader is compared with: decode each export (UTF-16 or
# bytes), split its lines, a dict of values per key. Usage: read_exports.py FOLDER  (bench_audit N FOLDER)
import glob, sys, time
files = sorted(glob.glob(sys.argv[1] + "/*/*.reg"))
start, size, keys = time.perf_counter(), 0, {}
for path in files:
    data = open(path, "rb").read()
    size += len(data)
    text = data.decode("utf-16") if data[:2] == b"\xff\xfe" else data.decode("utf-8", "replace")
    for line in text.splitlines():
        if line.startswith("["): values = keys.setdefault(line[1:-1].lower(), {})
        elif line.startswith(("\"", "@")): name, _, value = line.partition("="); values[name.lower()] = value
seconds = time.perf_counter() - start
print(f"{len(files)} files, {size / 1e6:.1f} MB, {len(keys)} keys: {size / 1e6 / seconds:.1f} MB/s")
