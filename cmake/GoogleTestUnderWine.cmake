# Test discovery runs each test program once; under Wine a program's start
# takes seconds on a busy machine, more than discovery's default 5 s.
include(GoogleTest)
function(gtest_discover_tests)
    _gtest_discover_tests(${ARGV} DISCOVERY_TIMEOUT 120)
endfunction()
