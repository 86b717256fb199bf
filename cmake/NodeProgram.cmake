# SPDX-License-Identifier: MIT
# tolvarix_node_program(target): links a WebAssembly build's program to run under node as a
# terminal program, as the native one runs:
#   ENVIRONMENT=node             node alone, not a browser
#   WASM_ASYNC_COMPILATION=0     the .wasm read and compiled at start, synchronously: the
#                                asynchronous loader of this emscripten takes node 18's global
#                                fetch for a browser's and fails on a file name
#   EXIT_RUNTIME=1               main's return value is the exit status, after stdio is flushed
#   NODERAWFS=1                  the standard streams are the process's own file descriptors:
#                                bytes pass as they are (zero bytes and Latin-1 included), a read
#                                blocks until a line comes, as from a terminal or a pipe, and a
#                                failed write reports its error
#   ALLOW_MEMORY_GROWTH=1        texts of any length
function(tolvarix_node_program target)
  if(EMSCRIPTEN)
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
                        -sEXIT_RUNTIME=1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
  endif()
endfunction()
