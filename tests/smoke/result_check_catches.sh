#!/bin/sh
# result_check.sh itself: on a small tree it names each way of handing a reason out through
# a string, and passes over what only looks like one (a const reference, a local string, a
# comment or a literal, an enum's body, a struct's member function).
# Usage: result_check_catches.sh PATH-TO-RESULT-CHECK
set -eu
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/layer"
cat >"$work/src/layer/clean.h" <<'EOF'
#include <string>
// bool Old(std::string& error);  and  struct { std::string error; } in a comment
struct Report {
  int status = 0;
  std::string Words() const {
    std::string error = "a local in a member function";
    return error;
  }
};
enum class Kind { A, B };
inline void Say(const std::string& error, const std::string *reason) {}
inline const char* kText = "bool F(std::string& error) { struct { std::string error; } }";
inline void Use() {
  std::string error;
  std::string& why = error;
}
EOF
cat >"$work/src/layer/planted.h" <<'EOF'
#include <string>
bool Open(int name, std::string& error);
bool Stat(int name,
          std::string *why);
void Lock(int fd, std::string* reason = nullptr);
struct Loaded {
  int runs = 0;
  std::string error;  // why it failed
};
class Reader {
 public:
  bool Read() { return true; }

 private:
  std::string error_;
};
EOF
sh "$check" "$work" src/layer/clean.h >/dev/null || { echo "FAIL: the clean file was flagged" >&2; exit 1; }
if sh "$check" "$work" >"$work/out" 2>"$work/err"; then
  echo "FAIL: the planted file passed" >&2
  exit 1
fi
flagged=$(grep -o '^src/layer/[a-z]*\.h:[0-9]*' "$work/err" | tr '\n' ' ')
expected="src/layer/planted.h:2 src/layer/planted.h:4 src/layer/planted.h:5 src/layer/planted.h:8 src/layer/planted.h:15 "
[ "$flagged" = "$expected" ] || {
  cat "$work/err" >&2
  echo "FAIL: flagged $flagged, not $expected" >&2
  exit 1
}
echo "result_check.sh names each planted string reason and nothing else"
