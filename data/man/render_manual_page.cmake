# SPDX-License-Identifier: GPL-3.0-or-later
# Turns one scdoc page into the compressed roff page that man reads:
#   cmake -DSCDOC=... -DSOURCE=page.1.scd -DOUTPUT=page.1.gz -P render_manual_page.cmake
# SOURCE_DATE_EPOCH in the environment fixes the date in the page's footer.
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_VARIABLE roff
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOURCE}: ${error}")
endif()

# .TH turns hyphenation back on; names that people type are not to be split at line ends.
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" roff "${roff}")

get_filename_component(page ${OUTPUT} NAME_WLE)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(WRITE ${folder}/${page} "${roff}")
# -n: no name or time stamp in the compressed file, so the package is reproducible.
execute_process(COMMAND gzip -9nf ${folder}/${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot compress ${folder}/${page}")
endif()
