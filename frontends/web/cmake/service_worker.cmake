# Writes the service worker from its template: the list of app-shell files and
# a cache version: the project's version and a hash of their contents.
# Arguments: DIST, TEMPLATE, OUTPUT, FILES (a ;-list relative to DIST), WORDMOLE_VERSION.
set(digest_input "")
set(shell_list "")
foreach(file ${FILES})
  file(SHA256 ${DIST}/${file} file_hash)
  string(APPEND digest_input "${file} ${file_hash}\n")
  string(APPEND shell_list "  \"./${file}\",\n")
endforeach()
string(SHA256 version "${digest_input}")
string(SUBSTRING ${version} 0 16 hash)
set(WORDMOLE_CACHE_VERSION "${WORDMOLE_VERSION}-${hash}")
set(WORDMOLE_SHELL_FILES "${shell_list}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
