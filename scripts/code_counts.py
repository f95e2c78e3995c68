#!/usr/bin/env python3
"""The house figures of the code (scripts/code-counts.sh runs this).

A light scanner, not a compiler: it drops comments, string and character
literals and preprocessor lines, then matches braces. What each figure counts
is printed beside it.
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SRC = os.path.join(ROOT, "src")


def Sources(top):
    for base, dirs, files in os.walk(top):
        dirs.sort()
        for f in sorted(files):
            if f.endswith((".h", ".cpp", ".hpp", ".cc")):
                yield os.path.join(base, f)


def Strip(text):
    """Blanks comments, literals and preprocessor lines, keeping every newline,
    so offsets still give line numbers."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        m = re.match(r'R"([^(\s]*)\(', text[i:i + 20]) if c == "R" and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")) else None
        if m:
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
            continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator 1'000
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
            line_start = False
            continue
        out.append(c)
        if c == "\n":
            line_start = True
        elif not c.isspace():
            line_start = False
        i += 1
    return "".join(out)


def Matching(s, i, open_c="{", close_c="}"):
    depth = 0
    for j in range(i, len(s)):
        if s[j] == open_c:
            depth += 1
        elif s[j] == close_c:
            depth -= 1
            if depth == 0:
                return j
    return len(s) - 1


def DropAngles(s):
    """Drops template argument lists (a<b<c>> and the like), roughly."""
    prev = None
    while prev != s:
        prev = s
        s = re.sub(r"<[^<>;{}()]*>", "", s)
    return s


CLASS_RE = re.compile(r"\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?(:[^;{]*)?\{")


def Classes(stripped):
    """Yields (kind, name, bases, body_start, body_end)."""
    for m in CLASS_RE.finditer(stripped):
        # Skip `enum class X {`.
        before = stripped[max(0, m.start() - 6):m.start()]
        if re.search(r"enum\s*$", before):
            continue
        bases = []
        if m.group(3):
            for b in DropAngles(m.group(3)[1:]).split(","):
                words = [w for w in re.split(r"\s+", b.strip()) if w not in ("public", "private", "protected", "virtual", "")]
                if words:
                    bases.append(words[-1].split("::")[-1])
        start = m.end() - 1
        yield m.group(1), m.group(2), bases, start, Matching(stripped, start)


def Members(body, default_public):
    """Yields (is_public, is_static, declaration) of the data members in a class body."""
    public = default_public
    i, n = 1, len(body) - 1
    stmt = []
    while i < n:
        c = body[i]
        if c == "{":
            head = "".join(stmt)
            j = Matching(body, i)
            flat = DropAngles(head)
            is_func = "(" in flat.split("=")[0]
            nested_type = re.match(r"\s*(template\s*)?(class|struct|union|enum)\b", flat) and "(" not in flat
            if is_func or nested_type:
                stmt = []
                i = j + 1
                # A nested `struct X {...} x;` declares a member; rare here.
                k = i
                while k < n and body[k].isspace():
                    k += 1
                if k < n and body[k] == ";":
                    i = k + 1
                continue
            stmt.append("{}")
            i = j + 1
            continue
        if c == "(":
            j = Matching(body, i, "(", ")")
            stmt.append("(" + " " * 0 + ")")
            i = j + 1
            continue
        if c == ":" and not body.startswith("::", i) and (i == 0 or body[i - 1] != ":"):
            head = "".join(stmt).strip()
            if head in ("public", "protected", "private"):
                public = head == "public"
                stmt = []
                i += 1
                continue
        if c == ";":
            decl = " ".join("".join(stmt).split())
            stmt = []
            i += 1
            if not decl:
                continue
            flat = DropAngles(decl)
            if re.match(r"(using|typedef|friend|static_assert|template|enum|class|struct|union)\b", flat):
                continue
            if "(" in flat.split("=")[0].split("{")[0] and "operator" not in flat:
                continue  # a function declaration
            if "operator" in flat:
                continue
            yield public, bool(re.match(r"(inline\s+)?(static|constexpr)\b", flat) or re.search(r"\bstatic\b", flat.split("=")[0])), decl
            continue
        stmt.append(c)
        i += 1


def ComponentFigures(files):
    classes = []  # (file, line, name, bases, kind, body)
    for path, text, stripped in files:
        for kind, name, bases, s, e in Classes(stripped):
            classes.append((path, stripped.count("\n", 0, s) + 1, name, bases, kind, stripped[s:e + 1]))
    parents = defaultdict(set)
    for path, line, name, bases, kind, body in classes:
        parents[name].update(bases)
    comp = {"Component"}
    changed = True
    while changed:
        changed = False
        for name, bs in parents.items():
            if name not in comp and bs & comp:
                comp.add(name)
                changed = True
    per_folder = defaultdict(lambda: [0, 0, 0, 0])  # classes, public fields, all fields, static
    worst = []
    seen = set()
    for path, line, name, bases, kind, body in classes:
        if name not in comp or name == "Component" or not (set(bases) & comp):
            continue
        key = (path, name)
        if key in seen:
            continue
        seen.add(key)
        rel = os.path.relpath(path, ROOT)
        folder = "/".join(rel.split("/")[1:3]) if rel.startswith("src/engine") else "/".join(rel.split("/")[1:2])
        pub = allf = stat = 0
        for is_public, is_static, decl in Members(body, kind == "struct"):
            if is_static:
                stat += 1
                continue
            allf += 1
            pub += is_public
        f = per_folder[folder]
        f[0] += 1
        f[1] += pub
        f[2] += allf
        f[3] += stat
        worst.append((pub, allf, f"{rel}:{line}", name))
    return per_folder, worst


FUNC_TAIL = re.compile(r"\)\s*(?:const\b|noexcept\b(?:\s*\(\s*\))?|override\b|final\b|mutable\b|&&?|->\s*[\w:\s*&,]+|\s)*$")
CTOR_INIT = re.compile(r"\)\s*(?:noexcept\s*)?:\s*[^;]*$")
BRANCH_RE = re.compile(r"\b(if|for|while|case|catch)\b|&&|\|\||\?")


def Functions(stripped):
    """Yields (name, start_line, end_line, branches) of every function body
    that opens at namespace or class scope (lambdas count with their function)."""
    stack = []  # 'ns', 'class', 'other'
    i, n = 0, len(stripped)
    last = 0  # where the current header began
    while i < n:
        c = stripped[i]
        if c in ";":
            last = i + 1
        elif c == "}":
            if stack:
                stack.pop()
            last = i + 1
        elif c == "{":
            head = stripped[last:i]
            flat = DropAngles(" ".join(head.split()))
            scope_ok = not stack or stack[-1] in ("ns", "class")
            if scope_ok and (FUNC_TAIL.search(flat) or CTOR_INIT.search(flat)) and not re.match(r"\s*(if|for|while|switch|catch|do|else)\b", flat) and "(" in flat:
                j = i
                if CTOR_INIT.search(flat) and not FUNC_TAIL.search(flat):
                    # Braced member initialisers come before the body.
                    while True:
                        k = j - 1
                        while k >= 0 and stripped[k].isspace():
                            k -= 1
                        if stripped[k].isalnum() or stripped[k] in "_>":
                            j = Matching(stripped, j) + 1
                            while j < n and stripped[j] != "{":
                                j += 1
                            continue
                        break
                end = Matching(stripped, j)
                name_m = re.search(r"([\w:~]+(?:operator\s*\S+?)?)\s*\(", flat)
                name = name_m.group(1) if name_m else "?"
                head_start = last + (len(head) - len(head.lstrip()))
                body = stripped[j:end + 1]
                yield name, stripped.count("\n", 0, head_start) + 1, stripped.count("\n", 0, end) + 1, len(BRANCH_RE.findall(body))
                i = end + 1
                last = i
                continue
            if scope_ok and re.search(r"\bnamespace\b|\bextern\s*\"\s*\"", flat):
                stack.append("ns")
            elif scope_ok and re.search(r"\b(class|struct|union)\b", flat) and "(" not in flat and "=" not in flat:
                stack.append("class")
            else:
                stack.append("other")
            last = i + 1
        i += 1


def main():
    top = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    files = []
    for path in Sources(SRC):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        files.append((path, text, Strip(text)))

    print("== Component classes (src/; classes deriving from eng::Component, directly or through")
    print("   another such class; data members declared in the class itself, static ones apart)")
    per_folder, worst = ComponentFigures(files)
    tot = [0, 0, 0, 0]
    for folder in sorted(per_folder):
        f = per_folder[folder]
        tot = [a + b for a, b in zip(tot, f)]
        print(f"  {folder:<22} classes {f[0]:4}  public fields {f[1]:4} of {f[2]:4}  (static members {f[3]})")
    print(f"  {'total':<22} classes {tot[0]:4}  public fields {tot[1]:4} of {tot[2]:4}  (static members {tot[3]})")
    worst.sort(key=lambda w: (-w[0], w[2]))
    print("  most public fields: " + ", ".join(f"{w[3]} {w[0]}/{w[1]}" for w in worst[:8] if w[0]))

    print()
    print("== Reset registrations (src/; lines naming AutoReset or ResetRegistry::Register,")
    print("   outside engine/reset.*, which defines them)")
    regs = []
    for path, text, stripped in files:
        rel = os.path.relpath(path, ROOT)
        if rel.startswith("src/engine/reset."):
            continue
        for ln, line in enumerate(stripped.split("\n"), 1):
            if re.search(r"\bAutoReset\b|\bResetRegistry\s*::\s*Register\b", line):
                regs.append(f"{rel}:{ln}")
    print(f"  {len(regs)} in {len({r.rsplit(':', 1)[0] for r in regs})} files")

    print()
    print(f"== The {top} longest functions in src/ (lines from the first line of the signature to the")
    print("   closing brace, comments and blank lines included; a function's lambdas count with it;")
    print("   branches: if, for, while, case, catch, &&, || and ?: in the body)")
    funcs = []
    for path, text, stripped in files:
        rel = os.path.relpath(path, ROOT)
        for name, a, b, br in Functions(stripped):
            funcs.append((b - a + 1, br, f"{rel}:{a}", name))
    funcs.sort(key=lambda f: (-f[0], f[2]))
    for lines, br, where, name in funcs[:top]:
        print(f"  {lines:4} lines {br:3} branches  {name}  {where}")
    over = [f for f in funcs if f[0] > 60]
    print(f"  functions over 60 lines: {len(over)} of {len(funcs)}; most branches: " +
          ", ".join(f"{f[3]} {f[1]}" for f in sorted(funcs, key=lambda f: -f[1])[:5]))


if __name__ == "__main__":
    main()
