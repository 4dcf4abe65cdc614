# The program and the tests for a page in the browser, with Debian's
# emscripten. C++ exceptions are caught (the window's handlers, the tests):
# emscripten's own, in JavaScript, since its wasm exceptions need libraries
# Debian does not ship. Vector instructions (SIMD128) are in every current
# browser, and the digit pass has a kernel for them. Memory grows up to the
# 4 GiB of 32-bit WebAssembly, for numbers of a hundred million digits.
add_compile_options(-fexceptions -msimd128)
add_link_options(-fexceptions "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s MAXIMUM_MEMORY=4GB"
  "SHELL:-s STACK_SIZE=5MB")
# clang's -Wall asks for braces around every member of an aggregate given
# in a table; GCC, which builds the same sources for Linux and Windows,
# does not.
add_compile_options(-Wno-missing-braces)
