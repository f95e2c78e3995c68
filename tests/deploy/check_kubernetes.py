#!/usr/bin/env python3
"""Checks deploy/kubernetes/simulate-job.yaml: it parses as YAML, the parts
Job is Indexed with one completion per part, both Jobs mount the claim the
file defines and read the ConfigMap it defines, and their shell scripts pass
`sh -n`. Exit 0 when sound, 1 with a line per fault, 77 (a skip) without
python3's yaml module."""
import subprocess
import sys

try:
    import yaml
except ImportError:
    print("check_kubernetes: skipped: python3 has no yaml module (apt-get install python3-yaml)")
    sys.exit(77)

faults = []


def fault(text):
    faults.append(text)


def main(path):
    with open(path, encoding="utf-8") as f:
        try:
            docs = [d for d in yaml.safe_load_all(f) if d is not None]
        except yaml.YAMLError as e:
            print(f"{path}: not valid YAML: {e}")
            return 1
    by_kind = {}
    for d in docs:
        if not isinstance(d, dict) or not {"apiVersion", "kind", "metadata"} <= d.keys():
            fault(f"a document without apiVersion, kind and metadata: {str(d)[:60]}")
            continue
        by_kind.setdefault(d["kind"], {})[d["metadata"].get("name")] = d
    configs = by_kind.get("ConfigMap", {})
    claims = by_kind.get("PersistentVolumeClaim", {})
    jobs = by_kind.get("Job", {})
    if len(configs) != 1 or len(claims) != 1 or len(jobs) != 2:
        fault(f"expected a ConfigMap, a PersistentVolumeClaim and two Jobs, found {sorted(by_kind)}")
        return report(path)
    config = next(iter(configs.values()))
    claim_name = next(iter(claims))
    parts = config.get("data", {}).get("PARTS")
    if not (isinstance(parts, str) and parts.isdigit() and int(parts) >= 1):
        fault(f"ConfigMap data.PARTS must be a whole number in quotes, not {parts!r}")
        return report(path)
    for key in ("JOURNEYS", "SEED"):
        if not str(config["data"].get(key, "")).isdigit():
            fault(f"ConfigMap data.{key} must be a whole number")

    indexed = [j for j in jobs.values() if j["spec"].get("completionMode") == "Indexed"]
    if len(indexed) != 1:
        fault("exactly one Job (the parts) must have completionMode: Indexed")
        return report(path)
    part_job = indexed[0]
    for key in ("completions", "parallelism"):
        if part_job["spec"].get(key) != int(parts):
            fault(f"the parts Job's {key} {part_job['spec'].get(key)} differs from PARTS {parts}")

    for name, job in jobs.items():
        pod = job["spec"]["template"]["spec"]
        if pod.get("restartPolicy") not in ("Never", "OnFailure"):
            fault(f"Job {name}: restartPolicy must be Never or OnFailure")
        volumes = {v["name"]: v for v in pod.get("volumes", [])}
        for c in pod.get("initContainers", []) + pod.get("containers", []):
            where = f"Job {name}, container {c.get('name')}"
            if not c.get("image"):
                fault(f"{where}: no image")
            refs = [e.get("configMapRef", {}).get("name") for e in c.get("envFrom", [])]
            if configs.keys() - set(refs):
                fault(f"{where}: does not read the ConfigMap")
            for m in c.get("volumeMounts", []):
                v = volumes.get(m["name"])
                if not v or v.get("persistentVolumeClaim", {}).get("claimName") != claim_name:
                    fault(f"{where}: mount {m['name']} is not the claim {claim_name}")
            script = " ".join(c.get("args", []))
            if c.get("command", [])[:2] != ["/bin/sh", "-c"] or not script:
                fault(f"{where}: must run a /bin/sh -c script")
                continue
            checked = subprocess.run(["sh", "-n", "-c", script], capture_output=True, text=True)
            if checked.returncode != 0:
                fault(f"{where}: the script does not parse: {checked.stderr.strip()}")
    part_script = " ".join(part_job["spec"]["template"]["spec"]["containers"][0].get("args", []))
    for needed in ("JOB_COMPLETION_INDEX", '--shard "$k/$PARTS"', "simulate"):
        if needed not in part_script:
            fault(f"the parts Job's script lacks {needed}")
    merge_job = next(j for j in jobs.values() if j is not part_job)
    merge_script = " ".join(merge_job["spec"]["template"]["spec"]["containers"][0].get("args", []))
    if "simulate merge" not in merge_script:
        fault("the merge Job's script does not run simulate merge")
    return report(path)


def report(path):
    for f in faults:
        print(f"{path}: {f}")
    if not faults:
        print(f"check_kubernetes: {path} is well formed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "deploy/kubernetes/simulate-job.yaml"))
