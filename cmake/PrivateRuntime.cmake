# The C++ runtime linked into our own libraries and into the programs that link no C++ library
# of Debian's, instead of mapping libstdc++.so and libgcc_s.so: the dynamic loader then has
# neither to map nor to relocate them, about 1 ms of every process that loads the filter
# (measured on the corpus vector load: the whole start-up of libstdc++). Each library keeps its
# copy to itself (--exclude-libs), so no symbol of it interposes on a host's own libstdc++;
# no C++ object or exception crosses between our libraries but through inline code of one
# compiler. Sanitizer builds keep the shared runtime, which the sanitizers' operator new and
# delete replace.
function(nap_private_cxx_runtime)
  if(WIN32 OR NAP_SANITIZE)
    return()
  endif()
  foreach(target ${ARGN})
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "SHARED_LIBRARY" OR kind STREQUAL "MODULE_LIBRARY")
      target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
    endif()
  endforeach()
endfunction()

# Our kernels call their own exported functions (BlockAlloc from BlockResize, the store lookup
# from every entry): bound inside the library at link time and open to inlining, rather than
# through the PLT as if a host could replace them, which no host of ours does.
function(nap_bind_locally)
  if(WIN32)
    return()
  endif()
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  endforeach()
endfunction()
