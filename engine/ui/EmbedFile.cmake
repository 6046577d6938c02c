# Writes OUTPUT: a C++ source defining engine::fonts::SYMBOL (the bytes of INPUT) and SYMBOLSize.
# Run with cmake -DXXD=... -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P EmbedFile.cmake
execute_process(COMMAND ${XXD} -i INPUT_FILE ${INPUT} OUTPUT_VARIABLE bytes RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "xxd could not read ${INPUT}")
endif()
file(SIZE ${INPUT} size)
get_filename_component(name ${INPUT} NAME)
file(WRITE ${OUTPUT}.part
  "// Generated at build time from ${name}; do not edit.\n"
  "#include \"engine/ui/EmbeddedFonts.h\"\n\n"
  "namespace engine::fonts {\n"
  "const unsigned char ${SYMBOL}[] = {\n${bytes}};\n"
  "const unsigned ${SYMBOL}Size = ${size}u;\n"
  "} // namespace engine::fonts\n")
file(RENAME ${OUTPUT}.part ${OUTPUT})
