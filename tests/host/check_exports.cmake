# Run by ctest: the plug-in's dynamic symbol table holds exactly its four
# entry points, and the bare host's holds nothing.
# cmake -DNM=nm -DPLUGIN=libfaturamento_agente.so -DHOST=bare_plugin_host -P check_exports.cmake
function(defined_dynamic_symbols file out)
  execute_process(COMMAND ${NM} -D --defined-only ${file}
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} -D --defined-only ${file} failed: ${err}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

defined_dynamic_symbols(${PLUGIN} plugin)
set(expected DBSync Ex_F_RFaturamentoAgente KorvaLastError LibExit)
if(NOT plugin STREQUAL expected)
  message(FATAL_ERROR "the plug-in exports [${plugin}], expected [${expected}]")
endif()

defined_dynamic_symbols(${HOST} host)
if(NOT host STREQUAL "")
  message(FATAL_ERROR "the bare host exports [${host}], expected nothing")
endif()
