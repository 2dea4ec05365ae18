# The job dialog's frame and the workshop's job tab.
target_sources(sampledatagen PRIVATE jobdialogart.cpp)
list(APPEND sampledata_files
  ${data}/GfxDemo/Overlays/Job/JobFrame.tga
  ${data}/GfxDemo/Overlays/Job/JobTab.tga)
