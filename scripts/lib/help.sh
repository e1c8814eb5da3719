# Sourced first by every shell script in scripts/: with -h or --help among its arguments (before any
# --), the script prints its opening comment, which is its usage, and exits 0 having done nothing else.
for argument in "$@"; do
  case "$argument" in
    --) break ;;
    -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
  esac
done
