if(TARGET tarnova_mlp AND TARGET tarnova_pln AND TARGET tarnova_funclink AND TARGET tarnova_cluster
   AND TARGET tarnova_klt)
    tarnova_add_fuzzer(weights LIBRARIES tarnova_mlp tarnova_pln tarnova_funclink tarnova_cluster
                       tarnova_klt tarnova_common)
endif()
