#!/usr/bin/env bash
# Counts the process-wide mutable state in the game's sources and the reset
# registrations that make it forgettable.
#
#   scripts/count-shared-state.sh [--list] [DIR]      (DIR defaults to src)
#
# It reads the C++ text (no build needed): comments, strings and preprocessor
# lines are dropped, braces are followed to tell namespace, class and function
# scopes apart, and each declaration is judged by its words. It counts
#   function-local stores   `static` / `thread_local` variables inside a function body
#   namespace-scope vars    variables declared outside any class or function
#                           (member definitions `T X::y` are counted as members)
#   mutable static members  `static` data members of a class
# and leaves out what is declared `const` or `constexpr` (so a `const char*`
# table counts as constant). Reset registrations are the objects and calls
# that register with the reset registry (AutoReset objects,
# ResetRegistry::Register calls outside the registry itself, and
# PackagedTemplate objects while that class holds an AutoReset); they are not
# counted again as variables. "reset uses" is every line outside
# comments that names AutoReset or ResetRegistry.
# --list prints each counted item (file:line kind text) before the totals.
# It is a reading of the text, not a compiler: a declaration hidden by a macro
# is missed.
set -euo pipefail
list=0
if [[ "${1:-}" == "--list" ]]; then list=1; shift; fi
dir="${1:-src}"
exec python3 - "$dir" "$list" <<'PY'
import os, re, sys

root, show = sys.argv[1], sys.argv[2] == "1"

def strip(text):
    # Comments, string and char literals out; newlines kept for line numbers.
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            while i < n and text[i] != "\n": i += 1
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2); j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j)); i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i-1].isalnum() or text[i-1] == '_')):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + "\n" * text.count("\n", i, j)); i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i-1].isalnum():  # digit separator 1'000
                i += 1; continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c); i = j + 1
        else:
            out.append(c); i += 1
    lines = "".join(out).split("\n")
    return "\n".join("" if l.lstrip().startswith("#") else l for l in lines)

def no_angles(s):
    # Template arguments out, so `std::function<void()>` reads as one word.
    prev = None
    while prev != s:
        prev = s
        s = re.sub(r"<[^<>;{}]*>", "", s)
    return s

def is_const(decl):
    return bool(re.search(r"\b(const|constexpr)\b", no_angles(decl)))

def declarator(stmt):
    # Text before the initializer: `static int x = 3` -> `static int x`.
    d = no_angles(stmt)
    d = re.sub(r"\[\[[^\]]*\]\]", "", d)
    cut = len(d)
    for ch in "={":
        k = d.find(ch)
        if k >= 0: cut = min(cut, k)
    return d[:cut].strip()

SKIP = re.compile(r"^(using|typedef|template|friend|static_assert|namespace|extern|class|struct|union|enum|public|private|protected|return|goto|case|default)\b")

def is_variable(stmt):
    d = declarator(stmt)
    if not d or SKIP.match(d) or "(" in d or "operator" in d: return False
    words = re.findall(r"[A-Za-z_][\w:]*", d)
    return len(words) >= 2  # a type and a name

def opens_body(head):
    # A function's body follows `)` and its qualifiers, or a constructor's
    # initializer list; a brace after `=` or a name is an initializer.
    flat = no_angles(head)
    prev = None
    while prev != flat:
        prev = flat
        flat = re.sub(r"\([^()]*\)", "()", flat)
    if "=" in flat.replace("==", "").replace("operator=", "operator"): return False
    if re.search(r"\)\s*(const|override|noexcept|final|mutable|&|\s)*(->[^{]*)?$", flat): return True
    return bool(re.search(r"\)\s*:", flat)) and not re.search(r"\w\s*$", flat)

counts = {"local": 0, "namespace": 0, "member": 0, "registration": 0}
items = []

def note(kind, path, line, text):
    counts[kind] += 1
    items.append(f"{path}:{line} {kind} {' '.join(text.split())[:110]}")

files = []
for base, _, names in os.walk(root):
    for nm in names:
        if nm.endswith((".h", ".hpp", ".cpp", ".cc")): files.append(os.path.join(base, nm))
files.sort()

# A PackagedTemplate object is a registration while the class registers one.
template_registers = any(p.endswith("packaged_template.h") and "AutoReset" in open(p, encoding="utf-8", errors="replace").read()
                         for p in files)
reg = r"\b(eng::)?AutoReset\s+[\w:]+\s*\{|ResetRegistry::Register\s*\("
if template_registers: reg += r"|\bPackagedTemplate\s+\w+\s*[{(]"

uses = 0
for path in files:
    raw = open(path, encoding="utf-8", errors="replace").read()
    is_registry = os.path.basename(path) in ("reset.h", "reset.cpp") and "engine" in path
    for l in raw.split("\n"):
        if re.search(r"\b(AutoReset|ResetRegistry)\b", l) and not l.lstrip().startswith("//"): uses += 1
    text = strip(raw)
    stack = ["ns"]         # ns, class, fn, expr (an initializer or other brace)
    stmt, stmt_line = "", 1
    line, i, n = 1, 0, len(text)
    def finish(kind_scope, s, at):
        s2 = s.strip()
        if not s2 or re.match(r"^(static\s+)?(inline\s+)?(eng::)?(AutoReset|PackagedTemplate)\b", s2): return
        if kind_scope == "fn":
            if re.match(r"^(static|thread_local)\b", s2) and is_variable(s2) and not is_const(declarator(s2)):
                note("local", path, at, s2)
            return
        if kind_scope == "class":
            if re.match(r"^(inline\s+)?(static|thread_local)\b", s2) and is_variable(s2) and not is_const(declarator(s2)):
                note("member", path, at, s2)
            return
        if kind_scope == "ns" and is_variable(s2) and not is_const(declarator(s2)):
            d = declarator(s2)
            name = re.findall(r"[A-Za-z_][\w:]*", d)[-1]
            if "::" in name: return  # a static member's definition
            note("namespace", path, at, s2)
    while i < n:
        c = text[i]
        if c == "\n": line += 1
        top = stack[-1]
        if top == "fn":
            # Inside a body: only statements that begin with static matter.
            if c == "{" and re.match(r"^\s*(static|thread_local)\b", stmt):
                stack.append("init"); stmt += "{}"; i += 1
                continue
            if c == "{": stack.append("fn")
            elif c == "}":
                stack.pop()
                if stack[-1] != "fn": stmt, stmt_line = "", line
            if c in ";{}":
                if stack[-1] == "fn" and c == ";":
                    finish("fn", stmt, stmt_line)
                stmt = ""
            elif stack[-1] == "fn":
                if not stmt.strip(): stmt_line = line
                stmt += c
            i += 1
            continue
        if top == "init":  # a local static's brace initializer
            if c == "{": stack.append("init")
            elif c == "}": stack.pop()
            i += 1
            continue
        if top == "expr":
            if c == "{": stack.append("expr")
            elif c == "}": stack.pop()
            if stack[-1] in ("ns", "class"): stmt += c
            i += 1
            continue
        # namespace or class scope
        if c == "{":
            head = no_angles(stmt)
            if re.search(r"\bnamespace\b|\bextern\b", head) and not re.search(r"[=(]", head):
                stack.append("ns"); stmt = ""
            elif re.search(r"\benum\b", head) and "=" not in head:
                stack.append("expr"); stmt += " ENUM "
            elif re.search(r"\b(class|struct|union)\b", head) and not re.search(r"[=(]", head):
                stack.append("class"); stmt = ""
            elif opens_body(stmt):
                stack.append("fn"); stmt = ""
            else:
                stack.append("expr"); stmt += c
        elif c == "}":
            stack.pop()
            stmt = ""
        elif c == ";":
            finish(top, stmt, stmt_line); stmt = ""
        elif c == ":" and top == "class" and re.fullmatch(r"\s*(public|private|protected)\s*", stmt):
            stmt = ""
        else:
            if not stmt.strip(): stmt_line = line
            stmt += c
        i += 1
    if not is_registry:
        for m in re.finditer(reg, text):
            ln = text.count("\n", 0, m.start()) + 1
            note("registration", path, ln, m.group(0))

if show:
    for it in items: print(it)
print(f"function-local stores: {counts['local']}")
print(f"namespace-scope variables: {counts['namespace']}")
print(f"mutable static members: {counts['member']}")
print(f"process-wide mutable objects: {counts['local'] + counts['namespace'] + counts['member']}")
print(f"reset registrations: {counts['registration']}")
print(f"reset uses: {uses}")
PY
