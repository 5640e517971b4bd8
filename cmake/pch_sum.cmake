# Writes SUM, which the compiler cache hashes in place of the precompiled header beside it
# (pch_external_checksum): the header's text after preprocessing, without line markers (they hold
# this clone's paths, as the precompiled header itself does), and the compiler's version. So a
# fresh clone elsewhere, whose precompiled headers differ only in the paths they hold, hits the
# cache, and any change of what the header reads misses it.
#   cmake -DCOMPILER=... -DHEADER=... -DSUM=... -DFLAGS="a|b|c" -P pch_sum.cmake
string(REPLACE "|" ";" flags "${FLAGS}")
execute_process(COMMAND ${COMPILER} ${flags} -w -E -P -x c++-header ${HEADER} OUTPUT_VARIABLE text
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not preprocess ${HEADER}")
endif()
execute_process(COMMAND ${COMPILER} --version OUTPUT_VARIABLE version)
string(SHA256 digest "${version}\n${text}")
file(WRITE ${SUM} "${digest}\n")
