# corvanta_use_precompiled_headers(TARGET)
function(corvanta_use_precompiled_headers target)
endfunction()
