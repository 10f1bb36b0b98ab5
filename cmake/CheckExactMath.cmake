# Fails when the support library or the engine calls a C library function whose
# result may differ in its last bits from one processor to the next. Results of
# the rules must be the same on every machine; sqrt, the four operations and the
# exact helpers (frexp, ldexp, trunc, llrint, ...) are safe, and PowerTrunc
# computes its powers without any of these.
set(inexact "exp|exp2|exp10|expm1|log|log2|log10|log1p|logb|pow|pow10|sin|cos|tan|sincos|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|cbrt|hypot|erf|erfc|tgamma|lgamma|lgamma_r|j0|j1|jn|y0|y1|yn")
execute_process(COMMAND ${NM} -A -u ${SUPPORT} ${ENGINE} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${SUPPORT} ${ENGINE}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(calls "")
foreach(line IN LISTS lines)
  if(line MATCHES "U _*(${inexact})(f|l|f32|f64|f64x|f128)?(_finite)?(@.*)?$")
    list(APPEND calls "${line}")
  endif()
endforeach()
if(calls)
  list(JOIN calls "\n  " shown)
  message(FATAL_ERROR "inexact C library math in the plain libraries:\n  ${shown}")
endif()
message(STATUS "support and engine call no inexact C library math")
