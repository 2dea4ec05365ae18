# The car models, job files and decal packs of the sample data set: their
# generator sources (they write with the game's own record writers, so the
# generator links the game library) and the files they add to the output.
target_sources(sampledatagen PRIVATE
  carbody.cpp carengine.cpp cargear.cpp carkit.cpp carthumb.cpp carmesh.cpp carmodel.cpp cars.cpp carshell.cpp
  carsound.cpp cartextures.cpp decals.cpp jobpictures.cpp jobs.cpp paintatlas.cpp)
target_link_libraries(sampledatagen PUBLIC game)
list(APPEND sampledata_files
  ${data}/Cars/mustang.car
  ${data}/Cars/cab.car
  ${data}/Jobs/tutorial.jpk
  ${data}/Jobs/cab.jpk
  ${data}/Decals/hotrod.dpk
  ${data}/Decals/lettering.dpk)
