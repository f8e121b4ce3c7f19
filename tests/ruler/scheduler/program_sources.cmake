# The scheduler's sources in ruler/ until the zt_ruler library builds them:
# the test programs compile the ones it does not hold yet.
set(ZT_SCHEDULER_SOURCES scheduler.cpp chimes.cpp drag.cpp)
get_target_property(_zt_ruler_sources zt_ruler SOURCES)
set(ZT_SCHEDULER_MISSING)
foreach(source IN LISTS ZT_SCHEDULER_SOURCES)
  if(NOT source IN_LIST _zt_ruler_sources)
    list(APPEND ZT_SCHEDULER_MISSING ${PROJECT_SOURCE_DIR}/ruler/${source})
  endif()
endforeach()
