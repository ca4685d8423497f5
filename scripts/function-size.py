#!/usr/bin/python3
"""Lines and cyclomatic complexity of each function defined in C++ sources.

Usage: scripts/function-size.py [--lines N] [--complexity N] [--all] BUILD_DIR PATH...

Reads BUILD_DIR/compile_commands.json, parses each .cpp under the PATHs with
libclang (Debian's python3-clang) and prints every function longer than
--lines (default 60) or more complex than --complexity (default 15), or
every function with --all. A function whose definition has a comment
starting "// Long:" on the line above it says why it stays whole, and is
listed as such rather than as over. Complexity is 1 plus each if, loop,
case, catch, ?: and && or ||, lambdas counted in the function that holds
them. The exit status is 1 when any function is over and not marked.
"""
import argparse, json, os, sys

import clang.cindex as ci

DECISIONS = {
    ci.CursorKind.IF_STMT, ci.CursorKind.FOR_STMT, ci.CursorKind.CXX_FOR_RANGE_STMT,
    ci.CursorKind.WHILE_STMT, ci.CursorKind.DO_STMT, ci.CursorKind.CASE_STMT,
    ci.CursorKind.CXX_CATCH_STMT, ci.CursorKind.CONDITIONAL_OPERATOR,
}
FUNCTIONS = {
    ci.CursorKind.FUNCTION_DECL, ci.CursorKind.CXX_METHOD, ci.CursorKind.CONSTRUCTOR,
    ci.CursorKind.DESTRUCTOR, ci.CursorKind.FUNCTION_TEMPLATE, ci.CursorKind.CONVERSION_FUNCTION,
}


def logical_operator(cursor):
    children = list(cursor.get_children())
    if len(children) != 2:
        return False
    lhs_end = children[0].extent.end.offset
    for tok in cursor.get_tokens():
        if tok.extent.start.offset >= lhs_end:
            return tok.spelling in ("&&", "||")
    return False


def kind(cursor):
    try:
        return cursor.kind
    except ValueError:  # a kind newer than the bindings know
        return None


def complexity(cursor):
    n = 0
    for c in cursor.walk_preorder():
        k = kind(c)
        if k in DECISIONS:
            n += 1
        elif k == ci.CursorKind.BINARY_OPERATOR and logical_operator(c):
            n += 1
    return 1 + n


SCOPES = {ci.CursorKind.NAMESPACE, ci.CursorKind.CLASS_DECL, ci.CursorKind.STRUCT_DECL,
          ci.CursorKind.CLASS_TEMPLATE, ci.CursorKind.UNEXPOSED_DECL, ci.CursorKind.LINKAGE_SPEC}


def definitions(cursor, path):
    """Functions defined in `path`, at any depth of namespaces and classes."""
    for c in cursor.get_children():
        loc = c.location
        if loc.file is None or os.path.realpath(loc.file.name) != path:
            continue
        k = kind(c)
        if k in FUNCTIONS and c.is_definition():
            yield c
        elif k in SCOPES:
            yield from definitions(c, path)


def marked_long(lines, line_no):
    above = lines[line_no - 2].strip() if line_no >= 2 else ""
    return above.startswith("// Long:")


def measure(path, args, index):
    tu = index.parse(path, args=args)
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for cursor in definitions(tu.cursor, os.path.realpath(path)):
        body = [c for c in cursor.get_children() if c.kind == ci.CursorKind.COMPOUND_STMT]
        if not body:
            continue
        n_lines = cursor.extent.end.line - cursor.extent.start.line + 1
        yield (cursor.spelling, cursor.extent.start.line, n_lines, complexity(body[0]),
               marked_long(lines, cursor.extent.start.line))


def compile_args(entry):
    args = entry.get("arguments") or entry["command"].split()
    out, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a.endswith((".cpp", ".cc")) or a.startswith("-W") or a == "-MD":
            continue
        out.append(a)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--lines", type=int, default=60)
    ap.add_argument("--complexity", type=int, default=15)
    ap.add_argument("--all", action="store_true")
    ap.add_argument("build")
    ap.add_argument("paths", nargs="+")
    o = ap.parse_args()
    with open(os.path.join(o.build, "compile_commands.json")) as f:
        db = {os.path.realpath(e["file"]): e for e in json.load(f)}
    roots = [os.path.realpath(p) for p in o.paths]
    index = ci.Index.create()
    over = 0
    for file, entry in sorted(db.items()):
        if not any(file == r or file.startswith(r + os.sep) for r in roots):
            continue
        if not os.path.exists(file):
            continue
        rel = os.path.relpath(file)
        for name, line, n_lines, cc, marked in measure(file, compile_args(entry), index):
            big = n_lines > o.lines or cc > o.complexity
            if big and not marked:
                over += 1
            if o.all or big:
                tag = "long, says why" if big and marked else ("OVER" if big else "")
                print(f"{rel}:{line}: {name}: {n_lines} lines, complexity {cc} {tag}".rstrip())
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
