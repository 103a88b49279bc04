# The readers of the plot windows' files need Qt's core classes but no widget:
# built from their sources when Qt is found, even when the window program is not.
find_package(Qt6 6.4 QUIET COMPONENTS Widgets)
if(Qt6_FOUND)
    add_library(tarnova_plot_readers STATIC
        ${CMAKE_SOURCE_DIR}/frontend/plots/mseseries.cpp
        ${CMAKE_SOURCE_DIR}/frontend/plots/clusterplot.cpp
        ${CMAKE_SOURCE_DIR}/frontend/plots/diagnostics.cpp
        ${CMAKE_SOURCE_DIR}/frontend/plots/clustersample.cpp
        ${CMAKE_SOURCE_DIR}/frontend/plots/plotaxes.cpp
        ${CMAKE_SOURCE_DIR}/frontend/shell/shellpaths.cpp)
    target_include_directories(tarnova_plot_readers PUBLIC ${CMAKE_SOURCE_DIR})
    # The cluster picture's axes come with the data sample, which uses the
    # clustering tools' own code.
    target_link_libraries(tarnova_plot_readers PUBLIC Qt6::Widgets tarnova_common tarnova_cluster)
    tarnova_add_fuzzer(mseseries LIBRARIES tarnova_plot_readers)
    tarnova_add_fuzzer(clusterfiles LIBRARIES tarnova_plot_readers)
    tarnova_add_fuzzer(diagnostics LIBRARIES tarnova_plot_readers)
else()
    message(STATUS "Plot reader fuzzers skipped: Qt 6 not found")
endif()
