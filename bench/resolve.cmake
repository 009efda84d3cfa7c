# A click on 解析 against the curl tool and libcurl, on a loopback stand-in.
if(VELMORA_TESTS)
  add_executable(resolve_bench resolve_bench.cpp)
  target_link_libraries(resolve_bench PRIVATE velmora_app velmora_test_support velmora_curl
                        Qt6::Test)
endif()
