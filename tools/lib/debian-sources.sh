# Sourced by tools/build-windows-deps.sh and tools/build-web-libs.sh, which
# build the same six libraries for another platform: which Debian source
# packages the Linux build's libraries come from, the cache folder named after
# them and the compiler, fetching those sources, and building each library
# once. The caller defines say() and, before build_libraries, one
# build_<step> function for each of zlib png jpeg ogg vorbis sdl.

# ---- Which source packages, at which versions ----
# Sets jpeg_dev, order (the source packages in building order), source_of
# (by -dev package) and version_of (by source package).
read_source_versions() {
  jpeg_dev=libjpeg62-turbo-dev
  if ! dpkg-query -W "$jpeg_dev" >/dev/null 2>&1; then jpeg_dev=libjpeg-turbo8-dev; fi
  # The Linux build's development packages; each names its source package.
  dev_packages=(zlib1g-dev libpng-dev "$jpeg_dev" libogg-dev libvorbis-dev libsdl2-dev)
  declare -gA source_of version_of
  order=()
  for dev in "${dev_packages[@]}"; do
    line=$(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$dev" 2>/dev/null) || {
      say "$dev is not installed; run tools/install-deps.sh first"
      exit 1
    }
    read -r src ver <<<"$line"
    source_of[$dev]=$src
    version_of[$src]=$ver
    order+=("$src")
  done
  # The six libraries by their steps' names: each step's source package.
  zlib=${source_of[zlib1g-dev]}
  png=${source_of[libpng-dev]}
  jpeg=${source_of[$jpeg_dev]}
  ogg=${source_of[libogg-dev]}
  vorbis=${source_of[libvorbis-dev]}
  sdl=${source_of[libsdl2-dev]}
}

# ---- The cache ----
# use_cache <folder under ~/.cache> <compiler line>: with the recipe's
# number and the versions, names the cache folder (prefix). A folder that is
# complete is printed and ends the script; otherwise it is made ready to
# build into, with a work folder of this run's (work) beside it.
use_cache() {
  key_text="recipe $recipe
$2"
  for src in "${order[@]}"; do key_text+="
$src ${version_of[$src]}"; done
  local key
  key=$(printf '%s\n' "$key_text" | sha256sum | cut -c1-16)
  cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/$1
  prefix=$cache_root/$key

  if [ -f "$prefix/complete" ]; then
    say "cached: $prefix"
    echo "$prefix"
    exit 0
  fi

  say "building into $prefix"
  mkdir -p "$prefix"/{include,lib/pkgconfig,licences}
  [ -f "$prefix/versions.txt" ] || printf '%s\n' "$key_text" >"$prefix/versions.txt"
  work=$(mktemp -d "$cache_root/work.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  trap 'exit 1' INT TERM
}

# ---- Fetching the sources ----
# Sets tree_of (each source package's unpacked tree) and fetched_version.
fetch_sources() {
  apt_dir=$work/apt
  mkdir -p "$apt_dir"/{parts,lists/partial,cache/archives/partial}
  : >"$apt_dir/sources.list"
  # deb822 files: every stanza that installs from a Debian or Ubuntu archive,
  # again as deb-src.
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \t\n]|$)/ && /(^|\n)URIs:[^\n]*(debian|ubuntu)/ && !/(^|\n)Enabled: *no/ {
           gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
      "$file" >>"$apt_dir/parts/archive.sources"
  done
  # One-line files.
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n -E 's/^[[:space:]]*deb([[:space:]]+\[[^]]*\])?[[:space:]]+([^[:space:]]*(debian|ubuntu)[^[:space:]]*)/deb-src\1 \2/p' \
      "$file" >>"$apt_dir/sources.list"
  done
  apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
  )
  if [ "$(id -u)" -eq 0 ]; then
    # apt hands downloads to its own user, who cannot write into our folder.
    apt_options+=(-o "APT::Sandbox::User=root")
  fi
  say "fetching the source indices"
  apt-get "${apt_options[@]}" -qq update >&2

  src_dir=$work/src
  mkdir -p "$src_dir"
  declare -gA tree_of fetched_version
  for src in "${order[@]}"; do
    [ -f "$prefix/built-$src" ] && continue
    upstream=${version_of[$src]#*:}
    upstream=${upstream%-*}
    available=$(apt-cache "${apt_options[@]}" showsrc "$src" | sed -n 's/^Version: //p' | sort -u)
    # The installed revision first. The archive keeps only the newest revision of
    # a package, so a security update may have replaced it since; then the other
    # revisions of the same upstream release, newest first: the same code with
    # the fixes, and versions.txt says which. A mirror may list a revision yet
    # not hold its files, so each is tried until one downloads.
    candidates=()
    grep -qxF "${version_of[$src]}" <<<"$available" && candidates+=("${version_of[$src]}")
    others=$(while read -r v; do
        u=${v#*:}
        [ -n "$v" ] && [ "${u%-*}" = "$upstream" ] && [ "$v" != "${version_of[$src]}" ] && echo "$v"
      done <<<"$available" | sort -r -V) || true
    for v in $others; do candidates+=("$v"); done
    fetched=""
    for v in "${candidates[@]}"; do
      say "fetching $src $v"
      if (cd "$src_dir" && apt-get "${apt_options[@]}" -qq source "$src=$v" >&2); then
        fetched=$v
        break
      fi
    done
    [ -n "$fetched" ] || { say "no source of $src release $upstream could be fetched"; exit 1; }
    if [ "$fetched" != "${version_of[$src]}" ]; then
      say "$src ${version_of[$src]} is no longer in the archive; built $fetched instead"
    fi
    echo "built $src $fetched" >>"$prefix/versions.txt"
    fetched_version[$src]=$fetched
    tree=$(find "$src_dir" -maxdepth 1 -type d -name "$src-${upstream%%+*}*" | head -n 1)
    [ -n "$tree" ] || { say "no source tree for $src"; exit 1; }
    tree_of[$src]=$tree
  done
}

# ---- Building ----
licence() {  # licence <source package> <upstream licence file>...
  local src=$1; shift
  cp "${tree_of[$src]}/debian/copyright" "$prefix/licences/$src-debian-copyright.txt"
  for file in "$@"; do
    cp "${tree_of[$src]}/$file" "$prefix/licences/$src-$(basename "${file%.txt}").txt"
  done
}

# Each library once; a run cut short goes on from the first one not finished.
build_libraries() {
  for step in zlib png jpeg ogg vorbis sdl; do
    src=${!step}
    [ -f "$prefix/built-$src" ] && continue
    say "building $src ${fetched_version[$src]}"
    # The compilers' chatter goes to a log, shown only when something fails.
    log=$work/$src.log
    set +e
    (set -e; cd "${tree_of[$src]}"; "build_$step") >"$log" 2>&1
    status=$?
    set -e
    if [ $status -ne 0 ]; then
      say "building $src failed; the end of its log:"
      tail -n 40 "$log" >&2
      exit 1
    fi
    touch "$prefix/built-$src"
  done
}
