# Writes the service worker from its template: the list of app-shell files and
# a cache version: the project's version and a hash of their contents.
# Arguments: DIST, TEMPLATE, OUTPUT, FILES (a ;-list relative to DIST, kept at install), LATER (the
# same, kept once the page asks), WORDMOLE_VERSION.
set(digest_input "")
set(shell_list "")
set(later_list "")
foreach(file ${FILES} ${LATER})
  file(SHA256 ${DIST}/${file} file_hash)
  string(APPEND digest_input "${file} ${file_hash}\n")
  list(FIND LATER "${file}" later_index)
  if(later_index GREATER -1)
    string(APPEND later_list "  \"./${file}\",\n")
  elseif(file STREQUAL "index.html")
    # Kept as './', the address the page is opened at; a navigation to it is answered from there.
  else()
    string(APPEND shell_list "  \"./${file}\",\n")
  endif()
endforeach()
string(SHA256 version "${digest_input}")
string(SUBSTRING ${version} 0 16 hash)
set(WORDMOLE_CACHE_VERSION "${WORDMOLE_VERSION}-${hash}")
set(WORDMOLE_SHELL_FILES "${shell_list}")
set(WORDMOLE_LATER_FILES "${later_list}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
