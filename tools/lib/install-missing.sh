# shellcheck shell=bash
# Sourced by the install scripts in tools/: installs the Debian packages
# named, only those that are missing, with sudo when not run as root.
#   install_missing PACKAGE...
#
# Another package manager may be at work when they run: the system's
# automatic updates do so on a freshly booted desktop for minutes on end.
# apt then waits for it, up to ten minutes, instead of failing at once
# with "Could not get lock", and says that it is waiting.

# How long to wait for another package manager, in seconds.
package_lock_wait=600
# The locks dpkg and apt take.
package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock)

# Whether some process holds one of the locks open (fuser, of psmisc, tells;
# without it nothing can be told, and apt's own wait still holds for dpkg).
# Uses install_missing's sudo: only root may see every process.
package_lock_held() {
  command -v fuser >/dev/null 2>&1 || return 1
  $sudo fuser "${package_locks[@]}" >/dev/null 2>&1
}

# Waits, up to package_lock_wait seconds, until no other package manager
# holds a lock, saying so once if it has to wait. apt-get update takes the
# lists' lock, for which apt has no wait of its own.
wait_for_package_manager() {
  local waited=0
  if ! command -v fuser >/dev/null 2>&1; then
    echo "(If another package manager is at work, this waits for it, up to 10 minutes.)"
    return 0
  fi
  package_lock_held || return 0
  echo "waiting for another package manager… (up to 10 minutes)"
  while package_lock_held && [ "$waited" -lt "$package_lock_wait" ]; do
    sleep 2
    waited=$((waited + 2))
  done
}

install_missing() {
  local package status missing=()
  for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [ "$status" != "install ok installed" ]; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  local wait=(-o "DPkg::Lock::Timeout=$package_lock_wait")
  wait_for_package_manager
  $sudo apt-get "${wait[@]}" update -qq
  wait_for_package_manager
  $sudo apt-get "${wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}
