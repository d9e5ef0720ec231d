# Vantor's imported targets: Vantor::vantorrt, the run time that callers link (its
# include folder holds automation/VantorInterfaces.h), with Vantor::vantorsys, the
# system layer below it (code page, fonts, message boxes); Vantor::vantor, the server
# library, loaded by the run time and never linked; Vantor::regsvr, the registration tool.
include("${CMAKE_CURRENT_LIST_DIR}/VantorTargets.cmake")
