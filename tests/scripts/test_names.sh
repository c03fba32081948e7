# Every test keeps its name from one run to the next: ctest remembers how
# long each test took under its name and starts the longest first. A case
# whose parameter gtest cannot print (no PrintTo) is named by the
# parameter's bytes, padding and pointers included, and so is a new test
# every run. Lists the names ctest runs and fails naming each that holds
# such bytes or an address.
# test_names.sh CTEST BUILD_FOLDER
set -uo pipefail

ctest=$1
build=$2

listing=$(cd "$build" && "$ctest" -N) || { echo "FAIL: $ctest -N could not list the tests"; exit 1; }
names=$(sed -n 's/^ *Test *#[0-9]*: //p' <<<"$listing")
count=$(grep -c . <<<"$names")
# This script is one of them: fewer than two means the listing was not read.
if [ "$count" -lt 2 ]; then
  echo "FAIL: no tests listed in $build"
  echo "$listing"
  exit 1
fi

# gtest prints an object it has no printer for as "N-byte object <..>", a
# pointer as 0x and at least six hex digits (a string's "pointing to" it).
# Short hex numbers such as --pace=0x2 are a case's own option.
unstable=$(grep -E 'byte object|pointing to|(^|[^0-9A-Za-z])0x[0-9a-fA-F]{6,}' <<<"$names")
if [ -n "$unstable" ]; then
  echo "FAIL: these test names change from run to run; give each parameter a PrintTo:"
  echo "$unstable"
  exit 1
fi
echo "$count test names, none with bytes or an address"
