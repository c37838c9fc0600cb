# Writes LAYOUT with its first REPLACE changed to WITH into WORK/bad.layout, runs CHECKER on
# it, and fails unless the checker refuses it with exactly
# "<file>: layout line <line of REPLACE>: REASON".
file(READ ${LAYOUT} text)
string(FIND "${text}" "${REPLACE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${LAYOUT} holds no \"${REPLACE}\"")
endif()
string(SUBSTRING "${text}" 0 ${at} before)
string(LENGTH "${REPLACE}" length)
math(EXPR after_at "${at} + ${length}")
string(SUBSTRING "${text}" ${after_at} -1 after)
string(REGEX REPLACE "[^\n]" "" newlines "${before}")
string(LENGTH "${newlines}" line)
math(EXPR line "${line} + 1")

set(bad ${WORK}/bad.layout)
file(WRITE ${bad} "${before}${WITH}${after}")
execute_process(COMMAND ${CHECKER} ${bad} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
set(expected "${bad}: layout line ${line}: ${REASON}\n")
if(status EQUAL 0)
  message(FATAL_ERROR "the checker accepted \"${WITH}\" on line ${line}")
endif()
if(NOT err STREQUAL expected OR NOT out STREQUAL "")
  message(FATAL_ERROR "the checker (status ${status}) said\n${out}${err}instead of\n${expected}")
endif()
message(STATUS "refused: ${err}")
