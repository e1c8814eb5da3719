# Script mode: writes OUTPUT, a C++ source returning the bytes of INPUT.
# The bytes go out as hex so no content can break the literal.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT}
  "// Generated from ${FUNCTION}'s source file; do not edit.\n"
  "#include <string_view>\n"
  "namespace wordmole {\n"
  "static const char data[] = {${bytes} 0};\n"
  "std::string_view ${FUNCTION}() { return {data, sizeof data - 1}; }\n"
  "}\n")
